// The byte order and forms of the GUI's save-game values.
#ifndef VORN3_GUI_GUISAVESTREAM_H
#define VORN3_GUI_GUISAVESTREAM_H

#include <cstdint>

class axFile;
class axRectangle;
class axStr;
class axVec2;
class axVec3;
class axVec4;

// The GUI's save-game values: 4-byte integers and floats big-endian on every
// host, bools and 8-bit fields as one byte, vectors and rectangles as their
// floats. Each read answers false when the file holds fewer bytes.
void GuiSaveInt(axFile *file, int32_t value);
void GuiSaveFloat(axFile *file, float value);
void GuiSaveByte(axFile *file, uint8_t value);
void GuiSaveShort(axFile *file, int16_t value);
void GuiSaveFloats(axFile *file, const float *values, int count);
void GuiSaveVec2(axFile *file, const axVec2 &v);
void GuiSaveVec4(axFile *file, const axVec4 &v);
void GuiSaveRect(axFile *file, const axRectangle &r);
// A 4-byte length, then the characters without terminator.
void GuiSaveText(axFile *file, const char *text, int32_t length);

bool GuiRestoreInt(axFile *file, int32_t &value);
bool GuiRestoreFloat(axFile *file, float &value);
bool GuiRestoreByte(axFile *file, uint8_t &value);
bool GuiRestoreShort(axFile *file, int16_t &value);
bool GuiRestoreBool(axFile *file, bool &value);
bool GuiRestoreFloats(axFile *file, float *values, int count);
bool GuiRestoreVec2(axFile *file, axVec2 &v);
bool GuiRestoreVec4(axFile *file, axVec4 &v);
bool GuiRestoreRect(axFile *file, axRectangle &r);
// length characters into text; false for a negative length or one beyond
// what a file of known length still holds (nothing is read then).
bool GuiRestoreChars(axFile *file, axStr &text, int32_t length);
// A count of records of at least minBytes each; false for a negative count
// or more than a file of known length still holds.
bool GuiRestoreCount(axFile *file, int32_t &count, int minBytes);

// A record's fixed-size fields gathered for one write, or taken from one
// read, in the same big-endian forms.
class axGuiSaveBlock {
public:
	static constexpr int CAPACITY = 128;

	void PutInt(int32_t value);
	void PutFloat(float value);
	void PutByte(uint8_t value);
	void PutVec2(const axVec2 &v);
	void PutVec3(const axVec3 &v);
	void PutVec4(const axVec4 &v);
	void PutRect(const axRectangle &r);
	void Write(axFile *file) const;

	// Reads size bytes; false when the file holds fewer.
	bool Read(axFile *file, int size);
	int32_t GetInt();
	float GetFloat();
	uint8_t GetByte();
	axVec2 GetVec2();
	axVec3 GetVec3();
	axVec4 GetVec4();
	axRectangle GetRect();

private:
	uint8_t bytes[CAPACITY];
	int used = 0;
};

#endif
