// The GUI's save-game writes and reads, and the save block they fill.
#include "gui/GuiSaveStream.h"

#include <cstring>

#include "framework/filesystem/File.h"
#include "gui/GuiRect.h"
#include "lib/core/Assert.h"
#include "lib/core/Str.h"
#include "lib/core/Swap.h"
#include "lib/math/Vector.h"

// Stores GUI values in big-endian form, either straight to a file or gathered in a fixed block
// that is written and read in one call. The restore functions mirror the save functions and return
// false on a short read, so values must be read back in the order and with the types they were
// written. The block's Put and Get methods share one position, used, which Read sets back to the
// start.
void GuiSaveInt(axFile *file, int32_t value) {
	const int32_t big = SwapBigLong(value);
	file->Write(&big, 4);
}

void GuiSaveFloat(axFile *file, float value) {
	const float big = SwapBigFloat(value);
	file->Write(&big, 4);
}

void GuiSaveByte(axFile *file, uint8_t value) {
	file->Write(&value, 1);
}

void GuiSaveShort(axFile *file, int16_t value) {
	const int16_t big = SwapBigShort(value);
	file->Write(&big, 2);
}

// Values are swapped in a local copy, leaving the caller's array untouched, and written up to
// sixteen at a time: 20 floats go out as 64 and then 16 bytes.
void GuiSaveFloats(axFile *file, const float *values, int count) {
	float big[16];
	while (count > 0) {
		const int n = count < 16 ? count : 16;
		for (int i = 0; i < n; i++) {
			big[i] = SwapBigFloat(values[i]);
		}
		file->Write(big, n * 4);
		values += n;
		count -= n;
	}
}

void GuiSaveVec2(axFile *file, const axVec2 &v) {
	const float f[2] = { v.x, v.y };
	GuiSaveFloats(file, f, 2);
}

void GuiSaveVec4(axFile *file, const axVec4 &v) {
	const float f[4] = { v.x, v.y, v.z, v.w };
	GuiSaveFloats(file, f, 4);
}

void GuiSaveRect(axFile *file, const axRectangle &r) {
	const float f[4] = { r.x, r.y, r.w, r.h };
	GuiSaveFloats(file, f, 4);
}

// The length goes first and no terminator is added, so a reader must restore the length before
// passing it to GuiRestoreChars.
void GuiSaveText(axFile *file, const char *text, int32_t length) {
	GuiSaveInt(file, length);
	file->Write(text, length);
}

// value is assigned only after a full read, so a failure leaves the caller's default in place.
bool GuiRestoreInt(axFile *file, int32_t &value) {
	int32_t big;
	if (file->Read(&big, 4) != 4) {
		return false;
	}
	value = SwapBigLong(big);
	return true;
}

bool GuiRestoreFloat(axFile *file, float &value) {
	float big;
	if (file->Read(&big, 4) != 4) {
		return false;
	}
	value = SwapBigFloat(big);
	return true;
}

bool GuiRestoreByte(axFile *file, uint8_t &value) {
	return file->Read(&value, 1) == 1;
}

bool GuiRestoreShort(axFile *file, int16_t &value) {
	int16_t big;
	if (file->Read(&big, 2) != 2) {
		return false;
	}
	value = SwapBigShort(big);
	return true;
}

// Any byte other than 0 reads as true.
bool GuiRestoreBool(axFile *file, bool &value) {
	uint8_t b;
	if (!GuiRestoreByte(file, b)) {
		return false;
	}
	value = b != 0;
	return true;
}

// The bytes are read straight into the caller's array, which may be partly overwritten and still
// unswapped after a failure. The vector and rectangle versions read into a local array, so their
// targets change only on success.
bool GuiRestoreFloats(axFile *file, float *values, int count) {
	if (file->Read(values, count * 4) != count * 4) {
		return false;
	}
	for (int i = 0; i < count; i++) {
		values[i] = SwapBigFloat(values[i]);
	}
	return true;
}

bool GuiRestoreVec2(axFile *file, axVec2 &v) {
	float f[2];
	if (!GuiRestoreFloats(file, f, 2)) {
		return false;
	}
	v = axVec2(f[0], f[1]);
	return true;
}

bool GuiRestoreVec4(axFile *file, axVec4 &v) {
	float f[4];
	if (!GuiRestoreFloats(file, f, 4)) {
		return false;
	}
	v = axVec4(f[0], f[1], f[2], f[3]);
	return true;
}

bool GuiRestoreRect(axFile *file, axRectangle &r) {
	float f[4];
	if (!GuiRestoreFloats(file, f, 4)) {
		return false;
	}
	r = axRectangle(f[0], f[1], f[2], f[3]);
	return true;
}

// The length comes from the file, so a negative one, or one beyond the bytes that remain, is
// refused before text is touched. A read that fails later leaves the part already appended.
bool GuiRestoreChars(axFile *file, axStr &text, int32_t length) {
	if (length < 0) {
		return false;
	}
	const int total = file->Length();
	// A total of 0 or less gives nothing to compare with, so then only the reads themselves can
	// fail.
	if (total > 0 && length > total - file->Tell()) {
		return false;
	}
	text.Empty();
	char chunk[256];
	while (length > 0) {
		const int n = length < static_cast<int>(sizeof(chunk)) ? length : static_cast<int>(sizeof(chunk));
		if (file->Read(chunk, n) != n) {
			return false;
		}
		// A zero byte cannot come from a measured text; keep what precedes it.
		text.Append(chunk, n);
		length -= n;
	}
	return true;
}

// minBytes is the least that one element takes in the file. With 100 bytes left and minBytes 8, a
// count of 12 passes and 13 fails, before a caller sizes anything by it. count is overwritten even
// when the check fails.
bool GuiRestoreCount(axFile *file, int32_t &count, int minBytes) {
	if (!GuiRestoreInt(file, count) || count < 0) {
		return false;
	}
	const int total = file->Length();
	// The product is taken in 64 bits, since a large count could overflow an int and slip under
	// the limit.
	return total <= 0 || static_cast<int64_t>(count) * minBytes <= total - file->Tell();
}

// The highest byte goes first whatever the machine's byte order: 0x01020304 is stored as 1, 2, 3,
// 4. The caller must keep the total within CAPACITY.
void axGuiSaveBlock::PutInt(int32_t value) {
	const uint32_t u = static_cast<uint32_t>(value);
	axassert(used + 4 <= CAPACITY);
	bytes[used] = static_cast<uint8_t>(u >> 24);
	bytes[used + 1] = static_cast<uint8_t>(u >> 16);
	bytes[used + 2] = static_cast<uint8_t>(u >> 8);
	bytes[used + 3] = static_cast<uint8_t>(u);
	used += 4;
}

void axGuiSaveBlock::PutFloat(float value) {
	int32_t bits;
	// Copying the bits keeps the float exact and avoids reading it through a pointer of another
	// type.
	std::memcpy(&bits, &value, 4);
	PutInt(bits);
}

void axGuiSaveBlock::PutByte(uint8_t value) {
	axassert(used < CAPACITY);
	bytes[used++] = value;
}

void axGuiSaveBlock::PutVec2(const axVec2 &v) {
	PutFloat(v.x);
	PutFloat(v.y);
}

void axGuiSaveBlock::PutVec3(const axVec3 &v) {
	PutFloat(v.x);
	PutFloat(v.y);
	PutFloat(v.z);
}

void axGuiSaveBlock::PutVec4(const axVec4 &v) {
	PutFloat(v.x);
	PutFloat(v.y);
	PutFloat(v.z);
	PutFloat(v.w);
}

void axGuiSaveBlock::PutRect(const axRectangle &r) {
	PutFloat(r.x);
	PutFloat(r.y);
	PutFloat(r.w);
	PutFloat(r.h);
}

// Only the filled part is written, so the reader has to pass the same size to Read.
void axGuiSaveBlock::Write(axFile *file) const {
	file->Write(bytes, used);
}

bool axGuiSaveBlock::Read(axFile *file, int size) {
	axassert(size <= CAPACITY);
	// Rewinding makes the Get methods start at the first byte. They check against CAPACITY, not
	// size, so callers must take out no more than they read.
	used = 0;
	return file->Read(bytes, size) == size;
}

int32_t axGuiSaveBlock::GetInt() {
	axassert(used + 4 <= CAPACITY);
	const uint32_t u = static_cast<uint32_t>(bytes[used]) << 24 | static_cast<uint32_t>(bytes[used + 1]) << 16 |
		static_cast<uint32_t>(bytes[used + 2]) << 8 | bytes[used + 3];
	used += 4;
	return static_cast<int32_t>(u);
}

float axGuiSaveBlock::GetFloat() {
	const int32_t bits = GetInt();
	float value;
	std::memcpy(&value, &bits, 4);
	return value;
}

uint8_t axGuiSaveBlock::GetByte() {
	axassert(used < CAPACITY);
	return bytes[used++];
}

axVec2 axGuiSaveBlock::GetVec2() {
	// Each component but the last gets its own statement, because the order in which arguments are
	// evaluated is unspecified and two reads in one call could swap x and y. The getters below do
	// the same.
	const float x = GetFloat();
	return axVec2(x, GetFloat());
}

axVec3 axGuiSaveBlock::GetVec3() {
	const float x = GetFloat();
	const float y = GetFloat();
	return axVec3(x, y, GetFloat());
}

axVec4 axGuiSaveBlock::GetVec4() {
	const float x = GetFloat();
	const float y = GetFloat();
	const float z = GetFloat();
	return axVec4(x, y, z, GetFloat());
}

axRectangle axGuiSaveBlock::GetRect() {
	const float x = GetFloat();
	const float y = GetFloat();
	const float w = GetFloat();
	return axRectangle(x, y, w, GetFloat());
}
