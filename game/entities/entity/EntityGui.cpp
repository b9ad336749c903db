// The GUIs on an entity's surfaces: their state from the spawn arguments,
// and the commands they send back to the game.
#include <climits>
#include <cstdlib>
#include <cstring>

#include "framework/decl/DeclManager.h"
#include "game/GameWorld.h"
#include "game/entities/entity/Entity.h"
#include "game/entities/player/Player.h"
#include "game/script/Script_Thread.h"
#include "framework/services/UserInterface.h"
#include "lib/text/Lexer.h"

namespace {

// The arcade score that earns the high-score e-mail.
const int HIGH_SCORE = 25000;

// The next token with a leading minus joined to it; false at the end.
bool ReadSignedToken(axLexer &src, axToken &token) {
	// The lexer returns the sign and the digits of "-5" as two tokens, so they are put back
	// together here. A minus with nothing after it counts as the end.
	if (!src.ReadToken(&token)) {
		return false;
	}
	if (token == "-") {
		axToken number;
		if (!src.ReadToken(&number)) {
			return false;
		}
		token = "-";
		token += number;
	}
	return true;
}

int Saturated(long long value) {
	return value > INT_MAX ? INT_MAX : value < INT_MIN ? INT_MIN : static_cast<int>(value);
}

// Adds the points of the text to the score without wrapping past the ends of int.
int AddPoints(int score, const char *points) {
	// The text is clamped to int before the addition, so the sum of two ints always fits in long
	// long. A score of 2147483600 plus "100" then stops at 2147483647.
	return Saturated(static_cast<long long>(score) + Saturated(std::strtoll(points, nullptr, 10)));
}

}

void axEntity::UpdateGuiParms(axUserInterface *gui, const axDict *args) {
	if (!gui || !args) {
		return;
	}
	// Passing the last match back in continues the search after it, so each key with the prefix is
	// copied to the GUI state.
	for (const axKeyValue *kv = args->MatchPrefix("gui_parm"); kv; kv = args->MatchPrefix("gui_parm", kv)) {
		gui->SetStateString(kv->GetKey().Text(), kv->GetValue().Text());
	}
	// A missing key reads as zero, which leaves the GUI interactive.
	gui->SetStateBool("noninteractive", args->GetInt("gui_noninteractive") != 0);
	gui->StateChanged(gameLocal.time);
}

void axEntity::AddRenderGui(const char *name, axUserInterface **gui, const axDict *args) {
	const bool interactive = args && args->MatchPrefix("gui_parm") != nullptr;
	*gui = uiManager->FindGui(name, true, interactive);
	UpdateGuiParms(*gui, args);
}

// Applies spawn arguments that may change during play. A null source means the entity's own, which
// is how "setkeyval" uses it.
void axEntity::UpdateChangeableSpawnArgs(const axDict *source) {
	if (!source) {
		source = &spawnArgs;
	}
	// Cleared first, so that removing the key also drops the old camera; a key that is present has
	// its target looked up by the posted event.
	cameraTarget = nullptr;
	if (source->GetString("cameraTarget")[0]) {
		PostEventMS(&EV_UpdateCameraTarget, 0);
	}
	for (axUserInterface *gui : renderEntity.gui) {
		UpdateGuiParms(gui, source);
	}
}

void axEntity::TriggerGuis() {
	for (axUserInterface *gui : renderEntity.gui) {
		if (gui) {
			gui->Trigger(gameLocal.time);
		}
	}
}

void axEntity::Event_SetGuiParm(const char *key, const char *val) {
	for (axUserInterface *gui : renderEntity.gui) {
		if (!gui) {
			continue;
		}
		if (axStr::CompareNoCaseN(key, "gui_", 4) == 0) {
			// Keys starting with "gui_" are also kept in the spawn arguments, so a later
			// UpdateGuiParms does not bring back the old value.
			spawnArgs.Set(key, val);
		}
		gui->SetStateString(key, val);
		gui->StateChanged(gameLocal.time);
	}
}

void axEntity::Event_SetGuiFloat(const char *key, float f) {
	for (axUserInterface *gui : renderEntity.gui) {
		if (gui) {
			gui->SetStateString(key, axStr::FormatRotating("%f", static_cast<double>(f)));
			gui->StateChanged(gameLocal.time);
		}
	}
}

// Runs the commands in the text on behalf of this entity, the user, while entityGui carries the
// GUI. The result is true only if "close" was among them; it does not tell whether the commands
// succeeded.
bool axEntity::HandleGuiCommands(axEntity *entityGui, const char *cmds) {
	if (!entityGui || !cmds || !cmds[0]) {
		return false;
	}
	axLexer src;
	src.LoadMemory(cmds, static_cast<int>(std::strlen(cmds)), "guiCommands");
	bool ret = false;
	axToken token, token2, token3, token4;
	while (src.ReadToken(&token)) {
		if (token == ";") {
			continue;
		}
		if (token.CompareNoCase("activate") == 0) {
			// Without a name, at a semicolon or the end of the text, the GUI entity's targets are
			// activated; with one, only the entity of that name.
			bool targets = true;
			if (src.ReadToken(&token2)) {
				if (token2 == ";") {
					src.unreadToken(&token2);
				} else {
					targets = false;
				}
			}
			if (targets) {
				entityGui->ActivateTargets(this);
			} else if (axEntity *ent = gameLocal.FindEntity(token2.Text())) {
				ent->Signal(SIG_TRIGGER);
				ent->PostEventMS(&EV_Activate, 0, this);
			}
			entityGui->renderEntity.shaderParms[SHADERPARM_MODE] = 1.0f;
			continue;
		}
		if (token.CompareNoCase("runScript") == 0) {
			if (!src.ReadToken(&token2)) {
				continue;
			}
			// Joins a scoped name from its tokens, so "a", "::" and "b" become "a::b" for the
			// lookup.
			while (src.CheckTokenString("::")) {
				if (!src.ReadToken(&token3)) {
					gameLocal.Error("Expecting function name following '::' in gui for entity '%s'",
						entityGui->GetName());
				}
				token2 += "::";
				token2 += token3;
			}
			const axScriptFunction *func = gameLocal.program.FindFunction(token2.Text());
			if (!func) {
				gameLocal.Error("Can't find function '%s' for gui in entity '%s'", token2.Text(),
					entityGui->GetName());
			}
			axThread *thread = new axThread(func);
			thread->DelayedStart(0);
			continue;
		}
		if (token.CompareNoCase("play") == 0) {
			if (src.ReadToken(&token2)) {
				const axSoundShader *shader = declManager->FindSound(token2.Text());
				// Prediction can run a frame more than once, so the sound starts only on its first
				// run. The name is consumed either way.
				if (shader && gameLocal.isNewFrame) {
					entityGui->StartSoundShader(shader, SCHANNEL_ANY, 0, false, nullptr);
				}
			}
			continue;
		}
		if (token.CompareNoCase("setkeyval") == 0) {
			if (src.ReadToken(&token2) && src.ReadToken(&token3) && src.ReadToken(&token4)) {
				if (axEntity *ent = gameLocal.FindEntity(token2.Text())) {
					ent->spawnArgs.Set(token3.Text(), token4.Text());
					// Null makes the entity read back its own arguments, including the one just
					// set.
					ent->UpdateChangeableSpawnArgs(nullptr);
					ent->UpdateVisuals();
				}
			}
			continue;
		}
		if (token.CompareNoCase("setshaderparm") == 0) {
			// Signed reading keeps the minus of a value such as -1, which would otherwise be taken
			// for the whole argument.
			if (ReadSignedToken(src, token2) && ReadSignedToken(src, token3)) {
				entityGui->SetShaderParm(std::atoi(token2.Text()), static_cast<float>(std::atof(token3.Text())));
				entityGui->UpdateVisuals();
			}
			continue;
		}
		if (token.CompareNoCase("close") == 0) {
			ret = true;
			continue;
		}
		if (token.CompareNoCase("arcadescore") == 0) {
			axUserInterface *gui = entityGui->renderEntity.gui[0];
			// The points are read before the GUI is tested, so they are not taken for the next
			// command when there is none.
			if (!ReadSignedToken(src, token2) || !gui) {
				continue;
			}
			const int score = AddPoints(gui->State().GetInt("score"), token2.Text());
			gui->SetStateInt("score", score);
			axPlayer *player = gameLocal.GetLocalPlayer();
			// The flag in the inventory limits the mail to one per player, however often the score
			// passes the limit.
			if (player && score >= HIGH_SCORE && !player->inventory.arcadeScore) {
				player->GiveEmail("highScore");
				player->inventory.arcadeScore = true;
			}
			continue;
		}
		if (token.CompareNoCase("print") == 0) {
			axStr msg;
			while (src.ReadToken(&token2)) {
				// The semicolon is put back and ends the message; the main loop then skips it.
				if (token2 == ";") {
					src.unreadToken(&token2);
					break;
				}
				msg += token2;
			}
			gameLocal.Printf("ent gui 0x%x '%s': %s\n", entityNumber, GetName(), msg.Text());
			continue;
		}

		// The entity using the GUI, the one carrying it and its targets may
		// take the word.
		src.unreadToken(&token);
		// The word is offered in turn until one entity takes it. A handler that returns false must
		// leave the word unread, since the next one reads from the same lexer.
		bool handled = HandleSingleGuiCommand(entityGui, &src) || entityGui->HandleSingleGuiCommand(entityGui, &src);
		for (int i = 0; !handled && i < entityGui->targets.Num(); i++) {
			axEntity *target = entityGui->targets[i].GetEntity();
			handled = target && target->HandleSingleGuiCommand(entityGui, &src);
		}
		if (!handled) {
			// Consumes the word nobody took; otherwise the loop would read it again without end.
			src.ReadToken(&token);
			gameLocal.DPrintf("axEntity::HandleGuiCommands: '%s' not handled\n", token.Text());
		}
	}
	return ret;
}
