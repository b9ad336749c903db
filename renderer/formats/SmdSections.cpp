// An SMD file's node, skeleton and vertex sections.
#include <cmath>

#include "lib/text/Lexer.h"
#include "lib/text/Token.h"
#include "renderer/formats/SmdModel.h"

// Reads the bodies of SMD sections into the model through its lexer pointer and turns Euler angles
// into quaternions. A section parser starts after its keyword was read and runs until "end",
// returning the number of entries or -1 on an error. The lexer has to be set before any of them is
// called. Nodes must come before the skeleton, because their count decides how many poses each
// frame reads.
axSmdModel::axSmdModel() : version(1), lexer(nullptr), sections(0) {}

void axSmdModel::Clear() {
	version = 1;
	nodes.Clear();
	triangles.Clear();
	frames.Clear();
	// No parser may run after this until a lexer is set again.
	lexer = nullptr;
	sections = 0;
}

int axSmdModel::ParseNodes() {
	axToken token;
	for (;;) {
		if (!lexer->ReadToken(&token)) {
			lexer->Error("Read EOF when parsing nodes\n");
			return -1;
		}
		if (token.CompareNoCase("end") == 0) {
			return nodes.Num();
		}
		// The token tested for "end" is also the start of the node's index, so it goes back to be
		// read as a number.
		lexer->unreadToken(&token);
		smdNode_t node;
		node.index = lexer->ParseInt();
		lexer->ReadToken(&token);
		node.name = token.Text();
		node.parent = lexer->ParseInt();
		lexer->SkipRestOfLine();
		axGrowForAppend(nodes, 1024);
		nodes.Append(node);
	}
}

int axSmdModel::ParseSkeleton() {
	axToken token;
	for (;;) {
		if (!lexer->ReadToken(&token)) {
			lexer->Error("Read EOF when parsing frames\n");
			return -1;
		}
		if (token.CompareNoCase("end") == 0) {
			return frames.Num();
		}
		// This also catches a frame with too many poses. With 2 nodes and 3 pose lines, 14 numbers
		// are read and the third line's first number fails here.
		if (token.CompareNoCase("time") != 0) {
			lexer->Error("Expect token 'time', but found '%s'\n", token.Text());
			return -1;
		}
		axGrowForAppend(frames, 1024);
		smdFrame_t &frame = frames[frames.Append(smdFrame_t())];
		frame.time = lexer->ParseInt();
		ParseFramePoses(frame.poses);
	}
}

// Seven numbers per node, wherever the lines break.
void axSmdModel::ParseFramePoses(axList<smdBonePose_t> &poses) {
	// Poses stay in the order read and are not placed by their node number, so users that index
	// them by node position rely on the file listing them in node order.
	const int count = nodes.Num();
	if (count < 1) {
		poses.Clear();
		return;
	}
	poses.SetNum(count);
	for (int i = 0; i < count; i++) {
		smdBonePose_t &pose = poses[i];
		pose.node = lexer->ParseInt();
		for (float *value : {&pose.position.x, &pose.position.y, &pose.position.z, &pose.rotation.x, &pose.rotation.y,
				 &pose.rotation.z}) {
			*value = lexer->ParseFloat();
		}
	}
}

// The nine numbers, then the weight list the rest of the line may hold: a
// count and as many pairs of node and weight, each at least two characters
// of the line.
void axSmdModel::ParseVertex(smdVertex_t &vertex) {
	vertex.node = lexer->ParseInt();
	for (float *value : {&vertex.position.x, &vertex.position.y, &vertex.position.z, &vertex.normal.x,
			 &vertex.normal.y, &vertex.normal.z, &vertex.s}) {
		*value = lexer->ParseFloat();
	}
	// Flips the vertical texture coordinate: 0.25 in the file becomes 0.75.
	vertex.t = 1.0f - lexer->ParseFloat();
	vertex.numWeights = 0;
	vertex.weights.Clear();

	// Noted before the rest of the line is read, which may move the lexer on.
	const int line = lexer->GetLineNum();
	axStr rest;
	lexer->ReadRestOfLine(rest);
	int end = rest.Length();
	// Trims spaces and control characters such as a carriage return. The cast keeps bytes of 128
	// and above from counting as negative and being trimmed too.
	while (end > 0 && static_cast<unsigned char>(rest[end - 1]) < '!') {
		end--;
	}
	int start = 0;
	while (start < end && (rest[start] == ' ' || rest[start] == '\t')) {
		start++;
	}
	// No weight list: numWeights stays 0 and the mesh conversion binds the vertex to its own node.
	if (start == end) {
		return;
	}
	const axStr text = rest.Mid(start, end - start);
	// Its messages name the file and the vertex's line.
	axLexer weightLexer;
	weightLexer.LoadMemory(text.Text(), text.Length(), lexer->GetFileName(), line);
	const int count = weightLexer.ParseInt();
	// Bounds the count before it sizes the list. A text of 5 characters such as "1 0 1" allows at
	// most 2 pairs, so a count of 3 is refused.
	if (count < 0 || count > text.Length() / 2) {
		weightLexer.Error("Invalid bone weight count %d", count);
		return;
	}
	vertex.numWeights = count;
	vertex.weights.SetNum(count);
	for (int i = 0; i < count; i++) {
		vertex.weights[i].node = weightLexer.ParseInt();
		vertex.weights[i].weight = weightLexer.ParseFloat();
	}
}

bool axSmdModel::SkipSection() {
	return lexer->SkipUntilString("end") != 0;
}

axQuat SMD_RotationToQuat(float x, float y, float z) {
	const float cx = std::cos(x * 0.5f), sx = std::sin(x * 0.5f);
	const float cy = std::cos(y * 0.5f), sy = std::sin(y * 0.5f);
	const float cz = std::cos(z * 0.5f), sz = std::sin(z * 0.5f);
	axQuat q(sx * cy * cz - cx * sy * sz, cx * sy * cz + sx * cy * sz, cx * cy * sz - sx * sy * cz,
		cx * cy * cz + sx * sy * sz);
	// A quaternion and its negation are the same rotation, so the sign can be chosen freely. Zero
	// angles give (0, 0, 0, 1), which becomes (0, 0, 0, -1).
	if (q.w > 0.0f) {
		q = -q;
	}
	return q;
}
