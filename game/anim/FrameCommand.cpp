// Frame commands: parsing each kind's argument, checking names that reach
// the command line, and running them as frames are crossed.
#include "game/anim/FrameCommand.h"

#include <cstring>

#include "framework/CmdSystem.h"
#include "framework/decl/DeclFX.h"
#include "game/GameWorld.h"
#include "game/anim/Anim.h"
#include "game/anim/DeclModelDef.h"
#include "game/anim/MD5Anim.h"
#include "game/entities/entity/Entity.h"
#include "game/entities/entity/EntityFx.h"
#include "game/script/Script_Program.h"
#include "lib/text/Lexer.h"
#include "sound/SoundShader.h"
#include "framework/services/SoundSystem.h"

namespace {

// What a command word reads after it.
enum frameArg_t {
	// Needs no further word on the line.
	ARG_NONE,
	ARG_FUNCTION,
	ARG_NAME,
	// The event must exist and take no arguments.
	ARG_EVENT,
	ARG_SOUND,
	ARG_SKIN,
	ARG_ENTITYDEF,
	ARG_JOINT,
	// The first joint is looked up and kept as an index, the second word is kept as text.
	ARG_TWO_JOINTS,
	ARG_FX,
	ARG_NUMBER,
	// The one kind whose word may be missing; the command's text then stays empty, and
	// RunFrameCommand gives that a meaning of its own.
	ARG_OPTIONAL_NAME,
};

// One row describes a kind for both halves of this file: ParseFrameCommand finds the row by word
// and reads its argument, and RunFrameCommand takes the channel and the word for messages from it.
// A new kind needs its row at the same position as its enumerator, or words would select the wrong
// kind.
struct frameCommandInfo_t {
	const char *word;
	frameArg_t arg;
	// The event it runs as, or the sound channel of a sound kind.
	const char *event;
	// Read only for the sound kinds; the other rows hold 0.
	int channel;
};

// By kind number.
const frameCommandInfo_t commandInfo[FC_NUM_TYPES] = {
	{"call", ARG_FUNCTION, nullptr, 0},
	{"object_call", ARG_NAME, nullptr, 0},
	{"event", ARG_EVENT, nullptr, 0},
	{"sound", ARG_SOUND, nullptr, SCHANNEL_ANY},
	{"sound_voice", ARG_SOUND, nullptr, 1},
	{"sound_voice2", ARG_SOUND, nullptr, 2},
	{"sound_body", ARG_SOUND, nullptr, 3},
	{"sound_body2", ARG_SOUND, nullptr, 4},
	{"sound_body3", ARG_SOUND, nullptr, 5},
	{"sound_weapon", ARG_SOUND, nullptr, 6},
	{"sound_item", ARG_SOUND, nullptr, 7},
	{"sound_global", ARG_SOUND, nullptr, SCHANNEL_ANY},
	{"sound_chatter", ARG_SOUND, nullptr, 1},
	{"skin", ARG_SKIN, nullptr, 0},
	{"trigger", ARG_NAME, nullptr, 0},
	{"triggerSmokeParticle", ARG_NAME, "triggerParticles", 0},
	{"melee", ARG_ENTITYDEF, "attackMelee", 0},
	{"direct_damage", ARG_ENTITYDEF, "directDamage", 0},
	{"attack_begin", ARG_ENTITYDEF, "attackBegin", 0},
	{"attack_end", ARG_NONE, "attackEnd", 0},
	{"muzzle_flash", ARG_JOINT, "muzzleFlash", 0},
	{"create_missile", ARG_JOINT, "createMissile", 0},
	{"launch_missile", ARG_JOINT, "attackMissile", 0},
	{"fire_missile_at_target", ARG_TWO_JOINTS, "fireMissileAtTarget", 0},
	{"footstep", ARG_NONE, "footstep", 0},
	{"leftfoot", ARG_NONE, "leftFoot", 0},
	{"rightfoot", ARG_NONE, "rightFoot", 0},
	{"enableEyeFocus", ARG_NONE, "enableEyeFocus", 0},
	{"disableEyeFocus", ARG_NONE, "disableEyeFocus", 0},
	{"fx", ARG_FX, nullptr, 0},
	{"disableGravity", ARG_NONE, "disableGravity", 0},
	{"enableGravity", ARG_NONE, "enableGravity", 0},
	{"jump", ARG_NONE, "<jumpframe>", 0},
	{"enableClip", ARG_NONE, "enableClip", 0},
	{"disableClip", ARG_NONE, "disableClip", 0},
	{"enableWalkIK", ARG_NONE, "EnableWalkIK", 0},
	{"disableWalkIK", ARG_NONE, "DisableWalkIK", 0},
	{"enableLegIK", ARG_NUMBER, "EnableLegIK", 0},
	{"disableLegIK", ARG_NUMBER, "DisableLegIK", 0},
	{"recordDemo", ARG_OPTIONAL_NAME, nullptr, 0},
	{"aviGame", ARG_OPTIONAL_NAME, nullptr, 0},
};

// One buffer shared by all parse errors. A returned message holds only until the next error is
// formatted, so the caller has to print or copy it first.
char errorText[1024];

const char *FormatError(const char *fmt, const char *arg) {
	axStr::snPrintf(errorText, sizeof(errorText), fmt, arg);
	return errorText;
}

// A name that reaches the command line only as one quoted argument: letters,
// digits, "_", "-" and "/", never "..".
bool IsPlainFileName(const char *name) {
	if (!name[0] || strstr(name, "..")) {
		return false;
	}
	for (const char *c = name; *c; c++) {
		// Spaces, quotes, semicolons and dots all fail, so the quotes that RunFrameCommand puts
		// around the name cannot be closed early. "demos/run_1" passes, "run.demo" does not.
		const bool plain = (*c >= 'a' && *c <= 'z') || (*c >= 'A' && *c <= 'Z') || (*c >= '0' && *c <= '9') ||
			*c == '_' || *c == '-' || *c == '/';
		if (!plain) {
			return false;
		}
	}
	return true;
}

// Runs the command's event on the entity, when any class declares it; a
// class without a handler for it is left alone.
template <class... Args> void ProcessCommandEvent(axEntity *ent, const axFrameCommand &command, const Args &...args) {
	const axEventDef *ev = command.event;
	// The arguments passed must match the number the event declares; on a mismatch, or with a null
	// event, nothing runs and nothing is reported.
	if (ev && ev->GetNumArgs() == static_cast<int>(sizeof...(Args))) {
		ent->ProcessEvent(ev, args...);
	}
}

}  // namespace

// Reads the rest of a "frame" line and attaches the command to that frame. Returns null on
// success, otherwise an error text. The command enters the lists only after all checks have
// passed, so a refused line leaves the anim's commands as they were.
const char *axAnim::ParseFrameCommand(const axDeclModelDef *owner, int frameNum, axLexer &src) {
	const int numFrames = NumFrames();
	if (frameNum < 1 || frameNum > numFrames) {
		axStr::snPrintf(errorText, sizeof(errorText), "Frame %d out of range", frameNum);
		return errorText;
	}
	axToken token;
	// Reading stays on the line, so a missing word is reported here and the next line is not
	// swallowed as an argument.
	if (!src.ReadTokenOnLine(&token)) {
		return "Unexpected end of line";
	}
	int type = 0;
	while (type < FC_NUM_TYPES && strcmp(commandInfo[type].word, token.Text()) != 0) {
		type++;
	}
	if (type == FC_NUM_TYPES) {
		return FormatError("Unknown command '%s'", token.Text());
	}
	axFrameCommand command;
	command.type = static_cast<axFrameCommandType>(type);
	const frameArg_t arg = commandInfo[type].arg;
	// The argument is read here for all kinds that require one; the optional name is read in its
	// own case, where its absence is no error.
	if (arg != ARG_NONE && arg != ARG_OPTIONAL_NAME && !src.ReadTokenOnLine(&token)) {
		return "Unexpected end of line";
	}
	switch (arg) {
	case ARG_NONE:
		break;
	case ARG_FUNCTION:
		command.function = gameLocal.program.FindFunction(token.Text());
		if (!command.function) {
			return FormatError("Function '%s' not found", token.Text());
		}
		break;
	case ARG_NAME:
		command.text = token;
		break;
	case ARG_EVENT: {
		const axEventDef *ev = axEventDef::FindEvent(token.Text());
		if (!ev) {
			return FormatError("Event '%s' not found", token.Text());
		}
		// The command has no values to hand over, and ProcessCommandEvent would skip such an event
		// silently at run time, so it is refused while parsing.
		if (ev->GetNumArgs()) {
			return FormatError("Event '%s' has arguments", token.Text());
		}
		command.text = token;
		command.event = ev;
		break;
	}
	case ARG_SOUND:
		// CompareN gives 0 on a match. A word starting with "snd_" is a key that the entity
		// resolves when the sound is played; other words name a sound shader that is looked up
		// now.
		if (!token.CompareN("snd_", 4)) {
			command.text = token;
		} else {
			command.soundShader = declManager->FindSound(token.Text());
			// A defaulted shader is only warned about, and the command is still attached.
			if (command.soundShader->GetState() == DS_DEFAULTED) {
				gameLocal.Warning("Sound '%s' not found", token.Text());
			}
		}
		break;
	case ARG_SKIN:
		// "none", in any case, leaves the skin null, and that null is what SetSkin receives when
		// the frame is crossed.
		if (token.CompareNoCase("none")) {
			command.skin = declManager->FindSkin(token.Text());
			if (!command.skin) {
				return FormatError("Skin '%s' not found", token.Text());
			}
		}
		break;
	case ARG_ENTITYDEF:
		if (!gameLocal.FindEntityDef(token.Text(), false)) {
			return FormatError("Unknown entityDef '%s'", token.Text());
		}
		command.text = token;
		break;
	case ARG_JOINT:
	case ARG_TWO_JOINTS: {
		// Only the muzzle flash accepts an empty name in place of a joint. It must still be
		// written as a quoted empty word, since a missing one has already failed above.
		const bool mayBeEmpty = type == FC_MUZZLEFLASH;
		const axModelDefJoint *joint = owner->FindJointByName(token.Text());
		if (!joint && !(mayBeEmpty && token.Length() == 0)) {
			return FormatError("Joint '%s' not found", token.Text());
		}
		if (arg == ARG_JOINT) {
			command.text = token;
			break;
		}
		// The joint cannot be null here: an empty name is let through for the muzzle flash alone,
		// which left the case just above.
		command.index = joint->jointNum;
		if (!src.ReadTokenOnLine(&token)) {
			return "Unexpected end of line";
		}
		command.text = token;
		break;
	}
	case ARG_FX:
		if (!declManager->FindType(DECL_FX, token.Text(), false)) {
			return FormatError("fx '%s' not found", token.Text());
		}
		command.text = token;
		break;
	case ARG_NUMBER:
		command.index = token.IntValue();
		command.text = axStr::FormatRotating("%d", command.index);
		break;
	case ARG_OPTIONAL_NAME:
		if (src.ReadTokenOnLine(&token)) {
			command.text = token;
		}
		break;
	}

	// Kinds without a fixed event skip this, so an event found in the ARG_EVENT case is not
	// overwritten. The result may be null, and running the command then does nothing.
	if (commandInfo[type].event) {
		command.event = axEventDef::FindEvent(commandInfo[type].event);
	}

	// The table is built with the first command, one span per frame. Anims without commands keep
	// it empty, and RunFrameCommands then has nothing to walk.
	if (!frameCommandSpans.Num()) {
		frameCommandSpans.SetGranularity(1);
		frameCommandSpans.SetNum(numFrames);
		for (axFrameCommandSpan &span : frameCommandSpans) {
			span = axFrameCommandSpan();
		}
	}
	// Frames count from 1 in the text and from 0 in the table.
	const int frame = frameNum - 1;
	axFrameCommandSpan &span = frameCommandSpans[frame];
	// The commands of all frames lie in one list, sorted by frame and, within a frame, in the
	// order they were read. If frame 1 has 2 commands, a third goes in at 0 + 2, and the spans of
	// all later frames start one further on.
	frameCommands.Insert(command, span.first + span.count);
	for (int i = frame + 1; i < frameCommandSpans.Num(); i++) {
		frameCommandSpans[i].first++;
	}
	span.count++;
	return nullptr;
}

// Runs the commands of the frames after fromFrame up to and including toFrame, so successive calls
// that each start where the last ended run no frame twice. Equal frames run nothing, and a start
// of -1 includes frame 0.
void axAnim::RunFrameCommands(axEntity *ent, int fromFrame, int toFrame) const {
	const int numFrames = frameCommandSpans.Num();
	// A frame outside the table would never be met by the walk below.
	if (fromFrame < -1 || fromFrame >= numFrames || toFrame < -1 || toFrame >= numFrames) {
		return;
	}
	int frame = fromFrame;
	while (frame != toFrame) {
		// The walk wraps at the end of the anim: with 60 frames, going from 58 to 1 visits 59, 0
		// and 1.
		if (++frame >= numFrames) {
			frame = 0;
		}
		const axFrameCommandSpan &span = frameCommandSpans[frame];
		for (int i = 0; i < span.count; i++) {
			RunFrameCommand(ent, frameCommands[span.first + i], frame);
		}
	}
}

void axAnim::RunFrameCommand(axEntity *ent, const axFrameCommand &command, int frame) const {
	const frameCommandInfo_t &info = commandInfo[command.type];
	switch (command.type) {
	case FC_SCRIPTFUNCTION:
		gameLocal.CallFrameCommand(ent, command.function);
		return;
	case FC_SCRIPTFUNCTIONOBJECT:
		gameLocal.CallObjectFrameCommand(ent, command.text.Text());
		return;
	case FC_EVENTFUNCTION:
		ProcessCommandEvent(ent, command);
		return;
	case FC_SOUND_CHATTER:
		// Chatter is an ordinary sound with one more condition, so once allowed it continues in
		// the shared sound code.
		if (!ent->CanPlayChatterSounds()) {
			return;
		}
		[[fallthrough]];
	case FC_SOUND:
	case FC_SOUND_VOICE:
	case FC_SOUND_VOICE2:
	case FC_SOUND_BODY:
	case FC_SOUND_BODY2:
	case FC_SOUND_BODY3:
	case FC_SOUND_WEAPON:
	case FC_SOUND_ITEM:
	case FC_SOUND_GLOBAL: {
		const int flags = command.type == FC_SOUND_GLOBAL ? SSF_GLOBAL : 0;
		// A shader found while parsing is played directly; without one, the text is the "snd_" key
		// for the entity to look up.
		if (command.soundShader) {
			ent->StartSoundShader(command.soundShader, info.channel, flags, false, nullptr);
		} else if (!ent->StartSound(command.text.Text(), info.channel, flags, false, nullptr)) {
			// The frame is reported counting from 1, as it is written in the declaration.
			gameLocal.Warning("Framecommand '%s' on entity '%s', anim '%s', frame %d: Could not find sound '%s'",
				info.word, ent->GetName(), FullName(), frame + 1, command.text.Text());
		}
		return;
	}
	case FC_SKIN:
		ent->SetSkin(command.skin);
		return;
	case FC_TRIGGER: {
		axEntity *target = gameLocal.FindEntity(command.text.Text());
		if (!target) {
			gameLocal.Warning("Framecommand 'trigger' on entity '%s', anim '%s', frame %d: Could not find entity '%s'",
				ent->GetName(), FullName(), frame + 1, command.text.Text());
			return;
		}
		target->Signal(SIG_TRIGGER);
		target->ProcessEvent(&EV_Activate, static_cast<const axEntity *>(ent));
		target->TriggerGuis();
		return;
	}
	case FC_DIRECTDAMAGE:
		// Declared with the entity to damage first; the handler finds its own.
		ProcessCommandEvent(ent, command, static_cast<const axEntity *>(nullptr), command.text.Text());
		return;
	case FC_TRIGGER_SMOKE_PARTICLE:
	case FC_MELEE:
	case FC_BEGINATTACK:
	case FC_MUZZLEFLASH:
	case FC_CREATEMISSILE:
	case FC_LAUNCHMISSILE:
		ProcessCommandEvent(ent, command, command.text.Text());
		return;
	case FC_FIREMISSILEATTARGET:
		// The first joint was stored as an index, so its name is fetched from the model definition
		// again; the event takes both joints as names.
		ProcessCommandEvent(ent, command, modelDef->GetJointName(command.index), command.text.Text());
		return;
	case FC_ENABLE_LEG_IK:
	case FC_DISABLE_LEG_IK:
		ProcessCommandEvent(ent, command, command.index);
		return;
	case FC_FX:
		axEntityFx::StartFx(command.text.Text(), nullptr, nullptr, ent, true);
		return;
	case FC_RECORDDEMO:
	case FC_AVIGAME: {
		const char *demo = command.text.Text();
		// An empty name is the form without an argument: "recordDemo" then stops the recording,
		// and "aviGame" is issued bare. It is handled before the name check, which would refuse an
		// empty string.
		if (!demo[0]) {
			cmdSystem->BufferCommandText(CMD_EXEC_NOW, command.type == FC_RECORDDEMO ? "stoprecording" : "aviGame");
		} else if (!IsPlainFileName(demo)) {
			gameLocal.Printf("Framecommand '%s': bad demo name '%s'\n", info.word, demo);
		} else {
			cmdSystem->BufferCommandText(CMD_EXEC_NOW, axStr::FormatRotating("%s \"%s\"", info.word, demo));
		}
		return;
	}
	default:
		// The remaining kinds take no argument, so their event is sent without one.
		ProcessCommandEvent(ent, command);
		return;
	}
}

// Searches frame by frame and returns the first frame, counted from 0, that holds a command of
// this kind, or -1. If that frame has several, *command points to the one read first. The pointer
// leads into the anim's own list, so attaching another command can make it stale.
int axAnim::FirstFrameWithCommand(axFrameCommandType type, const axFrameCommand **command) const {
	if (!frameCommands.Num()) {
		return -1;
	}
	for (int frame = 0; frame < frameCommandSpans.Num(); frame++) {
		const axFrameCommandSpan &span = frameCommandSpans[frame];
		for (int i = 0; i < span.count; i++) {
			if (frameCommands[span.first + i].type == type) {
				*command = &frameCommands[span.first + i];
				return frame;
			}
		}
	}
	*command = nullptr;
	return -1;
}
