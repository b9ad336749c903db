// axRoqParams, a RoQ parameter file.
#ifndef VORN3_TOOLS_ROQ_ROQPARAMS_H
#define VORN3_TOOLS_ROQ_ROQPARAMS_H

#include <cstdint>

#include "lib/core/Str.h"

class axParser;

// A RoQ parameter file: the output name, the coding targets and the input
// block that names the picture of every output frame. The demo recorder
// writes such files as well.
class axRoqParams {
public:
	static constexpr int MAX_INPUT_LINES = 255;
	// Digit runs of a range, and the zero-filled width of its numbers.
	static constexpr int MAX_RANGE_DIGITS = 63;
	static constexpr int MAX_PAD_WIDTH = 32;

	// Reads the file; a file that cannot be opened leaves no frames. Broken
	// ranges and limits end the command through Error.
	void initFromFile(const char *fileName);

	// The name of the next output frame (input directory and blanks for
	// '^' applied), kept as the current file.
	axStr GetNextImageFilename();
	// The bare name of output frame n.
	axStr GetNthInputFileName(int n) const;
	bool MoreFrames() const { return onFrame < numInputFiles; }
	int NumberOfFrames() const { return numInputFiles; }

	const char *RoqFilename() const { return outputFilename.Text(); }
	bool NoAlpha() const { return noAlphaAtAll; }
	bool IsScaleable() const { return isScaleable; }
	bool HasSound() const { return hasSound; }
	int FirstFrameSize() const { return firstFrameSize; }
	int NormalFrameSize() const { return normalFrameSize; }

private:
	enum { LINE_FILE = 0, LINE_RANGE = 1 };

	// One line of the input block: a file, or a numbered sequence whose
	// number stands between prefix and suffix.
	struct inputLine_t {
		axStr prefix;
		axStr suffix;
		int kind = LINE_FILE;
		int64_t start = 0;
		int64_t end = 0;
		int64_t step = 1;
		int64_t numFrames = 1;
		bool zeroPad = false;
		int padWidth = 0;
	};

	void Reset();
	void ReadKeyword(axParser &src, const char *keyword);
	void ReadInputBlock(axParser &src);
	void AddInputLine(const axStr &name, const axStr &range);
	void parseRange(const char *text, inputLine_t &line) const;
	void parseTimecodeRange(const char *text, inputLine_t &line) const;
	static axStr PalettePath(axParser &src);

	axStr outputFilename;
	int numInputFiles = 0;
	inputLine_t lines[MAX_INPUT_LINES];
	int numLines = 0;
	// Input frames (before the 24-to-30 expansion) and output frames.
	int64_t inputFrames = 0;
	int64_t frameTotal = 0;
	int onFrame = 0;
	axStr soundFile;
	axStr inputDirectory;
	bool hasInputDirectory = false;
	axStr startPalette;
	axStr endPalette;
	axStr currentFile;
	uint8_t keyColor[3] = {0, 0, 0};
	bool hasKeyColor = false;
	int firstFrameSize = 57344;
	int normalFrameSize = 20000;
	int stillFrameQuality = 85;

	bool scaleDown = false;
	bool fullSearch = false;
	bool isScaleable = false;
	bool noAlphaAtAll = false;
	bool twentyFourToThirty = false;
	bool videoIn = false;
	bool useTimecodes = false;
	bool hasSound = false;
	bool hasStartPalette = false;
	bool hasEndPalette = false;
	bool fixedPalette = false;
	bool screenShots = false;
	bool make3DO = false;
	bool makeCodebook = false;
};

#endif
