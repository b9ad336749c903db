// The version 6 md5mesh and md5anim readers.
#include <algorithm>

#include "framework/Common.h"
#include "lib/text/Lexer.h"
#include "lib/text/Token.h"
#include "platform/Sys.h"
#include "renderer/formats/FormatReads.h"
#include "renderer/formats/Md5ConvertCommon.h"
#include "renderer/formats/Md5V6.h"

namespace {

// Reads version 6 md5mesh and md5anim text into lists, strictly in file order, and can dump them
// for debugging. Both parsers clear the object, load the text, check the version and then read
// counted blocks. Wrong keywords are tolerated, but a wrong version, an oversized count, an index
// out of range or a text cut off inside a block fails the parse. A failure leaves the lists empty,
// so the converters can use the indexes of a parsed mesh without checking them again.
const int MD5V6_VERSION = 6;
const char *const separator = "\n------------------------------------------------------\n";

// Mismatched keywords are warned and the parse goes on with what the
// readers return; counts are bounded by the text, so it always ends.
const int v6LexerFlags = LEXER_ERRORS_AS_WARNINGS | LEXER_PATH_NAMES | LEXER_RAW_BACKSLASH;

// A list's count from the text: 0 for one not above 0; false, after the
// reason, for one above the bytes left, which no text of entries could hold.
bool ParseCount(axLexer &lexer, int &count) {
	count = lexer.ParseInt();
	if (count <= 0) {
		count = 0;
		return true;
	}
	// Each entry takes at least one byte, so a count of 1000000 with 200 bytes left is refused
	// before a list is sized by it.
	if (count > lexer.TextEnd() - lexer.ReadPosition()) {
		axLib::common->Printf("%s: count %d too large\n", lexer.GetFileName(), count);
		return false;
	}
	return true;
}

// A block's closing brace. A mismatch with text after it is only warned, as
// every other; a text that ends before it was cut short, and what it
// declared was never read.
bool CloseBlock(axLexer &lexer, const char *block, int index) {
	if (lexer.ExpectTokenString("}")) {
		return true;
	}
	axToken token;
	// Probes for remaining text. The token is put back because it belongs to whatever is read
	// next.
	if (lexer.ReadToken(&token)) {
		lexer.unreadToken(&token);
		return true;
	}
	axLib::common->Printf("%s, line %d: the text ends inside %s %d\n", lexer.GetFileName(), lexer.GetLineNum(), block,
		index);
	return false;
}

void ParseString(axLexer &lexer, axStr &out) {
	axToken token;
	lexer.ReadToken(&token);
	out = token.Text();
}

void ParseFloats(axLexer &lexer, float *out, int count) {
	for (int i = 0; i < count; i++) {
		out[i] = lexer.ParseFloat();
	}
}

bool ParseBone(axLexer &lexer, axMd5V6Bone &bone) {
	lexer.ExpectTokenString("bone");
	bone.index = lexer.ParseInt();
	lexer.ExpectTokenString("{");
	lexer.ExpectTokenString("name");
	ParseString(lexer, bone.name);
	lexer.ExpectTokenString("bindpos");
	ParseFloats(lexer, bone.bindpos.ToFloatPtr(), 3);
	lexer.ExpectTokenString("bindmat");
	// Nine floats in a row fill the matrix row by row.
	ParseFloats(lexer, bone.bindmat.ToFloatPtr(), 9);
	axToken token;
	// The parent is optional. Any other token is put back, as it should be the closing brace; at
	// the end of the text nothing is read and CloseBlock reports the cut.
	if (lexer.ReadToken(&token)) {
		if (axStr::CompareNoCase(token.Text(), "parent") == 0) {
			ParseString(lexer, bone.parent);
		} else {
			lexer.unreadToken(&token);
		}
	}
	return CloseBlock(lexer, "bone", bone.index);
}

bool ParseMesh(axLexer &lexer, axMd5V6Mesh &mesh, int numBones) {
	const char *file = lexer.GetFileName();
	int count;
	lexer.ExpectTokenString("mesh");
	mesh.index = lexer.ParseInt();
	lexer.ExpectTokenString("{");
	lexer.ExpectTokenString("shader");
	ParseString(lexer, mesh.shader);
	lexer.ExpectTokenString("numverts");
	if (!ParseCount(lexer, count)) {
		return false;
	}
	// Sized once from the count. Entries are filled in file order, and the number written in front
	// of each is read only to step over it.
	mesh.verts.SetNum(count);
	for (axMd5Vert &v : mesh.verts) {
		lexer.ExpectTokenString("vert");
		lexer.ParseInt();
		v.st.x = lexer.ParseFloat();
		v.st.y = lexer.ParseFloat();
		// The weight span is stored unchecked here, because the number of weights is not known
		// until later in the block.
		v.firstWeight = lexer.ParseInt();
		v.numWeights = lexer.ParseInt();
	}
	lexer.ExpectTokenString("numtris");
	if (!ParseCount(lexer, count)) {
		return false;
	}
	mesh.tris.SetNum(count);
	for (axMd5Tri &t : mesh.tris) {
		lexer.ExpectTokenString("tri");
		lexer.ParseInt();
		for (int &index : t.indexes) {
			index = lexer.ParseInt();
			// The vertices are already read, so a triangle can be checked at once.
			if (!R_Md5IndexInRange(file, "triangle vertex", index, mesh.verts.Num())) {
				return false;
			}
		}
	}
	lexer.ExpectTokenString("numweights");
	if (!ParseCount(lexer, count)) {
		return false;
	}
	mesh.weights.SetNum(count);
	for (axMd5Weight &w : mesh.weights) {
		lexer.ExpectTokenString("weight");
		lexer.ParseInt();
		w.joint = lexer.ParseInt();
		// The converter uses this number to index its joint transforms, so one outside the bone
		// list must not get through.
		if (!R_Md5IndexInRange(file, "weight bone", w.joint, numBones)) {
			return false;
		}
		w.bias = lexer.ParseFloat();
		ParseFloats(lexer, w.position.ToFloatPtr(), 3);
	}
	// The weights come after the vertexes that name them.
	for (const axMd5Vert &v : mesh.verts) {
		// The last weight the vertex uses: first 4 with 3 weights gives 6, which needs a list of
		// at least 7. Widened because the sum of two large ints from the text could overflow.
		const long long last = static_cast<long long>(v.firstWeight) + v.numWeights - 1;
		// A vertex without weights may name any first weight, as none is read through it.
		if (v.numWeights < 0 || (v.numWeights > 0 && v.firstWeight < 0)) {
			// Called for its message alone. The smaller of the two numbers is negative in either
			// case, so the one printed is the offending one.
			R_Md5IndexInRange(file, "vertex weight", std::min(v.numWeights, v.firstWeight), mesh.weights.Num());
			return false;
		}
		if (v.numWeights > 0 && !R_Md5IndexInRange(file, "vertex weight", last, mesh.weights.Num())) {
			return false;
		}
	}
	return CloseBlock(lexer, "mesh", mesh.index);
}

// The version line; false after its warning for any but 6.
bool ParseVersion(axLexer &lexer, int &version, const char *warning) {
	lexer.ExpectTokenString("MD5Version");
	const int read = lexer.ParseInt();
	// The member is set to 6 whatever was read; the number found in the file appears only in the
	// warning.
	version = MD5V6_VERSION;
	if (read != MD5V6_VERSION) {
		// The warning is itself the format string and must take exactly two ints, the version read
		// and the one expected.
		axLib::common->Warning(warning, read, MD5V6_VERSION);
		return false;
	}
	return true;
}

}

axMd5MeshV6::axMd5MeshV6() {
	// Clear gives version its first value, since the member has no initializer.
	Clear();
}

void axMd5MeshV6::Clear() {
	version = MD5V6_VERSION;
	commandline.FreeData();
	bones.Clear();
	meshes.Clear();
}

bool axMd5MeshV6::Parse(const char *file) {
	Clear();
	axLexer lexer(v6LexerFlags);
	if (!R_LoadFormatText(lexer, file)) {
		return false;
	}
	if (!ParseVersion(lexer, version, "md5mesh version is not 2002 E3 demo: %d != %d")) {
		// No Clear is needed on this way out, as nothing has been added to the lists yet.
		return false;
	}
	lexer.ExpectTokenString("commandline");
	ParseString(lexer, commandline);
	int count;
	lexer.ExpectTokenString("numbones");
	if (!ParseCount(lexer, count)) {
		// Drops what was read so far, so that a failed parse never leaves a partial model behind.
		Clear();
		return false;
	}
	bones.SetNum(count);
	for (axMd5V6Bone &bone : bones) {
		if (!ParseBone(lexer, bone)) {
			Clear();
			return false;
		}
	}
	lexer.ExpectTokenString("nummeshes");
	if (!ParseCount(lexer, count)) {
		Clear();
		return false;
	}
	meshes.SetNum(count);
	for (axMd5V6Mesh &mesh : meshes) {
		// The bones must be complete by now, because the weights are checked against their number.
		if (!ParseMesh(lexer, mesh, bones.Num())) {
			Clear();
			return false;
		}
	}
	return true;
}

void axMd5MeshV6::Print() const {
	axLib::sys->DebugPrintf("bone num: %d\n", bones.Num());
	for (int i = 0; i < bones.Num(); i++) {
		// Prints the position in the list, which may differ from the index written in the file.
		axLib::sys->DebugPrintf("%d: %s, parent=%s   \n", i, bones[i].name.Text(), bones[i].parent.Text());
	}
	axLib::sys->DebugPrintf("%s", separator);
	axLib::sys->DebugPrintf("mesh num: %d\n", meshes.Num());
	for (int i = 0; i < meshes.Num(); i++) {
		const axMd5V6Mesh &m = meshes[i];
		axLib::sys->DebugPrintf("%d: shader=%s, verts=%d, tris=%d, weights=%d   \n", i, m.shader.Text(),
			m.verts.Num(), m.tris.Num(), m.weights.Num());
	}
	axLib::sys->DebugPrintf("%s", separator);
}

axMd5AnimV6::axMd5AnimV6() {
	Clear();
}

void axMd5AnimV6::Clear() {
	version = MD5V6_VERSION;
	commandline.FreeData();
	channels.Clear();
}

bool axMd5AnimV6::Parse(const char *file) {
	Clear();
	axLexer lexer(v6LexerFlags | LEXER_NO_STRING_JOIN);
	if (!R_LoadFormatText(lexer, file)) {
		return false;
	}
	if (!ParseVersion(lexer, version, "md5naim version is not 2002 E3 demo: %d != %d")) {
		return false;
	}
	axStr dropped;
	lexer.ExpectTokenString("commandline");
	// Read only to move past it; the commandline member of an animation stays empty.
	ParseString(lexer, dropped);
	int count;
	lexer.ExpectTokenString("numchannels");
	if (!ParseCount(lexer, count)) {
		Clear();
		return false;
	}
	channels.SetNum(count);
	for (axMd5V6Channel &c : channels) {
		lexer.ExpectTokenString("channel");
		c.index = lexer.ParseInt();
		lexer.ExpectTokenString("{");
		lexer.ExpectTokenString("joint");
		ParseString(lexer, c.joint);
		lexer.ExpectTokenString("attribute");
		ParseString(lexer, c.attribute);
		lexer.ExpectTokenString("starttime");
		c.starttime = lexer.ParseFloat();
		lexer.ExpectTokenString("endtime");
		c.endtime = lexer.ParseFloat();
		lexer.ExpectTokenString("framerate");
		c.framerate = lexer.ParseFloat();
		lexer.ExpectTokenString("strings");
		// Read as a float and then cut to an int, so the text may write this count with a
		// fraction.
		c.strings = R_Md5TruncatedInt(lexer.ParseFloat());
		lexer.ExpectTokenString("range");
		// The range is stored as written. ChannelValue copes with frames outside it, and
		// R_ConvertMd5AnimV6 checks the one it takes the frame count from.
		c.range[0] = lexer.ParseInt();
		c.range[1] = lexer.ParseInt();
		lexer.ExpectTokenString("keys");
		int numKeys;
		// The number of keys is read on its own and not compared with the range.
		if (!ParseCount(lexer, numKeys)) {
			Clear();
			return false;
		}
		c.keys.SetNum(numKeys);
		for (float &key : c.keys) {
			key = lexer.ParseFloat();
		}
		if (!CloseBlock(lexer, "channel", c.index)) {
			Clear();
			return false;
		}
	}
	return true;
}

void axMd5AnimV6::Print() const {
	axLib::sys->DebugPrintf("channel num: %d\n", channels.Num());
	for (int i = 0; i < channels.Num(); i++) {
		const axMd5V6Channel &c = channels[i];
		axLib::sys->DebugPrintf("%d: joint=%s, attribute=%s, keys=%d   \n", i, c.joint.Text(), c.attribute.Text(),
			c.keys.Num());
	}
	axLib::sys->DebugPrintf("%s", separator);
}
