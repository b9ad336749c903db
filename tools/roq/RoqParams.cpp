// The RoQ parameter file: keywords, the input block and the naming of each
// output frame's picture. Every count, number and length the file gives is
// checked before it sizes or indexes anything.
#include "tools/roq/RoqParams.h"

#include <climits>
#include <cstdlib>

#include "framework/Common.h"
#include "lib/core/Lib.h"
#include "lib/text/Parser.h"

namespace {

// File names need no quotes, and keywords may start with digits
// ("24_fps_in_30_fps_out", "3DO").
constexpr int PARAM_LEXER_FLAGS = LEXER_PATH_NAMES | LEXER_DIGIT_START_NAMES;

// A digit run as it stands after a range's "[", "-" or "+": its first
// character whatever it is, then the digits that follow.
const char *ScanDigits(const char *p, axStr &digits) {
	digits.Empty();
	// Nothing is taken at the end of the text; the run stays empty and DigitValue refuses it.
	if (*p == '\0') {
		return p;
	}
	// Taken unchecked: in "[-5-9]" the start becomes "-5", which DigitValue refuses later.
	digits.Append(*p++);
	while (*p >= '0' && *p <= '9') {
		digits.Append(*p++);
	}
	return p;
}

// The decimal value of a digit run; runs that are not plain digits, are
// too long or do not fit 31 bits are refused.
int64_t DigitValue(const axStr &digits) {
	if (digits.Length() < 1 || digits.Length() > axRoqParams::MAX_RANGE_DIGITS) {
		axLib::common->Error("Error: invalid range number\n");
	}
	int64_t value = 0;
	for (int i = 0; i < digits.Length(); i++) {
		const char c = digits[i];
		if (c < '0' || c > '9') {
			axLib::common->Error("Error: invalid range number\n");
		}
		value = value * 10 + (c - '0');
		// Tested after each digit, so the value is at most INT_MAX before the next multiplication
		// and cannot overflow 64 bits.
		if (value > INT_MAX) {
			axLib::common->Error("Error: invalid range number\n");
		}
	}
	return value;
}

// HH MM SS FF at 30 frames a second.
int64_t TimecodeValue(const axStr &digits) {
	// DigitValue is called to refuse anything but digits, which field relies on; its result is
	// never negative.
	if (digits.Length() != 8 || DigitValue(digits) < 0) {
		axLib::common->Error("Error: invalid range number\n");
	}
	auto field = [&digits](int i) { return (digits[i] - '0') * 10 + (digits[i + 1] - '0'); };
	// "01020304" gives 108000 + 3600 + 90 + 4 = 111694.
	return field(0) * 108000LL + field(2) * 1800LL + field(4) * 30LL + field(6);
}

// The three digit runs of "[start-end]" or "[start-end+step]", with the
// two refusals of a broken range.
void ScanRange(const char *text, axStr &start, axStr &end, axStr &step) {
	// The text begins with the "[" at which ReadInputBlock started the range, hence the + 1.
	const char *p = ScanDigits(text + 1, start);
	if (*p != '-') {
		axLib::common->Error("Error: invalid range on middle \n");
	}
	p = ScanDigits(p + 1, end);
	if (*p == ']') {
		step = "1";
	} else if (*p == '+') {
		ScanDigits(p + 1, step);
	} else {
		axLib::common->Error("Error: invalid range on close\n");
	}
}

// A range's step: a digit run, never 0.
int64_t RangeStep(const axStr &digits) {
	const int64_t step = DigitValue(digits);
	// RangeFrames divides by the step.
	if (step == 0) {
		axLib::common->Error("Error: invalid range step\n");
	}
	return step;
}

// The frames from start to end, either way, by the step.
int64_t RangeFrames(int64_t start, int64_t end, int64_t step) {
	// From 1 to 10 by 4 there are 9 / 4 + 1 = 3 frames (1, 5, 9): the end itself need not be
	// reached.
	return (start > end ? start - end : end - start) / step + 1;
}

} // namespace

void axRoqParams::Reset() {
	outputFilename.Empty();
	numInputFiles = 0;
	// The old lines may stay in the array, since AddInputLine clears each slot before filling it.
	numLines = 0;
	inputFrames = 0;
	frameTotal = 0;
	onFrame = 0;
	soundFile.Empty();
	inputDirectory.Empty();
	hasInputDirectory = false;
	startPalette.Empty();
	endPalette.Empty();
	currentFile.Empty();
	keyColor[0] = keyColor[1] = keyColor[2] = 0;
	hasKeyColor = false;
	// The same defaults as the member initializers in the class; the two have to agree.
	firstFrameSize = 57344;
	normalFrameSize = 20000;
	stillFrameQuality = 85;
	scaleDown = fullSearch = isScaleable = noAlphaAtAll = twentyFourToThirty = videoIn = false;
	useTimecodes = hasSound = hasStartPalette = hasEndPalette = fixedPalette = false;
	screenShots = make3DO = makeCodebook = false;
}

void axRoqParams::initFromFile(const char *fileName) {
	axParser src(PARAM_LEXER_FLAGS);
	if (!src.loadFile(fileName)) {
		axLib::common->Printf("Error: can't open param file %s\n", fileName);
		Reset();
		return;
	}
	axLib::common->Printf("initFromFile: %s\n", fileName);
	Reset();

	axToken token;
	while (src.ReadToken(&token)) {
		// ReadKeyword also takes the keyword's arguments from src, so the next token here is a
		// keyword again. Unknown words match no branch and are passed over.
		ReadKeyword(src, token.Text());
	}

	if (twentyFourToThirty) {
		// Done after the whole file is read, because the keyword may stand before or after the
		// input block. 100 input frames become 125, 10 become 12; inputFrames keeps the unexpanded
		// count.
		frameTotal += frameTotal / 4;
	}
	// Checked while still 64 bits wide, before the cast to int.
	if (frameTotal > INT_MAX) {
		axLib::common->Error("Error: too many frames\n");
	}
	numInputFiles = static_cast<int>(frameTotal);
	axLib::common->Printf("  + reading a total of %d frames in %s\n", numInputFiles, inputDirectory.Text());
}

axStr axRoqParams::PalettePath(axParser &src) {
	axToken token;
	src.ReadToken(&token);
	axStr path;
	axStr::Format(path, "/LocalLibrary/vdxPalettes/%s", token.Text());
	return path;
}

void axRoqParams::ReadKeyword(axParser &src, const char *keyword) {
	auto is = [keyword](const char *name) { return axStr::CompareNoCase(keyword, name) == 0; };
	axToken token;
	if (is("input_dir")) {
		src.ReadToken(&token);
		inputDirectory = token;
		hasInputDirectory = true;
	} else if (is("scale_down")) {
		scaleDown = true;
	} else if (is("fullsearch")) {
		// Raises the target in force at this point, 20000 to 30000 by default; a "normalframesize"
		// further down replaces the result.
		normalFrameSize += normalFrameSize / 2;
		fullSearch = true;
	} else if (is("scaleable")) {
		isScaleable = true;
	} else if (is("no_alpha")) {
		noAlphaAtAll = true;
	} else if (is("24_fps_in_30_fps_out")) {
		twentyFourToThirty = true;
	} else if (is("video_in")) {
		videoIn = true;
	} else if (is("timecode")) {
		// Must come before the input block, as AddInputLine picks the range's parser by this flag.
		// The two sizes below likewise override size keywords that came earlier.
		useTimecodes = true;
		firstFrameSize = 12288;
		normalFrameSize = 4500;
	} else if (is("sound")) {
		src.ReadToken(&token);
		soundFile = token;
		hasSound = true;
	} else if (is("has_sound")) {
		hasSound = true;
	} else if (is("filename")) {
		src.ReadToken(&token);
		outputFilename = token;
	} else if (is("start_palette")) {
		startPalette = PalettePath(src);
		hasStartPalette = true;
	} else if (is("end_palette")) {
		endPalette = PalettePath(src);
		hasEndPalette = true;
	} else if (is("fixed_palette")) {
		startPalette = PalettePath(src);
		fixedPalette = true;
	} else if (is("screenshot")) {
		screenShots = true;
	} else if (is("key_color")) {
		for (uint8_t &channel : keyColor) {
			// Only the low eight bits are kept, so 256 becomes 0.
			channel = static_cast<uint8_t>(src.ParseInt());
		}
		hasKeyColor = true;
	} else if (is("just_delta")) {
	} else if (is("3DO")) {
		make3DO = true;
	} else if (is("codebook")) {
		makeCodebook = true;
	} else if (is("firstframesize")) {
		firstFrameSize = src.ParseInt();
	} else if (is("normalframesize")) {
		normalFrameSize = src.ParseInt();
	} else if (is("stillframequality")) {
		stillFrameQuality = src.ParseInt();
	} else if (is("input")) {
		ReadInputBlock(src);
	}
}

// Every line up to one that starts with "end_input": the tokens before the
// first "[" are the name, those from it up to any further "[" the range.
void axRoqParams::ReadInputBlock(axParser &src) {
	// A second input block replaces the first instead of adding to it.
	numLines = 0;
	inputFrames = 0;
	frameTotal = 0;
	axToken token;
	while (src.ReadToken(&token)) {
		if (axStr::CompareNoCase(token.Text(), "end_input") == 0) {
			break;
		}
		axStr name;
		axStr range;
		int brackets = 0;
		// The line's first token is already read, so it is handled before more are asked for.
		do {
			if (token == "[") {
				brackets++;
			}
			if (brackets == 0) {
				// Tokens are joined without the blanks between them; a "^" in the name becomes a
				// blank in GetNextImageFilename.
				name += token;
			} else if (brackets == 1) {
				range += token;
			}
		} while (src.ReadTokenOnLine(&token));
		AddInputLine(name, range);
	}
	inputFrames = frameTotal;
}

void axRoqParams::AddInputLine(const axStr &name, const axStr &range) {
	if (numLines >= MAX_INPUT_LINES) {
		axLib::common->Error("Error: too many input lines\n");
	}
	inputLine_t &line = lines[numLines];
	// Clears what an earlier block left here. A plain file keeps these defaults: LINE_FILE and one
	// frame.
	line = inputLine_t();
	if (range.Length() > 0) {
		// The first "*" marks the number's place: "shot*.tga" splits into "shot" and ".tga".
		const int star = name.FindChar('*');
		if (star < 0) {
			axLib::common->Error("Error: invalid range name\n");
		}
		line.kind = LINE_RANGE;
		line.prefix = name.Left(star);
		line.suffix = name.Right(name.Length() - star - 1);
		if (useTimecodes) {
			parseTimecodeRange(range.Text(), line);
		} else {
			parseRange(range.Text(), line);
		}
	} else {
		line.prefix = name;
	}
	numLines++;
	frameTotal += line.numFrames;
}

void axRoqParams::parseRange(const char *text, inputLine_t &line) const {
	axStr start, end, step;
	ScanRange(text, start, end, step);
	line.start = DigitValue(start);
	line.end = DigitValue(end);
	line.step = RangeStep(step);
	line.numFrames = RangeFrames(line.start, line.end, line.step);
	// The start alone decides: "[008-012]" gives three-digit names, "[8-012]" and a single "0"
	// give unpadded ones.
	line.zeroPad = start[0] == '0' && start.Length() > 1;
	if (line.zeroPad) {
		if (start.Length() > MAX_PAD_WIDTH) {
			axLib::common->Error("Error: invalid range number\n");
		}
		line.padWidth = start.Length();
	}
}

void axRoqParams::parseTimecodeRange(const char *text, inputLine_t &line) const {
	axStr start, end, step;
	ScanRange(text, start, end, step);
	line.start = TimecodeValue(start);
	line.end = TimecodeValue(end);
	// The step is a plain count of frames, not a timecode.
	line.step = RangeStep(step);
	line.numFrames = RangeFrames(line.start, line.end, line.step);
}

axStr axRoqParams::GetNthInputFileName(int n) const {
	// Without this the clamp below would give -1 and then 0, naming a line that was never read.
	if (numLines == 0 || inputFrames == 0) {
		return axStr();
	}
	int64_t i = n < frameTotal ? n : frameTotal;
	if (twentyFourToThirty) {
		// Every fifth output frame repeats the input frame before it: outputs 0 to 9 show inputs 0
		// 1 2 3 3 4 5 6 7 7.
		i -= (i + 1) / 5;
	}
	// Past the last input frame (the cut at the total) stays on it.
	if (i >= inputFrames) {
		i = inputFrames - 1;
	}
	if (i < 0) {
		i = 0;
	}
	int which = 0;
	int64_t base = 0;
	// base counts the frames of the lines before which. With lines of 3 and 5 frames, i = 4 stops
	// at the second line with base 3, its frame 1.
	while (which < numLines - 1 && base + lines[which].numFrames <= i) {
		base += lines[which].numFrames;
		which++;
	}
	const inputLine_t &line = lines[which];
	if (line.kind == LINE_FILE) {
		return line.prefix;
	}
	const int64_t k = i - base;
	// Runs down when the start is the larger: 10 to 1 by 4 gives 10, 6, 2. RangeFrames rounds
	// down, so the value stays between start and end and fits an int.
	const int64_t value = line.start <= line.end ? line.start + k * line.step : line.start - k * line.step;
	const int v = static_cast<int>(value);
	axStr name;
	if (useTimecodes) {
		// The reverse of TimecodeValue: 111694 gives 1, 2, 3 and 4, written as "0102/01020304"
		// between prefix and suffix.
		const int hours = v / 108000;
		const int minutes = (v / 1800) % 60;
		const int seconds = (v / 30) % 60;
		const int frames = v % 30;
		axStr::Format(name, "%s%.02d%.02d/%.02d%.02d%.02d%.02d%s", line.prefix.Text(), hours, minutes, hours, minutes,
			seconds, frames, line.suffix.Text());
	} else if (line.zeroPad) {
		// The width is a minimum: at width 3, 8 becomes "008" and 1000 stays whole.
		axStr::Format(name, "%s%0*d%s", line.prefix.Text(), line.padWidth, v, line.suffix.Text());
	} else {
		axStr::Format(name, "%s%d%s", line.prefix.Text(), v, line.suffix.Text());
	}
	return name;
}

axStr axRoqParams::GetNextImageFilename() {
	axStr name = GetNthInputFileName(onFrame);
	onFrame++;
	if (hasInputDirectory) {
		name = inputDirectory + "/" + name;
	}
	// Runs after the directory is joined on, so a "^" there turns into a blank too.
	for (int i = 0; i < name.Length(); i++) {
		if (name[i] == '^') {
			name[i] = ' ';
		}
	}
	currentFile = name;
	return name;
}
