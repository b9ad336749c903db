// Which world GUI, talking character or vehicle the player aims at: the
// focus is found each frame, kept for a moment, activates and fills the GUI
// it finds and moves its cursor to the aimed point; and the location name
// on the HUD.
#include "game/entities/player/Player.h"

#include "framework/Common.h"
#include "game/GameWorld.h"
#include "game/ai/AI.h"
#include "game/entities/af/AFEntity.h"
#include "game/entities/af/AFVehicle.h"
#include "game/entities/Portal.h"
#include "game/framework/GameCVars.h"
#include "framework/services/UserInterface.h"
#include "lib/text/LangDict.h"
#include "platform/Sys.h"
#include "renderer/material/Material.h"
#include "renderer/RenderWorld.h"

namespace {

// Capacity of the candidate array in UpdateGuiFocus, also passed to the clip query as its limit.
const int MAX_FOCUS_MODELS = 4096;
const float FOCUS_DISTANCE = 80.0f;
// How far a network player sees whose name is under the cross-hair.
const float AIM_DISTANCE = 768.0f;

// An actor that talks takes the focus when the aim reaches the part itself.
axAI *TalkingCharacter(axEntity *ent) {
	// Null is accepted because UpdateGuiFocus passes on an attachment's body without testing it.
	if (!ent || !ent->IsType(axAI::Type)) {
		return nullptr;
	}
	axAI *ai = static_cast<axAI *>(ent);
	return ai->GetTalkState() >= 2 ? ai : nullptr;
}

// True when the first thing hit, leaving out the player, is this very part. A wall in between
// gives false, and so does a trace that runs its full length (fraction 1). The part may be a head
// attachment, so it is compared itself and not the character it belongs to.
bool AimReaches(const axVec3 &start, const axVec3 &end, const axEntity *part, const axEntity *self) {
	axTraceResult trace;
	gameLocal.clip.Translation(trace, start, end, nullptr, axMat3::identity, CONTENTS_SOLID | CONTENTS_RENDERMODEL,
		self);
	return trace.fraction < 1.0f && gameLocal.entities[trace.c.entityNum] == part;
}

// The client whose player is the first thing along the aim, -1 for none.
int AimedClient(const axVec3 &start, const axVec3 &forward, const axEntity *self) {
	axTraceResult trace;
	gameLocal.clip.Translation(trace, start, start + forward * AIM_DISTANCE, nullptr, axMat3::identity,
		CONTENTS_SOLID | CONTENTS_BODY, self);
	// Players have the entity numbers below MAX_CLIENTS, so a hit on entity 3 is client 3, while a
	// hit on the world or a higher-numbered entity gives -1.
	return trace.fraction < 1.0f && trace.c.entityNum >= 0 && trace.c.entityNum < MAX_CLIENTS ? trace.c.entityNum : -1;
}

// Hands a mouse move to the GUI and runs what it answers for the entity.
void MoveGuiMouse(axUserInterface *gui, axEntity *ent, int dx, int dy) {
	sysEvent_t ev = axLib::sys->MakeMouseMoveEvent(dx, dy);
	const char *command = gui->HandleEvent(&ev, gameLocal.time);
	ent->HandleGuiCommands(ent, command);
}

} // namespace

// Copies the player's state into the GUI as it is now. UpdateGuiFocus calls this when the aim
// comes to a different entity, not on each frame, so later changes to health or items are not sent
// while the focus stays.
void axPlayer::FillFocusGui(axUserInterface *gui, const axEntity *ent) {
	gui->SetStateInt("inv_count", inventory.items.Num());
	for (int j = 0; j < inventory.items.Num(); j++) {
		const axDict *item = inventory.items[j];
		gui->SetStateString(axStr::FormatRotating("inv_name_%i", j), item->GetString("inv_name"));
		gui->SetStateString(axStr::FormatRotating("inv_icon_%i", j), item->GetString("inv_icon"));
		gui->SetStateString(axStr::FormatRotating("inv_text_%i", j), item->GetString("inv_text"));
		if (const axKeyValue *id = item->MatchPrefix("inv_id")) {
			gui->SetStateString(axStr::FormatRotating("inv_id_%i", j), id->GetValue().Text());
		}
		// Besides the numbered keys, the item's own name becomes a state set to 1, so a GUI can
		// test for an item without searching the list.
		gui->SetStateInt(item->GetString("inv_name"), 1);
	}
	for (int j = 0; j < inventory.pdaSecurity.Num(); j++) {
		// An empty entry would set a state with no name.
		if (inventory.pdaSecurity[j].Length()) {
			gui->SetStateInt(inventory.pdaSecurity[j].Text(), 1);
		}
	}
	gui->SetStateString("player_health", axStr::FormatRotating("%i", health));
	// The doubled percent sign prints one: 75 becomes "75%".
	gui->SetStateString("player_stamina", axStr::FormatRotating("%i%%", StaminaPercent()));
	gui->SetStateString("player_armor", axStr::FormatRotating("%i%%", inventory.armor));
	// Passing the last match back to MatchPrefix continues the search behind it; null ends the
	// loop.
	for (const axKeyValue *kv = ent->spawnArgs.MatchPrefix("gui_parm"); kv;
		 kv = ent->spawnArgs.MatchPrefix("gui_parm", kv)) {
		gui->SetStateString(kv->GetKey().Text(), kv->GetValue().Text());
	}
}

void axPlayer::UpdateGuiFocus() {
	if (gameLocal.inCinematic) {
		return;
	}
	// Governs characters and vehicles; GUIs are looked for regardless. Holding attack keeps a new
	// character or vehicle from taking the focus, but not once a character has it.
	const bool allowFocus = !gameLocal.isMultiplayer &&
		(focusCharacter.GetEntity() || !(userCommand.buttons & BUTTON_ATTACK));
	// The old focus must be saved before ClearFocus can drop it: the end of the method compares
	// old with new to decide on activation, sounds and HUD events.
	axEntity *oldEntity = focusGuiEntity.GetEntity();
	axUserInterface *oldGui = focusGui;
	axAI *oldCharacter = focusCharacter.GetEntity();
	const int oldTalkCursor = talkCursor;
	// A focus outlives the aim for a moment. A GUI found at time 1000 gets focusTime 1500 and
	// stays until the first frame at 1500 or later; characters and vehicles get 300 ms.
	if (focusTime <= gameLocal.time) {
		ClearFocus();
	}
	if (spectating) {
		return;
	}
	const axVec3 start = GetEyePosition();
	const axVec3 end = start + viewAngles.ToForward() * FOCUS_DISTANCE;
	if (gameLocal.isMultiplayer && entityNumber == gameLocal.localClientNum) {
		const int aimed = AimedClient(start, viewAngles.ToForward(), this);
		// Losing the target counts as a change too: going from client 2 to -1 stores 2 in
		// lastAimClient and restarts the time.
		if (aimed != aimClient) {
			lastAimClient = aimClient;
			aimClient = aimed;
			aimChangeTime = gameLocal.realClientTime;
		}
	}
	// The box around the aim line yields rough candidates; the traces below decide what is really
	// hit.
	axBounds bounds(start);
	bounds.AddPoint(end);
	// Being static keeps 4096 pointers off the stack. Each call fills the array anew, and entries
	// from count upward are stale.
	static axClipModel *clipModels[MAX_FOCUS_MODELS];
	const int count = gameLocal.clip.ClipModelsTouchingBounds(bounds, -1, clipModels, MAX_FOCUS_MODELS);
	for (int i = 0; i < count; i++) {
		axEntity *ent = clipModels[i]->GetEntity();
		if (!ent || ent->IsHidden()) {
			continue;
		}
		if (allowFocus) {
			axAI *character = nullptr;
			// A head is an entity of its own, and the talk state belongs to the body it is
			// attached to.
			if (ent->IsType(axAFAttachment::Type)) {
				character = TalkingCharacter(static_cast<axAFAttachment *>(ent)->GetBody());
			} else {
				character = TalkingCharacter(ent);
			}
			if (character && AimReaches(start, end, ent, this)) {
				// Clearing before each assignment keeps a character, a vehicle and a GUI from
				// holding the focus together.
				ClearFocus();
				focusCharacter = character;
				talkCursor = 1;
				focusTime = gameLocal.time + 300;
				break;
			}
			if (ent->IsType(axAFEntity_Vehicle::Type) && AimReaches(start, end, ent, this)) {
				ClearFocus();
				focusVehicle = ent;
				talkCursor = 0;
				focusTime = gameLocal.time + 300;
				break;
			}
			if (ent->IsType(axAFAttachment::Type)) {
				continue;
			}
		}
		renderEntity_t *render = ent->GetRenderEntity();
		// The first GUI slot decides whether the entity counts at all, even if the trace then
		// lands on another slot.
		if (!gameLocal.gameRenderWorld || !render || !render->gui[0] || !render->gui[0]->IsInteractive() ||
			ent->spawnArgs.GetInt("inv_item")) {
			continue;
		}
		const guiHit_t hit = gameLocal.gameRenderWorld->GuiTrace(ent->GetModelDefHandle(), start, end);
		// An x of -1 marks a miss.
		if (hit.x == -1.0f) {
			continue;
		}
		// Id 1 picks slot 0, id 2 slot 1 and other ids slot 2. Just slot 0 was tested above, so
		// the chosen one can still be null.
		axUserInterface *gui = render->gui[hit.guiId == 1 ? 0 : (hit.guiId == 2 ? 1 : 2)];
		if (!gui) {
			continue;
		}
		ClearFocus();
		focusGuiEntity = ent;
		focusGui = gui;
		if (oldEntity != ent) {
			FillFocusGui(gui, ent);
		}
		// Mouse events are relative. The large negative move drives the cursor into the top left
		// corner, so that the second one acts as a position on a 640 by 480 screen: a hit at (0.5,
		// 0.25) moves it by 320 and 120.
		MoveGuiMouse(gui, ent, -2000, -2000);
		MoveGuiMouse(gui, ent, static_cast<int>(hit.x * 640.0f), static_cast<int>(hit.y * 480.0f));
		focusTime = gameLocal.time + 500;
		break;
	}
	axEntity *newEntity = focusGuiEntity.GetEntity();
	// Staying on the same entity neither activates the GUI again nor repeats the sound.
	if (focusGui && newEntity != oldEntity) {
		newEntity->HandleGuiCommands(newEntity, focusGui->Activate(true, gameLocal.time));
		StartSound("snd_guienter", 0, 0, false, nullptr);
	} else if (!focusGui && oldGui && oldEntity) {
		// ClearFocus has emptied the members by now, so the saved pointers are used to switch the
		// GUI off.
		oldEntity->HandleGuiCommands(oldEntity, oldGui->Activate(false, gameLocal.time));
		StartSound("snd_guiexit", 0, 0, false, nullptr);
	}
	if (cursorGui && talkCursor != oldTalkCursor) {
		cursorGui->SetStateInt("talkcursor", talkCursor);
	}
	axAI *character = focusCharacter.GetEntity();
	// The HUD events are sent on a change of character, not on each frame.
	if (hud && character != oldCharacter) {
		if (character) {
			hud->SetStateString("npc", character->spawnArgs.GetString("npc_name", "Joe"));
			hud->HandleNamedEvent("showNPC");
		} else {
			hud->SetStateString("npc", "");
			hud->HandleNamedEvent("hideNPC");
		}
	}
}

// The command carries running mouse positions while the GUI wants steps: going from 100 to 130
// sends 30. The last position is kept even between screens, and unlike MoveGuiMouse the GUI's
// answer is not run.
void axPlayer::ForwardGuiMouse(axUserInterface *gui) {
	const int x = userCommand.mouseX;
	const int y = userCommand.mouseY;
	if (x == guiMouseX && y == guiMouseY) {
		return;
	}
	sysEvent_t ev = axLib::sys->MakeMouseMoveEvent(x - guiMouseX, y - guiMouseY);
	gui->HandleEvent(&ev, gameLocal.time);
	guiMouseX = x;
	guiMouseY = y;
}

// Looks up the place by the eye position; outside any location the HUD gets a text from the
// language dictionary.
void axPlayer::UpdateLocation() {
	if (!hud) {
		return;
	}
	if (const axLocationEntity *location = gameLocal.LocationForPoint(GetEyePosition())) {
		hud->SetStateString("location", location->GetLocation());
	} else {
		hud->SetStateString("location", axLib::common->GetLanguageDict()->GetString("#str_02911"));
	}
}
