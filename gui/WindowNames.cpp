// The name index of a window's subtree, kept in draw order.
#include "gui/WindowNames.h"

#include "gui/SimpleWindow.h"
#include "gui/Window.h"

namespace {

int Depth(const axWindow *w) {
	int depth = 0;
	for (; w && w->parent; w = w->parent) {
		depth++;
	}
	return depth;
}

// True when place a comes before place b in the depth-first draw order of
// the tree that holds both: the two paths are compared where they part.
bool DrawsBefore(const axWindowNames::place_t &a, const axWindowNames::place_t &b) {
	const axWindow *x = a.owner;
	const axWindow *y = b.owner;
	int ia = a.index;
	int ib = b.index;
	int dx = Depth(x);
	int dy = Depth(y);
	for (; dx > dy; dx--) {
		ia = x->drawIndex;
		x = x->parent;
	}
	for (; dy > dx; dy--) {
		ib = y->drawIndex;
		y = y->parent;
	}
	while (x != y) {
		ia = x->drawIndex;
		x = x->parent;
		ib = y->drawIndex;
		y = y->parent;
	}
	// On the same branch one place is the window whose subtree holds the
	// other, and a window comes before its subtree.
	return ia != ib ? ia < ib : a.owner == x;
}

const char *EntryName(const axDrawEntry &entry) {
	return entry.win ? entry.win->name.Text() : entry.simp->name.Text();
}

// Every entry of the subtree, in draw order.
void PlaceSubtree(axWindowNames &names, axWindow *w) {
	for (int i = 0; i < w->drawWindows.Num(); i++) {
		const axDrawEntry &entry = w->drawWindows[i];
		names.Place(EntryName(entry), {w, i});
		if (entry.win) {
			PlaceSubtree(names, entry.win);
		}
	}
}

} // namespace

std::string axWindowNames::Key(const char *name) {
	// The folding of CompareNoCase: ASCII letters only.
	std::string key(name);
	for (char &c : key) {
		if (c >= 'A' && c <= 'Z') {
			c = static_cast<char>(c - 'A' + 'a');
		}
	}
	return key;
}

const axWindowNames::place_t *axWindowNames::Find(const char *name) const {
	const auto found = places.find(Key(name));
	return found == places.end() ? nullptr : &found->second;
}

void axWindowNames::Place(const char *name, const place_t &place) {
	const auto added = places.emplace(Key(name), place);
	if (!added.second && DrawsBefore(place, added.first->second)) {
		added.first->second = place;
	}
}

void axWindowNames::PlaceAll(const axWindowNames &other) {
	for (const auto &named : other.places) {
		const auto added = places.insert(named);
		if (!added.second && DrawsBefore(named.second, added.first->second)) {
			added.first->second = named.second;
		}
	}
}

size_t axWindowNames::Allocated() const {
	size_t size = places.bucket_count() * sizeof(void *);
	for (const auto &named : places) {
		size += sizeof(named) + 2 * sizeof(void *) + named.first.capacity() + 1;
	}
	return size;
}

axDrawEntry *axWindow::FindChildByName(const char *childName) {
	if (!names) {
		names = new axWindowNames();
		PlaceSubtree(*names, this);
	}
	const axWindowNames::place_t *place = names->Find(childName);
	return place ? &place->owner->drawWindows[place->index] : nullptr;
}

void axWindow::AppendDrawEntry(const axDrawEntry &entry) {
	const int index = GUI_AppendDoubling(drawWindows, entry);
	axWindowNames *childNames = nullptr;
	if (entry.win) {
		entry.win->drawIndex = index;
		// The child's index is taken over; it is built again when the child
		// itself is searched.
		childNames = entry.win->names;
		entry.win->names = nullptr;
	}
	bool indexed = false;
	for (axWindow *w = this; w && !indexed; w = w->parent) {
		indexed = w->names != nullptr;
	}
	if (!indexed) {
		delete childNames;
		return;
	}
	axWindowNames added;
	if (childNames) {
		added.Swap(*childNames);
		delete childNames;
	} else if (entry.win) {
		PlaceSubtree(added, entry.win);
	}
	added.Place(EntryName(entry), {this, index});
	// In an ancestor's order the new entries come between this window's
	// older ones and its later siblings', so each name is placed.
	for (axWindow *up = parent; up; up = up->parent) {
		if (up->names) {
			up->names->PlaceAll(added);
		}
	}
	if (names) {
		// The smaller index goes into the larger: a deep chain of windows
		// is merged once, not once per level.
		if (added.Num() > names->Num()) {
			names->Swap(added);
		}
		names->PlaceAll(added);
	}
}

void axWindow::ForgetNames() {
	for (axWindow *w = this; w; w = w->parent) {
		delete w->names;
		w->names = nullptr;
	}
}

void axWindow::RenumberDrawEntries(int from) {
	for (int i = from; i < drawWindows.Num(); i++) {
		if (drawWindows[i].win) {
			drawWindows[i].win->drawIndex = i;
		}
	}
	ForgetNames();
}
