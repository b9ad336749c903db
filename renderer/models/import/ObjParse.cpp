// The OBJ reader: vertexes, texture coordinates, normals and faces, with
// every index checked, and the static model load from it.
#include <climits>
#include <cstring>
#include <memory>

#include "framework/Common.h"
#include "framework/filesystem/FileSystem.h"
#include "lib/text/Lexer.h"
#include "renderer/models/ModelStatic.h"
#include "renderer/models/import/ImportFile.h"
#include "renderer/models/import/ImportSurfaces.h"
#include "renderer/models/import/ObjModel.h"

namespace {

// The model's list holds bare pointers, so the holder must free through FreeOBJModel, which
// deletes each object before the model itself.
struct objModelDeleter_t {
	void operator()(axObjModel *model) const { FreeOBJModel(model); }
};
using objModelHolder_t = std::unique_ptr<axObjModel, objModelDeleter_t>;

// Scans text against a face form: "%d" takes an optionally signed decimal
// integer after optional blanks (held to the int range), a blank takes any
// run of blanks, any other character must match. Returns the fields filled.
int ScanFace(const char *text, const char *form, int *fields) {
	int filled = 0;
	const char *p = text;
	// The first mismatch ends the scan with the count reached so far, so a caller has to compare
	// the result with the full number of fields in its form.
	for (const char *f = form; *f; f++) {
		if (f[0] == '%' && f[1] == 'd') {
			f++;
			while (*p == ' ' || *p == '\t') {
				p++;
			}
			const bool negative = *p == '-';
			if (*p == '-' || *p == '+') {
				p++;
			}
			if (*p < '0' || *p > '9') {
				return filled;
			}
			long long value = 0;
			for (; *p >= '0' && *p <= '9'; p++) {
				// Digits stop counting once the value has passed INT_MAX, which keeps the sum far
				// inside a long long: 99999999999 stops growing at 9999999999 and is then held to
				// 2147483647.
				if (value <= INT_MAX) {
					value = value * 10 + (*p - '0');
				}
			}
			value = negative ? -value : value;
			fields[filled++] = value > INT_MAX ? INT_MAX : value < INT_MIN ? INT_MIN : static_cast<int>(value);
		} else if (*f == ' ') {
			while (*p == ' ' || *p == '\t') {
				p++;
			}
		} else if (*p++ != *f) {
			return filled;
		}
	}
	return filled;
}

// Gathers "v", "vt" and "vn" values in three pools. A face copies the values it names into the
// four corner lists, and Flush makes an object of those lists at a "g", an "o" and the end of the
// text. One parser serves for one Parse, which gives its model away.
class axObjParser {
public:
	axObjParser(const char *fileName, const char *text, int length) : model(new axObjModel) {
		lexer.LoadMemory(text, length, fileName, 0);
		positions.SetGranularity(16);
		texcoords.SetGranularity(16);
		normals.SetGranularity(16);
	}

	axObjModel *Parse() {
		axToken token;
		while (lexer.ReadToken(&token)) {
			if (token == "v") {
				axVec3 v;
				v.x = lexer.ParseFloat();
				v.y = lexer.ParseFloat();
				v.z = lexer.ParseFloat();
				// A quarter turn about x: (1, 2, 3) becomes (1, -3, 2). The scale follows the
				// turn, and both act as a position is read, so positions already in the pool keep
				// their values.
				if (!rawPositions) {
					v = axVec3(v.x, -v.z, v.y);
				}
				if (scale != 1.0f) {
					v *= scale;
				}
				R_ImportAppend(positions, v);
			} else if (token == "vt") {
				const float u = lexer.ParseFloat();
				const float v = lexer.ParseFloat();
				// The second coordinate is flipped, 0.25 in the file becoming 0.75 here. Skipping
				// the rest of the line keeps a third coordinate from being read as an unknown
				// token.
				R_ImportAppend(texcoords, axVec2(u, 1.0f - v));
				SkipLine();
			} else if (token == "vn") {
				axVec3 n;
				n.x = lexer.ParseFloat();
				n.y = lexer.ParseFloat();
				n.z = lexer.ParseFloat();
				R_ImportAppend(normals, n);
			} else if (token == "f") {
				ReadFace();
			} else if (token == "usemtl") {
				material.Empty();
				lexer.ReadRestOfLine(material);
			} else if (token == "mtllib" || token == "s" || token == "l") {
				SkipLine();
			} else if (token == "g") {
				SkipLine();
				Flush();
			} else if (token == "o") {
				SkipLine();
				Flush();
				// Face indexes start again at 1 after an "o", while a "g" leaves the pools filled.
				// Finished objects hold copies, so emptying the pools does not touch them.
				positions.SetNum(0);
				texcoords.SetNum(0);
				normals.SetNum(0);
			} else if (token == "#") {
				ReadComment();
			} else {
				axLib::Error("axRenderModelStatic::ParseOBJ: Unknown or unexpected token %s in line %d", token.Text(),
					lexer.GetLineNum());
			}
		}
		// No "g" or "o" follows the last group, so it is closed here.
		Flush();
		return model.release();
	}

private:
	void SkipLine() {
		axStr rest;
		lexer.ReadRestOfLine(rest);
	}

	// "# parm scale <number>" and "# parm transpose_vertex" steer later "v" lines.
	void ReadComment() {
		axToken parm;
		if (lexer.ReadTokenOnLine(&parm) && parm.CompareNoCase("parm") == 0) {
			axToken what;
			if (lexer.ReadTokenOnLine(&what)) {
				if (what.CompareNoCase("scale") == 0) {
					axToken number;
					bool negative = false;
					// The sign is looked for as a token of its own. Anything that is not a number
					// leaves the scale as it was.
					if (lexer.ReadTokenOnLine(&number) && number == "-") {
						negative = true;
						lexer.ReadTokenOnLine(&number);
					}
					if (number.type == TOKEN_NUMBER) {
						const float value = static_cast<float>(number.FloatValue());
						scale = negative ? -value : value;
					}
				} else if (what.CompareNoCase("transpose_vertex") == 0) {
					rawPositions = true;
				}
			}
		}
		SkipLine();
	}

	void ReadFace() {
		axStr line;
		lexer.ReadRestOfLine(line);
		int fields[9];
		int position[3], texcoord[3] = {0, 0, 0}, normal[3] = {0, 0, 0};
		// Each form has to fill all its fields, which tells them apart: "1//2 3//4 5//6" fills one
		// field of each of the first two forms and six of the third. Texture coordinates and
		// normals a form lacks stay 0.
		if (ScanFace(line.Text(), "%d/%d/%d %d/%d/%d %d/%d/%d", fields) == 9) {
			for (int k = 0; k < 3; k++) {
				position[k] = fields[k * 3];
				texcoord[k] = fields[k * 3 + 1];
				normal[k] = fields[k * 3 + 2];
			}
		} else if (ScanFace(line.Text(), "%d/%d %d/%d %d/%d", fields) == 6) {
			for (int k = 0; k < 3; k++) {
				position[k] = fields[k * 2];
				texcoord[k] = fields[k * 2 + 1];
			}
		} else if (ScanFace(line.Text(), "%d//%d %d//%d %d//%d", fields) == 6) {
			for (int k = 0; k < 3; k++) {
				position[k] = fields[k * 2];
				normal[k] = fields[k * 2 + 1];
			}
		} else if (ScanFace(line.Text(), "%d %d %d", fields) == 3) {
			for (int k = 0; k < 3; k++) {
				position[k] = fields[k];
			}
		} else {
			axLib::Error("Failed to parse face line in line %d", lexer.GetLineNum());
		}
		// Corners are not shared: two faces on a common edge give six corners numbered 0 to 5. All
		// four lists grow together, so one number fits each of them.
		for (int k = 0; k < 3; k++) {
			R_ImportAppend(cornerPositions, positions[Index(position[k], positions.Num())]);
			// Index 0 means "not given" for a texture coordinate or a normal and yields zeros; a
			// position has no such default, and Index refuses its 0.
			R_ImportAppend(cornerTexcoords, texcoord[k] ? texcoords[Index(texcoord[k], texcoords.Num())] : axVec2(0, 0));
			R_ImportAppend(cornerNormals, normal[k] ? normals[Index(normal[k], normals.Num())] : axVec3(0, 0, 0));
			R_ImportAppend(cornerIndexes, cornerIndexes.Num());
		}
	}

	// A 1-based index into an array of count entries, refused outside it.
	int Index(int index, int count) {
		// With 8 entries, 1 to 8 become 0 to 7; 0, 9 and the negative indexes that count back from
		// the end are refused.
		if (index < 1 || index > count) {
			axLib::Error("axRenderModelStatic::ParseOBJ: face index %d out of range in line %d", index,
				lexer.GetLineNum());
		}
		return index - 1;
	}

	void Flush() {
		// A group without faces makes no object, so a "g" straight after an "o" adds nothing.
		if (cornerIndexes.Num() == 0) {
			return;
		}
		axObjObject *object = new axObjObject;
		// The name is copied and stays in force, so later groups use it until the next "usemtl".
		object->material = material;
		object->vertexes = cornerPositions;
		object->texcoords = cornerTexcoords;
		object->normals = cornerNormals;
		object->indexes = cornerIndexes;
		model->objects.Append(object);
		cornerPositions.SetNum(0);
		cornerTexcoords.SetNum(0);
		cornerNormals.SetNum(0);
		cornerIndexes.SetNum(0);
	}

	axLexer lexer;
	objModelHolder_t model;
	axList<axVec3> positions;
	axList<axVec2> texcoords;
	axList<axVec3> normals;
	axList<axVec3> cornerPositions;
	axList<axVec2> cornerTexcoords;
	axList<axVec3> cornerNormals;
	axList<int> cornerIndexes;
	axStr material;
	float scale = 1.0f;
	bool rawPositions = false;
};

}  // namespace

axObjModel *axRenderModelStatic::ParseOBJ(const char *fileName, const char *text, int length) {
	return axObjParser(fileName, text, length).Parse();
}

axObjModel *LoadOBJFile(const char *fileName) {
	const importFile_t file(fileName);
	if (!file.Read()) {
		return nullptr;
	}
	// Parse returns a model even for a text without faces, so the result can be used without a
	// null test.
	axObjModel *model = axRenderModelStatic::ParseOBJ(fileName, file.Text(), file.length);
	model->timeStamp = file.timeStamp;
	return model;
}

void FreeOBJModel(axObjModel *model) {
	if (!model) {
		return;
	}
	for (int i = 0; i < model->objects.Num(); i++) {
		delete model->objects[i];
	}
	delete model;
}

bool axRenderModelStatic::LoadOBJ(const char *fileName) {
	// The holder frees the parsed model on return and when an error passes through, so the
	// surfaces made from it must not point into it.
	objModelHolder_t model(LoadOBJFile(fileName));
	if (!model) {
		return false;
	}
	ConvertOBJToModelSurfaces(model.get());
	return true;
}
