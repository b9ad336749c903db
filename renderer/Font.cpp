// Bitmap fonts: each point size's glyph file read and its measures checked.
#include "renderer/Font.h"

#include <cmath>
#include <cstring>

#include "framework/Common.h"
#include "framework/decl/DeclManager.h"
#include "framework/filesystem/FileSystem.h"
#include "lib/core/Lib.h"
#include "lib/core/Str.h"
#include "lib/core/Swap.h"
#include "renderer/material/Material.h"

namespace {

int32_t ReadInt(const unsigned char *p) {
	int32_t value;
	memcpy(&value, p, 4);
	return SwapLittleLong(value);
}

float ReadFloat(const unsigned char *p) {
	float value;
	memcpy(&value, p, 4);
	return SwapLittleFloat(value);
}

bool LoadFontSize(const char *fontName, int pointSize, axGuiFontSize &face, int32_t &maxHeight, int32_t &maxWidth) {
	char path[1024];
	axStr::snPrintf(path, sizeof(path), "%s/fontImage_%i.dat", fontName, pointSize);
	axStr::Copynz(face.name, path, sizeof(face.name));

	void *buffer = nullptr;
	const int length = axLib::fileSystem->ReadFile(path, &buffer);
	if (length != FONT_GLYPH_FILE_BYTES) {
		if (buffer) {
			axLib::fileSystem->FreeFile(buffer);
		}
		// A file that is there but cut or empty is refused aloud; one that
		// is missing is said by the font's own refusal.
		if (length >= 0) {
			axLib::common->Printf("RegisterFont: '%s' is %d bytes, not the %d of a glyph file\n", path, length,
				FONT_GLYPH_FILE_BYTES);
		} else {
			axLib::common->Warning("RegisterFont: couldn't find font: '%s'", path);
		}
		return false;
	}
	const unsigned char *data = static_cast<const unsigned char *>(buffer);
	for (int i = 0; i < 256; i++) {
		const unsigned char *record = data + i * FONT_GLYPH_RECORD_BYTES;
		axGuiGlyph &glyph = face.glyphs[i];
		glyph.height = ReadInt(record + 0);
		glyph.top = ReadInt(record + 4);
		glyph.bottom = ReadInt(record + 8);
		glyph.pitch = ReadInt(record + 12);
		glyph.advance = ReadInt(record + 16);
		glyph.imageWidth = ReadInt(record + 20);
		glyph.imageHeight = ReadInt(record + 24);
		glyph.s1 = ReadFloat(record + 28);
		glyph.t1 = ReadFloat(record + 32);
		glyph.s2 = ReadFloat(record + 36);
		glyph.t2 = ReadFloat(record + 40);
		// The stored name begins with a six-byte folder prefix the font's
		// own directory replaces.
		memset(glyph.imageName, 0, sizeof(glyph.imageName));
		memcpy(glyph.imageName, record + 48 + 6, 26);
		glyph.imageName[sizeof(glyph.imageName) - 1] = '\0';
		glyph.material = nullptr;
	}
	face.glyphScale = ReadFloat(data + 256 * FONT_GLYPH_RECORD_BYTES);
	axLib::fileSystem->FreeFile(buffer);
	// Every text measure multiplies by the scale: a pak's file must not make
	// them NaN, infinite or mirrored.
	if (!std::isfinite(face.glyphScale) || face.glyphScale <= 0.0f) {
		axLib::common->Printf("RegisterFont: bad glyph scale in '%s'\n", path);
		return false;
	}

	// Glyph 255 stays without material and out of the maximums.
	for (int i = 0; i < 255; i++) {
		axGuiGlyph &glyph = face.glyphs[i];
		const axMaterial *material =
			declManager->FindMaterial(axStr::FormatRotating("%s/%s", fontName, glyph.imageName), true);
		if (material) {
			material->SetSort(SS_GUI);
		}
		glyph.material = material;
		if (glyph.height > maxHeight) {
			maxHeight = glyph.height;
		}
		if (glyph.advance > maxWidth) {
			maxWidth = glyph.advance;
		}
	}
	return true;
}

} // namespace

bool R_RegisterFont(const char *fontName, axGuiFont &out) {
	memset(&out, 0, sizeof(out));
	return LoadFontSize(fontName, 12, out.small, out.maxHeightSmall, out.maxWidthSmall) &&
		LoadFontSize(fontName, 24, out.medium, out.maxHeightMedium, out.maxWidthMedium) &&
		LoadFontSize(fontName, 48, out.large, out.maxHeightLarge, out.maxWidthLarge);
}
