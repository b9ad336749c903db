// The frame commands an animation fires at given frames, and their kinds.
#ifndef VORN3_GAME_ANIM_FRAMECOMMAND_H
#define VORN3_GAME_ANIM_FRAMECOMMAND_H

#include "lib/core/Str.h"

class axDeclSkin;
class axEventDef;
class axScriptFunction;
class axSoundShader;

// The kinds of frame command, numbered as their words stand in the table of
// FrameCommand.cpp.
enum axFrameCommandType {
	FC_SCRIPTFUNCTION,
	FC_SCRIPTFUNCTIONOBJECT,
	FC_EVENTFUNCTION,
	FC_SOUND,
	FC_SOUND_VOICE,
	FC_SOUND_VOICE2,
	FC_SOUND_BODY,
	FC_SOUND_BODY2,
	FC_SOUND_BODY3,
	FC_SOUND_WEAPON,
	FC_SOUND_ITEM,
	FC_SOUND_GLOBAL,
	FC_SOUND_CHATTER,
	FC_SKIN,
	FC_TRIGGER,
	FC_TRIGGER_SMOKE_PARTICLE,
	FC_MELEE,
	FC_DIRECTDAMAGE,
	FC_BEGINATTACK,
	FC_ENDATTACK,
	FC_MUZZLEFLASH,
	FC_CREATEMISSILE,
	FC_LAUNCHMISSILE,
	FC_FIREMISSILEATTARGET,
	FC_FOOTSTEP,
	FC_LEFTFOOT,
	FC_RIGHTFOOT,
	FC_ENABLE_EYE_FOCUS,
	FC_DISABLE_EYE_FOCUS,
	FC_FX,
	FC_DISABLE_GRAVITY,
	FC_ENABLE_GRAVITY,
	FC_JUMP,
	FC_ENABLE_CLIP,
	FC_DISABLE_CLIP,
	FC_ENABLE_WALK_IK,
	FC_DISABLE_WALK_IK,
	FC_ENABLE_LEG_IK,
	FC_DISABLE_LEG_IK,
	FC_RECORDDEMO,
	FC_AVIGAME,
	FC_NUM_TYPES
};

// One command attached to a frame of an animation: its kind, its text
// argument (empty when it has none), the word its kind resolves and the
// event it runs as (null when no class declares it).
struct axFrameCommand {
	axFrameCommandType type = FC_SCRIPTFUNCTION;
	axStr text;
	const axEventDef *event = nullptr;
	const axScriptFunction *function = nullptr;
	const axSoundShader *soundShader = nullptr;
	const axDeclSkin *skin = nullptr;
	int index = 0;
};

// The commands of one frame: how many, and where the first stands in the
// animation's command list.
struct axFrameCommandSpan {
	int count = 0;
	int first = 0;
};

#endif
