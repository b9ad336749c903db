// axCMFileReader, the reader of the "cm" file, which trusts no count,
// index or size it takes from the file.
#include <cmath>
#include <cstdlib>
#include <new>

#include "collision/CollisionModelManagerLocal.h"
#include "framework/Common.h"
#include "framework/decl/DeclManager.h"
#include "lib/text/Lexer.h"

// The reader refuses a file at its first inconsistency: no count, index or
// memory size it takes from the file is trusted.
const int CM_MAX_NODE_DEPTH = 256;
// Every polygon or brush takes at least a quarter of its accounted size in
// text, so a larger memory total than this many bytes per file byte is false.
const int CM_MEMORY_PER_FILE_BYTE = 4;

namespace {

// Reads one "collisionModel" entry by recursive descent, starting at ParseCollisionModel. Its
// helpers return false at the first bad token, and that false travels up to
// LoadCollisionModelFile, which removes the models added so far. Sections depend on earlier ones:
// edges are checked against the vertex count, polygons against the edge count, and polygons and
// brushes need the node tree to be filed into. An object is made for each model, since the model
// pointer must start out null.
class axCMFileReader {
public:
	axCMFileReader(axCollisionModelManagerLocal &manager, axLexer &src)
		: manager(manager), src(src), fileLength(static_cast<int>(src.TextEnd() - src.TextStart())) {}

	bool ParseCollisionModel();

private:
	axCollisionModelManagerLocal &manager;
	axLexer &src;
	// The yardstick for plausibility: counts and memory totals are compared with the length of the
	// text that should contain them.
	const int fileLength;
	// Also registered in the manager's array, which is where a refused model is found and deleted;
	// the reader itself frees nothing on failure.
	cmModel_t *model = nullptr;

	bool Ok() const { return !src.HadError(); }
	bool Expect(const char *text) { return src.ExpectTokenString(text) && Ok(); }
	// A whole number, signed; a float or any other token refuses the file.
	bool ReadInt(int &value) {
		axToken token;
		if (!src.ReadToken(&token)) {
			return false;
		}
		bool negative = false;
		// The minus sign arrives as a token of its own, so "-7" is read in two steps.
		if (token == "-") {
			negative = true;
			if (!src.ReadToken(&token)) {
				return false;
			}
		}
		// The limit keeps the cast and the negation within int. The lowest value accepted is
		// -2147483647, so CM_Abs on a value read here cannot overflow either.
		if (token.type != TOKEN_NUMBER || !(token.subtype & NUMBER_INTEGER) || token.UnsignedIntValue() > 0x7fffffffu) {
			return false;
		}
		value = static_cast<int>(token.UnsignedIntValue());
		value = negative ? -value : value;
		return Ok();
	}
	// A record takes at least one character of text, so a count above the file length must be
	// false. The check runs before memory is allocated for that count.
	bool ReadCount(int &count) { return ReadInt(count) && count >= 0 && count <= fileLength; }
	// Numbers beyond the float range read as infinite: they refuse the file.
	bool ReadFloat(float &value) {
		value = src.ParseFloat();
		return Ok() && std::isfinite(value);
	}
	bool ReadVec3(axVec3 &v) {
		return src.Parse1DMatrix(3, v.ToFloatPtr()) && Ok() && std::isfinite(v.x) && std::isfinite(v.y) &&
			   std::isfinite(v.z);
	}
	// Four numbers in the writer's order: the normal in parentheses, then the distance.
	bool ReadPlane(axPlane &plane) {
		axVec3 normal;
		float dist;
		if (!ReadVec3(normal) || !ReadFloat(dist)) {
			return false;
		}
		plane.SetNormal(normal);
		plane.SetDist(dist);
		return true;
	}
	bool ReadBounds(axBounds &bounds) { return ReadVec3(bounds[0]) && ReadVec3(bounds[1]); }
	// The optional memory total of a section header: room for every record
	// of the section carved from one block.
	bool ReadMemoryBlock(cmMemoryBlock_t *&block);

	bool ParseVertices();
	bool ParseEdges();
	cmNode_t *ParseNodes(cmNode_t *parent, int depth);
	bool ParsePolygons();
	bool ParseBrushes();
};

// A section without a number here is accepted and leaves block as it was. Otherwise a zeroed block
// is made, with its header at the front and the record space behind it.
bool axCMFileReader::ReadMemoryBlock(cmMemoryBlock_t *&block) {
	axToken token;
	if (!src.CheckTokenType(TOKEN_NUMBER, 0, &token)) {
		return Ok();
	}
	// Held in 64 bits so that the product of file length and factor below cannot overflow. A file
	// of 100 bytes may claim at most 400.
	const int64_t accounted = token.UnsignedIntValue();
	if (!(token.subtype & NUMBER_INTEGER) || accounted > static_cast<int64_t>(fileLength) * CM_MEMORY_PER_FILE_BYTE) {
		return false;
	}
	// Records are larger than their accounted sizes: half as much again
	// holds them.
	const size_t bytes = static_cast<size_t>(accounted + accounted / 2);
	// The 16 spare bytes cover the rounding of start below; without them the last records could
	// run past the allocation.
	uint8_t *memory = static_cast<uint8_t *>(std::calloc(1, sizeof(cmMemoryBlock_t) + bytes + 16));
	if (!memory) {
		throw std::bad_alloc();
	}
	std::free(block);
	block = reinterpret_cast<cmMemoryBlock_t *>(memory);
	// Rounds the header size up to a multiple of 16: a header of 40 bytes would put the records at
	// offset 48.
	block->start = memory + ((sizeof(cmMemoryBlock_t) + 15) & ~static_cast<size_t>(15));
	block->next = block->start;
	block->end = block->start + bytes;
	block->bytesRemaining = static_cast<int>(bytes);
	return true;
}

bool axCMFileReader::ParseVertices() {
	int count;
	// A vertex array that already exists means a second section, which is refused rather than
	// leaking the first.
	if (model->vertices || !Expect("{") || !ReadCount(count)) {
		return false;
	}
	model->numVertices = model->maxVertices = count;
	// At least one element is allocated even for a count of zero, because a non-null pointer is
	// what marks the section as read, here and in the final check of ParseCollisionModel.
	model->vertices = static_cast<cmVertex_t *>(std::calloc(count ? count : 1, sizeof(cmVertex_t)));
	if (!model->vertices) {
		throw std::bad_alloc();
	}
	for (int i = 0; i < count; i++) {
		if (!ReadVec3(model->vertices[i].p)) {
			return false;
		}
	}
	return Expect("}");
}

// Vertices must have been read before, since vertex numbers are checked against numVertices; while
// that is still zero, any edge is refused. Zeroed memory also matters for the normals:
// ComputeEdgeNormals takes a zero normal as not yet set.
bool axCMFileReader::ParseEdges() {
	int count;
	if (model->edges || !Expect("{") || !ReadCount(count)) {
		return false;
	}
	model->numEdges = model->maxEdges = count;
	model->edges = static_cast<cmEdge_t *>(std::calloc(count ? count : 1, sizeof(cmEdge_t)));
	if (!model->edges) {
		throw std::bad_alloc();
	}
	for (int i = 0; i < count; i++) {
		cmEdge_t &edge = model->edges[i];
		if (!Expect("(")) {
			return false;
		}
		int internal, numUsers;
		if (!ReadInt(edge.vertexNum[0]) || !ReadInt(edge.vertexNum[1]) || !Expect(")") || !ReadInt(internal) ||
			!ReadInt(numUsers)) {
			return false;
		}
		for (int v : edge.vertexNum) {
			if (v < 0 || v >= model->numVertices) {
				return false;
			}
		}
		// Both values go into 16-bit fields, so larger ones are refused instead of being cut off
		// silently.
		if (internal < 0 || internal > 1 || numUsers < 0 || numUsers > 0xffff) {
			return false;
		}
		edge.internal = static_cast<uint16_t>(internal);
		edge.numUsers = static_cast<uint16_t>(numUsers);
		model->numInternalEdges += internal;
	}
	return Expect("}");
}

// Reads a node and then, unless it is a leaf, its front and back subtrees, the same pre-order in
// which CM_WriteNodes writes them. Null means refusal. The depth limit bounds the recursion, which
// the file would otherwise control.
cmNode_t *axCMFileReader::ParseNodes(cmNode_t *parent, int depth) {
	if (depth >= CM_MAX_NODE_DEPTH) {
		return nullptr;
	}
	model->numNodes++;
	// The first eight nodes ask for small blocks and later ones for blocks of 256, so small models
	// do not reserve much.
	cmNode_t *node = axCollisionModelManagerLocal::NewNode(model, model->numNodes <= 8 ? 8 : 256);
	node->parent = parent;
	node->polygons = nullptr;
	node->brushes = nullptr;
	node->children[0] = node->children[1] = nullptr;
	node->planeType = -1;
	if (!Expect("(")) {
		return nullptr;
	}
	int planeType;
	if (!ReadInt(planeType) || !ReadFloat(node->planeDist)) {
		return nullptr;
	}
	// -1 marks a leaf; 0, 1 and 2 name the axis of the splitting plane.
	if (!Expect(")") || planeType < -1 || planeType > 2) {
		return nullptr;
	}
	if (planeType != -1) {
		// A leaf until both children exist, so a refused file frees cleanly.
		cmNode_t *front = ParseNodes(node, depth + 1);
		if (!front) {
			return nullptr;
		}
		node->children[0] = front;
		cmNode_t *back = ParseNodes(node, depth + 1);
		if (!back) {
			// Takes the front child off again, so that the node is a complete leaf rather than
			// half a split.
			node->children[0] = nullptr;
			return nullptr;
		}
		node->children[1] = back;
		node->planeType = planeType;
	}
	return node;
}

// Each record is read and checked in full before NewPolygon is called, so a refusal leaves no
// half-filled polygon behind.
bool axCMFileReader::ParsePolygons() {
	if (!model->node || !ReadMemoryBlock(model->polygonBlock) || !Expect("{")) {
		return false;
	}
	axToken token;
	while (!src.CheckTokenString("}")) {
		int numEdges;
		if (!ReadInt(numEdges) || numEdges < 3 || numEdges > CM_MAX_POLYGON_EDGES) {
			return false;
		}
		int edges[CM_MAX_POLYGON_EDGES];
		if (!Expect("(")) {
			return false;
		}
		for (int i = 0; i < numEdges; i++) {
			if (!ReadInt(edges[i])) {
				return false;
			}
			const int e = CM_Abs(edges[i]);
			// Edge 0 is refused because a zero has no sign to give the direction. With numEdges 5,
			// the accepted numbers are 1 to 4 and -1 to -4.
			if (e == 0 || e >= model->numEdges) {
				return false;
			}
		}
		axPlane plane;
		axBounds bounds;
		if (!Expect(")") || !ReadPlane(plane) || !ReadBounds(bounds)) {
			return false;
		}
		if (!src.ExpectTokenType(TOKEN_STRING, 0, &token) || !Ok()) {
			return false;
		}
		cmPolygon_t *p = axCollisionModelManagerLocal::NewPolygon(model, numEdges);
		for (int i = 0; i < numEdges; i++) {
			p->edges[i] = edges[i];
		}
		p->plane = plane;
		p->bounds = bounds;
		p->material = declManager->FindMaterial(token.Text());
		// Contents are not stored with polygons in the file; they follow from the material as it
		// is declared at load time.
		p->contents = CM_MaterialContents(p->material);
		p->checkCount = 0;
		axCollisionModelManagerLocal::FilterPolygonDown(model, model->node, nullptr, p);
	}
	return Ok();
}

// Unlike polygons, a brush is allocated before its planes are known, because they are read
// straight into it.
bool axCMFileReader::ParseBrushes() {
	if (!model->node || !ReadMemoryBlock(model->brushBlock) || !Expect("{")) {
		return false;
	}
	axToken token;
	while (!src.CheckTokenString("}")) {
		int numPlanes;
		if (!ReadCount(numPlanes) || !Expect("{")) {
			return false;
		}
		cmBrush_t *b = axCollisionModelManagerLocal::NewBrush(model, numPlanes);
		b->checkCount = 0;
		b->primitiveNum = 0;
		b->material = nullptr;
		b->contents = 0;
		// Given a defined value, since the brush is linked into the tree before its real bounds
		// are read.
		b->bounds.Zero();
		// Linked before it is complete so that a refused file frees it.
		axCollisionModelManagerLocal::LinkBrush(model, model->node, b);
		for (int i = 0; i < numPlanes; i++) {
			if (!ReadPlane(b->planes[i])) {
				return false;
			}
		}
		if (!Expect("}") || !ReadBounds(b->bounds)) {
			return false;
		}
		if (!src.ReadToken(&token)) {
			return false;
		}
		if (token.type == TOKEN_NUMBER) {
			if (!(token.subtype & NUMBER_INTEGER)) {
				return false;
			}
			// The unsigned value is cast so that the top bit survives: 2147483648 becomes the int
			// with only that bit set.
			b->contents = static_cast<int>(token.UnsignedIntValue());
		} else {
			b->contents = ContentsFromString(token.Text());
		}
		// Filed from the root like every other record of the file.
		model->node->brushes = model->node->brushes->next;
		// Balances the temporary link at the root, which was taken off the head of the list just
		// above. FilterBrushDown then files the brush by its real bounds.
		model->numBrushRefs--;
		axCollisionModelManagerLocal::FilterBrushDown(model, model->node, nullptr, b);
	}
	return Ok();
}

bool axCMFileReader::ParseCollisionModel() {
	if (manager.numModels >= CM_MAX_MODELS) {
		return false;
	}
	model = axCollisionModelManagerLocal::NewModel();
	// Registered before anything is parsed, so that a refusal at any later point leaves the model
	// where the caller's clean-up finds it.
	manager.models[manager.numModels++] = model;
	axToken token;
	if (!src.ExpectTokenType(TOKEN_STRING, 0, &token) || !Ok()) {
		return false;
	}
	model->name = token.Text();
	if (!Expect("{")) {
		return false;
	}
	while (!src.CheckTokenString("}")) {
		if (!src.ReadToken(&token) || !Ok()) {
			return false;
		}
		bool ok;
		if (token == "vertices") {
			ok = ParseVertices();
		} else if (token == "edges") {
			ok = ParseEdges();
		} else if (token == "nodes") {
			// The tree may appear only once. A null from ParseNodes ends the chain, so the closing
			// brace is not looked for after a failure.
			ok = !model->node && Expect("{") && (model->node = ParseNodes(nullptr, 0)) != nullptr && Expect("}");
		} else if (token == "polygons") {
			ok = ParsePolygons();
		} else if (token == "brushes") {
			ok = ParseBrushes();
		} else {
			ok = false;
		}
		if (!ok) {
			return false;
		}
	}
	// Polygons and brushes may be absent, but a model without nodes, vertices or edges cannot be
	// used by the steps below.
	if (!model->node || !model->vertices || !model->edges) {
		return false;
	}
	// The steps from here on derive what the file does not store. The new stamp must come first,
	// so that ComputeEdgeNormals takes each polygon exactly once.
	manager.checkCount++;
	manager.ComputeEdgeNormals(model, model->node);
	model->bounds = axCollisionModelManagerLocal::TreeBounds(model->node);
	model->contents = axCollisionModelManagerLocal::TreeContents(model->node);
	CM_ComputeUsedMemory(model);
	manager.NumberPolygons(model);
	return true;
}

}

// Adds the models of the file behind those already loaded, and returns true only if all of them
// were read. On a damaged file the array goes back to its former length.
bool axCollisionModelManagerLocal::LoadCollisionModelFile(const char *name, uint32_t mapFileCRC) {
	axStr fileName = name;
	fileName.SetFileExtension("cm");
	axLexer src(LEXER_NO_STRING_JOIN | LEXER_NO_DOLLAR_DIRECTIVES | LEXER_ERRORS_AS_WARNINGS);
	if (!src.LoadFile(fileName.Text())) {
		return false;
	}
	axToken token;
	// Every refusal is printed: the caller builds the models afresh instead.
	if (!src.ReadToken(&token) || token != "CM") {
		axLib::common->Printf("%s is not an CM file.\n", fileName.Text());
		return false;
	}
	if (!src.ReadToken(&token) || token != "1.00") {
		axLib::common->Printf("%s has version %s instead of %s\n", fileName.Text(), token.Text(), "1.00");
		return false;
	}
	if (!src.ExpectTokenType(TOKEN_NUMBER, NUMBER_INTEGER, &token)) {
		axLib::common->Printf("%s has no map file CRC\n", fileName.Text());
		return false;
	}
	const uint32_t crc = token.UnsignedIntValue();
	// A mapFileCRC of zero from the caller switches the comparison off. Files from
	// WriteCollisionModelForMapEntity carry 0 and so fail against any other value.
	if (mapFileCRC && crc != mapFileCRC) {
		axLib::common->Printf("%s is out of date\n", fileName.Text());
		return false;
	}
	// Remembers where the new models begin, so that the clean-up below leaves earlier ones alone.
	const int firstModel = numModels;
	bool ok = true;
	while (ok && src.ReadToken(&token)) {
		if (token == "collisionModel") {
			axCMFileReader reader(*this, src);
			ok = reader.ParseCollisionModel();
		} else {
			ok = false;
		}
	}
	// The loop also ends when no further token can be read, so the error state is looked at as
	// well before the file counts as complete.
	if (!ok || src.HadError()) {
		axLib::common->Printf("axCollisionModelManagerLocal::LoadCollisionModelFile: %s is damaged, line %d\n",
							  fileName.Text(), src.GetLineNum());
		while (numModels > firstModel) {
			numModels--;
			DeleteModel(models[numModels]);
			models[numModels] = nullptr;
		}
		return false;
	}
	return true;
}
