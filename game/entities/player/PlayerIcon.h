// axPlayerIcon, the lag or chat sprite over a network player's head.
#ifndef VORN3_GAME_ENTITIES_PLAYER_PLAYERICON_H
#define VORN3_GAME_ENTITIES_PLAYER_PLAYERICON_H

#include "lib/math/Mat3.h"
#include "lib/math/Vector.h"
#include "renderer/RenderParms.h"

class axPlayer;

// The one sprite a player of a network game shows above its head: the lag
// icon while its client is silent, else the chat icon while it types, each
// turned to face the local viewer.
class axPlayerIcon {
public:
	enum iconType_t { ICON_LAG = 0, ICON_CHAT, ICON_NONE };

	axPlayerIcon();
	~axPlayerIcon();
	axPlayerIcon(const axPlayerIcon &) = delete;
	axPlayerIcon &operator=(const axPlayerIcon &) = delete;

	void FreeIcon();
	// False, changing nothing, when the icon already is of that type.
	bool CreateIcon(axPlayer *player, int type, const char *materialName, const axVec3 &origin, const axMat3 &axis);
	bool CreateIconFromKey(axPlayer *player, int type, const axVec3 &origin, const axMat3 &axis);
	void UpdateIcon(axPlayer *player, const axVec3 &origin, const axMat3 &axis);
	void DrawAt(axPlayer *player, const axVec3 &origin);
	// 16 units above the joint; no icon for a joint the model lacks.
	void DrawAtJoint(axPlayer *player, int joint);

	int iconType;
	renderEntity_t renderEnt;
	int iconHandle;
};

#endif
