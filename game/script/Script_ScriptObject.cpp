// axScriptObject: setting its class, clearing its data, looking up its
// variables and functions, and saving it.
#include "game/script/Script_ScriptObject.h"

#include <cstring>
#include <vector>

#include "game/GameWorld.h"
#include "game/framework/SaveGame.h"
#include "game/script/Script_SaveOrder.h"

// Owns the field data of one script object. With no class set, type points at type_object and data
// is null; SetType replaces that with a zeroed block of the class's size, which the object frees
// itself. GetVariable finds a field by adding up sizes along the class chain. Restore goes through
// SetType to get its block before it reads the saved bytes.
axScriptObject::axScriptObject() : type(&type_object), data(nullptr) {}

axScriptObject::~axScriptObject() {
	Free();
}

void axScriptObject::Free() {
	delete[] data;
	data = nullptr;
	type = &type_object;
}

bool axScriptObject::SetType(const char *typeName) {
	axTypeDef *newtype = gameLocal.program.FindType(typeName);
	// Setting the class the object already has keeps the block and only clears it. Any other name
	// frees the old data first, so a failed call leaves the object empty.
	if (newtype != type) {
		Free();
		if (!newtype) {
			gameLocal.Warning("axScriptObject::SetType: Unknown type '%s'", typeName);
			return false;
		}
		if (!newtype->Inherits(&type_object)) {
			gameLocal.Warning("axScriptObject::SetType: Can't create object of type '%s'.  Must be an object type.",
				newtype->Name());
			return false;
		}
		type = newtype;
		data = new uint8_t[static_cast<size_t>(type->Size())];
	}
	// Needed for a new block as well, since new leaves the bytes unset.
	ClearObject();
	return true;
}

void axScriptObject::ClearObject() {
	if (type != &type_object && data) {
		std::memset(data, 0, static_cast<size_t>(type->Size()));
	}
}

uint8_t *axScriptObject::GetVariable(const char *name, axScriptTypeKind kind) const {
	if (!data) {
		return nullptr;
	}
	for (const axTypeDef *t = type; t && t != &type_object; t = t->SuperClass()) {
		const axTypeDef *super = t->SuperClass();
		// A class's own fields start where its super class ends: after a super class of 8 bytes
		// the first is at 8, and the one after a float at 12.
		int pos = super == &type_object ? 0 : super->Size();
		for (int i = 0; i < t->NumParameters(); i++) {
			const axTypeDef *parm = t->GetParmType(i)->FieldType();
			if (axStr::Compare(t->ParmName(i), name) == 0) {
				// A name found with another kind ends the search; super classes are not tried.
				return parm->Kind() == kind ? data + pos : nullptr;
			}
			// A field that refers to an object takes the size of type_object, not that of the
			// class it refers to.
			pos += parm->Inherits(&type_object) ? type_object.Size() : parm->Size();
		}
	}
	return nullptr;
}

const axScriptFunction *axScriptObject::GetFunction(const char *name) const {
	if (!data) {
		return nullptr;
	}
	return gameLocal.program.FindFunction(name, type);
}

void axScriptObject::Save(axSaveGame *savefile) const {
	if (type == &type_object && !data) {
		savefile->WriteString("");
		return;
	}
	savefile->WriteString(type->Name());
	const int size = type->Size();
	savefile->WriteInt(size);
	std::vector<uint8_t> block(data, data + size);
	axScriptWordMap map(size);
	MarkObjectFields(map, gameLocal.program, type);
	map.Convert(block.data());
	savefile->Write(block.data(), size);
}

void axScriptObject::Restore(axRestoreGame *savefile) {
	axStr typeName;
	savefile->ReadString(typeName);
	if (!typeName.Length()) {
		return;
	}
	if (!SetType(typeName.Text())) {
		savefile->Error("axScriptObject::Restore: failed to restore object of type '%s'.", typeName.Text());
	}
	int size;
	savefile->ReadInt(size);
	// SetType made the block type->Size() bytes long, so the saved size is compared before Read
	// fills it.
	if (size != type->Size()) {
		savefile->Error("axScriptObject::Restore: size of object '%s' doesn't match size in save game.", typeName.Text());
	}
	savefile->Read(data, size);
	axScriptWordMap map(size);
	MarkObjectFields(map, gameLocal.program, type);
	map.Convert(data);
}
