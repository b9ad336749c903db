// Binds the monster's fields to the variables its script object declares.
#include "game/GameWorld.h"
#include "game/ai/AI.h"

// Looks up the script object's AI_ variables by name and kind and keeps their addresses, so that
// the monster's code and its script share the same storage and nothing has to be copied between
// them. Both Spawn and Restore call it, and the script object must be set up before either does. A
// variable the script does not declare raises an error naming it and the script type.
void axAI::LinkScriptVariables() {
	auto link = [this](const char *name, axScriptTypeKind kind) {
		// The kind has to match as well as the name, since the address is cast without a further
		// check.
		uint8_t *var = scriptObject.GetVariable(name, kind);
		if (!var) {
			gameLocal.Error("Missing '%s' field in script object '%s'", name, scriptObject.GetTypeName());
		}
		return var;
	};
	// In this order: the message names the first one missing.
	AI_TALK = reinterpret_cast<int *>(link("AI_TALK", ev_boolean));
	AI_DAMAGE = reinterpret_cast<int *>(link("AI_DAMAGE", ev_boolean));
	AI_PAIN = reinterpret_cast<int *>(link("AI_PAIN", ev_boolean));
	// The one float among the links; the others are script booleans accessed as ints.
	AI_SPECIAL_DAMAGE = reinterpret_cast<float *>(link("AI_SPECIAL_DAMAGE", ev_float));
	AI_DEAD = reinterpret_cast<int *>(link("AI_DEAD", ev_boolean));
	AI_ENEMY_VISIBLE = reinterpret_cast<int *>(link("AI_ENEMY_VISIBLE", ev_boolean));
	AI_ENEMY_IN_FOV = reinterpret_cast<int *>(link("AI_ENEMY_IN_FOV", ev_boolean));
	AI_ENEMY_DEAD = reinterpret_cast<int *>(link("AI_ENEMY_DEAD", ev_boolean));
	AI_MOVE_DONE = reinterpret_cast<int *>(link("AI_MOVE_DONE", ev_boolean));
	AI_ONGROUND = reinterpret_cast<int *>(link("AI_ONGROUND", ev_boolean));
	AI_ACTIVATED = reinterpret_cast<int *>(link("AI_ACTIVATED", ev_boolean));
	AI_FORWARD = reinterpret_cast<int *>(link("AI_FORWARD", ev_boolean));
	AI_JUMP = reinterpret_cast<int *>(link("AI_JUMP", ev_boolean));
	AI_BLOCKED = reinterpret_cast<int *>(link("AI_BLOCKED", ev_boolean));
	AI_DEST_UNREACHABLE = reinterpret_cast<int *>(link("AI_DEST_UNREACHABLE", ev_boolean));
	AI_HIT_ENEMY = reinterpret_cast<int *>(link("AI_HIT_ENEMY", ev_boolean));
	AI_OBSTACLE_IN_PATH = reinterpret_cast<int *>(link("AI_OBSTACLE_IN_PATH", ev_boolean));
	AI_PUSHED = reinterpret_cast<int *>(link("AI_PUSHED", ev_boolean));
}
