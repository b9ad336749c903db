// Lists of brushes: linking, copies, plane numbering, splitting, and the
// merge and chop of a level's brushes.

#include "tools/aas/BrushList.h"

#include <cmath>
#include <vector>

#include "framework/Common.h"
#include "tools/aas/Brush.h"
#include "tools/aas/BrushBoundsIndex.h"
#include "tools/aas/BrushMap.h"

// Keeps singly linked lists of brushes with running counts, and reduces a level's brushes by
// merging and chopping them. A brush has one next pointer, so it can be in one list at a time, and
// moving it means reading next before it is linked elsewhere. Merge and Chop number the side
// planes first, then rebuild the list from the brushes that remain.
void axBrushList::AddToTail(axBrush *brush) {
	brush->next = nullptr;
	if (tail) {
		tail->next = brush;
	} else {
		head = brush;
	}
	tail = brush;
	numBrushes++;
	numSides += brush->GetNumSides();
}

void axBrushList::AddListToTail(axBrushList &other) {
	for (axBrush *b = other.head, *next; b; b = next) {
		next = b->next;
		AddToTail(b);
	}
	// Emptied without freeing, because the brushes now belong to this list.
	other = axBrushList();
}

void axBrushList::AddToFront(axBrush *brush) {
	brush->next = head;
	head = brush;
	if (!tail) {
		tail = brush;
	}
	numBrushes++;
	numSides += brush->GetNumSides();
}

void axBrushList::AddListToFront(axBrushList &other) {
	for (axBrush *b = other.head, *next; b; b = next) {
		next = b->next;
		// Adding one by one reverses their order: a, b put before c gives b, a, c.
		AddToFront(b);
	}
	other = axBrushList();
}

// Unlinks the brush without freeing it; a brush that is not in the list is ignored.
void axBrushList::Remove(axBrush *brush) {
	axBrush *last = nullptr;
	for (axBrush *b = head; b; last = b, b = b->next) {
		if (b != brush) {
			continue;
		}
		if (last) {
			last->next = b->next;
		} else {
			head = b->next;
		}
		if (b == tail) {
			tail = last;
		}
		numBrushes--;
		numSides -= b->GetNumSides();
		return;
	}
}

void axBrushList::Delete(axBrush *brush) {
	for (axBrush *b = head; b; b = b->next) {
		if (b == brush) {
			Remove(brush);
			delete brush;
			return;
		}
	}
}

axBrushList axBrushList::Copy() const {
	axBrushList list;
	for (const axBrush *b = head; b; b = b->next) {
		list.AddToTail(b->Copy());
	}
	return list;
}

void axBrushList::Free() {
	for (axBrush *b = head, *next; b; b = next) {
		next = b->next;
		delete b;
	}
	*this = axBrushList();
}

axBounds axBrushList::Bounds() const {
	axBounds bounds;
	bounds.Clear();
	for (const axBrush *b = head; b; b = b->next) {
		bounds.AddBounds(b->bounds);
	}
	return bounds;
}

void axBrushList::FlagSidesOnPlane(const axPlane &plane, int flag) {
	for (axBrush *b = head; b; b = b->next) {
		if (std::fabs(b->bounds.PlaneDistance(plane)) > 0.1f) {
			continue;
		}
		for (int i = 0; i < b->GetNumSides(); i++) {
			axBrushSide *side = b->GetSide(i);
			// A side with a winding is judged by its points, one without by comparing the planes,
			// which must also face the same way.
			if (side->winding) {
				if (side->winding->PlaneSide(plane, 0.1f) == axPlane::SIDE_ON) {
					side->flags |= flag;
				}
			} else if (std::fabs(side->plane.d - plane.d) <= 0.01f && side->plane.Normal().Compare(plane.Normal(), 0.00001f)) {
				side->flags |= flag;
			}
		}
	}
}

void axBrushList::NumberSidePlanes(axPlaneSet &planeSet) {
	planeSet.SetGranularity(128);
	planeSet.Resize(512);
	for (axBrush *b = head; b; b = b->next) {
		for (int i = 0; i < b->GetNumSides(); i++) {
			axBrushSide *side = b->GetSide(i);
			side->planeNum = planeSet.FindOrAddPlane(side->plane, 0.00001f, 0.01f);
		}
	}
}

void axBrushList::Split(const axPlane &plane, int planeNum, axBrushList &frontList, axBrushList &backList,
	bool useSavedSide) const {
	frontList = axBrushList();
	backList = axBrushList();
	for (const axBrush *b = head; b; b = b->next) {
		// With neither low bit set in the saved side, the brush is copied to the back list without
		// a cut.
		if (useSavedSide && !(b->savedSplitSide & 3)) {
			backList.AddToTail(b->Copy());
			continue;
		}
		axBrush *front = nullptr;
		axBrush *back = nullptr;
		b->Split(plane, planeNum, &front, &back);
		if (front) {
			frontList.AddToTail(front);
		}
		if (back) {
			backList.AddToTail(back);
		}
	}
}

void axBrushList::Merge(brushMergeAllowed_t mergeAllowed) {
	axCommon *common = axLib::common;
	common->Printf("[Brush Merge]\n");
	common->Printf("%6d original brushes\n", numBrushes);
	axPlaneSet planeSet(1024, 1024);
	NumberSidePlanes(planeSet);

	// A walk from the head would meet the same candidates in the same order:
	// the index only leaves out those whose bounds lie apart. Brushes merged
	// away leave the index at once and the list in one sweep at the end.
	axBrushBoundsIndex index(*this);
	std::vector<axBrush *> candidates;
	int numMerges = 0;
	for (axBrush *b1 = head; b1; b1 = b1->next) {
		if (!index.Contains(b1)) {
			continue;
		}
		bool merged = true;
		while (merged) {
			merged = false;
			index.Near(b1->bounds, 0.1f, candidates);
			for (axBrush *b2 : candidates) {
				if (b2 == b1 || (mergeAllowed && !mergeAllowed(b1, b2))) {
					continue;
				}
				if (b1->MergeWith(b2)) {
					index.Remove(b2);
					// The merged brush has grown and may now reach others, so the index is updated
					// and the candidates are gathered again.
					index.Update(b1);
					numMerges++;
					PrintProgress("\r%6d", numMerges);
					merged = true;
					break;
				}
			}
		}
	}
	axBrushList kept;
	for (axBrush *b = head, *next; b; b = next) {
		next = b->next;
		if (index.Contains(b)) {
			kept.AddToTail(b);
		} else {
			delete b;
		}
	}
	*this = kept;
	common->Printf("\r%6d brushes merged\n", numMerges);
}

// Cuts overlapping brushes apart. The head is compared with the brushes after it; once replaced,
// its pieces wait at the tail for their own turn, and if it survives it moves to the finished
// list.
void axBrushList::Chop(brushChopAllowed_t chopAllowed) {
	axPlaneSet planeSet(1024, 1024);
	NumberSidePlanes(planeSet);
	axBrushList keep;
	while (head) {
		axBrush *b1 = head;
		bool replaced = false;
		for (axBrush *b2 = b1->next, *next; b2 && !replaced; b2 = next) {
			// Read now because b2 may be deleted below.
			next = b2->next;
			bool overlap = true;
			for (int i = 0; i < 3; i++) {
				if (b2->bounds[1][i] <= b1->bounds[0][i] || b1->bounds[1][i] <= b2->bounds[0][i]) {
					overlap = false;
				}
			}
			if (!overlap) {
				continue;
			}
			bool touching = false;
			for (int i = 0; i < b1->GetNumSides() && !touching; i++) {
				for (int j = 0; j < b2->GetNumSides(); j++) {
					// Opposite planes have numbers that differ in the lowest bit, such as 6 and 7.
					// Brushes that face each other across one plane cannot overlap.
					if ((b1->GetSide(i)->planeNum ^ 1) == b2->GetSide(j)->planeNum) {
						touching = true;
						break;
					}
				}
			}
			if (touching) {
				continue;
			}

			axBrushList sub1;
			axBrushList sub2;
			// Stays above 2 when b1 may not be cut, which leaves b2 as the only choice below.
			int c1 = 999999;
			bool firstMade = false;
			if (!chopAllowed || chopAllowed(b2, b1)) {
				if (!b1->Subtract(b2, sub1)) {
					continue;
				}
				if (sub1.Num() == 0) {
					// b1 lies inside b2.
					Delete(b1);
					replaced = true;
					continue;
				}
				c1 = sub1.Num();
				firstMade = true;
			}
			if (chopAllowed && !chopAllowed(b1, b2)) {
				// Here only b1 may be cut, and that is accepted for at most two pieces.
				if (firstMade && c1 <= 2) {
					AddListToTail(sub1);
					Delete(b1);
					replaced = true;
				} else {
					sub1.Free();
				}
				continue;
			}
			if (!b2->Subtract(b1, sub2)) {
				sub1.Free();
				continue;
			}
			if (sub2.Num() == 0) {
				// b2 lies inside b1.
				sub1.Free();
				Delete(b2);
				continue;
			}
			const int c2 = sub2.Num();
			// The cut with fewer pieces wins, and a tie cuts b2. Counts of 2 and 2 replace b2, 1
			// and 2 replace b1, 3 and 2 replace b2. With 3 and 3 both stay whole and still
			// overlap.
			if ((c1 <= 2 && c2 <= c1) || (c1 > 2 && c2 <= 2)) {
				sub1.Free();
				AddListToTail(sub2);
				Delete(b2);
			} else if (c1 <= 2) {
				sub2.Free();
				AddListToTail(sub1);
				Delete(b1);
				replaced = true;
			} else {
				sub1.Free();
				sub2.Free();
			}
		}
		if (!replaced) {
			// Unlinked first, since AddToTail overwrites the next pointer this list still needs.
			Remove(b1);
			keep.AddToTail(b1);
		}
	}
	*this = keep;
}

void WriteBrushListToMap(const axBrushList &list, const axStr &fileName, const axStr &suffix) {
	axBrushMap map(fileName, suffix);
	for (const axBrush *b = list.Head(); b; b = b->next) {
		map.WriteBrush(b);
	}
}
