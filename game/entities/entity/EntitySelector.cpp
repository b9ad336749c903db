// The entity selector's marking of selectable kinds near the player, its
// picks by aim and fire, and the axes it draws on sounds and emitters.
#include "game/entities/entity/EntitySelector.h"

#include "framework/decl/DeclManager.h"
#include "game/GameWorld.h"
#include "game/ai/AI.h"
#include "game/entities/af/AFEntity.h"
#include "game/entities/entity/Entity.h"
#include "game/entities/Light.h"
#include "game/entities/player/Player.h"
#include "game/entities/Speaker.h"
#include "game/entities/StaticEntity.h"
#include "game/framework/GameCVars.h"
#include "lib/core/Color.h"
#include "lib/math/Angles.h"
#include "renderer/RenderWorld.h"
#include "sound/SoundShader.h"

namespace {

// How long a pick keeps the fire button from picking again.
constexpr int SELECT_DELAY_MSEC = 300;

// An axis drawn about a selected sound or emitter: its arrow colour and
// direction and the label at its tip.
struct axisArrow_t {
	const axVec4 *color;
	axVec3 dir;
	const char *label;
};

void DrawAxisArrows(axRenderWorld *rw, const axVec3 &origin, const axMat3 &viewAxis) {
	const axisArrow_t arrows[] = {
		{&kColorWhite, axVec3(1, 0, 0), "x+"},
		{&kColorWhite, axVec3(-1, 0, 0), "x-"},
		{&kColorGreen, axVec3(0, 1, 0), "y+"},
		{&kColorGreen, axVec3(0, -1, 0), "y-"},
		{&kColorBlue, axVec3(0, 0, 1), "z+"},
		{&kColorBlue, axVec3(0, 0, -1), "z-"},
	};
	for (const axisArrow_t &a : arrows) {
		// The arrow ends at 20 units and the label sits at 24, just clear of the tip. The player's
		// view axis turns the text towards the viewer.
		rw->DebugArrow(*a.color, origin, origin + a.dir * 20.0f, 2, 0);
		rw->DebugText(a.label, origin + a.dir * 24.0f, 0.15f, *a.color, viewAxis, 1, 0, false);
	}
}

}

axEntitySelector::axEntitySelector() : selectableClasses(16), selectedEntities(16) {}

// Rebuilds the list from the edit mode at each call, so a changed mode takes effect at once. The
// order counts: SelectEntity tries the classes from first to last, and EntityIsSelectable colours
// by position. A mode outside 1 to 7 leaves the list empty and returns false.
bool axEntitySelector::ListSelectableClasses() {
	selectableClasses.Clear();
	auto add = [this](const axTypeInfo &type, const char *key) { selectableClasses.Append({&type, key}); };
	switch (g_editEntityMode.GetInteger()) {
	case 1:
		add(axLight::Type, "texture");
		break;
	case 2:
		add(axSound::Type, "s_shader");
		add(axLight::Type, "texture");
		break;
	case 3:
		add(axAFEntity_Base::Type, "articulatedFigure");
		break;
	case 4:
		add(axFuncEmitter::Type, "model");
		break;
	case 5:
		add(axAI::Type, "name");
		break;
	case 6:
		add(axEntity::Type, "name");
		break;
	case 7:
		add(axEntity::Type, "model");
		break;
	default:
		break;
	}
	return selectableClasses.Num() > 0;
}

// Both outputs are optional and are written only when the entity matches.
bool axEntitySelector::EntityIsSelectable(const axEntity *ent, axVec4 *color, axStr *text) const {
	static const axVec4 *const classColors[] = {&kColorGreen, &kColorYellow, &kColorBlue};
	for (int i = 0; i < selectableClasses.Num(); i++) {
		// The type has to be the very one listed; a derived class does not match. Mode 6 therefore
		// shows plain axEntity objects and not everything derived from them.
		if (ent->GetType() != selectableClasses[i].typeInfo) {
			continue;
		}
		if (text) {
			*text = selectableClasses[i].textKey;
		}
		// Red marks a selected entity. Otherwise the place in the list decides: in mode 2 sounds
		// are green and lights yellow. The test against 3 keeps the index inside the colour table.
		if (color) {
			*color = ent->flags.selected ? kColorRed : (i < 3 ? *classColors[i] : kColorGreen);
		}
		return true;
	}
	return false;
}

void axEntitySelector::AddSelectedEntity(axEntity *ent) {
	ent->flags.selected = true;
	// Selecting an entity twice keeps a single entry.
	if (selectedEntities.FindIndex(ent) < 0) {
		selectedEntities.Append(ent);
	}
}

void axEntitySelector::RemoveSelectedEntity(axEntity *ent) {
	const int index = selectedEntities.FindIndex(ent);
	if (index >= 0) {
		selectedEntities.RemoveIndex(index);
	}
}

void axEntitySelector::ClearSelectedEntities() {
	// The flags are cleared through the stored pointers, so an entity must leave this list before
	// it is deleted.
	for (axEntity *ent : selectedEntities) {
		ent->flags.selected = false;
	}
	selectedEntities.Clear();
}

void axEntitySelector::DisplayEntities() {
	const axPlayer *player = gameLocal.GetLocalPlayer();
	axRenderWorld *rw = gameLocal.gameRenderWorld;
	if (!player || !rw || !ListSelectableClasses()) {
		return;
	}
	const axVec3 origin = player->GetPhysics()->GetOrigin();
	const axMat3 viewAxis = player->GetViewAngles().ToMat3();
	// Boxes are drawn up to 512 units away along each axis and labels up to 128, which keeps the
	// text readable. An entity 300 units off shows a box and no label.
	const axBounds markerRegion(origin - axVec3(512, 512, 512), origin + axVec3(512, 512, 512));
	const axBounds labelRegion(origin - axVec3(128, 128, 128), origin + axVec3(128, 128, 128));
	const axBounds markerBox(axVec3(-8, -8, -8), axVec3(8, 8, 8));

	for (axEntity *ent = gameLocal.spawnedEntities.Next(); ent; ent = ent->spawnedListNode.Next()) {
		axVec4 color;
		axStr textKey;
		if (!EntityIsSelectable(ent, &color, &textKey)) {
			continue;
		}
		// An articulated figure that is not active gets no marker.
		if (ent->IsType(axAFEntity_Base::Type) && !static_cast<axAFEntity_Base *>(ent)->IsActiveAF()) {
			continue;
		}
		bool drawArrows = false;
		if (ent->GetType() == &axSound::Type) {
			const axSoundShader *shader = declManager->FindSound(ent->spawnArgs.GetString("s_shader"));
			// Magenta points out a sound with nothing of its own to play. It replaces the red of a
			// selected speaker too, whose arrows still show the selection.
			if (!shader->GetNumSounds() || shader->HasDefaultSound() || shader->GetState() == DS_DEFAULTED) {
				color = kColorMagenta;
			}
			drawArrows = ent->flags.selected;
		} else if (ent->GetType() == &axFuncEmitter::Type) {
			drawArrows = ent->flags.selected;
		}
		const axVec3 &entOrigin = ent->GetPhysics()->GetOrigin();
		if (markerRegion.ContainsPoint(entOrigin)) {
			rw->DebugBounds(color, markerBox, entOrigin, 0);
			if (drawArrows) {
				DrawAxisArrows(rw, entOrigin, viewAxis);
			}
		}
		if (textKey.Length() && labelRegion.ContainsPoint(entOrigin)) {
			// The key names a spawn argument; the text drawn is that argument's value, 12 units
			// above the origin.
			rw->DebugText(ent->spawnArgs.GetString(textKey.Text()), entOrigin + axVec3(0, 0, 12), 0.25f, kColorWhite,
				viewAxis, 1, 0, false);
		}
	}
}

// Casts a ray from start and picks the nearest entity of the first listed class that it hits.
// Returns true when something was picked or a recent attempt still holds the button, and false
// when not editing or nothing was hit.
bool axEntitySelector::SelectEntity(const axVec3 &start, const axVec3 &dir, const axEntity *skip) {
	if (!g_editEntityMode.GetInteger() || !ListSelectableClasses()) {
		return false;
	}
	if (gameLocal.time < nextSelectTime) {
		return true;
	}
	// Set before the search, so a miss starts the delay as well. After an attempt at 1000, a call
	// at 1299 returns early and one at 1300 searches again.
	nextSelectTime = gameLocal.time + SELECT_DELAY_MSEC;

	const axVec3 end = start + dir * 4096.0f;
	// Bounds are widened by 16 units on each side, so that small entities can be hit.
	const axVec3 grow(16.0f, 16.0f, 16.0f);
	// Class order comes before distance: in mode 2 a sound far along the ray is picked over a
	// light close by.
	for (const selectClass_t &sc : selectableClasses) {
		axEntity *hit = nullptr;
		float nearest = 1.0f;
		for (axEntity *ent = gameLocal.spawnedEntities.Next(); ent; ent = ent->spawnedListNode.Next()) {
			if (ent == skip || ent->GetType() != sc.typeInfo) {
				continue;
			}
			const axBounds &abs = ent->GetPhysics()->GetAbsBounds();
			float f;
			// The fraction runs along the 4096-unit ray: a box met at 1024 gives 0.25. Negative
			// values lie behind the start, and nearest beginning at 1 rules out hits at or past
			// the end.
			if (axBounds(abs[0] - grow, abs[1] + grow).RayIntersection(start, end - start, f) && f >= 0.0f &&
				f < nearest) {
				hit = ent;
				nearest = f;
			}
		}
		if (!hit) {
			continue;
		}
		// Cleared first, so a pick leaves exactly one entity selected. A miss does not come here
		// and keeps the old selection.
		ClearSelectedEntities();
		AddSelectedEntity(hit);
		gameLocal.Printf("entity #%d: %s '%s'\n", hit->entityNumber, hit->GetClassname(), hit->GetName());
		hit->ShowEditingDialog();
		return true;
	}
	return false;
}
