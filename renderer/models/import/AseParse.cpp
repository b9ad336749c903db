// The ASCII scene export reader: objects, meshes and materials from its
// keyword-driven tokens, every count checked against the text.
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "framework/Common.h"
#include "framework/filesystem/FileSystem.h"
#include "lib/core/Heap.h"
#include "lib/core/Str.h"
#include "lib/math/Math.h"
#include "renderer/models/import/AseModel.h"
#include "renderer/models/import/ImportFile.h"

namespace {

// Turns the text of an ASCII scene export into an axAseModel by recursive descent: Parse takes the
// top-level keywords, and ParseBlock feeds the tokens of a braced block to a handler, which may
// open further blocks. The handlers share one token buffer and the current object, mesh, material,
// face and vertex, so these are set before descending. Order matters: a count precedes its list,
// and the face list precedes the texture, colour and normal data kept in its faces. Objects,
// materials and frames join the model before their blocks are read, so a failure part-way can free
// them through ASE_Free.
const int MAX_ASE_TOKEN = 1024;

class axAseParser;
// Handlers receive a pointer into the shared token buffer, so the keyword is gone as soon as a
// handler reads another token.
typedef void (axAseParser::*aseHandler_t)(const char *token);

// The keyword-driven descent over the export's blank-separated tokens.
class axAseParser {
public:
	// The text is not copied: it must end in a zero byte and outlive the parser.
	axAseParser(const char *text, bool verbose)
		: buffer(text), curpos(text), length(static_cast<int>(std::strlen(text))), verbose(verbose) {
		token[0] = '\0';
	}

	// The caller owns the model returned. If anything throws, the half-filled model is freed here
	// before the exception goes on.
	axAseModel *Parse() {
		model = new axAseModel;
		try {
			while (ReadToken()) {
				TopLevel();
			}
		} catch (...) {
			ASE_Free(model);
			throw;
		}
		return model;
	}

private:
	void Print(const char *fmt, ...) AX_PRINTF_LIKE(2, 3) {
		if (!verbose) {
			return;
		}
		// Room for the longest token plus 256 bytes of surrounding message.
		char text[MAX_ASE_TOKEN + 256];
		va_list args;
		va_start(args, fmt);
		axStr::vsnPrintf(text, sizeof(text), fmt, args);
		va_end(args);
		axLib::common->Printf("%s", text);
	}

	bool AtEnd() const { return curpos >= buffer + length; }

	// The next run of bytes above 32; a token longer than the buffer is cut.
	bool ReadToken() {
		if (AtEnd()) {
			return false;
		}
		// The cast matters where char is signed: bytes of 128 and above would otherwise compare as
		// negative and be taken for blanks.
		while (!AtEnd() && static_cast<unsigned char>(*curpos) <= ' ') {
			curpos++;
		}
		int n = 0;
		while (!AtEnd() && static_cast<unsigned char>(*curpos) > ' ') {
			if (n < MAX_ASE_TOKEN - 1) {
				token[n++] = *curpos;
			}
			curpos++;
		}
		token[n] = '\0';
		// Steps over the one blank that ended the token. Trailing blanks at the end of the text
		// still give true with an empty token, which TopLevel passes over by testing token[0].
		if (!AtEnd()) {
			curpos++;
		}
		return true;
	}

	// Leaves the text up to the line's end in token, inner blanks and quotes included, cut to the
	// buffer like any token.
	void ReadRestOfLine() {
		while (!AtEnd() && static_cast<unsigned char>(*curpos) <= ' ') {
			curpos++;
		}
		int n = 0;
		while (!AtEnd() && *curpos != '\n' && *curpos != '\r') {
			if (n < MAX_ASE_TOKEN - 1) {
				token[n++] = *curpos;
			}
			curpos++;
		}
		token[n] = '\0';
		if (!AtEnd()) {
			curpos++;
		}
	}

	float ReadFloat() {
		ReadToken();
		const double value = std::strtod(token, nullptr);
		// Converting a double beyond float's range is undefined, so it is clamped first: "1e400"
		// becomes 3.4e38. Text that is no number reads as 0.
		return value > 3.4e38 ? 3.4e38f : value < -3.4e38 ? -3.4e38f : static_cast<float>(value);
	}
	int ReadInt() {
		ReadToken();
		errno = 0;
		const long long value = std::strtoll(token, nullptr, 10);
		// Clamped instead of wrapped, so 5000000000 gives INT_MAX, which ReadCount can then
		// refuse. Parsing stops at the first character that is not a digit, so "12:" reads as 12.
		return value > INT_MAX ? INT_MAX : value < INT_MIN ? INT_MIN : static_cast<int>(value);
	}
	// A count: never negative, and never more entries than the text could hold.
	int ReadCount(const char *keyword) {
		// The keyword usually points into the token buffer, which ReadInt overwrites; the copy
		// keeps it for the error message.
		const axStr name = keyword;
		const int count = ReadInt();
		if (count < 0 || count > length) {
			axLib::Error("bad count %i for %s", count, name.Text());
		}
		return count;
	}

	// Runs until the brace that matches the first '{'. Tokens before that brace also reach the
	// handler, such as the index in "*MATERIAL 0 {". A block the handler opens itself consumes its
	// own closing brace; one it ignores is only counted in depth, and its contents come to the
	// same handler. With a null handler the block is skipped. The end of the text ends the block
	// without an error.
	void ParseBlock(aseHandler_t handler) {
		int depth = 0;
		while (ReadToken()) {
			if (!std::strcmp(token, "{")) {
				depth++;
			} else if (!std::strcmp(token, "}")) {
				if (--depth == 0) {
					return;
				}
				if (depth < 0) {
					axLib::Error("Unexpected '}'");
				}
			} else if (handler) {
				(this->*handler)(token);
			}
		}
	}
	void SkipBlock() { ParseBlock(nullptr); }

	void TopLevel() {
		if (!std::strcmp(token, "*3DSMAX_ASCIIEXPORT") || !std::strcmp(token, "*COMMENT")) {
			ReadRestOfLine();
		} else if (!std::strcmp(token, "*SCENE") || !std::strcmp(token, "*SHAPEOBJECT") ||
				   !std::strcmp(token, "*CAMERAOBJECT")) {
			SkipBlock();
		} else if (!std::strcmp(token, "*GROUP")) {
			// The group's name is read off first, so that ParseBlock starts at the brace.
			ReadToken();
			ParseBlock(&axAseParser::GroupHandler);
		} else if (!std::strcmp(token, "*MATERIAL_LIST")) {
			Print("MATERIAL_LIST\n");
			ParseBlock(&axAseParser::MaterialListHandler);
		} else if (!std::strcmp(token, "*GEOMOBJECT")) {
			ParseGeomObject();
		} else if (token[0]) {
			// Only this one token is passed over; whatever follows an unknown keyword, braces
			// included, comes back through TopLevel token by token.
			axLib::common->Printf("Unknown token '%s'\n", token);
		}
	}

	void GroupHandler(const char *t) {
		if (!std::strcmp(t, "*GEOMOBJECT")) {
			ParseGeomObject();
		}
	}

	void MaterialListHandler(const char *t) {
		if (!std::strcmp(t, "*MATERIAL_COUNT")) {
			ReadToken();
			Print("..num materials: %s\n", token);
		} else if (!std::strcmp(t, "*MATERIAL")) {
			Print("..material %d\n", model->materials.Num());
			// Materials are numbered by their order of appearance; the index and the count written
			// in the file are not used.
			currentMaterial = ASE_NewMaterial();
			model->materials.Append(currentMaterial);
			ParseBlock(&axAseParser::MaterialHandler);
		}
	}

	void MaterialHandler(const char *t) {
		if (!std::strcmp(t, "*MAP_DIFFUSE")) {
			ParseBlock(&axAseParser::MapDiffuseHandler);
		}
	}

	void MapDiffuseHandler(const char *t) {
		if (!std::strcmp(t, "*BITMAP")) {
			ReadToken();
			// Drops the opening quote, then cuts at the closing one: "C:\maps\wall.tga" in quotes
			// becomes C:/maps/wall.tga before it is made relative.
			axStr path = token[0] ? token + 1 : token;
			const int quote = path.FindChar('"');
			if (quote >= 0) {
				path.CapLength(quote);
			}
			path.BackSlashesToSlashes();
			axStr::Copynz(currentMaterial->name, axLib::fileSystem->OSPathToRelativePath(path.Text()),
				sizeof(currentMaterial->name));
		} else if (!std::strcmp(t, "*UVW_U_OFFSET")) {
			currentMaterial->uOffset = ReadFloat();
		} else if (!std::strcmp(t, "*UVW_V_OFFSET")) {
			currentMaterial->vOffset = ReadFloat();
		} else if (!std::strcmp(t, "*UVW_U_TILING")) {
			currentMaterial->uTiling = ReadFloat();
		} else if (!std::strcmp(t, "*UVW_V_TILING")) {
			currentMaterial->vTiling = ReadFloat();
		} else if (!std::strcmp(t, "*UVW_ANGLE")) {
			currentMaterial->angle = ReadFloat();
		}
	}

	void ParseGeomObject() {
		Print("GEOMOBJECT");
		currentObject = ASE_NewObject();
		model->objects.Append(currentObject);
		ParseBlock(&axAseParser::GeomObjectHandler);
	}

	void GeomObjectHandler(const char *t) {
		if (!std::strcmp(t, "*NODE_NAME")) {
			ReadRestOfLine();
			axStr::Copynz(currentObject->name, token, sizeof(currentObject->name));
			Print(" %s\n", currentObject->name);
		} else if (!std::strcmp(t, "*NODE_PARENT") || !std::strcmp(t, "*PROP_MOTIONBLUR") ||
				   !std::strcmp(t, "*PROP_CASTSHADOW") || !std::strcmp(t, "*PROP_RECVSHADOW")) {
			ReadRestOfLine();
		} else if (!std::strcmp(t, "*NODE_TM") || !std::strcmp(t, "*TM_ANIMATION")) {
			// Both blocks write the same four rows of the object's mesh, so the rows read last
			// stand.
			ParseBlock(&axAseParser::TransformHandler);
		} else if (!std::strcmp(t, "*MESH")) {
			// A second *MESH in one object refills the same record; MakeArray frees the arrays it
			// replaces.
			SetCurrentMesh(&currentObject->mesh);
			currentMesh->timeValue = 0;
			ParseBlock(&axAseParser::MeshHandler);
		} else if (!std::strcmp(t, "*MATERIAL_REF")) {
			currentObject->materialRef = ReadInt();
		} else if (!std::strcmp(t, "*MESH_ANIMATION")) {
			Print("..found MESH_ANIMATION\n");
			ParseBlock(&axAseParser::MeshAnimationHandler);
		}
	}

	void TransformHandler(const char *t) {
		for (int row = 0; row < 4; row++) {
			// After a row matches, t holds the last number read, so the later rows of the loop
			// cannot match.
			if (!std::strcmp(t, axStr::FormatRotating("*TM_ROW%d", row))) {
				axVec3 &v = currentObject->mesh.transform[row];
				v.x = ReadFloat();
				v.y = ReadFloat();
				v.z = ReadFloat();
			}
		}
	}

	void MeshAnimationHandler(const char *t) {
		if (std::strcmp(t, "*MESH")) {
			axLib::Error("Unknown token '%s' while parsing MESH_ANIMATION", t);
		}
		Print("...found MESH\n");
		// Zeroed so that the array pointers are null when MakeArray first frees them, and lists
		// that never come count as empty.
		axAseMesh *frame = static_cast<axAseMesh *>(Mem_AllocZeroed(sizeof(axAseMesh)));
		currentObject->frames.Append(frame);
		SetCurrentMesh(frame);
		ParseBlock(&axAseParser::MeshHandler);
	}

	void SetCurrentMesh(axAseMesh *mesh) {
		currentMesh = mesh;
		// Counts belong to one mesh; without this a mesh that declares none would size its arrays
		// from the mesh before it.
		std::memset(declared, 0, sizeof(declared));
	}

	// The list's array made anew, cleared, from the count declared before it.
	template <class T> T *MakeArray(T *&array, int32_t &count, int declaredCount) {
		// Array and count change together, so the count is a valid bound for the handlers. A
		// declared count of 0 gives a null array.
		Mem_Free(array);
		array = nullptr;
		count = declaredCount;
		if (count > 0) {
			array = static_cast<T *>(Mem_AllocZeroed(static_cast<int>(sizeof(T)) * count));
		}
		return array;
	}

	void MeshHandler(const char *t) {
		axAseMesh *m = currentMesh;
		if (!std::strcmp(t, "*TIMEVALUE")) {
			m->timeValue = ReadInt();
			Print(".....timevalue: %d\n", m->timeValue);
		} else if (!std::strcmp(t, "*MESH_NUMVERTEX")) {
			// Kept apart from numVertexes until the list comes. If 8 is declared, the list read
			// and then 100 declared, numVertexes stays 8 and still matches the array.
			declared[0] = ReadCount(t);
			Print(".....num vertexes: %d\n", declared[0]);
		} else if (!std::strcmp(t, "*MESH_NUMTVERTEX")) {
			declared[1] = ReadCount(t);
			Print(".....num tvertexes: %d\n", declared[1]);
		} else if (!std::strcmp(t, "*MESH_NUMCVERTEX")) {
			declared[2] = ReadCount(t);
			Print(".....num cvertexes: %d\n", declared[2]);
		} else if (!std::strcmp(t, "*MESH_NUMFACES")) {
			declared[3] = ReadCount(t);
			Print(".....num faces: %d\n", declared[3]);
		} else if (!std::strcmp(t, "*MESH_NUMTVFACES")) {
			m->numTVFaces = ReadCount(t);
			Print(".....num tvfaces: %d\n", m->numTVFaces);
			// Needs *MESH_NUMFACES earlier in the mesh; until then the declared count is 0 and any
			// other number is an error.
			if (m->numTVFaces != declared[3]) {
				axLib::Error("MESH_NUMTVFACES != MESH_NUMFACES");
			}
		} else if (!std::strcmp(t, "*MESH_NUMCVFACES")) {
			m->numCVFaces = ReadCount(t);
			Print(".....num cvfaces: %d\n", m->numCVFaces);
			if (m->numCVFaces != declared[3]) {
				axLib::Error("MESH_NUMCVFACES != MESH_NUMFACES");
			}
		} else if (!std::strcmp(t, "*MESH_VERTEX_LIST")) {
			MakeArray(m->vertexes, m->numVertexes, declared[0]);
			currentVertex = 0;
			Print(".....parsing MESH_VERTEX_LIST\n");
			ParseBlock(&axAseParser::VertexListHandler);
		} else if (!std::strcmp(t, "*MESH_TVERTLIST")) {
			MakeArray(m->tvertexes, m->numTVertexes, declared[1]);
			currentVertex = 0;
			Print(".....parsing MESH_TVERTLIST\n");
			ParseBlock(&axAseParser::TVertexListHandler);
		} else if (!std::strcmp(t, "*MESH_CVERTLIST")) {
			MakeArray(m->cvertexes, m->numCVertexes, declared[2]);
			currentVertex = 0;
			Print(".....parsing MESH_CVERTLIST\n");
			ParseBlock(&axAseParser::CVertexListHandler);
		} else if (!std::strcmp(t, "*MESH_FACE_LIST")) {
			MakeArray(m->faces, m->numFaces, declared[3]);
			currentFace = 0;
			Print(".....parsing MESH_FACE_LIST\n");
			ParseBlock(&axAseParser::FaceListHandler);
		} else if (!std::strcmp(t, "*MESH_TFACELIST")) {
			if (!m->faces) {
				axLib::Error("*MESH_TFACELIST before *MESH_FACE_LIST");
			}
			// The face, texture-face and colour-face lists each walk the same face records from
			// the first, so the position restarts for each.
			currentFace = 0;
			Print(".....parsing MESH_TFACE_LIST\n");
			ParseBlock(&axAseParser::TFaceListHandler);
		} else if (!std::strcmp(t, "*MESH_CFACELIST")) {
			if (!m->faces) {
				axLib::Error("*MESH_CFACELIST before *MESH_FACE_LIST");
			}
			currentFace = 0;
			Print(".....parsing MESH_CFACE_LIST\n");
			ParseBlock(&axAseParser::CFaceListHandler);
		} else if (!std::strcmp(t, "*MESH_NORMALS")) {
			if (!m->faces) {
				// Only a warning, because numFaces is then 0 and the first normal in the block
				// fails its own check.
				axLib::common->Warning("*MESH_NORMALS before *MESH_FACE_LIST");
			}
			currentFace = 0;
			Print(".....parsing MESH_NORMALS\n");
			ParseBlock(&axAseParser::NormalsHandler);
		}
	}

	void VertexListHandler(const char *t) {
		if (std::strcmp(t, "*MESH_VERTEX")) {
			axLib::Error("Unknown token '%s' while parsing MESH_VERTEX_LIST", t);
		}
		// The entry's written index is dropped: vertexes are stored in the order they come.
		ReadToken();
		if (currentVertex >= currentMesh->numVertexes) {
			axLib::Error("ase.currentVertex >= pMesh->numVertexes");
		}
		axVec3 &v = currentMesh->vertexes[currentVertex++];
		v.x = ReadFloat();
		v.y = ReadFloat();
		v.z = ReadFloat();
	}

	void TVertexListHandler(const char *t) {
		if (std::strcmp(t, "*MESH_TVERT")) {
			axLib::Error("Unknown token '%s' while parsing MESH_TVERTLIST", t);
		}
		ReadToken();
		if (currentVertex >= currentMesh->numTVertexes) {
			axLib::Error("ase.currentVertex > pMesh->numTVertexes");
		}
		axVec2 &v = currentMesh->tvertexes[currentVertex++];
		v.x = ReadFloat();
		// Flips the vertical texture coordinate, so 0.25 is stored as 0.75. The third coordinate
		// is read next and dropped, or it would reach the handler as an unknown token.
		v.y = 1.0f - ReadFloat();
		ReadToken();
	}

	void CVertexListHandler(const char *t) {
		// Set by the first entry, so an empty colour list leaves it false.
		currentMesh->colorsParsed = true;
		if (std::strcmp(t, "*MESH_VERTCOL")) {
			axLib::Error("Unknown token '%s' while parsing MESH_CVERTLIST", t);
		}
		ReadToken();
		if (currentVertex >= currentMesh->numCVertexes) {
			axLib::Error("ase.currentVertex > pMesh->numCVertexes");
		}
		axVec3 &v = currentMesh->cvertexes[currentVertex++];
		v.x = ReadFloat();
		v.y = ReadFloat();
		v.z = ReadFloat();
	}

	// Bounds-checked step to the next face record, shared by the three face lists.
	axAseFace &NextFace() {
		if (currentFace >= currentMesh->numFaces) {
			axLib::Error("ase.currentFace >= pMesh->numFaces");
		}
		return currentMesh->faces[currentFace++];
	}

	void FaceListHandler(const char *t) {
		if (std::strcmp(t, "*MESH_FACE")) {
			axLib::Error("Unknown token '%s' while parsing MESH_FACE_LIST", t);
		}
		ReadToken();
		axAseFace &face = NextFace();
		ReadToken();
		// Corners 1 and 2 are swapped, which reverses the winding: "A: 4 B: 5 C: 6" is stored as
		// 4, 6, 5. The reads between the numbers drop the letter labels.
		face.vertexNum[0] = ReadInt();
		ReadToken();
		face.vertexNum[2] = ReadInt();
		ReadToken();
		face.vertexNum[1] = ReadInt();
		// Whatever else the line holds must be dropped here, since this list accepts no keyword
		// but *MESH_FACE.
		ReadRestOfLine();
	}

	void TFaceListHandler(const char *t) {
		if (std::strcmp(t, "*MESH_TFACE")) {
			axLib::Error("Unknown token '%s' in MESH_TFACE", t);
		}
		ReadToken();
		axAseFace &face = NextFace();
		// Same swap as in FaceListHandler, so each texture index stays with its vertex.
		face.tVertexNum[0] = ReadInt();
		face.tVertexNum[2] = ReadInt();
		face.tVertexNum[1] = ReadInt();
	}

	void CFaceListHandler(const char *t) {
		if (std::strcmp(t, "*MESH_CFACE")) {
			axLib::Error("Unknown token '%s' in MESH_CFACE", t);
		}
		ReadToken();
		axAseFace &face = NextFace();
		// The file's second colour goes to corner 2 and its third to corner 1, matching the
		// swapped vertexes.
		const int corners[3] = {0, 2, 1};
		for (int k : corners) {
			const int index = ReadInt();
			// Also catches a colour-face list with no colour vertexes read, as numCVertexes is
			// then 0.
			if (index < 0 || index >= currentMesh->numCVertexes) {
				axLib::Error("MESH_CFACE colour index out of range: %i", index);
			}
			const axVec3 &c = currentMesh->cvertexes[index];
			// Scales 0 to 1 up to a byte, dropping the fraction: 0.5 gives 127. The fourth byte
			// keeps the 0 it was allocated with.
			face.vertexColors[k][0] = static_cast<uint8_t>(axMath::TruncateToInt(c.x * 255.0f));
			face.vertexColors[k][1] = static_cast<uint8_t>(axMath::TruncateToInt(c.y * 255.0f));
			face.vertexColors[k][2] = static_cast<uint8_t>(axMath::TruncateToInt(c.z * 255.0f));
		}
	}

	axVec3 ReadNormal() {
		// Separate statements keep the reads in file order, which the arguments of a single call
		// would not guarantee.
		const float x = ReadFloat();
		const float y = ReadFloat();
		const float z = ReadFloat();
		const axVec3 *tm = currentMesh->transform;
		// Uses the first three transform rows and leaves out the fourth, the translation, which
		// must not shift a direction. The rows must have been read before the normals.
		axVec3 n = tm[0] * x + tm[1] * y + tm[2] * z;
		return n * axMath::InvSqrt(n.LengthSqr());
	}

	void NormalsHandler(const char *t) {
		axAseMesh *m = currentMesh;
		m->normalsParsed = true;
		if (!std::strcmp(t, "*MESH_FACENORMAL")) {
			const int index = ReadInt();
			if (index < 0 || index >= m->numFaces) {
				axLib::Error("MESH_NORMALS face index out of range: %i", index);
			}
			// Face normals must come one per face in face order, because the vertex normals that
			// follow find their face by position.
			if (index != currentFace) {
				axLib::Error("MESH_NORMALS face index != currentFace");
			}
			m->faces[currentFace++].faceNormal = ReadNormal();
		} else if (!std::strcmp(t, "*MESH_VERTEXNORMAL")) {
			const int index = ReadInt();
			if (index < 0 || index >= m->numVertexes) {
				axLib::Error("MESH_NORMALS vertex index out of range: %i", index);
			}
			if (currentFace == 0) {
				axLib::Error("MESH_NORMALS vertex normal before its face normal");
			}
			// currentFace has already moved past the face whose normal was just read, hence the
			// minus one.
			axAseFace &face = m->faces[currentFace - 1];
			int corner = 0;
			// The corner is found by vertex number, not by order, because the face list swapped
			// two corners: with 4, 6, 5 stored, the normal for vertex 5 goes to corner 2.
			while (corner < 3 && face.vertexNum[corner] != index) {
				corner++;
			}
			if (corner == 3) {
				axLib::Error("MESH_NORMALS vertex index doesn't match face");
			}
			face.vertexNormals[corner] = ReadNormal();
		}
	}

	const char *buffer;
	const char *curpos;
	int length;
	// The one buffer every read overwrites, and the text the handlers' argument points to.
	char token[MAX_ASE_TOKEN];
	bool verbose;
	axAseModel *model = nullptr;
	// These three point at records the model owns and are never freed through here.
	axAseObject *currentObject = nullptr;
	axAseMesh *currentMesh = nullptr;
	axAseMaterial *currentMaterial = nullptr;
	int currentFace = 0;
	int currentVertex = 0;
	// The counts the current mesh declared for its vertex, texture-vertex,
	// colour-vertex and face lists, which make the arrays when the lists come.
	int declared[4] = {0, 0, 0, 0};
};

}  // namespace

axAseObject *ASE_NewObject() {
	// The parentheses zero the plain members before the frame list is constructed; without them
	// the name and mesh pointers would be indeterminate. Made with new because of that list, so it
	// is released with delete.
	axAseObject *object = new axAseObject();
	object->frames.SetGranularity(32);
	return object;
}

axAseMaterial *ASE_NewMaterial() {
	axAseMaterial *material = static_cast<axAseMaterial *>(Mem_AllocZeroed(sizeof(axAseMaterial)));
	// A material whose map gives no tiling keeps a scale of 1 instead of 0.
	material->uTiling = 1.0f;
	material->vTiling = 1.0f;
	return material;
}

void ASE_FreeMeshArrays(axAseMesh &mesh) {
	Mem_Free(mesh.vertexes);
	Mem_Free(mesh.tvertexes);
	Mem_Free(mesh.cvertexes);
	Mem_Free(mesh.faces);
	// Nulled so that a second call cannot free the same arrays again. The counts keep their old
	// values.
	mesh.vertexes = nullptr;
	mesh.tvertexes = nullptr;
	mesh.cvertexes = nullptr;
	mesh.faces = nullptr;
}

axAseModel *ASE_Parse(const char *text, bool verbose) {
	return axAseParser(text, verbose).Parse();
}

axAseModel *ASE_Load(const char *fileName) {
	const importFile_t file(fileName);
	if (file.length < 0 || !file.data) {
		return nullptr;
	}
	// The model holds copies of all it took from the text, so it may outlive the file buffer,
	// which is released on return.
	axAseModel *model = ASE_Parse(file.Text(), false);
	model->timeStamp = file.timeStamp;
	return model;
}

void ASE_Free(axAseModel *model) {
	if (!model) {
		return;
	}
	// Works from the innermost out, since deleting an object destroys only its list of frame
	// pointers, not the frames. Also takes the partly filled model that Parse hands over after an
	// error.
	for (int i = 0; i < model->objects.Num(); i++) {
		axAseObject *object = model->objects[i];
		for (int j = 0; j < object->frames.Num(); j++) {
			ASE_FreeMeshArrays(*object->frames[j]);
			Mem_Free(object->frames[j]);
		}
		ASE_FreeMeshArrays(object->mesh);
		delete object;
	}
	for (int i = 0; i < model->materials.Num(); i++) {
		Mem_Free(model->materials[i]);
	}
	delete model;
}
