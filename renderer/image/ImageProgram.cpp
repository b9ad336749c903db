// Image programs parsed from image names and run over their image files:
// height maps to normal maps, added and smoothed normals, scales,
// inversions, intensity and alpha, and cube maps.
#include "renderer/image/ImageProgram.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "lib/core/Str.h"
#include "lib/math/Math.h"
#include "lib/text/Lexer.h"
#include "lib/text/ParseDepth.h"
#include "renderer/BackEndChoice.h"
#include "renderer/image/ImageFiles.h"
#include "renderer/image/ImageProcess.h"
#include "renderer/RenderMemory.h"

namespace {

// Turns an image name into pixels by recursive descent: a term is either an operation with its
// inputs in parentheses or a plain file name, and most operations rewrite in place the pixels
// their first input left behind. R_LoadProgramImage and SkipImageProgram both clear the shared
// text buffer and the refusal flag, then run the same parser; with pic and timestamp null it
// consumes tokens without touching image files. The text of the tokens is collected in the buffer
// on the way. Since buffer and flag are shared, a second program must not be parsed while one is
// still in progress.
constexpr int PROGRAM_TEXT_SIZE = 256;
// The lexer flags of a program read from an image name.
constexpr int PROGRAM_LEXER_FLAGS = 0x9c;

// One program is parsed at a time.
char parseBuffer[PROGRAM_TEXT_SIZE];
// Whether the program being parsed nested too deep.
bool programRefused = false;

// Operation names, file names and numbers are set off by a space, while punctuation goes in
// without one. So "heightmap(a.tga,4)" and "heightmap ( a.tga , 4 )" both become "heightmap(
// a.tga, 4)".
void AppendToken(const axToken &token) {
	if (parseBuffer[0]) {
		axStr::Append(parseBuffer, PROGRAM_TEXT_SIZE, " ");
	}
	axStr::Append(parseBuffer, PROGRAM_TEXT_SIZE, token.Text());
}

// When the expected token is not there nothing is appended and parsing goes on, so the collected
// text holds just the punctuation that was really matched.
void MatchAndAppendToken(axLexer &src, const char *match) {
	if (!src.ExpectTokenString(match)) {
		return;
	}
	axStr::Append(parseBuffer, PROGRAM_TEXT_SIZE, match);
}

// The number's text joins the canonical name too, so this must run even when nothing is loaded;
// two programs that differ in a factor alone then get different names.
float NumberOrZero(axLexer &src) {
	axToken token;
	src.ReadToken(&token);
	AppendToken(token);
	return static_cast<float>(token.FloatValue());
}

// The low 8 bits of the integer part of byte × factor: results above 255
// wrap. A float of magnitude 2^31 or more is a multiple of 256, so its low
// 8 bits are 0; so are those of an infinite product and of 0 × infinity,
// which no int can hold either.
uint8_t ScaledByte(uint8_t value, float factor) {
	const float product = value * factor;
	// Written as a negated comparison so that a NaN product, for which every comparison is false,
	// also takes this branch.
	if (!(std::fabs(product) < 2147483648.0f)) {
		return 0;
	}
	// Examples: 200 × 1.5 = 300 wraps to 44, and 10 × -1 = -10 becomes 246.
	return static_cast<uint8_t>(static_cast<int>(product) & 255);
}

// The reciprocal square root estimate of the float's bits and one Newton step.
float FastReciprocalLength(float lengthSquared) {
	// The estimate never exceeds the true reciprocal length apart from rounding, because the
	// Newton step approaches it from below. A vector scaled by it therefore stays within unit
	// length, the range NormalByte needs.
	uint32_t bits;
	std::memcpy(&bits, &lengthSquared, 4);
	bits = 0x5f3759df - (bits >> 1);
	float y;
	std::memcpy(&y, &bits, 4);
	return y * (1.5f - 0.5f * lengthSquared * y * y);
}

// Maps -1 to 1, 0 to 128 and 1 to 255. The component must lie within -1 to 1, or the result leaves
// the byte range.
uint8_t NormalByte(float c) {
	return static_cast<uint8_t>(static_cast<int>(c * 127.0f + 128.0f));
}

// The normals of the two triangles in the cell to the right of and below a texel are normalised,
// added and normalised again. With scale 4 the factor is 4 / 256 = 1/64, so a height drop of 64 to
// the right neighbour gives x = 1 against z = 1, a 45 degree tilt.
void HeightMapToNormalMap(uint8_t *data, int width, int height, float scale) {
	scale = scale / 256.0f;
	const int64_t texels = static_cast<int64_t>(width) * height;
	// The heights are copied out first because the normals overwrite the image in place, and the
	// last row still has to read the heights of row 0.
	uint8_t *grey = static_cast<uint8_t *>(R_StaticAlloc(static_cast<int>(texels)));
	for (int64_t i = 0; i < texels; i++) {
		grey[i] = static_cast<uint8_t>((data[i * 4] + data[i * 4 + 1] + data[i * 4 + 2]) / 3);
	}
	for (int y = 0; y < height; y++) {
		for (int x = 0; x < width; x++) {
			// The mask wraps the right and bottom edges round for tiling, as 8 & 7 = 0 for a width
			// of 8. This works for power of two sides only.
			const int x1 = (x + 1) & (width - 1);
			const int y1 = (y + 1) & (height - 1);
			const float h1 = grey[y * width + x];
			const float h2 = grey[y * width + x1];
			const float h3 = grey[y1 * width + x];
			const float h4 = grey[y1 * width + x1];
			float a[3] = {(h1 - h2) * scale, (h1 - h3) * scale, 1.0f};
			float b[3] = {(h3 - h4) * scale, (h1 - h3) * scale, 1.0f};
			const float ra = FastReciprocalLength(a[0] * a[0] + a[1] * a[1] + a[2] * a[2]);
			const float rb = FastReciprocalLength(b[0] * b[0] + b[1] * b[1] + b[2] * b[2]);
			float n[3];
			for (int k = 0; k < 3; k++) {
				n[k] = a[k] * ra + b[k] * rb;
			}
			const float rn = FastReciprocalLength(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
			uint8_t *out = data + (static_cast<int64_t>(y) * width + x) * 4;
			for (int k = 0; k < 3; k++) {
				out[k] = NormalByte(n[k] * rn);
			}
			out[3] = backEndSelected ? grey[y * width + x] : 255;
		}
	}
	R_StaticFree(grey);
}

// Brings the second input to the first's size by dropsampling; frees it when replaced.
uint8_t *MatchSize(uint8_t *pic2, int width2, int height2, int width, int height) {
	if (width2 == width && height2 == height) {
		return pic2;
	}
	uint8_t *resized = R_PointSampleResize(pic2, width2, height2, width, height);
	R_StaticFree(pic2);
	return resized;
}

// The second map bends the first: just its x and y are added before the sum is normalised, and its
// z is ignored. Both maps must have the same size, which MatchSize sees to beforehand.
void AddNormalMaps(uint8_t *data1, int width1, int height1, uint8_t *data2) {
	const int64_t texels = static_cast<int64_t>(width1) * height1;
	for (int64_t i = 0; i < texels; i++) {
		uint8_t *d1 = data1 + i * 4;
		const uint8_t *d2 = data2 + i * 4;
		float n[3];
		for (int k = 0; k < 3; k++) {
			n[k] = (d1[k] - 128) / 127.0f;
		}
		const float lengthSquared = n[0] * n[0] + n[1] * n[1] + n[2] * n[2];
		// Squared length times reciprocal length is the length itself. For a vector shorter than
		// 1, z is rebuilt from x and y to bring it back to unit length.
		if (lengthSquared * FastReciprocalLength(lengthSquared) < 1.0f) {
			n[2] = std::sqrt(1.0f - n[0] * n[0] - n[1] * n[1]);
		}
		n[0] += (d2[0] - 128) / 127.0f;
		n[1] += (d2[1] - 128) / 127.0f;
		const float r = axMath::InvSqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
		for (int k = 0; k < 3; k++) {
			d1[k] = NormalByte(n[k] * r);
		}
		d1[3] = 255;
	}
}

// Each normal becomes the normalised sum of the 3 × 3 block around it, wrapping at the edges, so
// both sides must be powers of two. Alpha keeps its value.
void SmoothNormalMap(uint8_t *data, int width, int height) {
	const int64_t bytes = static_cast<int64_t>(width) * height * 4;
	// Reading from a copy keeps texels that are already smoothed out of their neighbours' sums.
	uint8_t *orig = static_cast<uint8_t *>(R_StaticAlloc(static_cast<int>(bytes)));
	std::memcpy(orig, data, bytes);
	for (int y = 0; y < height; y++) {
		for (int x = 0; x < width; x++) {
			float n[3] = {0.0f, 0.0f, 0.0f};
			for (int dy = -1; dy <= 1; dy++) {
				for (int dx = -1; dx <= 1; dx++) {
					const uint8_t *t = orig + (static_cast<int64_t>((y + dy) & (height - 1)) * width + ((x + dx) & (width - 1))) * 4;
					// Black and mid-grey texels carry no direction and are left out of the sum.
					if ((t[0] == 0 && t[1] == 0 && t[2] == 0) || (t[0] == 128 && t[1] == 128 && t[2] == 128)) {
						continue;
					}
					for (int k = 0; k < 3; k++) {
						n[k] += t[k] - 128;
					}
				}
			}
			const float r = axMath::InvSqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
			uint8_t *out = data + (static_cast<int64_t>(y) * width + x) * 4;
			for (int k = 0; k < 3; k++) {
				out[k] = NormalByte(n[k] * r);
			}
		}
	}
	R_StaticFree(orig);
}

// Runs op over every texel of the first input when it produced pixels.
template <class Op> void ForEachTexel(uint8_t **pic, int *width, int *height, Op op) {
	if (!pic || !*pic) {
		return;
	}
	const int64_t texels = static_cast<int64_t>(*width) * *height;
	for (int64_t i = 0; i < texels; i++) {
		op(*pic + i * 4);
	}
}

// Reads "( a, b" and leaves the closing bracket to the caller. If the second input fails, the
// first one's pixels are freed and nulled here, so a failed call hands back no half-finished
// result.
bool ParseTwoInputs(axLexer &src, uint8_t **pic, int *width, int *height, int32_t *timestamp, int *depth,
	uint8_t **pic2, int *width2, int *height2) {
	MatchAndAppendToken(src, "(");
	if (!ParseImageProgramTerm(src, pic, width, height, timestamp, depth)) {
		return false;
	}
	MatchAndAppendToken(src, ",");
	if (!ParseImageProgramTerm(src, pic ? pic2 : nullptr, width2, height2, timestamp, depth)) {
		if (pic) {
			R_StaticFree(*pic);
			*pic = nullptr;
		}
		return false;
	}
	return true;
}

} // namespace

// The first token picks the operation and anything unrecognised is taken as a file name. True does
// not promise pixels: scale and the one-input operations ignore the result of their input, so
// callers must test *pic as well.
bool ParseImageProgramTerm(axLexer &src, uint8_t **pic, int *width, int *height, int32_t *timestamp, int *depth) {
	const axParseDepth nesting(src);
	if (nesting.Refused()) {
		// Some operations drop the false returned here, so the flag is what carries the refusal up
		// to the entry points.
		programRefused = true;
		return false;
	}
	axToken token;
	src.ReadToken(&token);
	AppendToken(token);

	if (!axStr::CompareNoCase(token.Text(), "heightmap")) {
		MatchAndAppendToken(src, "(");
		if (!ParseImageProgramTerm(src, pic, width, height, timestamp, depth)) {
			return false;
		}
		MatchAndAppendToken(src, ",");
		const float scale = NumberOrZero(src);
		if (pic && *pic) {
			HeightMapToNormalMap(*pic, *width, *height, scale);
		}
		if (depth) {
			*depth = TD_BUMP;
		}
		MatchAndAppendToken(src, ")");
		return true;
	}
	if (!axStr::CompareNoCase(token.Text(), "addnormals") || !axStr::CompareNoCase(token.Text(), "add")) {
		const bool normals = !axStr::CompareNoCase(token.Text(), "addnormals");
		uint8_t *pic2 = nullptr;
		int width2 = 0;
		int height2 = 0;
		if (!ParseTwoInputs(src, pic, width, height, timestamp, depth, &pic2, &width2, &height2)) {
			return false;
		}
		if (pic && *pic && pic2) {
			pic2 = MatchSize(pic2, width2, height2, *width, *height);
			if (normals) {
				AddNormalMaps(*pic, *width, *height, pic2);
			} else {
				// The plain sum covers all four channels and saturates: 200 + 100 gives 255
				// instead of wrapping.
				const int64_t bytes = static_cast<int64_t>(*width) * *height * 4;
				for (int64_t i = 0; i < bytes; i++) {
					(*pic)[i] = static_cast<uint8_t>(std::min((*pic)[i] + pic2[i], 255));
				}
			}
		}
		R_StaticFree(pic2);
		if (normals && depth) {
			*depth = TD_BUMP;
		}
		MatchAndAppendToken(src, ")");
		return true;
	}
	if (!axStr::CompareNoCase(token.Text(), "smoothnormals")) {
		MatchAndAppendToken(src, "(");
		if (!ParseImageProgramTerm(src, pic, width, height, timestamp, depth)) {
			return false;
		}
		if (pic && *pic) {
			SmoothNormalMap(*pic, *width, *height);
		}
		if (depth) {
			*depth = TD_BUMP;
		}
		MatchAndAppendToken(src, ")");
		return true;
	}
	if (!axStr::CompareNoCase(token.Text(), "scale")) {
		MatchAndAppendToken(src, "(");
		ParseImageProgramTerm(src, pic, width, height, timestamp, depth);
		float scale[4];
		// The factors are read in red, green, blue, alpha order, and i & 3 below picks the one for
		// each byte. They have to be consumed even without pixels to keep the lexer in step.
		for (int i = 0; i < 4; i++) {
			MatchAndAppendToken(src, ",");
			scale[i] = NumberOrZero(src);
		}
		if (pic && *pic) {
			const int64_t bytes = static_cast<int64_t>(*width) * *height * 4;
			for (int64_t i = 0; i < bytes; i++) {
				(*pic)[i] = ScaledByte((*pic)[i], scale[i & 3]);
			}
		}
		MatchAndAppendToken(src, ")");
		return true;
	}

	struct unaryOp_t {
		const char *name;
		void (*op)(uint8_t *texel);
	};
	static const unaryOp_t unaryOps[] = {
		{"invertAlpha", [](uint8_t *t) { t[3] = static_cast<uint8_t>(255 - t[3]); }},
		{"invertColor", [](uint8_t *t) {
			 for (int k = 0; k < 3; k++) {
				 t[k] = static_cast<uint8_t>(255 - t[k]);
			 }
		 }},
		{"makeIntensity", [](uint8_t *t) { t[1] = t[2] = t[3] = t[0]; }},
		{"makeAlpha", [](uint8_t *t) {
			 // Alpha must be taken from the colour before the next line paints it white; 30, 60,
			 // 90 gives alpha 60.
			 t[3] = static_cast<uint8_t>((t[0] + t[1] + t[2]) / 3);
			 t[0] = t[1] = t[2] = 255;
		 }},
	};
	for (const unaryOp_t &unary : unaryOps) {
		if (!axStr::CompareNoCase(token.Text(), unary.name)) {
			MatchAndAppendToken(src, "(");
			ParseImageProgramTerm(src, pic, width, height, timestamp, depth);
			ForEachTexel(pic, width, height, unary.op);
			MatchAndAppendToken(src, ")");
			return true;
		}
	}

	if (!axStr::CompareNoCase(token.Text(), "cubeMap") || !axStr::CompareNoCase(token.Text(), "cameraCubeMap")) {
		// The program's text becomes the base name of the camera face set.
		parseBuffer[0] = '\0';
		// The brackets are checked without being appended, which keeps them out of the face base
		// name.
		src.ExpectTokenString("(");
		ParseImageProgramTerm(src, nullptr, nullptr, nullptr, nullptr, nullptr);
		char baseName[PROGRAM_TEXT_SIZE];
		// The name is copied out because any later parse would overwrite the shared buffer.
		axStr::Copynz(baseName, parseBuffer, PROGRAM_TEXT_SIZE);
		src.ExpectTokenString(")");
		if (pic || timestamp) {
			uint8_t *faces[6] = {};
			const bool loaded = R_LoadCubeFaces(baseName, 2, pic ? faces : nullptr, width, timestamp);
			if (pic) {
				// One picture comes back: the first face; the others are not kept.
				*pic = faces[0];
				for (int i = 1; i < 6; i++) {
					R_StaticFree(faces[i]);
				}
			}
			if (height && width) {
				*height = *width;
			}
			return loaded;
		}
		return true;
	}

	// An image file.
	if (!pic && !timestamp) {
		return true;
	}
	// -1 marks a file that was not found and must be set before the call, as it is tested right
	// after.
	int32_t fileTime = -1;
	R_LoadImageFile(token.Text(), pic, width, height, &fileTime, true);
	if (fileTime == -1) {
		return false;
	}
	// The newest time wins across the inputs of a program: files of time 100 and 250 leave 250.
	if (timestamp && fileTime > *timestamp) {
		*timestamp = fileTime;
	}
	return true;
}

void R_LoadProgramImage(const char *name, uint8_t **pic, int *width, int *height, int32_t *timestamp, int *depth) {
	axLexer src(PROGRAM_LEXER_FLAGS);
	src.LoadMemory(name, static_cast<int>(std::strlen(name)), name);
	parseBuffer[0] = '\0';
	if (timestamp) {
		*timestamp = 0;
	}
	if (pic) {
		*pic = nullptr;
	}
	// Local sizes let callers pass null for width or height, and they report 0 × 0 when nothing is
	// loaded.
	int w = 0;
	int h = 0;
	programRefused = false;
	ParseImageProgramTerm(src, pic, &w, &h, timestamp, depth);
	// An outer operation may have carried on after a nested one was refused, so pixels can exist
	// here and are dropped.
	if (programRefused && pic) {
		R_StaticFree(*pic);
		*pic = nullptr;
	}
	if (width) {
		*width = w;
	}
	if (height) {
		*height = h;
	}
	src.FreeSource();
}

const char *SkipImageProgram(axLexer &src) {
	parseBuffer[0] = '\0';
	programRefused = false;
	ParseImageProgramTerm(src, nullptr, nullptr, nullptr, nullptr, nullptr);
	return programRefused ? nullptr : parseBuffer;
}
