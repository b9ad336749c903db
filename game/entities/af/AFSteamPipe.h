// axAFEntity_SteamPipe, a hanging pipe shaken by its own jet of steam.
#ifndef VORN3_GAME_ENTITIES_AF_AFSTEAMPIPE_H
#define VORN3_GAME_ENTITIES_AF_AFSTEAMPIPE_H

#include "game/entities/af/AFEntity.h"
#include "game/physics/Force_Constant.h"

// A hanging pipe whose free end a random jet of steam shakes every think,
// with a steam model drawn at that end when it names one.
class axAFEntity_SteamPipe : public axAFEntity_Base {
	CLASS_PROTOTYPE(axAFEntity_SteamPipe);

public:
	~axAFEntity_SteamPipe() override;

	void Spawn();
	void Save(axSaveGame *savefile) const;
	void Restore(axRestoreGame *savefile);

	void Think() override;

	int GetSteamBody() const { return steamBody; }
	int GetSteamModelDefHandle() const { return steamModelDefHandle; }
	// The force the last think blew with.
	const axVec3 &GetSteamForce() const { return steamDir; }

private:
	int steamBody = 0;
	float steamForce = 0.0f;
	float steamUpForce = 0.0f;
	axForce_Constant force;
	renderEntity_t steamRenderEntity = {};
	int steamModelDefHandle = -1;
	axVec3 steamDir = axVec3(0.0f, 0.0f, 0.0f);

	// The figure, the steam body and its force, the steam model.
	void SetupSteam();
	void InitSteamRenderEntity();
	void FreeSteamModelDef();
};

#endif
