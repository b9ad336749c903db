// axSaveReader and the records of a sound world's save.
#ifndef VORN3_SOUND_SOUNDSAVERECORDS_H
#define VORN3_SOUND_SOUNDSAVERECORDS_H

#include "framework/Common.h"
#include "framework/filesystem/File.h"
#include "lib/core/Str.h"
#include "sound/SoundWorldLocal.h"

// File names are never longer.
constexpr int MAX_SAVED_NAME = 1024;

// The typed reads of a restore: every value must be in the file.
class axSaveReader {
public:
	explicit axSaveReader(axFile *file) : file(file) {}

	int Int() {
		int value = 0;
		Check(file->ReadInt(value), 4);
		return value;
	}
	float Float() {
		float value = 0.0f;
		Check(file->ReadFloat(value), 4);
		return value;
	}
	bool Bool() {
		bool value = false;
		Check(file->ReadBool(value), 1);
		return value;
	}
	axVec3 Vec3() {
		axVec3 value;
		Check(file->ReadVec3(value), 12);
		return value;
	}
	axMat3 Mat3() {
		axMat3 value;
		Check(file->ReadMat3(value), 36);
		return value;
	}
	void Raw(void *out, int bytes) { Check(file->Read(out, bytes), bytes); }
	axStr String() {
		const int length = Int();
		if (length < 0 || length > MAX_SAVED_NAME || (file->Length() > 0 && length > file->Length() - file->Tell())) {
			Fail("bad string length", length);
			return axStr();
		}
		char text[MAX_SAVED_NAME + 1];
		Raw(text, length);
		text[length] = '\0';
		return axStr(text);
	}
	// Bytes left when the file knows its length, else -1.
	int Left() const { return file->Length() > 0 ? file->Length() - file->Tell() : -1; }

	// Raises the world's error: the restore is abandoned.
	void Fail(const char *what, int value = 0) {
		axLib::common->Error("axSoundWorldLocal::ReadFromSaveGame: %s %d", what, value);
	}

private:
	void Check(int got, int wanted) {
		if (got != wanted) {
			Fail("truncated at", file->Tell());
		}
	}
	axFile *file;
};

void ReadParms(axSaveReader &in, axSoundShaderParms &parms);
void ReadChannel(axSaveReader &in, axSoundChannel &channel);
// The raw float as the target stores it: big-endian on every host.
void WriteBigEndianFloat(axFile *file, float value);
float ReadBigEndianFloat(axSaveReader &in);

#endif
