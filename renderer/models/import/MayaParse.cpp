// The Maya ASCII reader: node and attribute statements into meshes,
// transforms and materials, every index range checked.
#include <cstring>
#include <memory>
#include <utility>

#include "framework/Common.h"
#include "framework/filesystem/FileSystem.h"
#include "lib/core/Exception.h"
#include "lib/core/Heap.h"
#include "lib/math/Math.h"
#include "lib/text/Parser.h"
#include "renderer/models/import/ImportFile.h"
#include "renderer/models/import/MayaModel.h"

namespace {

// Turns Maya ASCII text into a model in a single pass, with the final links made at the end. Parse
// picks out createNode and connectAttr statements; each node reader consumes its setAttr lines
// until ReadInStatement meets the next statement and puts it back. A mesh is completed by
// FinishMesh as soon as its node ends, while materials and transforms wait until the whole text is
// read. The model owns every record from the moment it is made, so an exception frees them all,
// and MA_Load turns that exception into a warning and null.
template <class T> T *NewRecord() {
	return static_cast<T *>(Mem_AllocZeroed(sizeof(T)));
}

// Both names are empty when their flag is absent; an empty parent means the node has none.
struct nodeHeader_t {
	char name[128];
	char parent[128];
};

// The size stays 0 when the statement has no "-s" flag, which MakeArray takes as no array.
struct attribHeader_t {
	char name[128];
	int size;
};

// Deleting the model alone would leave its records and mesh arrays allocated; MA_Free releases
// those too.
struct modelDeleter_t {
	void operator()(axMayaModel *model) const { MA_Free(model); }
};

// An object serves one call of Parse, which gives the model away at the end. If Parse throws,
// destroying the object frees the unfinished model.
class axMayaParser {
public:
	axMayaParser(const char *text, const char *fileName, bool verbose)
		: textLength(static_cast<int>(std::strlen(text))), verbose(verbose), model(new axMayaModel) {
		// ParseConnectAttr reads two quoted names in a row as separate tokens, so neighbouring
		// strings must not be joined.
		parser.SetFlags(LEXER_NO_STRING_JOIN);
		parser.loadMemory(text, textLength, fileName);
	}

	axMayaModel *Parse() {
		axToken token;
		// Tokens that start neither statement are passed over one by one, so unknown statements
		// need no handling.
		while (parser.ReadToken(&token)) {
			if (!token.CompareNoCase("createNode")) {
				ParseCreateNode();
			} else if (!token.CompareNoCase("connectAttr")) {
				ParseConnectAttr();
			}
		}
		// Done after the whole text, since the links from a shading group to its file node may
		// come later than the mesh's own connection.
		for (int i = 0; i < model->objects.Num(); i++) {
			model->objects[i]->materialRef = ResolveMaterial(model->objects[i]->materialName);
		}
		ApplyTransforms();
		return model.release();
	}

private:
	[[noreturn]] void Throw(const char *reason) {
		char text[axException::MAX_ERROR_LEN];
		axStr::snPrintf(text, sizeof(text), "Maya Loader '%s': %s", parser.GetFileName(), reason);
		throw axException(text);
	}
	[[noreturn]] void OutOfRange(int index) { Throw(axStr::FormatRotating("Index %i out of range.", index)); }

	// CompareNoCase gives 0 for a match. "select" is listed although Parse ignores it: it has to
	// end the body of the node before it.
	bool IsStatementStart(const axToken &token) const {
		return !token.CompareNoCase("createNode") || !token.CompareNoCase("connectAttr") ||
			   !token.CompareNoCase("select");
	}

	// The next token unless it starts the next statement, which is put back.
	bool ReadInStatement(axToken &token) {
		if (!parser.ReadToken(&token)) {
			return false;
		}
		if (IsStatementStart(token)) {
			parser.UnreadToken(&token);
			return false;
		}
		return true;
	}

	// Reads up to the ";" and keeps only "-n" and "-p". From -n "boxShape" -p "box" it takes the
	// name boxShape and the parent box; other flags and their values are passed over.
	void ReadNodeHeader(nodeHeader_t &header) {
		std::memset(&header, 0, sizeof(header));
		axToken token;
		while (parser.ReadToken(&token) && token != ";") {
			if (token == "-" && parser.ReadToken(&token)) {
				if (!token.CompareNoCase("n") && parser.ReadToken(&token)) {
					axStr::Copynz(header.name, token.Text(), sizeof(header.name));
				} else if (!token.CompareNoCase("p") && parser.ReadToken(&token)) {
					axStr::Copynz(header.parent, token.Text(), sizeof(header.parent));
				}
			}
		}
	}

	// With -s 8 ".vt[0:7]" the size is 8 and the name ".vt[0:7]". After any other flag the flag's
	// letter itself becomes the name, which matches no attribute, so the caller skips the line.
	void ReadAttribHeader(attribHeader_t &header) {
		std::memset(&header, 0, sizeof(header));
		axToken token;
		parser.ReadToken(&token);
		if (token == "-") {
			parser.ReadToken(&token);
			if (token == "s") {
				header.size = parser.ParseInt();
				parser.ReadToken(&token);
			}
		}
		axStr::Copynz(header.name, token.Text(), sizeof(header.name));
	}

	// The attribute's index range "[min]" or "[min:max]" after the text to
	// skip to; false when it has none.
	bool ReadIndexRange(const char *attribName, const char *label, const char *skipTo, int &min, int &max) {
		axParser range(LEXER_NO_STRING_JOIN);
		range.loadMemory(attribName, static_cast<int>(std::strlen(attribName)), label);
		// Texture coordinates need skipTo because their name has an earlier bracket: in
		// ".uvst[0].uvsp[0:9]" the range wanted follows "uvsp". On failure min and max are left
		// unset, so callers must test the result.
		if ((skipTo && !range.SkipUntilString(skipTo)) || !range.SkipUntilString("[")) {
			return false;
		}
		min = range.ParseInt();
		axToken token;
		range.ReadToken(&token);
		// The token after the first number decides: in "[3]" it is "]" and max becomes 3, in
		// "[0:7]" it is ":" and 7 is parsed.
		max = token == "]" ? min : range.ParseInt();
		return true;
	}

	// Every index of the range must lie in the array's count entries.
	bool ReadCheckedRange(const char *attribName, const char *label, const char *skipTo, int count, int &min,
		int &max) {
		if (!ReadIndexRange(attribName, label, skipTo, min, max)) {
			return false;
		}
		// A range with max below min passes, as the callers' loops then run zero times. With a
		// count of 0 every other range throws, so a null array is never indexed.
		if (max >= min) {
			if (min < 0 || min >= count) {
				OutOfRange(min);
			}
			if (max >= count) {
				OutOfRange(max);
			}
		}
		return true;
	}

	// An array made on the attribute's first statement from its size; no
	// array for a size of 0 or less, and none larger than the text could fill.
	template <class T> void MakeArray(T *&array, int32_t &count, int size) {
		// Later statements for the same attribute fill further ranges of the existing array, and
		// their size is ignored. A first size of 0 leaves the pointer null, so a later statement
		// can still create the array.
		if (array) {
			return;
		}
		// Each entry needs at least one character of text, so a bigger size cannot be genuine and
		// would only force a huge allocation.
		if (size > textLength) {
			OutOfRange(size);
		}
		count = size > 0 ? size : 0;
		array = count ? static_cast<T *>(Mem_AllocZeroed(static_cast<int>(sizeof(T)) * count)) : nullptr;
	}

	// Maps Maya's y-up axes to the engine's z-up ones: (1, 2, 3) becomes (1, -3, 2). Vertexes,
	// offsets and normals must all go through it to stay consistent.
	axVec3 ReadSwizzled() {
		const float a = parser.ParseFloat();
		const float b = parser.ParseFloat();
		const float c = parser.ParseFloat();
		return axVec3(a, -c, b);
	}

	// "-type" followed by the given type name, passed over when present.
	void SkipType(const char *typeName) {
		axToken dash, type;
		if (!parser.ReadToken(&dash)) {
			return;
		}
		if (dash == "-" && parser.ReadToken(&type)) {
			if (type == "type") {
				parser.SkipUntilString(typeName);
				return;
			}
			// A negative first value also begins with "-", as in -0.5, so both tokens are put
			// back, the later one first, to come out again in their old order.
			parser.UnreadToken(&type);
		}
		parser.UnreadToken(&dash);
	}

	// Swaps the last two components without a sign change, (1, 2, 3) to (1, 3, 2), which suits
	// scales and angles. Translations need the sign as well, and their caller adds it.
	axVec3 ReadDouble3() {
		if (!parser.SkipUntilString("double3")) {
			Throw("Invalid Vec3");
		}
		const float a = parser.ParseFloat();
		const float b = parser.ParseFloat();
		const float c = parser.ParseFloat();
		return axVec3(a, c, b);
	}

	void ParseCreateNode() {
		axToken type;
		if (!parser.ReadToken(&type)) {
			return;
		}
		if (!type.CompareNoCase("transform")) {
			ParseTransformNode();
		} else if (!type.CompareNoCase("mesh")) {
			ParseMeshNode();
		} else if (!type.CompareNoCase("file")) {
			ParseFileNode();
		} else if (!type.CompareNoCase("shadingEngine") || !type.CompareNoCase("lambert") ||
				   !type.CompareNoCase("phong") || !type.CompareNoCase("blinn")) {
			// Shading groups and shaders share one table, so ResolveMaterial can walk from one to
			// the other through child links.
			nodeHeader_t header;
			ReadNodeHeader(header);
			axMayaMaterialNode *node = NewRecord<axMayaMaterialNode>();
			model->materialNodeRecords.Append(node);
			axStr::Copynz(node->name, header.name, sizeof(node->name));
			model->materialNodes.Set(node->name, node);
		}
	}

	void ParseTransformNode() {
		nodeHeader_t header;
		ReadNodeHeader(header);
		axMayaTransform *transform = NewRecord<axMayaTransform>();
		model->transformRecords.Append(transform);
		// The zeroed record already means no move and no turn, but a scale of 0 would collapse the
		// mesh to a point.
		transform->scale = axVec3(1.0f, 1.0f, 1.0f);
		axToken token;
		while (ReadInStatement(token)) {
			if (token.CompareNoCase("setAttr")) {
				continue;
			}
			parser.ReadToken(&token);
			if (!token.CompareNoCase(".t")) {
				transform->translate = ReadDouble3();
				// Completes the axis change of ReadSwizzled: (a, b, c) ends as (a, -c, b), the
				// space the vertexes are in.
				transform->translate.y = -transform->translate.y;
			} else if (!token.CompareNoCase(".r")) {
				transform->rotate = ReadDouble3();
			} else if (!token.CompareNoCase(".s")) {
				transform->scale = ReadDouble3();
			} else {
				parser.SkipRestOfLine();
			}
		}
		if (header.parent[0]) {
			// Only a transform created earlier in the text is found; an unknown parent leaves the
			// link null. As this node is registered after the lookup, it cannot become its own
			// parent, and every parent chain ends.
			if (axMayaTransform **parent = model->transforms.Get(header.parent)) {
				transform->parent = *parent;
			}
		}
		model->transforms.Set(header.name, transform);
	}

	void ParseMeshNode() {
		axMayaObject *object = NewRecord<axMayaObject>();
		model->objects.Append(object);
		// No material yet: 0 would be a valid index into the materials list.
		object->materialRef = -1;
		nodeHeader_t header;
		ReadNodeHeader(header);
		axMayaMesh &mesh = object->mesh;
		if (header.parent[0]) {
			if (axMayaTransform **parent = model->transforms.Get(header.parent)) {
				mesh.transform = *parent;
			}
		}
		axStr::Copynz(object->name, header.name, sizeof(object->name));
		axToken token;
		while (ReadInStatement(token)) {
			if (token.CompareNoCase("setAttr")) {
				continue;
			}
			attribHeader_t attrib;
			ReadAttribHeader(attrib);
			// The tests look for the text anywhere in the name and the first hit wins, so a new
			// attribute must be checked against those above it.
			if (std::strstr(attrib.name, ".vt")) {
				ReadVertexes(mesh, attrib);
			} else if (std::strstr(attrib.name, ".ed")) {
				ReadEdges(mesh, attrib);
			} else if (std::strstr(attrib.name, ".pt")) {
				ReadVertexOffsets(mesh, attrib);
			} else if (std::strstr(attrib.name, ".n")) {
				ReadNormals(mesh, attrib);
			} else if (std::strstr(attrib.name, ".fc")) {
				ReadFaces(mesh, attrib);
			} else if (std::strstr(attrib.name, ".clr")) {
				ReadColors(mesh, attrib);
			} else if (std::strstr(attrib.name, ".uvst")) {
				ReadTexCoords(mesh, attrib);
			} else {
				parser.SkipRestOfLine();
			}
		}
		FinishMesh(mesh, header);
	}

	void ReadVertexes(axMayaMesh &mesh, const attribHeader_t &attrib) {
		MakeArray(mesh.vertexes, mesh.numVertexes, attrib.size);
		int min, max;
		if (ReadCheckedRange(attrib.name, "VertexHeader", nullptr, mesh.numVertexes, min, max)) {
			for (int i = min; i <= max; i++) {
				mesh.vertexes[i] = ReadSwizzled();
			}
		}
	}

	void ReadEdges(axMayaMesh &mesh, const attribHeader_t &attrib) {
		MakeArray(mesh.edges, mesh.numEdges, attrib.size);
		int min, max;
		if (ReadCheckedRange(attrib.name, "EdgeHeader", nullptr, mesh.numEdges, min, max)) {
			for (int i = min; i <= max; i++) {
				// x and y are the numbers of the edge's two vertexes and z is 1 for a smooth edge.
				// They are kept as floats and cut back to int where used.
				mesh.edges[i].x = parser.ParseFloat();
				mesh.edges[i].y = parser.ParseFloat();
				mesh.edges[i].z = parser.ParseFloat();
			}
		}
	}

	void ReadVertexOffsets(axMayaMesh &mesh, const attribHeader_t &attrib) {
		if (!mesh.vertTransforms) {
			// Without "-s" room is made for one offset, since a statement may move a single
			// vertex.
			MakeArray(mesh.vertTransforms, mesh.numVertTransforms, attrib.size > 0 ? attrib.size : 1);
			mesh.nextVertTransform = 0;
		}
		int min, max;
		if (!ReadIndexRange(attrib.name, "VertexTransformHeader", nullptr, min, max)) {
			return;
		}
		SkipType("float3");
		for (int i = min; i <= max; i++) {
			// The entries are a list in reading order, not indexed by vertex, so the running count
			// is what needs the bound. For ".pt[5]" one entry is stored with 5 in w; FinishMesh
			// checks that number.
			if (mesh.nextVertTransform >= mesh.numVertTransforms) {
				OutOfRange(mesh.nextVertTransform);
			}
			const axVec3 offset = ReadSwizzled();
			mesh.vertTransforms[mesh.nextVertTransform++] =
				axVec4(offset.x, offset.y, offset.z, static_cast<float>(i));
		}
	}

	void ReadNormals(axMayaMesh &mesh, const attribHeader_t &attrib) {
		MakeArray(mesh.normals, mesh.numNormals, attrib.size);
		int min, max;
		if (!ReadCheckedRange(attrib.name, "NormalHeader", nullptr, mesh.numNormals, min, max)) {
			return;
		}
		SkipType("float3");
		for (int i = min; i <= max; i++) {
			const axVec3 n = ReadSwizzled();
			// Scaled to unit length by one over the square root of the squared length.
			mesh.normals[i] = n * axMath::InvSqrt(n.LengthSqr());
		}
		// FinishMesh hands the normals out in order from here, and only when normalsParsed is set.
		mesh.nextNormal = 0;
		mesh.normalsParsed = true;
	}

	void ReadColors(axMayaMesh &mesh, const attribHeader_t &attrib) {
		MakeArray(mesh.colors, mesh.numColors, attrib.size);
		int min, max;
		if (ReadCheckedRange(attrib.name, "ColorHeader", nullptr, mesh.numColors, min, max)) {
			for (int i = min; i <= max; i++) {
				for (int k = 0; k < 4; k++) {
					// Fractions become bytes by truncation: 0.5 gives 127.5, stored as 127.
					mesh.colors[i].rgba[k] = static_cast<uint8_t>(axMath::TruncateToInt(parser.ParseFloat() * 255.0f));
				}
			}
		}
	}

	void ReadTexCoords(axMayaMesh &mesh, const attribHeader_t &attrib) {
		// This attribute shares the ".uvst" prefix but carries no coordinates, so it must not
		// reach MakeArray.
		if (std::strstr(attrib.name, "uvsn")) {
			parser.SkipRestOfLine();
			return;
		}
		MakeArray(mesh.tvertexes, mesh.numTVertexes, attrib.size);
		int min, max;
		if (!ReadCheckedRange(attrib.name, "TextureCoordHeader", "uvsp", mesh.numTVertexes, min, max)) {
			return;
		}
		SkipType("float2");
		for (int i = min; i <= max; i++) {
			const float u = parser.ParseFloat();
			const float v = parser.ParseFloat();
			// Flips the vertical texture axis: a v of 0.25 becomes 0.75.
			mesh.tvertexes[i] = axVec2(u, 1.0f - v);
		}
	}

	// The check on every face access, since "f" entries are counted by the statement's text and
	// not by its declared range.
	axMayaFace &Face(axMayaMesh &mesh, int face) {
		if (face < 0 || face >= mesh.numFaces) {
			OutOfRange(face);
		}
		return mesh.faces[face];
	}

	void ReadFaces(axMayaMesh &mesh, const attribHeader_t &attrib) {
		MakeArray(mesh.faces, mesh.numFaces, attrib.size);
		int min, max;
		if (!ReadIndexRange(attrib.name, "FaceHeader", nullptr, min, max)) {
			return;
		}
		// Starts one below the range because each "f" steps forward before it stores: for [0:499]
		// the first face is 0. The "mu", "mf" and "fc" entries apply to the face of the last "f".
		int current = min - 1;
		axToken token;
		while (ReadInStatement(token)) {
			if (token == "f") {
				if (parser.ParseInt() != 3) {
					Throw("Face is not a triangle.");
				}
				axMayaFace &face = Face(mesh, ++current);
				for (int k = 0; k < 3; k++) {
					face.edge[k] = parser.ParseInt();
					// -1 marks a corner without a colour until an "fc" entry sets it.
					face.vertexColors[k] = -1;
				}
			} else if (token == "mu" || token == "mf") {
				if (token == "mu") {
					// "mu" has one more number than "mf", ahead of the corner count; it is read
					// only to get past it.
					parser.ParseInt();
				}
				if (parser.ParseInt() != 3) {
					Throw("Invalid texture coordinates.");
				}
				axMayaFace &face = Face(mesh, current);
				for (int k = 0; k < 3; k++) {
					face.tVertexNum[k] = parser.ParseInt();
				}
			} else if (token == "fc") {
				if (parser.ParseInt() != 3) {
					Throw("Invalid vertex color.");
				}
				axMayaFace &face = Face(mesh, current);
				for (int k = 0; k < 3; k++) {
					face.vertexColors[k] = parser.ParseInt();
				}
			}
		}
	}

	// The vertex an edge reference starts from: the edge's first vertex, or
	// for a reversed edge (-e - 1) its second.
	int EdgeVertex(const axMayaMesh &mesh, int e) {
		// A reference of -4 means edge 3 reversed. The result is never negative, so only the upper
		// bound needs a test.
		const int edge = e >= 0 ? e : -(e + 1);
		if (edge >= mesh.numEdges) {
			OutOfRange(e);
		}
		const int vertex = axMath::TruncateToInt(e >= 0 ? mesh.edges[edge].x : mesh.edges[edge].y);
		if (vertex < 0 || vertex >= mesh.numVertexes) {
			OutOfRange(vertex);
		}
		return vertex;
	}

	// Smooth means the flag is 1 and the vertex is one of the edge's ends. The index is not
	// checked here; EdgeVertex has already checked every edge of every face.
	bool EdgeIsSmoothAt(const axMayaMesh &mesh, int e, int vertex) {
		const axVec3 &edge = mesh.edges[e >= 0 ? e : -(e + 1)];
		return edge.z == 1.0f &&
			   (axMath::TruncateToInt(edge.x) == vertex || axMath::TruncateToInt(edge.y) == vertex);
	}

	void FinishMesh(axMayaMesh &mesh, const nodeHeader_t &header) {
		// Faces name edges in the text, so corners are derived first; the normals below look them
		// up by vertex.
		for (int i = 0; i < mesh.numFaces; i++) {
			for (int k = 0; k < 3; k++) {
				mesh.faces[i].vertexNum[k] = EdgeVertex(mesh, mesh.faces[i].edge[k]);
			}
		}
		if (mesh.normalsParsed) {
			// For each vertex the last face so far that used it.
			std::unique_ptr<int[]> lastFace(new int[mesh.numVertexes > 0 ? mesh.numVertexes : 1]);
			for (int v = 0; v < mesh.numVertexes; v++) {
				lastFace[v] = -1;
			}
			for (int i = 0; i < mesh.numFaces; i++) {
				axMayaFace &face = mesh.faces[i];
				for (int k = 0; k < 3; k++) {
					const int vertex = face.vertexNum[k];
					bool smooth = false;
					for (int e = 0; e < 3 && !smooth; e++) {
						smooth = EdgeIsSmoothAt(mesh, face.edge[e], vertex);
					}
					// A corner on a smooth edge reuses the normal from the last face at that
					// vertex; others take the next one from the file. The file's normals are thus
					// used up only by corners that cannot share.
					const int source = smooth ? lastFace[vertex] : -1;
					if (source >= 0) {
						const axMayaFace &earlier = mesh.faces[source];
						int corner = 0;
						// Ends without a bound because lastFace only names faces that contain the
						// vertex.
						while (earlier.vertexNum[corner] != vertex) {
							corner++;
						}
						face.vertexNormals[k] = earlier.vertexNormals[corner];
						continue;
					}
					if (mesh.nextNormal >= mesh.numNormals) {
						Throw("Invalid Normals Index.");
					}
					face.vertexNormals[k] = mesh.normals[mesh.nextNormal++];
				}
				// Recorded after all three corners, so a face is never taken as its own source.
				for (int k = 0; k < 3; k++) {
					lastFace[face.vertexNum[k]] = i;
				}
			}
		}
		for (int i = 0; i < mesh.numFaces; i++) {
			axMayaFace &face = mesh.faces[i];
			// Reverses the winding, corners 0, 1, 2 becoming 0, 2, 1. Every per-corner array must
			// be swapped alike, and only after the normals are dealt out, since they follow the
			// file's corner order.
			std::swap(face.vertexNum[1], face.vertexNum[2]);
			std::swap(face.tVertexNum[1], face.tVertexNum[2]);
			std::swap(face.vertexColors[1], face.vertexColors[2]);
			std::swap(face.vertexNormals[1], face.vertexNormals[2]);
		}
		// Only the offsets the file filled move vertexes.
		for (int i = 0; i < mesh.nextVertTransform; i++) {
			// Offsets are added before ApplyTransforms runs, so they act in the mesh's own space.
			// A bad vertex number here only warns and is skipped, while bad indices elsewhere
			// refuse the file.
			const axVec4 &offset = mesh.vertTransforms[i];
			const int vertex = axMath::TruncateToInt(offset.w);
			if (vertex < 0 || vertex >= mesh.numVertexes) {
				axLib::common->Warning(
					"Model %s tried to set an out-of-bounds vertex transform (%d, but max vert. index is %d)!",
					parser.GetFileName(), vertex, mesh.numVertexes - 1);
				continue;
			}
			mesh.vertexes[vertex] += axVec3(offset.x, offset.y, offset.z);
		}
		if (verbose) {
			axLib::common->Printf("MESH %s - parent %s\n", header.name, header.parent);
			axLib::common->Printf("\tverts:%d\n", mesh.numVertexes);
			axLib::common->Printf("\tfaces:%d\n", mesh.numFaces);
		}
	}

	void ParseFileNode() {
		nodeHeader_t header;
		ReadNodeHeader(header);
		axToken token;
		while (ReadInStatement(token)) {
			if (token.CompareNoCase("setAttr")) {
				continue;
			}
			attribHeader_t attrib;
			ReadAttribHeader(attrib);
			if (!std::strstr(attrib.name, ".ftn")) {
				parser.SkipRestOfLine();
				continue;
			}
			parser.SkipUntilString("string");
			parser.ReadToken(&token);
			// The path may stand in parentheses; the token after the opening one is then the path.
			if (token == "(") {
				parser.ReadToken(&token);
			}
			axMayaFileNode *node = NewRecord<axMayaFileNode>();
			model->fileNodeRecords.Append(node);
			axStr::Copynz(node->name, header.name, sizeof(node->name));
			axStr::Copynz(node->path, token.Text(), sizeof(node->path));
			model->fileNodes.Set(node->name, node);
		}
	}

	// "node.attribute" cut at its first '.'.
	void SplitAttribute(const axToken &token, axStr &node, axStr &attribute) {
		// Cutting at the first dot turns "boxShape.iog[0].og[0]" into "boxShape" and
		// "iog[0].og[0]". A name without a dot refuses the whole scene.
		const int dot = token.FindChar('.');
		if (dot < 0) {
			Throw("Invalid Connect Attribute.");
		}
		node = token.Left(dot);
		attribute = token.Right(token.Length() - dot - 1);
	}

	void ParseConnectAttr() {
		axToken source, destination;
		parser.ReadToken(&source);
		parser.ReadToken(&destination);
		axStr srcNode, srcAttrib, destNode, destAttrib;
		SplitAttribute(source, srcNode, srcAttrib);
		SplitAttribute(destination, destNode, destAttrib);
		// The source may be a shader, which becomes the target's child, or a file node, which
		// becomes its file. Nodes not created before this statement are not found, and the
		// connection is dropped.
		if (srcAttrib.FindText("oc") >= 0) {
			axMayaMaterialNode **dest = model->materialNodes.Get(destNode.Text());
			if (axMayaMaterialNode **src = model->materialNodes.Get(srcNode.Text())) {
				if (dest) {
					(*dest)->child = *src;
				}
			}
			if (axMayaFileNode **file = model->fileNodes.Get(srcNode.Text())) {
				if (dest) {
					(*dest)->file = *file;
				}
			}
		}
		// Ties a mesh to its shading group by name only; Parse looks the group up at the end. The
		// first object with a matching name gets it.
		if (srcAttrib.FindText("iog") >= 0) {
			for (int i = 0; i < model->objects.Num(); i++) {
				if (!std::strcmp(model->objects[i]->name, srcNode.Text())) {
					axStr::Copynz(model->objects[i]->materialName, destNode.Text(),
						sizeof(model->objects[i]->materialName));
					break;
				}
			}
		}
	}

	// The material of a shading group, through at most as many child links
	// as there are material nodes (two nodes may name each other).
	int ResolveMaterial(const char *name) {
		axMayaMaterialNode **found = model->materialNodes.Get(name);
		if (!found) {
			return -1;
		}
		const axMayaMaterialNode *node = *found;
		// Stops at the first node with a file, so one connected directly wins over anything deeper
		// in the chain.
		for (int links = 0; node && !node->file && links < model->materialNodes.Num(); links++) {
			node = node->child;
		}
		if (!node || !node->file) {
			return -1;
		}
		// A new material is made on each call, so meshes with the same shading group get separate
		// entries. The index returned is the mesh's materialRef.
		axMayaMaterial *material = NewRecord<axMayaMaterial>();
		axStr::Copynz(material->name, axLib::fileSystem->OSPathToRelativePath(node->file->path), sizeof(material->name));
		return model->materials.Append(material);
	}

	void ApplyTransforms() {
		for (int i = 0; i < model->objects.Num(); i++) {
			axMayaMesh &mesh = model->objects[i]->mesh;
			// Goes from the mesh's own transform outward to the root, as each parent acts on the
			// result of its child.
			for (const axMayaTransform *t = mesh.transform; t; t = t->parent) {
				const float degrees = axMath::PI / 180.0f;
				float sa, ca, sb, cb, sc, cc;
				axMath::SinCos(t->rotate.x * degrees, sa, ca);
				axMath::SinCos(t->rotate.y * degrees, sb, cb);
				axMath::SinCos(t->rotate.z * degrees, sc, cc);
				for (int v = 0; v < mesh.numVertexes; v++) {
					axVec3 p = mesh.vertexes[v];
					// Scale, then rotation, then translation; another order would also scale or
					// turn the translation.
					p.x *= t->scale.x;
					p.y *= t->scale.y;
					p.z *= t->scale.z;
					// Maya's turns about x, y and z become turns about x, z and y here. Its z axis
					// is the engine's negative y axis, which is why the last turn has its sine
					// signs reversed.
					p = axVec3(p.x, p.y * ca - p.z * sa, p.y * sa + p.z * ca);
					p = axVec3(p.x * cc - p.y * sc, p.x * sc + p.y * cc, p.z);
					p = axVec3(p.x * cb - p.z * sb, p.y, p.x * sb + p.z * cb);
					mesh.vertexes[v] = p + t->translate;
				}
			}
		}
	}

	axParser parser;
	// The upper limit for any array size the text declares, used by MakeArray.
	int textLength;
	bool verbose;
	// Owner of everything parsed until Parse releases it.
	std::unique_ptr<axMayaModel, modelDeleter_t> model;
};

}  // namespace

// The caller owns the result and returns it through MA_Free.
axMayaModel *MA_Parse(const char *text, const char *fileName, bool verbose) {
	return axMayaParser(text, fileName, verbose).Parse();
}

axMayaModel *MA_Load(const char *fileName) {
	const importFile_t file(fileName);
	if (file.length < 0 || !file.data) {
		return nullptr;
	}
	try {
		axMayaModel *model = MA_Parse(file.Text(), fileName, false);
		// Set here because the parser sees only text and knows nothing of the file's time.
		model->timeStamp = file.timeStamp;
		return model;
	} catch (const axException &e) {
		axLib::common->Warning("%s", e.GetError());
		axLib::common->Printf("%s\n", e.GetError());
		return nullptr;
	}
}

// Nodes are freed through the record lists and not the tables, which no longer hold a node
// replaced by one of the same name. Meshes only point at their transform, so it is not freed with
// them.
void MA_Free(axMayaModel *model) {
	if (!model) {
		return;
	}
	for (int i = 0; i < model->objects.Num(); i++) {
		axMayaMesh &mesh = model->objects[i]->mesh;
		Mem_Free(mesh.vertexes);
		Mem_Free(mesh.vertTransforms);
		Mem_Free(mesh.tvertexes);
		Mem_Free(mesh.edges);
		Mem_Free(mesh.colors);
		Mem_Free(mesh.faces);
		Mem_Free(mesh.normals);
		Mem_Free(model->objects[i]);
	}
	for (int i = 0; i < model->materials.Num(); i++) {
		Mem_Free(model->materials[i]);
	}
	for (int i = 0; i < model->transformRecords.Num(); i++) {
		Mem_Free(model->transformRecords[i]);
	}
	for (int i = 0; i < model->fileNodeRecords.Num(); i++) {
		Mem_Free(model->fileNodeRecords[i]);
	}
	for (int i = 0; i < model->materialNodeRecords.Num(); i++) {
		Mem_Free(model->materialNodeRecords[i]);
	}
	delete model;
}
