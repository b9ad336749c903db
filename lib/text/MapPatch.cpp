// Reading and writing patches, their control grids checked before they are
// allocated.
#include "lib/text/MapPatch.h"

#include <memory>

#include "framework/filesystem/File.h"
#include "lib/text/Lexer.h"

axMapPatch::axMapPatch() : axMapPatch(0, 0) {}

axMapPatch::axMapPatch(int maxPatchWidth, int maxPatchHeight)
	: axSurface_Patch(maxPatchWidth, maxPatchHeight), horzSubdivisions(0), vertSubdivisions(0),
	  explicitSubdivisions(false) {
	type = TYPE_PATCH;
}

// Called once the block's opening brace and the keyword are taken. Failures return null, and the
// grid, once allocated, is released by its unique_ptr, also when a lexer error unwinds the reader.
axMapPatch *axMapPatch::Parse(axLexer &src, const axVec3 &origin, bool patchDef3, float version) {
	if (!src.ExpectTokenString("{")) {
		return nullptr;
	}
	axToken token;
	if (!src.ReadToken(&token)) {
		src.Error("axMapPatch::Parse: unexpected EOF");
		return nullptr;
	}
	const axStr materialName = token;
	// Width and height come first in both forms. Places 2 and 3 hold subdivisions only in
	// patchDef3, which is why they are read only under that flag.
	float info[7];
	if (patchDef3) {
		if (!src.Parse1DMatrix(7, info)) {
			src.Error("axMapPatch::Parse: unable to Parse patchDef3 info");
			return nullptr;
		}
	} else if (!src.Parse1DMatrix(5, info)) {
		src.Error("axMapPatch::Parse: unable to parse patchDef2 info");
		return nullptr;
	}
	// Every control point takes more than a byte of text, so a grid larger
	// than the rest of the text is refused before it is allocated.
	const int patchWidth = axMath::TruncateToInt(info[0]);
	const int patchHeight = axMath::TruncateToInt(info[1]);
	// Multiplied as doubles because the product may not fit an int: 65536 x 65536 is 4294967296.
	const double points = static_cast<double>(patchWidth) * static_cast<double>(patchHeight);
	if (patchWidth < 1 || patchHeight < 1 || points > static_cast<double>(src.TextEnd() - src.ReadPosition())) {
		src.Error("axMapPatch::Parse: invalid patch size %d x %d", patchWidth, patchHeight);
		return nullptr;
	}

	std::unique_ptr<axMapPatch> patch(new axMapPatch(patchWidth, patchHeight));
	patch->SetSize(patchWidth, patchHeight);
	if (version < 2.0f) {
		patch->material = "textures/" + materialName;
	} else {
		patch->material = materialName;
	}
	if (patchDef3) {
		// The counts are taken as they stand. axMapEntity::Parse tests them with
		// ExplicitSubdivisionsFit afterwards and drops a patch that fails, so another caller gets
		// them untested.
		patch->horzSubdivisions = axMath::TruncateToInt(info[2]);
		patch->vertSubdivisions = axMath::TruncateToInt(info[3]);
		patch->explicitSubdivisions = true;
	}

	// The file lists the grid column by column.
	if (!src.ExpectTokenString("(")) {
		src.Error("axMapPatch::Parse: bad patch vertex data");
		return nullptr;
	}
	for (int j = 0; j < patchWidth; j++) {
		if (!src.ExpectTokenString("(")) {
			src.Error("axMapPatch::Parse: bad vertex row data");
			return nullptr;
		}
		for (int i = 0; i < patchHeight; i++) {
			float v[5];
			if (!src.Parse1DMatrix(5, v)) {
				src.Error("axMapPatch::Parse: bad vertex column data");
				return nullptr;
			}
			// Memory holds the grid row by row while the text runs down the columns. In a patch 3
			// wide, the second point of the first column (i = 1, j = 0) goes to verts[3].
			axDrawVert &vert = patch->verts[i * patchWidth + j];
			// Points are held relative to the entity: with an origin of x = 64, a point at 80 is
			// kept as 16. Write adds the origin back.
			vert.xyz.Set(v[0] - origin.x, v[1] - origin.y, v[2] - origin.z);
			vert.st.Set(v[3], v[4]);
		}
		if (!src.ExpectTokenString(")")) {
			src.Error("axMapPatch::Parse: unable to parse patch control points");
			return nullptr;
		}
	}
	if (!src.ExpectTokenString(")")) {
		src.Error("axMapPatch::Parse: unable to parse patch control points, no closure");
		return nullptr;
	}

	// Key/value pairs up to the closing braces of the patch and its block.
	while (src.ReadToken(&token)) {
		if (token == "}") {
			// The second brace closes the block that axMapEntity::Parse opened. Left unread, it
			// would be taken there as the end of the entity.
			src.ExpectTokenString("}");
			break;
		}
		if (token.type == TOKEN_STRING) {
			axToken value;
			src.ExpectTokenType(TOKEN_STRING, 0, &value);
			patch->epairs.Set(token.Text(), value.Text());
		}
	}
	return patch.release();
}

// The text mirrors what Parse takes: seven numbers for patchDef3, five for patchDef2. The zeros
// fill the places Parse reads without using.
bool axMapPatch::Write(axFile *fp, int primitiveNum, const axVec3 &origin) const {
	if (explicitSubdivisions) {
		fp->WriteFloatString("// primitive %d\n{\n patchDef3\n {\n", primitiveNum);
		fp->WriteFloatString("  \"%s\"\n  ( %d %d %d %d 0 0 0 )\n", material.Text(), width, height, horzSubdivisions,
							 vertSubdivisions);
	} else {
		fp->WriteFloatString("// primitive %d\n{\n patchDef2\n {\n", primitiveNum);
		fp->WriteFloatString("  \"%s\"\n  ( %d %d 0 0 0 )\n", material.Text(), width, height);
	}
	fp->WriteFloatString("  (\n");
	for (int i = 0; i < width; i++) {
		fp->WriteFloatString("   ( ");
		for (int j = 0; j < height; j++) {
			// The outer loop runs over columns, the order Parse expects, so the index is turned
			// round against the row-by-row storage.
			const axDrawVert &v = verts[j * width + i];
			fp->WriteFloatString(" ( %f %f %f %f %f )", v.xyz.x + origin.x, v.xyz.y + origin.y, v.xyz.z + origin.z,
								 v.st.x, v.st.y);
		}
		fp->WriteFloatString(" )\n");
	}
	fp->WriteFloatString("  )\n }\n}\n");
	return true;
}

// Combining by exclusive or makes the order of the points irrelevant. Texture coordinates are left
// out, so shifting a texture does not change the result, while another material or subdivision
// count can.
uint32_t axMapPatch::GetGeometryCRC() const {
	uint32_t crc = static_cast<uint32_t>(horzSubdivisions ^ vertSubdivisions);
	for (int i = 0; i < width; i++) {
		for (int j = 0; j < height; j++) {
			const axVec3 &p = verts[j * width + i].xyz;
			crc ^= FloatCRC(p.x) ^ FloatCRC(p.y) ^ FloatCRC(p.z);
		}
	}
	crc ^= StringCRC(material.Text());
	return crc;
}
