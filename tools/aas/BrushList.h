// axBrushList, brushes chained through their next links.
#ifndef VORN3_TOOLS_AAS_BRUSHLIST_H
#define VORN3_TOOLS_AAS_BRUSHLIST_H

#include "lib/geometry/Bounds.h"
#include "lib/math/PlaneSet.h"

class axBrush;

// Whether the second brush may be merged into the first, or the victim be
// cut by the keeper.
typedef bool (*brushMergeAllowed_t)(const axBrush *b1, const axBrush *b2);
typedef bool (*brushChopAllowed_t)(const axBrush *keeper, const axBrush *victim);

// Brushes chained through their next links. The list owns none of them: it
// is passed and copied as a plain value, and only Free and Delete (or whoever
// takes a brush out) delete brushes.
class axBrushList {
public:
	axBrushList() : head(nullptr), tail(nullptr), numBrushes(0), numSides(0) {}

	axBrush *Head() const { return head; }
	axBrush *Tail() const { return tail; }
	int Num() const { return numBrushes; }
	int NumSides() const { return numSides; }

	void AddToTail(axBrush *brush);
	// Leaves the other list empty.
	void AddListToTail(axBrushList &other);
	void AddToFront(axBrush *brush);
	// The other list's brushes end up in front in reverse order.
	void AddListToFront(axBrushList &other);
	// Unlinks the brush when the list holds it.
	void Remove(axBrush *brush);
	// Unlinks and deletes the brush when the list holds it.
	void Delete(axBrush *brush);
	// A deep copy of every brush, in order.
	axBrushList Copy() const;
	void Free();
	axBounds Bounds() const;

	// Flags the sides that lie on the plane (windings either way round,
	// sides without one only facing the same way).
	void FlagSidesOnPlane(const axPlane &plane, int flag);
	// Every side's plane number in the set.
	void NumberSidePlanes(axPlaneSet &planeSet);
	// The pieces of every brush go to the two lists; with useSavedSide a
	// brush whose saved side code is on neither side is copied to the back.
	void Split(const axPlane &plane, int planeNum, axBrushList &frontList, axBrushList &backList,
		bool useSavedSide) const;
	// Merges touching brushes into fewer convex ones.
	void Merge(brushMergeAllowed_t mergeAllowed);
	// Makes the brushes free of overlap, cutting the one that makes fewer
	// fragments.
	void Chop(brushChopAllowed_t chopAllowed);

private:
	axBrush *head;
	axBrush *tail;
	int numBrushes;
	int numSides;
};

// Writes the list's brushes to "<fileName without extension><suffix>.map".
void WriteBrushListToMap(const axBrushList &list, const axStr &fileName, const axStr &suffix);

#endif
