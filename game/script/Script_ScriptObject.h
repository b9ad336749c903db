// axScriptObject, the script class instance data an entity carries.
#ifndef VORN3_GAME_SCRIPT_SCRIPT_SCRIPTOBJECT_H
#define VORN3_GAME_SCRIPT_SCRIPT_SCRIPTOBJECT_H

#include <cstdint>

#include "game/script/Script_Program.h"

class axSaveGame;
class axRestoreGame;

// The instance data of a script object class that an entity runs: a block
// of the class's size laid out field after field, super classes first.
class axScriptObject {
public:
	axScriptObject();
	~axScriptObject();
	axScriptObject(const axScriptObject &) = delete;
	axScriptObject &operator=(const axScriptObject &) = delete;

	void Free();
	bool SetType(const char *typeName);
	void ClearObject();
	bool HasObject() const { return type != &type_object; }
	axTypeDef *GetTypeDef() const { return type; }
	const char *GetTypeName() const { return type->Name(); }
	uint8_t *GetVariable(const char *name, axScriptTypeKind kind) const;
	const axScriptFunction *GetFunction(const char *name) const;
	const axScriptFunction *GetConstructor() const { return GetFunction("init"); }
	const axScriptFunction *GetDestructor() const { return GetFunction("destroy"); }

	// The block is written as the target holds it: big-endian numbers, field
	// by field through the class's types, so a save is the same on every host.
	void Save(axSaveGame *savefile) const;
	void Restore(axRestoreGame *savefile);

	axTypeDef *type;
	uint8_t *data;
};

#endif
