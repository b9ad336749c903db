// The lag and chat sprites above the heads of the other players.
#include "game/entities/player/PlayerIcon.h"

#include <cstring>

#include "framework/decl/DeclManager.h"
#include "game/GameWorld.h"
#include "game/entities/player/Player.h"
#include "framework/services/ModelManager.h"
#include "renderer/RenderWorld.h"
#include "renderer/models/Model.h"

namespace {

// Indexed by iconType_t, lag first and chat second. ICON_NONE lies past the end, so it must be
// sorted out before a lookup.
const char *const ICON_KEYS[2] = {"mtr_icon_lag", "mtr_icon_chat"};
// Sprite width and height, in shader parameters 8 and 9.
constexpr float ICON_SIZE = 16.0f;
constexpr float ICON_RAISE = 16.0f;

} // namespace

// A handle of -1 means that no entity is in the render world.
axPlayerIcon::axPlayerIcon() : iconType(ICON_NONE), iconHandle(-1) {
	std::memset(&renderEnt, 0, sizeof(renderEnt));
}

axPlayerIcon::~axPlayerIcon() {
	FreeIcon();
}

// Can be called repeatedly and without an icon. The handle and type are reset even when the render
// world is already gone, so a stale handle is not used later.
void axPlayerIcon::FreeIcon() {
	if (iconHandle != -1 && gameLocal.gameRenderWorld) {
		gameLocal.gameRenderWorld->FreeEntityDef(iconHandle);
	}
	iconHandle = -1;
	iconType = ICON_NONE;
}

// The type alone decides whether a new sprite is built; a changed material or position under the
// same type is ignored here. DrawAt reads the false result as a cue to move the existing sprite.
bool axPlayerIcon::CreateIcon(axPlayer *, int type, const char *materialName, const axVec3 &origin, const axMat3 &axis) {
	if (type == iconType) {
		return false;
	}
	// The old entity must be freed before its handle is overwritten, or it would stay in the
	// render world.
	FreeIcon();
	std::memset(&renderEnt, 0, sizeof(renderEnt));
	renderEnt.hModel = renderModelManager->FindModel("_sprite");
	renderEnt.overrideMaterial = declManager->FindMaterial(materialName);
	renderEnt.origin = origin;
	renderEnt.axis = axis;
	renderEnt.shaderParms[SHADERPARM_RED] = 1.0f;
	renderEnt.shaderParms[SHADERPARM_GREEN] = 1.0f;
	renderEnt.shaderParms[SHADERPARM_BLUE] = 1.0f;
	renderEnt.shaderParms[SHADERPARM_ALPHA] = 1.0f;
	renderEnt.shaderParms[8] = ICON_SIZE;
	renderEnt.shaderParms[9] = ICON_SIZE;
	renderEnt.noShadow = true;
	renderEnt.noSelfShadow = true;
	if (renderEnt.hModel) {
		renderEnt.bounds = renderEnt.hModel->Bounds(&renderEnt);
	}
	if (gameLocal.gameRenderWorld && renderEnt.hModel) {
		iconHandle = gameLocal.gameRenderWorld->AddEntityDef(&renderEnt);
	}
	// The type is recorded even if no model was found. Later calls then return false and
	// UpdateIcon skips the missing handle, until FreeIcon resets the type.
	iconType = type;
	return true;
}

// Needs a real player and a type of lag or chat, since both are used unchecked. A player without
// the key gets "_default".
bool axPlayerIcon::CreateIconFromKey(axPlayer *player, int type, const axVec3 &origin, const axMat3 &axis) {
	const char *material = player->spawnArgs.GetString(ICON_KEYS[type], "_default");
	return CreateIcon(player, type, material, origin, axis);
}

void axPlayerIcon::UpdateIcon(axPlayer *, const axVec3 &origin, const axMat3 &axis) {
	renderEnt.origin = origin;
	renderEnt.axis = axis;
	if (iconHandle != -1 && gameLocal.gameRenderWorld) {
		gameLocal.gameRenderWorld->UpdateEntityDef(iconHandle, &renderEnt);
	}
}

// Picks the icon for this frame, lag before chat, and frees it when neither applies or there is no
// local view. The local view's axis turns the sprite to face the viewer.
void axPlayerIcon::DrawAt(axPlayer *player, const axVec3 &origin) {
	axPlayer *local = gameLocal.GetLocalPlayer();
	const renderView_t *view = local ? local->GetRenderView() : nullptr;
	if (!view) {
		FreeIcon();
		return;
	}
	int type = ICON_NONE;
	if (player->lagged) {
		type = ICON_LAG;
	} else if (player->chatting) {
		type = ICON_CHAT;
	}
	if (type == ICON_NONE) {
		FreeIcon();
		return;
	}
	// The first frame of a type creates the sprite; the following frames only move and turn it.
	if (!CreateIconFromKey(player, type, origin, view->viewAxis)) {
		UpdateIcon(player, origin, view->viewAxis);
	}
}

void axPlayerIcon::DrawAtJoint(axPlayer *player, int joint) {
	axVec3 origin;
	axMat3 axis;
	// The negative index is tested first, so a missing joint is not looked up.
	if (joint < 0 || !player->GetJointWorldTransform(joint, gameLocal.time, origin, axis)) {
		FreeIcon();
		return;
	}
	origin.z += ICON_RAISE;
	DrawAt(player, origin);
}

// ---- the player's side

void axPlayer::UpdatePlayerIcons() {
	// The local player does not see an icon over its own head.
	if (entityNumber == gameLocal.localClientNum) {
		playerIcon.FreeIcon();
	} else if (lagged || chatting) {
		playerIcon.DrawAtJoint(this, headJoint);
	} else {
		playerIcon.FreeIcon();
	}
}

void axPlayer::HidePlayerIcons() {
	playerIcon.FreeIcon();
}

// The same test by which UpdatePlayerIcons decides to draw, and the two should change together.
bool axPlayer::NeedsIcon() const {
	return entityNumber != gameLocal.localClientNum && (lagged || chatting);
}
