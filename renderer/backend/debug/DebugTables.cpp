// The debug line, polygon and text tables, their lifetimes and clears.
#include "renderer/backend/debug/DebugTables.h"

namespace {

// Holds debug lines, polygons and texts in three fixed-size tables: the add functions append, the
// clears drop what has expired, and the accessors let the debug pass read the rest. Each table has
// its own clock, set by its clear, and new entries count their lifetime from it. A line added with
// lifetime 0 after a clear at 500 survives another clear at 500 but not one at 501.
struct debugTables_t {
	rbDebugLine_t lines[MAX_DEBUG_LINES];
	int numLines = 0;
	int lineClock = 0;
	rbDebugPolygon_t polygons[MAX_DEBUG_POLYGONS];
	int numPolygons = 0;
	int polygonClock = 0;
	rbDebugText_t texts[MAX_DEBUG_TEXT];
	int numTexts = 0;
	int textClock = 0;
};

// The tables are built on the first call, so code running during static initialisation can use
// them too.
debugTables_t &Tables() {
	static debugTables_t tables;
	return tables;
}

// Empties the target before appending the points in order, so the two windings must be different
// objects; copying one onto itself would lose its points.
void CopyWinding(axWinding &to, const axWinding &from) {
	to.SetNumPoints(0);
	to.EnsureAlloced(from.GetNumPoints(), false);
	for (int i = 0; i < from.GetNumPoints(); i++) {
		to.AddPoint(from[i]);
	}
}

// Keeps, in order, the entries living up to the time or later (a lifetime
// of 0 lasts until a clear with a later time); moves them with move.
template <class Entry, class Move> int Compact(Entry *entries, int count, int time, Move move) {
	if (time == 0) {
		return 0;
	}
	int kept = 0;
	for (int i = 0; i < count; i++) {
		// With lifetimes 100, 300 and 200 at time 200, the last two move to slots 0 and 1 and the
		// count becomes 2. The write slot never passes the read slot, so no unread entry is
		// overwritten.
		if (entries[i].lifeTime >= time) {
			if (kept != i) {
				move(entries[kept], entries[i]);
			}
			kept++;
		}
	}
	return kept;
}

}  // namespace

void RB_AddDebugLine(const axVec4 &color, const axVec3 &start, const axVec3 &end, int lifeTime, bool depthTest) {
	debugTables_t &t = Tables();
	if (t.numLines >= MAX_DEBUG_LINES) {
		return;
	}
	// The slot may hold an old entry, so every field has to be set anew.
	rbDebugLine_t &line = t.lines[t.numLines++];
	line.color = color;
	line.start = start;
	line.end = end;
	line.depthTest = depthTest;
	// With the clock at 1000, a lifetime of 500 gives 1500, and the line stays through clears up
	// to that time.
	line.lifeTime = t.lineClock + lifeTime;
}

void RB_AddDebugPolygon(const axVec4 &color, const axWinding &winding, int lifeTime, bool depthTest) {
	debugTables_t &t = Tables();
	if (t.numPolygons >= MAX_DEBUG_POLYGONS) {
		return;
	}
	rbDebugPolygon_t &poly = t.polygons[t.numPolygons++];
	poly.color = color;
	// The table keeps its own points, so the caller's winding may change or go away afterwards.
	CopyWinding(poly.winding, winding);
	poly.depthTest = depthTest;
	poly.lifeTime = t.polygonClock + lifeTime;
}

void RB_AddDebugText(const char *text, const axVec3 &origin, float scale, const axVec4 &color, const axMat3 &viewAxis,
	int align, int lifeTime, bool depthTest) {
	debugTables_t &t = Tables();
	if (t.numTexts >= MAX_DEBUG_TEXT) {
		return;
	}
	rbDebugText_t &entry = t.texts[t.numTexts++];
	entry.text = text;
	entry.origin = origin;
	entry.scale = scale;
	entry.color = color;
	entry.viewAxis = viewAxis;
	entry.align = align;
	entry.lifeTime = t.textClock + lifeTime;
	entry.depthTest = depthTest;
}

void RB_ClearDebugLines(int time) {
	debugTables_t &t = Tables();
	t.lineClock = time;
	t.numLines = Compact(t.lines, t.numLines, time, [](rbDebugLine_t &to, const rbDebugLine_t &from) { to = from; });
}

void RB_ClearDebugPolygons(int time) {
	debugTables_t &t = Tables();
	t.polygonClock = time;
	// The winding is refilled by CopyWinding, as when a polygon is added, so each slot keeps a
	// winding of its own.
	t.numPolygons = Compact(t.polygons, t.numPolygons, time, [](rbDebugPolygon_t &to, const rbDebugPolygon_t &from) {
		to.color = from.color;
		CopyWinding(to.winding, from.winding);
		to.depthTest = from.depthTest;
		to.lifeTime = from.lifeTime;
	});
}

void RB_ClearDebugText(int time) {
	debugTables_t &t = Tables();
	t.textClock = time;
	t.numTexts = Compact(t.texts, t.numTexts, time, [](rbDebugText_t &to, const rbDebugText_t &from) { to = from; });
}

void RB_FreeDebugTables() {
	debugTables_t &t = Tables();
	// Goes through all slots, not just those counted, because a clear lowers the count without
	// freeing what the dropped slots own.
	for (rbDebugPolygon_t &poly : t.polygons) {
		poly.winding.Clear();
	}
	for (rbDebugText_t &text : t.texts) {
		text.text.FreeData();
	}
	// The clocks stay as they are, so entries added later still count from the last clear.
	t.numLines = t.numPolygons = t.numTexts = 0;
}

int RB_NumDebugLines() { return Tables().numLines; }
// Only the first RB_NumDebugLines() entries are valid, and a clear may move them; the polygons and
// texts work the same way.
const rbDebugLine_t *RB_DebugLines() { return Tables().lines; }
int RB_NumDebugPolygons() { return Tables().numPolygons; }
const rbDebugPolygon_t *RB_DebugPolygons() { return Tables().polygons; }
int RB_NumDebugText() { return Tables().numTexts; }
const rbDebugText_t *RB_DebugText() { return Tables().texts; }
