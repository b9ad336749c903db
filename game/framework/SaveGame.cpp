// axSaveGame: the object table, each class's save step from the root down,
// and the writes of every basic and engine type.
#include "game/framework/SaveGame.h"

#include <exception>

#include "framework/filesystem/File.h"
#include "game/GameWorld.h"
#include "game/framework/Class.h"
#include "game/physics/Clip.h"
#include "lib/core/Dict.h"
#include "lib/core/Swap.h"
#include "lib/geometry/Bounds.h"
#include "lib/geometry/Winding.h"
#include "lib/math/Angles.h"
#include "lib/math/Mat3.h"
#include "lib/math/Vector.h"
#include "framework/decl/DeclFX.h"
#include "framework/decl/DeclParticle.h"
#include "framework/decl/DeclSkin.h"
#include "game/anim/DeclModelDef.h"
#include "renderer/material/Material.h"
#include "renderer/models/Model.h"
#include "sound/SoundShader.h"
#include "framework/services/SoundSystem.h"

// Objects are 16-byte aligned, so the low bits of their addresses say nothing.
static int ObjectKey(const axClass *obj) {
	const uintptr_t address = reinterpret_cast<uintptr_t>(obj) >> 4;
	// Higher address bits are folded into the key. Two objects may still share one, which is why
	// FindObject compares the pointers.
	return static_cast<int>(address ^ (address >> 13));
}

axSaveGame::axSaveGame(axFile *savefile)
	: file(savefile), objects(16), objectIndex(4096, 1024), uncaughtAtStart(std::uncaught_exceptions()) {
	objects.Resize(16);
	// Slot 0 is the null object, so index 0 in the file means no object and real ones start at 1.
	objects.Append(nullptr);
}

axSaveGame::~axSaveGame() {
	// Close empties the table, so an explicit Close is not repeated here. More uncaught exceptions
	// than at construction mean the stack is being unwound, and then the save is not completed.
	if (objects.Num() && std::uncaught_exceptions() == uncaughtAtStart) {
		try {
			Close();
		} catch (...) {
			// The save is lost either way; the destructor must not throw.
		}
	}
	objects.Clear();
}

// Gives 0 for null, the table index for a known object and -1 for one that was never added.
int axSaveGame::FindObject(const axClass *obj) const {
	if (!obj) {
		return 0;
	}
	for (int i = objectIndex.First(ObjectKey(obj)); i != -1; i = objectIndex.Next(i)) {
		if (objects[i] == obj) {
			return i;
		}
	}
	return -1;
}

void axSaveGame::AddObject(const axClass *obj) {
	// An object added twice keeps its first index, and null is already found at 0, so neither gets
	// a new slot.
	if (FindObject(obj) < 0) {
		objectIndex.Add(ObjectKey(obj), objects.Append(obj));
	}
}

void axSaveGame::WriteObjectList() {
	// The null slot is not counted. The loader creates its objects from these names in this order,
	// so an object added after this call would have an index the list does not cover.
	WriteInt(objects.Num() - 1);
	for (int i = 1; i < objects.Num(); i++) {
		WriteString(objects[i]->GetClassname());
	}
}

// Root class first; a save step inherited unchanged runs once.
void axSaveGame::CallSave_r(const axTypeInfo *cls, const axClass *obj) {
	// CallRestore_r in the loader walks the classes the same way; the two must change together or
	// the data is read out of step.
	if (cls->super) {
		CallSave_r(cls->super, obj);
		if (cls->super->saveFunc == cls->saveFunc) {
			return;
		}
	}
	(obj->*cls->saveFunc)(this);
}

void axSaveGame::Close() {
	// RestoreObjects reads in this same order: sounds, trace models, then the objects by index.
	WriteSoundCommands();
	axClipModel::SaveTraceModels(this);
	for (int i = 1; i < objects.Num(); i++) {
		CallSave_r(objects[i]->GetType(), objects[i]);
	}
	objects.Clear();
	objectIndex.Free();
}

void axSaveGame::Write(const void *buffer, int len) {
	file->Write(buffer, len);
}

void axSaveGame::WriteInt(int value) { file->WriteInt(value); }
void axSaveGame::WriteShort(short value) { file->WriteShort(value); }
void axSaveGame::WriteByte(uint8_t value) { file->WriteUnsignedChar(value); }
void axSaveGame::WriteSignedChar(signed char value) { file->WriteChar(static_cast<char>(value)); }
void axSaveGame::WriteFloat(float value) { file->WriteFloat(value); }
void axSaveGame::WriteBool(bool value) { file->WriteBool(value); }
void axSaveGame::WriteString(const char *string) { file->WriteString(string); }

// Block values go out through a local buffer in one raw write.
void axSaveGame::WriteFloats(const float *values, int count) {
	// Room for twelve floats, which bounds count; the callers here pass 3, 5 or 6.
	float little[12];
	for (int i = 0; i < count; i++) {
		little[i] = SwapLittleFloat(values[i]);
	}
	file->Write(little, count * 4);
}

void axSaveGame::WriteVec2(const axVec2 &vec) { file->WriteVec2(vec); }
void axSaveGame::WriteVec3(const axVec3 &vec) { file->WriteVec3(vec); }
void axSaveGame::WriteVec4(const axVec4 &vec) { file->WriteVec4(vec); }
void axSaveGame::WriteVec6(const axVec6 &vec) { file->WriteVec6(vec); }
void axSaveGame::WriteMat3(const axMat3 &mat) { file->WriteMat3(mat); }
void axSaveGame::WriteAngles(const axAngles &angles) { WriteFloats(angles.ToFloatPtr(), 3); }
void axSaveGame::WriteBounds(const axBounds &bounds) { WriteFloats(bounds[0].ToFloatPtr(), 6); }

void axSaveGame::WriteWinding(const axWinding &winding) {
	const int num = winding.GetNumPoints();
	// The count goes first, then five floats per point, the 20 bytes the loader checks the count
	// against.
	WriteInt(num);
	for (int i = 0; i < num; i++) {
		WriteFloats(winding[i].ToFloatPtr(), 5);
	}
}

void axSaveGame::WriteObject(const axClass *obj) {
	const int index = FindObject(obj);
	// An object missing from the table is written as 0 and loads as null, so whatever is referred
	// to must be added before the objects are saved.
	if (index < 0) {
		gameLocal.DPrintf("axSaveGame::WriteObject - WriteObject FindIndex failed\n");
		WriteInt(0);
		return;
	}
	WriteInt(index);
}

void axSaveGame::WriteStaticObject(const axClass &obj) {
	// The data goes out in place, without index or class name; the loader must already hold an
	// object of the same type and read it at the same point.
	CallSave_r(obj.GetType(), &obj);
}

void axSaveGame::WriteDict(const axDict *dict) {
	if (!dict) {
		// -1 stands for no dictionary and makes the loader leave its own untouched, while a count
		// of 0 clears it.
		WriteInt(-1);
		return;
	}
	const int num = dict->GetNumKeyVals();
	WriteInt(num);
	for (int i = 0; i < num; i++) {
		const axKeyValue *kv = dict->GetKeyVal(i);
		WriteString(kv->GetKey().Text());
		WriteString(kv->GetValue().Text());
	}
}

void axSaveGame::WriteDeclName(const axDecl *decl) {
	// The empty name stands for null, and the loader turns it back into null.
	WriteString(decl ? decl->GetName() : "");
}

void axSaveGame::WriteMaterial(const axMaterial *material) { WriteDeclName(material); }
void axSaveGame::WriteSkin(const axDeclSkin *skin) { WriteDeclName(skin); }
void axSaveGame::WriteParticle(const axDeclParticle *particle) { WriteDeclName(particle); }
void axSaveGame::WriteFX(const axDeclFX *fx) { WriteDeclName(fx); }
void axSaveGame::WriteModelDef(const axDeclModelDef *modelDef) { WriteDeclName(modelDef); }
void axSaveGame::WriteSoundShader(const axSoundShader *shader) { WriteDeclName(shader); }

void axSaveGame::WriteModel(const axRenderModel *model) {
	WriteString(model ? model->Name() : "");
}

void axSaveGame::WriteSoundCommands() {
	// Without a sound world nothing is written, not even a mark. The loader makes the same test,
	// so both sides must agree on whether there is one.
	if (gameLocal.gameSoundWorld) {
		gameLocal.gameSoundWorld->WriteToSaveGame(file);
	}
}
