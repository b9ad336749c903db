// The draw entries of a window's subtree by name.
#ifndef VORN3_GUI_WINDOWNAMES_H
#define VORN3_GUI_WINDOWNAMES_H

#include <cstddef>
#include <string>
#include <unordered_map>

class axWindow;

// The draw entries of one window's subtree by name, without regard to case.
// Each name keeps the entry that a depth-first walk in draw order meets
// first, so a look-up answers as the walk would, whatever the tree's size.
class axWindowNames {
public:
	// Entry `index` of the owner's draw list.
	struct place_t {
		axWindow *owner;
		int index;
	};

	// Null for a name the subtree does not hold.
	const place_t *Find(const char *name) const;
	// A name keeps whichever of its places comes first in draw order.
	void Place(const char *name, const place_t &place);
	// Places every name of the other index in this one.
	void PlaceAll(const axWindowNames &other);
	void Swap(axWindowNames &other) { places.swap(other.places); }
	size_t Num() const { return places.size(); }
	size_t Allocated() const;

private:
	static std::string Key(const char *name);

	std::unordered_map<std::string, place_t> places;
};

#endif
