// Reading and writing a map entity: its key/value pairs, brushes and patches.
#include "lib/text/MapEntity.h"

#include <cstdio>
#include <memory>

#include "framework/Common.h"
#include "framework/filesystem/File.h"
#include "lib/text/Lexer.h"
#include "lib/text/MapBrush.h"
#include "lib/text/MapPatch.h"

axMapEntity::axMapEntity() : primitives(16) {}

axMapEntity::~axMapEntity() {
	RemovePrimitiveData();
}

void axMapEntity::RemovePrimitiveData() {
	for (int i = 0; i < primitives.Num(); i++) {
		delete primitives[i];
	}
	primitives.Clear();
}

axMapEntity *axMapEntity::Parse(axLexer &src, bool worldSpawn, float version) {
	axToken token;
	if (!src.ReadToken(&token)) {
		return nullptr;
	}
	if (token != "{") {
		src.Error("axMapEntity::Parse: { not found, found %s", token.Text());
		return nullptr;
	}
	// Released when reading fails, also when a lexer error unwinds it.
	std::unique_ptr<axMapEntity> entity(new axMapEntity);
	if (worldSpawn) {
		entity->primitives.SetGranularity(256);
		entity->primitives.Resize(1024);
	}
	axVec3 origin(0.0f, 0.0f, 0.0f);
	bool worldEnt = false;
	for (;;) {
		if (!src.ReadToken(&token)) {
			src.Error("axMapEntity::Parse: EOF without closing brace");
			return nullptr;
		}
		if (token == "}") {
			break;
		}
		if (token == "{") {
			if (!src.ReadToken(&token)) {
				src.Error("axMapEntity::Parse: unexpected EOF");
				return nullptr;
			}
			if (worldEnt) {
				origin.Zero();
			}
			axMapPrimitive *primitive;
			if (token.CompareNoCaseN("brush", 5) == 0) {
				const bool newFormat = token.CompareNoCase("brushDef2") == 0 || token.CompareNoCase("brushDef3") == 0;
				primitive = axMapBrush::Parse(src, origin, newFormat, version);
			} else if (token.CompareNoCaseN("patch", 5) == 0) {
				const int line = src.GetLineNum();
				axMapPatch *patch = axMapPatch::Parse(src, origin, token.CompareNoCase("patchDef3") == 0, version);
				// Subdivisions finer than any tessellation would take all memory
				// and time where the patch is built: the rest of the map reads on.
				if (patch && patch->GetExplicitlySubdivided() &&
					!patch->ExplicitSubdivisionsFit(patch->GetHorzSubdivisions(), patch->GetVertSubdivisions())) {
					axLib::common->Printf("file %s, line %d: patch with %d x %d subdivisions of %d x %d refused\n",
										  src.GetFileName(), line, patch->GetHorzSubdivisions(),
										  patch->GetVertSubdivisions(), patch->GetWidth(), patch->GetHeight());
					delete patch;
					continue;
				}
				primitive = patch;
			} else {
				// The oldest syntax has no keyword: this is the first side's "(".
				src.unreadToken(&token);
				primitive = axMapBrush::ParseTarn(src, origin);
			}
			if (!primitive) {
				return nullptr;
			}
			entity->AddPrimitive(primitive);
			continue;
		}
		axStr key = token;
		axStr value;
		if (src.ReadTokenOnLine(&token)) {
			value = token;
		}
		key.StripTrailingWhitespace();
		value.StripTrailingWhitespace();
		entity->epairs.Set(key.Text(), value.Text());
		if (key.CompareNoCase("origin") == 0) {
			double v[3] = { 0.0, 0.0, 0.0 };
			std::sscanf(value.Text(), "%lf %lf %lf", &v[0], &v[1], &v[2]);
			origin.Set(axToken::RoundToFloat(v[0]), axToken::RoundToFloat(v[1]), axToken::RoundToFloat(v[2]));
		} else if (key.CompareNoCase("classname") == 0 && value.CompareNoCase("worldspawn") == 0) {
			worldEnt = true;
		}
	}
	return entity.release();
}

namespace {

// A key or value as the map reader takes it back (LEXER_MAP_ESCAPES): the
// quote and a line break escaped, a backslash doubled only where it would
// start an escape, so that a path with backslashes is written as it stands.
axStr Escaped(const axStr &text) {
	axStr out;
	for (int i = 0; i < text.Length(); i++) {
		const char c = text[i];
		const char next = i + 1 < text.Length() ? text[i + 1] : '"';
		if (c == '"' || c == '\n' || (c == '\\' && (next == '"' || next == '\\' || next == '\n'))) {
			out.Append('\\');
		}
		out.Append(c);
	}
	return out;
}

}

bool axMapEntity::Write(axFile *fp, int entityNum) const {
	fp->WriteFloatString("// entity %d\n{\n", entityNum);
	for (int i = 0; i < epairs.GetNumKeyVals(); i++) {
		const axKeyValue *kv = epairs.GetKeyVal(i);
		fp->WriteFloatString("\"%s\" \"%s\"\n", Escaped(kv->GetKey()).Text(), Escaped(kv->GetValue()).Text());
	}
	const axVec3 origin = epairs.GetVector("origin", "0 0 0");
	for (int j = 0; j < primitives.Num(); j++) {
		const axMapPrimitive *primitive = primitives[j];
		if (primitive->GetType() == axMapPrimitive::TYPE_BRUSH) {
			static_cast<const axMapBrush *>(primitive)->Write(fp, j, origin);
		} else if (primitive->GetType() == axMapPrimitive::TYPE_PATCH) {
			static_cast<const axMapPatch *>(primitive)->Write(fp, j, origin);
		}
	}
	fp->WriteFloatString("}\n");
	return true;
}

uint32_t axMapEntity::GetGeometryCRC() const {
	uint32_t crc = 0;
	for (int i = 0; i < primitives.Num(); i++) {
		const axMapPrimitive *primitive = primitives[i];
		if (primitive->GetType() == axMapPrimitive::TYPE_BRUSH) {
			crc ^= static_cast<const axMapBrush *>(primitive)->GetGeometryCRC();
		} else if (primitive->GetType() == axMapPrimitive::TYPE_PATCH) {
			crc ^= static_cast<const axMapPatch *>(primitive)->GetGeometryCRC();
		}
	}
	return crc;
}
