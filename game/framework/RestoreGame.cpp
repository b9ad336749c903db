// axRestoreGame: counts and times checked against the file, creating the
// saved objects first, their restore steps and the reads of each type.
#include <climits>
#include <cstdarg>
#include <type_traits>

#include "framework/filesystem/File.h"
#include "game/GameLocal.h"
#include "game/entities/entity/Entity.h"
#include "game/framework/Class.h"
#include "game/framework/SaveGame.h"
#include "game/physics/Clip.h"
#include "lib/core/Dict.h"
#include "lib/core/Exception.h"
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
#include "framework/services/ModelManager.h"
#include "sound/SoundShader.h"
#include "framework/services/SoundSystem.h"

axRestoreGame::axRestoreGame(axFile *savefile) : file(savefile), objects(16) {}

int axRestoreGame::Remaining() const {
	const int left = file->Length() - file->Tell();
	return left > 0 ? left : 0;
}

void axRestoreGame::CheckCount(int count, int itemBytes, const char *what) {
	if (count < 0 || static_cast<int64_t>(count) * itemBytes > Remaining()) {
		Error("%s: invalid count %d", what, count);
	}
}

void axRestoreGame::CheckTime(int time, const char *what) {
	if (time < 0 || time > INT_MAX - USERCMD_MSEC) {
		Error("%s: invalid time %d", what, time);
	}
}

void axRestoreGame::Error(const char *fmt, ...) {
	char text[1024];
	va_list args;
	va_start(args, fmt);
	axStr::vsnPrintf(text, sizeof(text), fmt, args);
	va_end(args);
	DeleteObjects();
	// The player learns which of his saves is damaged.
	const char *name = file ? file->GetName() : "";
	if (name[0]) {
		gameLocal.Error("Damaged savegame %s: %s", name, text);
	}
	gameLocal.Error("%s", text);
}

void axRestoreGame::DeleteObjects() {
	// The game lets go of them first: neither the destructors below nor a
	// map shutdown after them find them there.
	gameLocalObject.ForgetObjects(objects);
	// A half-restored entity may link to objects deleted before it.
	for (int i = 0; i < objects.Num(); i++) {
		if (objects[i] && objects[i]->IsType(axEntity::Type)) {
			static_cast<axEntity *>(objects[i])->ForgetRestoredLinks();
		}
	}
	// Later objects go first: an entity's physics, saved after it, still
	// finds its owner while it is taken apart.
	deleting = this;
	deleted.Clear();
	for (int i = objects.Num() - 1; i >= 0; i--) {
		delete objects[i];
		deleted.Append(objects[i]);
	}
	deleting = nullptr;
	deleted.Clear();
	objects.Clear();
}

const axRestoreGame *axRestoreGame::deleting = nullptr;

bool axRestoreGame::DeletedAlready(const axClass *obj) {
	return deleting && deleting->deleted.FindIndex(obj) >= 0;
}

void axRestoreGame::DeleteObjectLater(axClass *obj) {
	if (unwanted.FindIndex(obj) < 0) {
		unwanted.Append(obj);
	}
}

void axRestoreGame::DeleteObject(axClass *obj) {
	const int index = objects.FindIndex(obj);
	if (index > 0) {
		objects[index] = nullptr;
	}
	delete obj;
}

void axRestoreGame::CreateObjects() {
	int num;
	ReadInt(num);
	// Every entry is at least its class name's length.
	CheckCount(num, 4, "axRestoreGame::CreateObjects");

	objects.SetNum(num + 1);
	for (int i = 0; i <= num; i++) {
		objects[i] = nullptr;
	}
	axStr classname;
	for (int i = 1; i <= num; i++) {
		ReadString(classname);
		const axTypeInfo *type = axClass::FindType(classname.Text());
		if (!type) {
			Error("axRestoreGame::CreateObjects: Unknown class '%s'", classname.Text());
		}
		axClass *obj;
		try {
			obj = type->CreateInstance();
		} catch (const axException &error) {
			// An abstract class named by a damaged file.
			Error("%s", error.GetError());
		}
		if (!obj) {
			Error("axRestoreGame::CreateObjects: Could not create '%s'", classname.Text());
		}
		objects[i] = obj;
	}
}

void axRestoreGame::CallRestore_r(const axTypeInfo *cls, axClass *obj) {
	if (cls->super) {
		CallRestore_r(cls->super, obj);
		if (cls->super->restoreFunc == cls->restoreFunc) {
			return;
		}
	}
	(obj->*cls->restoreFunc)(this);
}

namespace {

// Render entities and lights are not saved: every entity shows itself again
// from what it read, once all are back. Showing asks for the next frame's
// update and presents it at once; what that does to thinking is put back as
// saved, so the game goes on as it would have: which entities think and in
// what order, an update the save still had due, the counts of the frame.
void ShowEntities(const axList<axClass *> &objects) {
	const int toDeactivate = gameLocal.numEntitiesToDeactivate;
	const bool sortPushers = gameLocal.sortPushers;
	for (int i = 1; i < objects.Num(); i++) {
		if (!objects[i] || !objects[i]->IsType(axEntity::Type)) {
			continue;
		}
		axEntity *ent = static_cast<axEntity *>(objects[i]);
		const int thinkFlags = ent->thinkFlags;
		const bool active = ent->IsActive();
		ent->UpdateVisuals();
		ent->Present();
		ent->thinkFlags = thinkFlags;
		if (!active) {
			ent->activeListNode.Remove();
		}
	}
	gameLocal.numEntitiesToDeactivate = toDeactivate;
	gameLocal.sortPushers = sortPushers;
}

}  // namespace

void axRestoreGame::RestoreObjects() {
	ReadSoundCommands();
	axClipModel::RestoreTraceModels(this);
	for (int i = 1; i < objects.Num(); i++) {
		CallRestore_r(objects[i]->GetType(), objects[i]);
	}
	// Their records are read: those that have no place in the game go now.
	for (int i = 0; i < unwanted.Num(); i++) {
		DeleteObject(unwanted[i]);
	}
	unwanted.Clear();
	ShowEntities(objects);
}

void axRestoreGame::Read(void *buffer, int len) {
	if (len < 0 || len > Remaining() || file->Read(buffer, len) != len) {
		Error("axRestoreGame::Read: read past the end of the save game");
	}
}

// The file's typed reads, each refused when the file ends inside it. A
// refused value never reaches its field: what an object is freed with
// after the refusal (a handle, its entity number) stays as it was.
#define READ_TYPED(call, value, bytes)                                                                                 \
	{                                                                                                                  \
		std::decay_t<decltype(value)> read{};                                                                          \
		if (file->call(read) != (bytes)) {                                                                             \
			Error("axRestoreGame::Read: read past the end of the save game");                                          \
		}                                                                                                              \
		value = read;                                                                                                  \
	}

void axRestoreGame::ReadInt(int &value) { READ_TYPED(ReadInt, value, 4) }
void axRestoreGame::ReadShort(short &value) { READ_TYPED(ReadShort, value, 2) }
void axRestoreGame::ReadByte(uint8_t &value) { READ_TYPED(ReadUnsignedChar, value, 1) }
void axRestoreGame::ReadFloat(float &value) { READ_TYPED(ReadFloat, value, 4) }
void axRestoreGame::ReadBool(bool &value) { READ_TYPED(ReadBool, value, 1) }
void axRestoreGame::ReadVec2(axVec2 &vec) { READ_TYPED(ReadVec2, vec, 8) }
void axRestoreGame::ReadVec3(axVec3 &vec) { READ_TYPED(ReadVec3, vec, 12) }
void axRestoreGame::ReadVec4(axVec4 &vec) { READ_TYPED(ReadVec4, vec, 16) }
void axRestoreGame::ReadVec6(axVec6 &vec) { READ_TYPED(ReadVec6, vec, 24) }
void axRestoreGame::ReadMat3(axMat3 &mat) { READ_TYPED(ReadMat3, mat, 36) }

void axRestoreGame::ReadSignedChar(signed char &value) {
	Read(&value, 1);
}

void axRestoreGame::ReadString(axStr &string) {
	int len;
	ReadInt(len);
	if (len < 0 || len > Remaining()) {
		Error("axRestoreGame::ReadString: invalid length");
	}
	string.Empty();
	char chunk[1024];
	while (len > 0) {
		const int part = len < static_cast<int>(sizeof(chunk)) ? len : static_cast<int>(sizeof(chunk));
		Read(chunk, part);
		string.Append(chunk, part);
		len -= part;
	}
}

void axRestoreGame::ReadFloats(float *values, int count) {
	Read(values, count * 4);
	for (int i = 0; i < count; i++) {
		values[i] = SwapLittleFloat(values[i]);
	}
}

void axRestoreGame::ReadAngles(axAngles &angles) { ReadFloats(angles.ToFloatPtr(), 3); }
void axRestoreGame::ReadBounds(axBounds &bounds) { ReadFloats(bounds[0].ToFloatPtr(), 6); }

void axRestoreGame::ReadWinding(axWinding &winding) {
	int num;
	ReadInt(num);
	CheckCount(num, 20, "axRestoreGame::ReadWinding");
	winding.SetNumPoints(num);
	// A winding of fixed room takes no more points than it holds.
	if (winding.GetNumPoints() != num) {
		Error("axRestoreGame::ReadWinding: %d points", num);
	}
	for (int i = 0; i < num; i++) {
		ReadFloats(winding[i].ToFloatPtr(), 5);
	}
}

void axRestoreGame::ReadObject(axClass *&obj) {
	int index;
	ReadInt(index);
	if (index < 0 || index >= objects.Num()) {
		Error("axRestoreGame::ReadObject: invalid object index");
	}
	obj = objects[index];
}

void axRestoreGame::ReadStaticObject(axClass &obj) {
	CallRestore_r(obj.GetType(), &obj);
}

void axRestoreGame::ReadDict(axDict *dict) {
	int num;
	ReadInt(num);
	if (num < 0) {
		return;
	}
	CheckCount(num, 8, "axRestoreGame::ReadDict");
	dict->Clear();
	axStr key;
	axStr value;
	for (int i = 0; i < num; i++) {
		ReadString(key);
		ReadString(value);
		dict->Set(key.Text(), value.Text());
	}
}

bool axRestoreGame::ReadDeclName(axStr &name) {
	ReadString(name);
	return name.Length() != 0;
}

void axRestoreGame::ReadMaterial(const axMaterial *&material) {
	axStr name;
	material = ReadDeclName(name) ? declManager->FindMaterial(name.Text()) : nullptr;
}

void axRestoreGame::ReadSkin(const axDeclSkin *&skin) {
	axStr name;
	skin = ReadDeclName(name) ? declManager->FindSkin(name.Text()) : nullptr;
}

void axRestoreGame::ReadParticle(const axDeclParticle *&particle) {
	axStr name;
	particle = ReadDeclName(name)
				   ? static_cast<const axDeclParticle *>(declManager->FindType(DECL_PARTICLE, name.Text()))
				   : nullptr;
}

void axRestoreGame::ReadFX(const axDeclFX *&fx) {
	axStr name;
	fx = ReadDeclName(name) ? static_cast<const axDeclFX *>(declManager->FindType(DECL_FX, name.Text())) : nullptr;
}

void axRestoreGame::ReadModelDef(const axDeclModelDef *&modelDef) {
	axStr name;
	modelDef = ReadDeclName(name)
				   ? static_cast<const axDeclModelDef *>(declManager->FindType(DECL_MODELDEF, name.Text(), false))
				   : nullptr;
}

void axRestoreGame::ReadSoundShader(const axSoundShader *&shader) {
	axStr name;
	shader = ReadDeclName(name) ? declManager->FindSound(name.Text()) : nullptr;
}

void axRestoreGame::ReadModel(axRenderModel *&model) {
	axStr name;
	model = ReadDeclName(name) ? renderModelManager->FindModel(name.Text()) : nullptr;
}

void axRestoreGame::ReadSoundCommands() {
	if (gameLocal.gameSoundWorld) {
		gameLocal.gameSoundWorld->StopAllSounds();
		gameLocal.gameSoundWorld->ReadFromSaveGame(file);
	}
}
