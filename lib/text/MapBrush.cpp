// Reading and writing brushes, in both map formats, with their sides'
// planes, materials and texture matrices.
#include "lib/text/MapBrush.h"

#include <cfloat>
#include <cmath>

#include "framework/filesystem/File.h"
#include "lib/text/Lexer.h"

namespace {

// Sides read so far: deleted when reading fails, also when a lexer error
// unwinds the reader, unless a brush took them over.
class axPendingSides {
public:
	axPendingSides() : sides(8) {}
	axPendingSides(const axPendingSides &) = delete;
	axPendingSides &operator=(const axPendingSides &) = delete;
	~axPendingSides() {
		for (int i = 0; i < sides.Num(); i++) {
			delete sides[i];
		}
	}

	axMapBrushSide *Add() {
		axMapBrushSide *side = new axMapBrushSide;
		sides.Append(side);
		return side;
	}
	axMapBrush *MakeBrush(const axDict &epairs) {
		axMapBrush *brush = new axMapBrush;
		for (int i = 0; i < sides.Num(); i++) {
			brush->AddSide(sides[i]);
		}
		sides.Clear();
		brush->epairs = epairs;
		return brush;
	}

private:
	axList<axMapBrushSide *> sides;
};

// The plane through three points with the normal (p0 - p1) x (p2 - p1),
// snapped onto an axis when it lies on one; points on a line give the
// normal (0, 0, -1) and the distance 0.
axPlane PlaneFromPoints(const axVec3 points[3]) {
	axPlane plane(0.0f, 0.0f, 0.0f, 0.0f);
	plane.FromPoints(points[0], points[1], points[2], true);
	return plane;
}

bool ReadPoints(axLexer &src, const axVec3 &origin, axVec3 points[3]) {
	for (int i = 0; i < 3; i++) {
		if (!src.Parse1DMatrix(3, points[i].ToFloatPtr())) {
			return false;
		}
		points[i] -= origin;
	}
	return true;
}

// A plane that came out infinite or NaN would be written as text no reader takes.
bool IsFinitePlane(const axPlane &plane) {
	return std::isfinite(plane.a) && std::isfinite(plane.b) && std::isfinite(plane.c) && std::isfinite(plane.d);
}

// The editor writes three numbers after the material; older tools none.
void SkipRestOfSide(axLexer &src) {
	axToken token;
	for (int i = 0; i < 3 && src.ReadTokenOnLine(&token); i++) {
	}
}

}

axMapBrushSide::axMapBrushSide() : plane(0.0f, 0.0f, 0.0f, 0.0f) {
	texMat[0].Zero();
	texMat[1].Zero();
	origin.Zero();
}

void axMapBrushSide::GetTextureVectors(axVec4 v[2]) const {
	axVec3 n = plane.Normal();
	for (int i = 0; i < 3; i++) {
		if (std::fabs(n[i]) < 1e-6f) {
			n[i] = 0.0f;
		}
	}
	const float h = n.x * n.x + n.y * n.y;
	const float rotY = -std::atan2(n.z, h * axMath::InvSqrt(h));
	const float rotZ = std::atan2(n.y, n.x);
	const float sinY = std::sin(rotY);
	const float cosY = std::cos(rotY);
	const float sinZ = std::sin(rotZ);
	const float cosZ = std::cos(rotZ);
	const axVec3 s(-sinZ, cosZ, 0.0f);
	const axVec3 t(-sinY * cosZ, -sinY * sinZ, -cosY);
	for (int k = 0; k < 2; k++) {
		const axVec3 axis = s * texMat[k][0] + t * texMat[k][1];
		v[k].x = axis.x;
		v[k].y = axis.y;
		v[k].z = axis.z;
		v[k].w = texMat[k][2] + origin * axis;
	}
}

axMapBrush::axMapBrush() : sides(4) {
	type = TYPE_BRUSH;
	sides.Resize(8);
}

axMapBrush::~axMapBrush() {
	for (int i = 0; i < sides.Num(); i++) {
		delete sides[i];
	}
}

axMapBrush *axMapBrush::Parse(axLexer &src, const axVec3 &origin, bool newFormat, float version) {
	if (!src.ExpectTokenString("{")) {
		return nullptr;
	}
	axPendingSides sides;
	axDict epairs;
	axToken token;
	for (;;) {
		if (!src.ReadToken(&token)) {
			src.Error("axMapBrush::Parse: unexpected EOF");
			return nullptr;
		}
		if (token == "}") {
			break;
		}
		// Key/value pairs may stand before any side.
		while (token != "(") {
			if (token.type != TOKEN_STRING) {
				src.Error("axMapBrush::Parse: unexpected %s, expected ( or epair key string", token.Text());
				return nullptr;
			}
			const axStr key = token;
			if (!src.ReadTokenOnLine(&token) || token.type != TOKEN_STRING) {
				src.Error("axMapBrush::Parse: expected epair value string not found");
				return nullptr;
			}
			epairs.Set(key.Text(), token.Text());
			if (!src.ReadToken(&token)) {
				src.Error("axMapBrush::Parse: unexpected EOF");
				return nullptr;
			}
		}
		src.unreadToken(&token);

		axMapBrushSide *side = sides.Add();
		if (newFormat) {
			float numbers[4];
			if (!src.Parse1DMatrix(4, numbers)) {
				src.Error("axMapBrush::Parse: unable to read brush side plane definition");
				return nullptr;
			}
			side->plane = axPlane(numbers[0], numbers[1], numbers[2], numbers[3]);
			// A side without a direction bounds nothing; one too short to
			// normalise would come out infinite where it is used.
			if (side->plane.Normal().LengthSqr() < FLT_MIN) {
				src.Error("axMapBrush::Parse: brush side plane has a zero-length normal");
				return nullptr;
			}
		} else {
			axVec3 points[3];
			if (!ReadPoints(src, origin, points)) {
				src.Error("axMapBrush::Parse: unable to read brush side plane definition");
				return nullptr;
			}
			side->plane = PlaneFromPoints(points);
		}
		if (!IsFinitePlane(side->plane)) {
			src.Error("axMapBrush::Parse: unable to read brush side plane definition");
			return nullptr;
		}
		float rows[2][3];
		if (!src.Parse2DMatrix(2, 3, &rows[0][0])) {
			src.Error("axMapBrush::Parse: unable to read brush side texture matrix");
			return nullptr;
		}
		side->texMat[0].Set(rows[0][0], rows[0][1], rows[0][2]);
		side->texMat[1].Set(rows[1][0], rows[1][1], rows[1][2]);
		side->origin = origin;
		if (!src.ReadTokenOnLine(&token)) {
			src.Error("axMapBrush::Parse: unable to read brush side material");
			return nullptr;
		}
		if (version < 2.0f) {
			side->material = "textures/" + token;
		} else {
			side->material = token;
		}
		SkipRestOfSide(src);
	}
	// The closing brace of the primitive block around the brush.
	if (!src.ExpectTokenString("}")) {
		return nullptr;
	}
	return sides.MakeBrush(epairs);
}

axMapBrush *axMapBrush::ParseTarn(axLexer &src, const axVec3 &origin) {
	axPendingSides sides;
	axToken token;
	while (!src.CheckTokenString("}")) {
		axMapBrushSide *side = sides.Add();
		axVec3 points[3];
		if (!ReadPoints(src, origin, points)) {
			src.Error("axMapBrush::ParseTarn: unable to read brush side plane definition");
			return nullptr;
		}
		side->plane = PlaneFromPoints(points);
		if (!IsFinitePlane(side->plane)) {
			src.Error("axMapBrush::ParseTarn: unable to read brush side plane definition");
			return nullptr;
		}
		if (!src.ReadTokenOnLine(&token)) {
			src.Error("axMapBrush::ParseTarn: unable to read brush side material");
			return nullptr;
		}
		side->material = "textures/" + token;
		// Shift, rotation and scale: this syntax's texturing is replaced by a
		// fixed matrix.
		src.ParseInt();
		src.ParseInt();
		src.ParseInt();
		src.ParseFloat();
		src.ParseFloat();
		side->texMat[0].Set(0.03125f, 0.0f, 0.0f);
		side->texMat[1].Set(0.0f, 0.03125f, 0.0f);
		side->origin = origin;
		SkipRestOfSide(src);
	}
	return sides.MakeBrush(axDict());
}

bool axMapBrush::Write(axFile *fp, int primitiveNum, const axVec3 &) const {
	fp->WriteFloatString("// primitive %d\n{\n brushDef3\n {\n", primitiveNum);
	for (int i = 0; i < epairs.GetNumKeyVals(); i++) {
		const axKeyValue *kv = epairs.GetKeyVal(i);
		fp->WriteFloatString("  \"%s\" \"%s\"\n", kv->GetKey().Text(), kv->GetValue().Text());
	}
	for (int i = 0; i < sides.Num(); i++) {
		const axMapBrushSide *side = sides[i];
		const axPlane &p = side->plane;
		const axVec3 *m = side->texMat;
		fp->WriteFloatString("  ( %f %f %f %f ) ", p.a, p.b, p.c, p.d);
		fp->WriteFloatString("( ( %f %f %f ) ( %f %f %f ) ) \"%s\" 0 0 0\n", m[0].x, m[0].y, m[0].z, m[1].x, m[1].y,
							 m[1].z, side->material.Text());
	}
	fp->WriteFloatString(" }\n}\n");
	return true;
}

uint32_t axMapBrush::GetGeometryCRC() const {
	uint32_t crc = 0;
	for (int i = 0; i < sides.Num(); i++) {
		const axMapBrushSide *side = sides[i];
		const axPlane &p = side->plane;
		crc ^= FloatCRC(p.a) ^ FloatCRC(p.b) ^ FloatCRC(p.c) ^ FloatCRC(p.d);
		crc ^= StringCRC(side->material.Text());
	}
	return crc;
}
