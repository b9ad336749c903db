// axSaveGame and axRestoreGame, the save game's writer and checked reader.
#ifndef VORN3_GAME_FRAMEWORK_SAVEGAME_H
#define VORN3_GAME_FRAMEWORK_SAVEGAME_H

#include <cstdint>

#include "game/framework/Class.h"
#include "lib/core/HashIndex.h"
#include "lib/core/List.h"
#include "lib/core/Str.h"

class axAngles;
class axBounds;
class axClass;
class axClipModel;
class axDecl;
class axDict;
class axFile;
class axMat3;
class axMaterial;
class axDeclFX;
class axDeclModelDef;
class axDeclParticle;
class axDeclSkin;
class axRenderModel;
class axSoundShader;
class axTraceModel;
class axTypeInfo;
class axUserInterface;
class axUsercmd;
class axVec2;
class axVec3;
class axVec4;
class axVec6;
class axWinding;
struct axContactInfo;
struct axSoundRef;
struct axTraceResult;
struct renderEntity_t;
struct renderLight_t;
struct renderView_t;
class axSoundEmitter;

// The build number a save records; readers branch on older ones.
const int SAVEGAME_BUILD_NUMBER = 1305;
// Bytes of a trace model in a save: every slot of its arrays.
const int SAVEGAME_TRACEMODEL_SIZE = 2828;
// Bytes of a render entity without names or GUIs, and of a sound reference
// without a shader name.
const int SAVEGAME_RENDERENTITY_SIZE = 188;
const int SAVEGAME_REFSOUND_SIZE = 53;

// Writes a save game onto an open file: every value in a fixed little-endian
// form, game objects as indices into the table of objects being saved, and
// at Close the save steps of every object in table order.
class axSaveGame {
public:
	explicit axSaveGame(axFile *savefile);
	// Closes a save that did not reach Close, unless an error is unwinding it:
	// a destructor must not raise a second error over the first.
	~axSaveGame();

	axSaveGame(const axSaveGame &) = delete;
	axSaveGame &operator=(const axSaveGame &) = delete;

	void Close();
	void AddObject(const axClass *obj);
	void WriteObjectList();

	void Write(const void *buffer, int len);
	void WriteInt(int value);
	void WriteJoint(int value) { WriteInt(value); }
	void WriteShort(short value);
	void WriteByte(uint8_t value);
	void WriteSignedChar(signed char value);
	void WriteFloat(float value);
	void WriteBool(bool value);
	void WriteString(const char *string);
	void WriteVec2(const axVec2 &vec);
	void WriteVec3(const axVec3 &vec);
	void WriteVec4(const axVec4 &vec);
	void WriteVec6(const axVec6 &vec);
	void WriteWinding(const axWinding &winding);
	void WriteBounds(const axBounds &bounds);
	void WriteMat3(const axMat3 &mat);
	void WriteAngles(const axAngles &angles);
	void WriteObject(const axClass *obj);
	void WriteStaticObject(const axClass &obj);
	void WriteDict(const axDict *dict);
	// Declarations and models go by name, empty for none.
	void WriteMaterial(const axMaterial *material);
	void WriteSkin(const axDeclSkin *skin);
	void WriteParticle(const axDeclParticle *particle);
	void WriteFX(const axDeclFX *fx);
	void WriteModelDef(const axDeclModelDef *modelDef);
	void WriteSoundShader(const axSoundShader *shader);
	void WriteModel(const axRenderModel *model);
	// A GUI as its name, the caller's unique flag and the GUI's own state.
	void WriteUserInterface(const axUserInterface *ui, bool unique);
	void WriteBuildNumber() { WriteInt(SAVEGAME_BUILD_NUMBER); }
	void WriteSoundCommands();

	void WriteRenderEntity(const renderEntity_t &renderEntity);
	void WriteRenderLight(const renderLight_t &light);
	void WriteRenderView(const renderView_t &view);
	void WriteUsercmd(const axUsercmd &usercmd);
	void WriteContactInfo(const axContactInfo &contactInfo);
	void WriteTrace(const axTraceResult &trace);
	void WriteTraceModel(const axTraceModel &trace);
	void WriteClipModel(const axClipModel *clipModel);
	void WriteRefSound(const axSoundRef &refSound);

	int NumObjects() const { return objects.Num(); }

private:
	void CallSave_r(const axTypeInfo *cls, const axClass *obj);
	// An emitter as its index in the game's sound world; 0 for none.
	void WriteSoundEmitter(const axSoundEmitter *emitter);
	// The object's index in the table, -1 when it was never added.
	int FindObject(const axClass *obj) const;
	// Writes 4-byte elements little-endian in one raw write.
	void WriteFloats(const float *values, int count);
	void WriteDeclName(const axDecl *decl);

	axFile *file;
	axList<const axClass *> objects;
	// Finds an object's table index without walking the table, so a save
	// of many objects and references stays linear.
	axHashIndex objectIndex;
	int uncaughtAtStart;
};

// Reads what axSaveGame wrote. It creates every saved object by class name
// before reading any data, checks each count, length and index against the
// bytes the file still holds and against its tables, and on any damage
// deletes what it created and raises the game error.
class axRestoreGame {
public:
	explicit axRestoreGame(axFile *savefile);
	~axRestoreGame() = default;

	axRestoreGame(const axRestoreGame &) = delete;
	axRestoreGame &operator=(const axRestoreGame &) = delete;

	void CreateObjects();
	void RestoreObjects();
	// Deletes every object the load created, the game letting go of them first.
	void DeleteObjects();
	// While DeleteObjects runs: whether obj was one of its objects and is
	// deleted already. The owner a damaged save gives a physics may go first.
	static bool DeletedAlready(const axClass *obj);
	// Deletes a created object whose restore found it has no place in the
	// game; later references to it read none.
	void DeleteObject(axClass *obj);
	// The same once every object has read its record: for an object listed
	// after the one whose restore finds it has no place.
	void DeleteObjectLater(axClass *obj);
	[[noreturn]] void Error(const char *fmt, ...) AX_PRINTF_LIKE(2, 3);

	void Read(void *buffer, int len);
	void ReadInt(int &value);
	void ReadJoint(int &value) { ReadInt(value); }
	void ReadShort(short &value);
	void ReadByte(uint8_t &value);
	void ReadSignedChar(signed char &value);
	void ReadFloat(float &value);
	void ReadBool(bool &value);
	void ReadString(axStr &string);
	void ReadVec2(axVec2 &vec);
	void ReadVec3(axVec3 &vec);
	void ReadVec4(axVec4 &vec);
	void ReadVec6(axVec6 &vec);
	void ReadWinding(axWinding &winding);
	void ReadBounds(axBounds &bounds);
	void ReadMat3(axMat3 &mat);
	void ReadAngles(axAngles &angles);
	void ReadObject(axClass *&obj);
	// A reference to an object of the class, or none; one of another class
	// is refused with the error naming what was read.
	template <class T> T *ReadObjectOf(const char *what) {
		axClass *obj;
		ReadObject(obj);
		if (obj && !obj->IsType(T::Type)) {
			Error("%s is a '%s'", what, obj->GetClassname());
		}
		return static_cast<T *>(obj);
	}
	void ReadStaticObject(axClass &obj);
	void ReadDict(axDict *dict);
	// Names looked up again: missing materials, skins, sound shaders, effects
	// and particles are made as defaults, missing model definitions are none.
	void ReadMaterial(const axMaterial *&material);
	void ReadSkin(const axDeclSkin *&skin);
	void ReadParticle(const axDeclParticle *&particle);
	void ReadFX(const axDeclFX *&fx);
	void ReadModelDef(const axDeclModelDef *&modelDef);
	void ReadSoundShader(const axSoundShader *&shader);
	void ReadModel(axRenderModel *&model);
	// The GUI by name from the GUI manager, its state read back into it; a
	// GUI the manager cannot give leaves its state in the stream.
	void ReadUserInterface(axUserInterface *&ui);
	void ReadBuildNumber() { ReadInt(buildNumber); }
	int GetBuildNumber() const { return buildNumber; }
	void ReadSoundCommands();

	void ReadRenderEntity(renderEntity_t &renderEntity);
	void ReadRenderLight(renderLight_t &light);
	void ReadRenderView(renderView_t &view);
	void ReadUsercmd(axUsercmd &usercmd);
	void ReadContactInfo(axContactInfo &contactInfo);
	void ReadTrace(axTraceResult &trace);
	void ReadTraceModel(axTraceModel &trace);
	void ReadClipModel(axClipModel *&clipModel);
	void ReadRefSound(axSoundRef &refSound);

	// Bytes the file holds after the read position.
	int Remaining() const;
	// Refuses a count below 0 or one whose items, each taking at least
	// itemBytes, could not fit in what the file still holds.
	void CheckCount(int count, int itemBytes, const char *what);
	// Refuses a game time or frame number below 0, or one so late that the
	// steps of the next frame would wrap it.
	void CheckTime(int time, const char *what);

	int NumObjects() const { return objects.Num(); }
	axClass *GetObject(int index) const { return objects[index]; }

	int saveGameVersion = 0;

private:
	void CallRestore_r(const axTypeInfo *cls, axClass *obj);
	void ReadSoundEmitter(axSoundEmitter *&emitter);
	void ReadFloats(float *values, int count);
	// A declaration's name; false, and no lookup, for an empty one.
	bool ReadDeclName(axStr &name);

	int buildNumber = 0;
	axFile *file;
	axList<axClass *> objects;
	axList<axClass *> unwanted;
	// The restore whose DeleteObjects is running, and its objects taken apart.
	static const axRestoreGame *deleting;
	axList<const axClass *> deleted;
};

#endif
