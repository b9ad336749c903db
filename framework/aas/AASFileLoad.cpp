// The reader of the text form. Nothing it takes from the file is trusted:
// counts are bounded by the text left before storage is reserved, values by
// their fields, and every element number by its list once all sections are
// in. Each refusal prints one line saying where the file failed.

#include <cinttypes>
#include <cmath>
#include <cstdarg>
#include <cstdlib>

#include "framework/Common.h"
#include "framework/aas/AASFileLocal.h"
#include "lib/text/Lexer.h"

namespace {

// Loads the text form of a navigation file in two passes. axAASFileLocal::Load matches the header,
// empties the lists and hands the lexer to an axAASFileReader, whose ReadSections finds each
// section by its name and has the matching reader fill one part of the file. CheckReferences then
// compares the numbers the lists hold for each other, which has to wait because sections may come
// in any order. A refusal by the reader prints its line and travels up as false, while errors the
// lexer merely records are picked up after each section.
constexpr int LOAD_LEXER_FLAGS = LEXER_ERRORS_AS_WARNINGS | LEXER_NO_STRING_JOIN | LEXER_RAW_BACKSLASH |
								 LEXER_PATH_NAMES;

// The values index both sectionNames and seen, so a new section needs its name at the same place
// there and a case in ReadSection, whose default reads clusters. NUM_SECTIONS doubles as "no such
// name" in ReadSections.
enum aasSection_t {
	SECTION_SETTINGS,
	SECTION_PLANES,
	SECTION_VERTICES,
	SECTION_EDGES,
	SECTION_EDGEINDEX,
	SECTION_FACES,
	SECTION_FACEINDEX,
	SECTION_AREAS,
	SECTION_NODES,
	SECTION_PORTALS,
	SECTION_PORTALINDEX,
	SECTION_CLUSTERS,
	NUM_SECTIONS
};

const char *const sectionNames[NUM_SECTIONS] = {"settings", "planes", "vertices", "edges", "edgeIndex", "faces",
	"faceIndex", "areas", "nodes", "portals", "portalIndex", "clusters"};

// The fewest bytes a row can take: "0(0 0)" holds two values in six.
int64_t MinRowBytes(int values) {
	// One digit of index, n digits of values, n - 1 blanks between them and two brackets: 1 + n +
	// (n - 1) + 2. A plane's four values make 10. The figure must stay a lower bound, since a
	// larger one would have ReadCount refuse files that are merely written tightly.
	return 2 * values + 2;
}
// An area row with an empty reachability block, "0(0 0 0 0 0 0)0{}", and a
// reachability row, "2 1(0 0 0)(0 0 0)0 0".
constexpr int64_t MIN_AREA_ROW_BYTES = 17;
// The key block of a special reachability only lengthens its row, so the bound holds for that kind
// too.
constexpr int64_t MIN_REACH_ROW_BYTES = 20;

// Serves a single load: seen and section carry over from one section to the next. The file and the
// lexer are borrowed and must outlive the reader.
class axAASFileReader {
public:
	axAASFileReader(axAASFileLocal &file, axLexer &src) : file(file), src(src) {}

	bool ReadSections();
	// Every element number and first/count pair inside its list.
	bool CheckReferences();

private:
	axAASFileLocal &file;
	axLexer &src;
	bool seen[NUM_SECTIONS] = {};
	// Null until ReadSections meets the first name. Refuse prints it, so it has to be set before
	// anything inside a section can fail.
	const char *section = nullptr;

	// Prints the refusal with the file, the line and the section and row
	// being read (row < 0: none); always false.
	bool Refuse(int row, const char *fmt, ...) AX_PRINTF_LIKE(3, 4);
	// The same after reading, when no line is left to name.
	bool RefuseElement(const char *list, int row, const char *fmt, ...) AX_PRINTF_LIKE(4, 5);
	// The lexer's own text of the error that ended a read.
	bool RefuseLexer(int row) { return Refuse(row, "%s", src.GetLastError()); }

	// Row -1 suits a section's own count; ReadReachabilities passes its area instead, so that the
	// message names it.
	bool ReadCount(int64_t minRowBytes, int &count, int row = -1);
	bool ReadInt(int row, int min, int max, int &value);
	// "(" n numbers ")"; anything else fails.
	bool ReadFloats(int n, float *values);
	// The row's ignored index and "(", whose absence the lexer only reports.
	void BeginRow() {
		src.ParseInt();
		src.ExpectTokenString("(");
	}
	// A missing bracket is not returned to the caller. The row is kept, and ReadSections refuses
	// the file through HadError once the section's reader is done; until then the loop runs no
	// further than the bounded count.
	void EndRow() { src.ExpectTokenString(")"); }
	bool EndSection() { return src.ExpectTokenString("}") || RefuseLexer(-1); }

	bool ReadPlanes();
	bool ReadVertices();
	bool ReadEdges();
	bool ReadIndex(axList<int> &list);
	bool ReadFaces();
	bool ReadAreas();
	bool ReadReachabilities(int areaNum);
	bool ReadNodes();
	bool ReadPortals();
	bool ReadClusters();
	bool ReadSection(int which);

	bool CheckRange(const char *list, int row, const char *what, int64_t value, int64_t limit);
	// 0 names none and needs no element.
	bool CheckNumber(const char *list, int row, const char *what, int64_t value, int64_t limit) {
		return value == 0 || CheckRange(list, row, what, value, limit);
	}
	bool CheckSpan(const char *list, int row, const char *what, int first, int count, int limit);
};

// A token of the file quoted in a refusal may hold line breaks: the
// refusal stays one line.
void OneLine(char *text) {
	for (char *c = text; *c; c++) {
		// Without the cast, bytes above 127 would be negative where char is signed and would be
		// blanked along with the control characters.
		if (static_cast<unsigned char>(*c) < ' ') {
			*c = ' ';
		}
	}
}

bool axAASFileReader::Refuse(int row, const char *fmt, ...) {
	char text[1024];
	va_list args;
	va_start(args, fmt);
	axStr::vsnPrintf(text, sizeof(text), fmt, args);
	va_end(args);
	// Quoted tokens enter through the arguments, so the cleaning has to follow the formatting.
	OneLine(text);
	if (row >= 0) {
		axLib::common->Printf("WARNING: file %s, line %d: %s row %d: %s\n", file.name.Text(), src.GetLineNum(), section,
			row, text);
	} else {
		axLib::common->Printf("WARNING: file %s, line %d: %s: %s\n", file.name.Text(), src.GetLineNum(), section, text);
	}
	return false;
}

bool axAASFileReader::RefuseElement(const char *list, int row, const char *fmt, ...) {
	char text[1024];
	va_list args;
	va_start(args, fmt);
	axStr::vsnPrintf(text, sizeof(text), fmt, args);
	va_end(args);
	OneLine(text);
	axLib::common->Printf("WARNING: file %s: %s row %d: %s\n", file.name.Text(), list, row, text);
	return false;
}

// Reads how many rows follow and refuses more than the remaining text could hold, so a short file
// cannot ask for a huge list. With 95 bytes left and 10 bytes a row, 9 passes and 10 is refused.
bool axAASFileReader::ReadCount(int64_t minRowBytes, int &count, int row) {
	// The lexer gives a minus sign as a token of its own. It is taken here so that the refusal can
	// show the count with its sign.
	const bool negative = src.CheckTokenString("-");
	axToken token;
	if (!src.ExpectTokenType(TOKEN_NUMBER, NUMBER_INTEGER, &token)) {
		return RefuseLexer(row);
	}
	// Taken from the text as written, so that a count past 32 bits is named
	// as it stands rather than wrapped.
	const unsigned long long written = std::strtoull(token.Text(), nullptr, 0);
	// Measured after the count's own token, so just the text that can still hold rows is counted.
	const int64_t left = src.TextEnd() - src.ReadPosition();
	if (negative || written > static_cast<unsigned long long>(left / minRowBytes)) {
		return Refuse(row, "count %s%s beyond what the %" PRId64 " bytes left can hold", negative ? "-" : "",
			token.Text(), left);
	}
	count = static_cast<int>(written);
	return true;
}

// Both limits are allowed values. Callers pass the range of the narrower field the number will go
// into, because the cast would otherwise change it silently: 65536 would become 0 in a uint16_t.
bool axAASFileReader::ReadInt(int row, int min, int max, int &value) {
	value = src.ParseInt();
	if (value < min || value > max) {
		return Refuse(row, "%d outside %d to %d", value, min, max);
	}
	return true;
}

// Each failure leaves its text as the lexer's last error, which is why callers answer with
// RefuseLexer. The numbers before the failing one are already in values by then, and callers drop
// them.
bool axAASFileReader::ReadFloats(int n, float *values) {
	if (!src.ExpectTokenString("(")) {
		return false;
	}
	for (int i = 0; i < n; i++) {
		axToken token;
		if (!src.ReadToken(&token)) {
			src.Error("couldn't read expected floating point number");
			return false;
		}
		float sign = 1.0f;
		// One sign is taken at most: in "--1" the second minus is no number and fails the type
		// test below.
		if (token.type == TOKEN_PUNCTUATION && token == "-") {
			sign = -1.0f;
			if (!src.ReadToken(&token)) {
				src.Error("couldn't read expected floating point number");
				return false;
			}
		}
		if (token.type != TOKEN_NUMBER) {
			src.Error("expected float value, found '%s'", token.Text());
			return false;
		}
		values[i] = sign * axToken::RoundToFloat(token.FloatValue());
		// Beyond the float range, or a special such as 1.#QNAN.
		if (!std::isfinite(values[i])) {
			src.Error("%s%s is not a finite number", sign < 0.0f ? "-" : "", token.Text());
			return false;
		}
	}
	return src.ExpectTokenString(")");
}

// Rows are numbered by their position; the index written before each is read and dropped. The
// other list readers do the same.
bool axAASFileReader::ReadPlanes() {
	int count;
	if (!ReadCount(MinRowBytes(4), count)) {
		return false;
	}
	// Resize only sets storage aside and the rows go in by Append, so a list holds as many
	// elements as rows read so far.
	file.planeList.Resize(count);
	if (!src.ExpectTokenString("{")) {
		return RefuseLexer(-1);
	}
	for (int i = 0; i < count; i++) {
		float values[4];
		src.ParseInt();
		if (!ReadFloats(4, values)) {
			return RefuseLexer(i);
		}
		// The file writes the fourth number with the opposite sign to the one handed to axPlane:
		// the row 0(0 0 1 64) becomes axPlane(0, 0, 1, -64).
		file.planeList.Append(axPlane(values[0], values[1], values[2], -values[3]));
	}
	return EndSection();
}

bool axAASFileReader::ReadVertices() {
	int count;
	if (!ReadCount(MinRowBytes(3), count)) {
		return false;
	}
	file.vertices.Resize(count);
	if (!src.ExpectTokenString("{")) {
		return RefuseLexer(-1);
	}
	for (int i = 0; i < count; i++) {
		axVec3 v;
		src.ParseInt();
		if (!ReadFloats(3, v.ToFloatPtr())) {
			return RefuseLexer(i);
		}
		file.vertices.Append(v);
	}
	return EndSection();
}

// The vertex numbers are stored as read, since the vertices section may come later in the file.
// CheckReferences holds them against that list.
bool axAASFileReader::ReadEdges() {
	int count;
	if (!ReadCount(MinRowBytes(2), count)) {
		return false;
	}
	file.edges.Resize(count);
	if (!src.ExpectTokenString("{")) {
		return RefuseLexer(-1);
	}
	for (int i = 0; i < count; i++) {
		aasEdge_t edge;
		BeginRow();
		edge.vertexNum[0] = src.ParseInt();
		edge.vertexNum[1] = src.ParseInt();
		EndRow();
		file.edges.Append(edge);
	}
	return EndSection();
}

// Shared by edgeIndex, faceIndex and portalIndex. Signs are kept here; CheckReferences takes the
// magnitude for the first two and refuses a negative portal.
bool axAASFileReader::ReadIndex(axList<int> &list) {
	int count;
	if (!ReadCount(MinRowBytes(1), count)) {
		return false;
	}
	list.Resize(count);
	if (!src.ExpectTokenString("{")) {
		return RefuseLexer(-1);
	}
	for (int i = 0; i < count; i++) {
		BeginRow();
		list.Append(src.ParseInt());
		EndRow();
	}
	return EndSection();
}

bool axAASFileReader::ReadFaces() {
	int count;
	if (!ReadCount(MinRowBytes(6), count)) {
		return false;
	}
	file.faces.Resize(count);
	if (!src.ExpectTokenString("{")) {
		return RefuseLexer(-1);
	}
	for (int i = 0; i < count; i++) {
		aasFace_t face;
		int planeNum, flags, front, back;
		BeginRow();
		// The || chain reads the four numbers in file order and stops at the first bad one. They
		// stay ints until all have passed, so the casts below lose nothing.
		if (!ReadInt(i, 0, UINT16_MAX, planeNum) || !ReadInt(i, 0, UINT16_MAX, flags) ||
			!ReadInt(i, 0, INT16_MAX, front) || !ReadInt(i, 0, INT16_MAX, back)) {
			return false;
		}
		face.planeNum = static_cast<uint16_t>(planeNum);
		face.flags = static_cast<uint16_t>(flags);
		face.areas[0] = static_cast<int16_t>(front);
		face.areas[1] = static_cast<int16_t>(back);
		// These two fill the whole int and have no narrower range to meet; CheckSpan later holds
		// the pair against edgeIndex.
		face.firstEdge = src.ParseInt();
		face.numEdges = src.ParseInt();
		EndRow();
		file.faces.Append(face);
	}
	return EndSection();
}

// Unlike the other lists, each row is followed by a block of its own, the area's reachabilities.
// The list is complete only after the closing bracket, so links between areas are made last.
bool axAASFileReader::ReadAreas() {
	int count;
	if (!ReadCount(MIN_AREA_ROW_BYTES, count)) {
		return false;
	}
	file.areas.Resize(count);
	if (!src.ExpectTokenString("{")) {
		return RefuseLexer(-1);
	}
	for (int i = 0; i < count; i++) {
		// Cleared first, so the chain of reachabilities starts out empty and ReadReachabilities
		// can put its entries in front of a null.
		aasArea_t area = {};
		int flags, contents, cluster, clusterAreaNum;
		BeginRow();
		if (!ReadInt(i, 0, UINT16_MAX, flags) || !ReadInt(i, 0, UINT16_MAX, contents)) {
			return false;
		}
		area.firstFace = src.ParseInt();
		area.numFaces = src.ParseInt();
		// The cluster alone may be negative, which marks an area lying in a portal: -3 stands for
		// portal 3.
		if (!ReadInt(i, INT16_MIN, INT16_MAX, cluster) || !ReadInt(i, 0, INT16_MAX, clusterAreaNum)) {
			return false;
		}
		EndRow();
		area.flags = static_cast<uint16_t>(flags);
		area.contents = static_cast<uint16_t>(contents);
		area.cluster = static_cast<int16_t>(cluster);
		area.clusterAreaNum = static_cast<int16_t>(clusterAreaNum);
		// The reachabilities follow their area's row, so the list owns them as
		// they come.
		file.areas.Append(area);
		if (!ReadReachabilities(i)) {
			return false;
		}
	}
	if (!EndSection()) {
		return false;
	}
	// Entering chains are linked into the areas named, which must exist.
	for (int i = 0; i < file.areas.Num(); i++) {
		for (const axReachability *reach = file.areas[i].reach; reach; reach = reach->next) {
			// Area 0 is no destination: with 5 areas, 1 to 4 pass. The test cannot wait for
			// CheckReferences, which runs after LinkReversedReachabilities has already used these
			// numbers.
			if (reach->toAreaNum < 1 || reach->toAreaNum >= file.areas.Num()) {
				return RefuseElement("areas", i, "reachability to area %d outside 1 to %d", reach->toAreaNum,
					file.areas.Num() - 1);
			}
		}
	}
	file.LinkReversedReachabilities();
	return true;
}

// Reads the count and block behind one area's row and chains the entries to that area, which must
// already be in the list.
bool axAASFileReader::ReadReachabilities(int areaNum) {
	// The reference stays good throughout, because nothing is appended to areas until this method
	// returns.
	aasArea_t &area = file.areas[areaNum];
	int count;
	if (!ReadCount(MIN_REACH_ROW_BYTES, count, areaNum)) {
		return false;
	}
	src.ExpectTokenString("{");
	// Worked out from the contents just read, as the file stores no travel flags for an area.
	area.travelFlags = file.AreaContentsTravelFlags(areaNum);
	for (int j = 0; j < count; j++) {
		int travelType, toAreaNum, edgeNum, travelTime;
		axVec3 start, end;
		travelType = src.ParseInt();
		// Only the width of the field is tested here, since areas further down the file are not
		// yet known. ReadAreas tests the number itself once the list is complete.
		if (!ReadInt(areaNum, INT16_MIN, INT16_MAX, toAreaNum)) {
			return false;
		}
		if (!ReadFloats(3, start.ToFloatPtr()) || !ReadFloats(3, end.ToFloatPtr())) {
			return RefuseLexer(areaNum);
		}
		edgeNum = src.ParseInt();
		if (!ReadInt(areaNum, 0, UINT16_MAX, travelTime)) {
			return false;
		}
		// Allocated after the last number that can refuse the row, and linked before anything else
		// is read. An early return therefore leaves no entry without an owner.
		axReachability *reach = axReachability::Allocate(travelType);
		reach->toAreaNum = static_cast<int16_t>(toAreaNum);
		reach->fromAreaNum = static_cast<int16_t>(areaNum);
		reach->start = start;
		reach->end = end;
		reach->edgeNum = edgeNum;
		reach->travelTime = static_cast<uint16_t>(travelTime);
		// Each entry goes to the front, so the chain runs against the file's order: rows A, B, C
		// are walked as C, B, A.
		reach->next = area.reach;
		area.reach = reach;
		// The cast relies on Allocate making an axReachability_Special for this travel type. Only
		// such a row is followed by a block of key and value pairs.
		if (travelType == TRAVEL_SPECIAL) {
			axDict &dict = static_cast<axReachability_Special *>(reach)->dict;
			src.ExpectTokenString("{");
			axToken key, value;
			// The pairs end at the closing bracket or at the end of the text. A key whose value is
			// cut off is not stored.
			while (src.ReadToken(&key) && key != "}") {
				if (!src.ReadToken(&value)) {
					break;
				}
				dict.Set(key.Text(), value.Text());
			}
		}
	}
	src.ExpectTokenString("}");
	return true;
}

bool axAASFileReader::ReadNodes() {
	int count;
	if (!ReadCount(MinRowBytes(3), count)) {
		return false;
	}
	file.nodes.Resize(count);
	if (!src.ExpectTokenString("{")) {
		return RefuseLexer(-1);
	}
	for (int i = 0; i < count; i++) {
		aasNode_t node;
		int planeNum;
		BeginRow();
		if (!ReadInt(i, 0, UINT16_MAX, planeNum)) {
			return false;
		}
		node.planeNum = static_cast<uint16_t>(planeNum);
		// A positive child is another node, a negative one is minus an area's number, and 0 is
		// solid. CheckReferences tests all three meanings once the lists are in.
		node.children[0] = src.ParseInt();
		node.children[1] = src.ParseInt();
		EndRow();
		file.nodes.Append(node);
	}
	return EndSection();
}

// The five numbers share one range, so they are read in a loop and handed out by position: the
// area, the two clusters, then the area's number in each.
bool axAASFileReader::ReadPortals() {
	int count;
	if (!ReadCount(MinRowBytes(5), count)) {
		return false;
	}
	file.portals.Resize(count);
	if (!src.ExpectTokenString("{")) {
		return RefuseLexer(-1);
	}
	for (int i = 0; i < count; i++) {
		aasPortal_t portal = {};
		int values[5];
		BeginRow();
		for (int &value : values) {
			if (!ReadInt(i, 0, INT16_MAX, value)) {
				return false;
			}
		}
		EndRow();
		portal.areaNum = static_cast<int16_t>(values[0]);
		portal.clusters[0] = static_cast<int16_t>(values[1]);
		portal.clusters[1] = static_cast<int16_t>(values[2]);
		portal.clusterAreaNum[0] = static_cast<int16_t>(values[3]);
		portal.clusterAreaNum[1] = static_cast<int16_t>(values[4]);
		file.portals.Append(portal);
	}
	return EndSection();
}

bool axAASFileReader::ReadClusters() {
	int count;
	if (!ReadCount(MinRowBytes(4), count)) {
		return false;
	}
	file.clusters.Resize(count);
	if (!src.ExpectTokenString("{")) {
		return RefuseLexer(-1);
	}
	for (int i = 0; i < count; i++) {
		aasCluster_t cluster;
		BeginRow();
		cluster.numAreas = src.ParseInt();
		cluster.numReachableAreas = src.ParseInt();
		cluster.firstPortal = src.ParseInt();
		cluster.numPortals = src.ParseInt();
		EndRow();
		// Tested here because these two counts index no list and CheckReferences does not look at
		// them. The portal pair is left to CheckSpan.
		if (cluster.numAreas < 0 || cluster.numReachableAreas < 0) {
			return Refuse(i, "negative area count");
		}
		file.clusters.Append(cluster);
	}
	return EndSection();
}

bool axAASFileReader::ReadSection(int which) {
	switch (which) {
	case SECTION_SETTINGS:
		// The settings parse themselves from the same lexer and report failure through its last
		// error.
		return file.settings.FromParser(src) || RefuseLexer(-1);
	case SECTION_PLANES:
		return ReadPlanes();
	case SECTION_VERTICES:
		return ReadVertices();
	case SECTION_EDGES:
		return ReadEdges();
	case SECTION_EDGEINDEX:
		return ReadIndex(file.edgeIndex);
	case SECTION_FACES:
		return ReadFaces();
	case SECTION_FACEINDEX:
		return ReadIndex(file.faceIndex);
	case SECTION_AREAS:
		return ReadAreas();
	case SECTION_NODES:
		return ReadNodes();
	case SECTION_PORTALS:
		return ReadPortals();
	case SECTION_PORTALINDEX:
		return ReadIndex(file.portalIndex);
	default:
		return ReadClusters();
	}
}

// Runs until the text ends. A section that never appears leaves its list empty, and whether that
// matters is decided by the numbers pointing into it.
bool axAASFileReader::ReadSections() {
	axToken token;
	while (src.ReadToken(&token)) {
		int which = 0;
		while (which < NUM_SECTIONS && token != sectionNames[which]) {
			which++;
		}
		if (which == NUM_SECTIONS) {
			// No section name fits an unknown word, so the refusal carries the loader's name in
			// its place.
			section = "axAASFileLocal::Load";
			return Refuse(-1, "bad token \"%s\"", token.Text());
		}
		section = sectionNames[which];
		// A second section would add to the first, and a second areas
		// section would give its reachabilities to the first's areas.
		if (seen[which]) {
			return Refuse(-1, "the section is given twice");
		}
		seen[which] = true;
		if (!ReadSection(which)) {
			return false;
		}
		// A token the section could not take where it stands (a word for a
		// number) leaves only the lexer's own error, which reads on.
		if (src.HadError()) {
			return Refuse(-1, "%s", src.GetLastError());
		}
	}
	return true;
}

// The limit is the length of a list, so the last allowed value is limit - 1 and an empty list
// refuses everything. The 64-bit value leaves room for what Magnitude returns.
bool axAASFileReader::CheckRange(const char *list, int row, const char *what, int64_t value, int64_t limit) {
	if (value < 0 || value >= limit) {
		return RefuseElement(list, row, "%s %" PRId64 " outside 0 to %" PRId64, what, value, limit - 1);
	}
	return true;
}

// The sum is made in 64 bits, as two large ints could overflow and look small. With a limit of 10,
// first 7 and count 3 pass, while count 4 is refused as "7 to 10 outside 0 to 9". An empty span
// may start at the limit itself.
bool axAASFileReader::CheckSpan(const char *list, int row, const char *what, int first, int count, int limit) {
	if (first < 0 || count < 0 || static_cast<int64_t>(first) + count > limit) {
		return RefuseElement(list, row, "%s %d to %" PRId64 " outside 0 to %d", what, first,
			static_cast<int64_t>(first) + count - 1, limit - 1);
	}
	return true;
}

// A signed number whose magnitude names an element; -2^31 names none.
int64_t Magnitude(int number) {
	// Widened before the minus is applied, because the lowest int has no positive counterpart in
	// 32 bits. It becomes 2147483648, past the end of any list.
	return number < 0 ? -static_cast<int64_t>(number) : number;
}

// Must follow ReadSections, since each list is held against others that may have come later in the
// file. Queries index the lists with these numbers directly, so a new field that names an element
// needs its test here.
bool axAASFileReader::CheckReferences() {
	const axAASFileLocal &f = file;
	// The dummy element 0 of edges, faces and nodes names nothing.
	for (int i = 1; i < f.edges.Num(); i++) {
		for (int v : f.edges[i].vertexNum) {
			if (!CheckRange("edges", i, "vertex", v, f.vertices.Num())) {
				return false;
			}
		}
	}
	for (int i = 0; i < f.edgeIndex.Num(); i++) {
		if (!CheckNumber("edgeIndex", i, "edge", Magnitude(f.edgeIndex[i]), f.edges.Num())) {
			return false;
		}
	}
	// Faces and nodes may be seen from either side, so both planes of the
	// pair must exist.
	for (int i = 1; i < f.faces.Num(); i++) {
		const aasFace_t &face = f.faces[i];
		// Setting the lowest bit gives the higher plane of the pair, and if that exists so does
		// the other. Plane 6 asks for plane 7, so a list of 7 planes refuses it.
		if (!CheckRange("faces", i, "plane", face.planeNum | 1, f.planeList.Num()) ||
			!CheckNumber("faces", i, "area", face.areas[0], f.areas.Num()) ||
			!CheckNumber("faces", i, "area", face.areas[1], f.areas.Num()) ||
			!CheckSpan("faces", i, "edges", face.firstEdge, face.numEdges, f.edgeIndex.Num())) {
			return false;
		}
	}
	for (int i = 0; i < f.faceIndex.Num(); i++) {
		if (!CheckNumber("faceIndex", i, "face", Magnitude(f.faceIndex[i]), f.faces.Num())) {
			return false;
		}
	}
	for (int i = 0; i < f.areas.Num(); i++) {
		const aasArea_t &area = f.areas[i];
		if (!CheckSpan("areas", i, "faces", area.firstFace, area.numFaces, f.faceIndex.Num())) {
			return false;
		}
		// A cluster-portal area holds minus its portal's number.
		if (area.cluster >= 0 ? !CheckNumber("areas", i, "cluster", area.cluster, f.clusters.Num())
							  : !CheckRange("areas", i, "portal", -area.cluster, f.portals.Num())) {
			return false;
		}
		for (const axReachability *reach = area.reach; reach; reach = reach->next) {
			// The edge may carry a sign or be 0 for none, as in edgeIndex.
			if (!CheckNumber("areas", i, "reachability edge", Magnitude(reach->edgeNum), f.edges.Num())) {
				return false;
			}
		}
	}
	for (int i = 1; i < f.nodes.Num(); i++) {
		const aasNode_t &node = f.nodes[i];
		if (!CheckRange("nodes", i, "plane", node.planeNum | 1, f.planeList.Num())) {
			return false;
		}
		for (int child : node.children) {
			// Children below their node keep the tree free of cycles.
			if (child > 0 && (child <= i || child >= f.nodes.Num())) {
				return RefuseElement("nodes", i, "child node %d outside %d to %d", child, i + 1, f.nodes.Num() - 1);
			}
			if (child < 0 && !CheckRange("nodes", i, "child area", Magnitude(child), f.areas.Num())) {
				return false;
			}
		}
	}
	for (int i = 0; i < f.portals.Num(); i++) {
		const aasPortal_t &portal = f.portals[i];
		if (!CheckNumber("portals", i, "area", portal.areaNum, f.areas.Num()) ||
			!CheckNumber("portals", i, "cluster", portal.clusters[0], f.clusters.Num()) ||
			!CheckNumber("portals", i, "cluster", portal.clusters[1], f.clusters.Num())) {
			return false;
		}
	}
	for (int i = 0; i < f.portalIndex.Num(); i++) {
		// No magnitude is taken, so a negative portal is refused.
		if (!CheckNumber("portalIndex", i, "portal", f.portalIndex[i], f.portals.Num())) {
			return false;
		}
	}
	for (int i = 0; i < f.clusters.Num(); i++) {
		const aasCluster_t &cluster = f.clusters[i];
		if (!CheckSpan("clusters", i, "portals", cluster.firstPortal, cluster.numPortals, f.portalIndex.Num())) {
			return false;
		}
	}
	return true;
}

} // namespace

// The header is tested before the lists are emptied, so a wrong identifier, version or CRC leaves
// them as they were, though name and crc are already replaced. A refusal after Clear leaves them
// partly filled, to be dropped by the caller, as LoadAAS does by deleting the file.
bool axAASFileLocal::Load(const axStr &fileName, uint32_t mapFileCRC) {
	axCommon *common = axLib::common;
	axLexer src(LOAD_LEXER_FLAGS);
	name = fileName;
	crc = mapFileCRC;
	common->Printf("[Load AAS]\n");
	common->Printf("loading %s\n", name.Text());
	if (!src.LoadFile(name.Text())) {
		return false;
	}
	if (!src.ExpectTokenString(AAS_FILEID)) {
		common->Printf("WARNING: Not an AAS file: '%s'\n", name.Text());
		return false;
	}
	axToken token;
	if (!src.ReadToken(&token) || token != AAS_FILEVERSION) {
		// The version as far as it stays on the line: a number read as a
		// special value takes the three characters after its '#', whatever
		// they are.
		int shown = 0;
		while (shown < token.Length() && static_cast<unsigned char>(token[shown]) >= ' ') {
			shown++;
		}
		common->Printf("WARNING: AAS file '%s' has version %.*s instead of %s\n", name.Text(), shown, token.Text(),
			AAS_FILEVERSION);
		return false;
	}
	// Read even when the caller passes 0 and wants no comparison, because the token has to be out
	// of the way before the first section name.
	if (!src.ExpectTokenType(TOKEN_NUMBER, NUMBER_INTEGER, &token)) {
		common->Printf("WARNING: AAS file '%s' has no map file CRC\n", name.Text());
		return false;
	}
	if (mapFileCRC && token.UnsignedIntValue() != mapFileCRC) {
		common->Printf("WARNING: AAS file '%s' is out of date\n", name.Text());
		return false;
	}

	Clear();
	axAASFileReader reader(*this, src);
	if (!reader.ReadSections() || !reader.CheckReferences()) {
		return false;
	}
	// The trace's stack holds the deepest tree's every level.
	const int depth = MaxTreeDepth();
	if (depth > AAS_TRACE_STACK_DEPTH) {
		common->Printf("WARNING: file %s: axAASFileLocal::Load: tree depth = %d\n", name.Text(), depth);
		return false;
	}
	// Comes last, when every refusal is behind and the numbers in the lists have been tested.
	FinishAreas();
	common->Printf("done.\n");
	return true;
}
