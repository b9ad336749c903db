// The compiled level's BSP: brush sides that lie wholly in its opaque space
// stop being split candidates, so planes buried in walls do not cut the
// brush BSP.

#include <cstdint>

#include "framework/Common.h"
#include "framework/ProcFile.h"
#include "lib/text/Lexer.h"
#include "lib/text/Token.h"
#include "tools/aas/AASBuild.h"
#include "tools/aas/Brush.h"
#include "tools/aas/WindingDescent.h"

namespace {

constexpr int PROC_LEXER_FLAGS = LEXER_NO_STRING_JOIN | LEXER_NO_DOLLAR_DIRECTIVES;
// The shortest text of a node, "(0 0 0 0)0 0".
constexpr int64_t MIN_NODE_TEXT = 12;

// The compiled tree: leaves come out as OPAQUE or AREA, node 0 is the root.
struct procTree_t {
	typedef int node_t;
	static constexpr int OPAQUE = -1;
	static constexpr int AREA = -2;
	const procNode_t *nodes;
	bool IsLeaf(int node) const { return node < 0; }
	const axPlane &Plane(int node) const { return nodes[node].plane; }
	int Child(int node, int side) const {
		const int child = nodes[node].children[side];
		return child > 0 ? child : (child == 0 ? OPAQUE : AREA);
	}
};

} // namespace

bool axAASBuild::LoadProcBSP(const char *fileName, int32_t sourceFileTime) {
	axStr name = fileName;
	name.SetFileExtension("proc");
	axLexer src(PROC_LEXER_FLAGS);
	// Each refusal is printed: without the compiled level the navigation is
	// built from the brushes alone, and comes out another file.
	if (!src.LoadFile(name.Text())) {
		axLib::common->Printf("WARNING: axAASBuild::LoadProcBSP: couldn't load %s\n", name.Text());
		return false;
	}
	if (src.GetFileTime() < sourceFileTime) {
		axLib::common->Printf("WARNING: axAASBuild::LoadProcBSP: %s is older than its map\n", name.Text());
		return false;
	}
	axToken token;
	if (!src.ReadToken(&token) || token.CompareNoCase(PROC_FILE_ID) != 0) {
		axLib::common->Printf("WARNING: axAASBuild::LoadProcBSP: bad id '%s' instead of '%s'\n", token.Text(),
			PROC_FILE_ID);
		return false;
	}
	while (src.ReadToken(&token)) {
		if (token == PROC_MODEL || token == PROC_SHADOW_MODEL || token == PROC_INTER_AREA_PORTALS) {
			src.SkipBracedSection();
		} else if (token == PROC_NODES) {
			if (!ParseProcNodes(src)) {
				FreeProcNodes();
				return false;
			}
			break;
		} else {
			src.Error("axAASBuild::LoadProcBSP: bad token \"%s\"", token.Text());
		}
	}
	return true;
}

bool axAASBuild::ParseProcNodes(axLexer &src) {
	src.ExpectTokenString("{");
	const int count = src.ParseInt();
	if (count < 0) {
		src.Error("axAASBuild::ParseProcNodes: bad numProcNodes");
	}
	// Refused before anything is reserved: a count the rest of the text
	// cannot hold, and children that would lead outside the array or round
	// in a loop (nodes are numbered in pre-order, so a node's children come
	// after it).
	const int64_t left = src.TextEnd() - src.ReadPosition();
	if (count > left / MIN_NODE_TEXT) {
		axLib::common->Printf("WARNING: file %s: %d proc nodes are more than the %lld bytes left can hold\n",
			src.GetFileName(), count, static_cast<long long>(left));
		return false;
	}
	FreeProcNodes();
	procNodes = new procNode_t[count > 0 ? count : 1]();
	numProcNodes = count;
	for (int i = 0; i < count; i++) {
		procNode_t &node = procNodes[i];
		float plane[4];
		src.Parse1DMatrix(4, plane);
		node.plane = axPlane(plane[0], plane[1], plane[2], plane[3]);
		node.children[0] = src.ParseInt();
		node.children[1] = src.ParseInt();
		for (int child : node.children) {
			if (child >= count || (child > 0 && child <= i)) {
				axLib::common->Printf("WARNING: file %s, line %d: proc node %d has the child %d outside %d to %d\n",
					src.GetFileName(), src.GetLineNum(), i, child, i + 1, count - 1);
				return false;
			}
		}
	}
	src.ExpectTokenString("}");
	return true;
}

void axAASBuild::ClipBrushSidesWithProcBSP(const axBrushList &brushList) {
	if (!numProcNodes) {
		return;
	}
	int numClipped = 0;
	for (const axBrush *b = brushList.Head(); b; b = b->next) {
		for (int i = 0; i < b->GetNumSides(); i++) {
			axBrushSide *side = b->GetSide(i);
			if (!side->winding) {
				continue;
			}
			axBounds bounds;
			side->winding->GetBounds(bounds);
			const axVec3 center = (bounds[0] + bounds[1]) * 0.5f;
			const float radius = (bounds[1] - bounds[0]).Length() * 0.5f + 0.1f;
			if (WindingInsideProcSolid(0, *side->winding, side->plane.Normal(), center, radius)) {
				side->flags |= SIDE_SPLITTER_USED;
				numClipped++;
			}
		}
	}
	axLib::common->Printf("%6d brush sides clipped\n", numClipped);
}

bool axAASBuild::WindingInsideProcSolid(int nodeNum, const axWinding &winding, const axVec3 &normal,
	const axVec3 &center, float radius) const {
	const procTree_t tree = {procNodes};
	auto inArea = [](int leaf, const axWinding &) { return leaf == procTree_t::AREA; };
	// Sides of more points than a fixed winding holds are split growable.
	if (winding.GetNumPoints() > MAX_POINTS_ON_WINDING) {
		return !AnyPieceReaches(tree, nodeNum, axWinding(winding), normal, center, radius, inArea);
	}
	axFixedWinding fixed;
	static_cast<axWinding &>(fixed) = winding;
	return !AnyPieceReaches(tree, nodeNum, fixed, normal, center, radius, inArea);
}

void axAASBuild::FreeProcNodes() {
	delete[] procNodes;
	procNodes = nullptr;
	numProcNodes = 0;
}
