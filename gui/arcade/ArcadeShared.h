// What the three arcade windows share: sounds, precaching, wrapping sums,
// request flags and their save form.
#ifndef VORN3_GUI_ARCADE_ARCADESHARED_H
#define VORN3_GUI_ARCADE_ARCADESHARED_H

#include <cstdint>

class axFile;
class axWinBool;

// What the three arcade windows do alike.

// Starts the sound shader on a channel of the session's primary sound world
// (nothing without one).
void GUI_PlayArcadeSound(const char *shader, int channel);

// Loads materials and sounds ahead of play, each made a default when missing.
void GUI_PrecacheArcade(const char *const *materials, int numMaterials, const char *const *sounds, int numSounds);

// Sums that wrap at 32 bits as the target's integers do: scores, counters
// and clocks that a definition or a save feeds never overflow.
inline int32_t GUI_WrapAdd(int32_t a, int32_t b) {
	return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}
inline int32_t GUI_WrapSub(int32_t a, int32_t b) {
	return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}

// A request flag of an arcade window by its GUI name.
struct axArcadeFlag {
	const char *name;
	axWinBool *var;
};

// The flag of the name among count, compared without regard to case; null
// for none.
axWinBool *GUI_FindArcadeFlag(const axArcadeFlag *flags, int count, const char *name);

// The flags' save form in order (each its evaluate flag and value), and the
// read of it: false when the file ends first.
void GUI_WriteArcadeFlags(const axArcadeFlag *flags, int count, axFile *file);
bool GUI_ReadArcadeFlags(const axArcadeFlag *flags, int count, axFile *file);

// Deletes every item of a list of owned pointers and empties it.
template <class List> void GUI_DeleteAll(List &list) {
	for (int i = 0; i < list.Num(); i++) {
		delete list[i];
	}
	list.Clear();
}

// The index of item in a list of pointers, -1 when it is not there.
template <class List, class T> int32_t GUI_IndexIn(const List &list, const T *item) {
	return item ? static_cast<int32_t>(list.FindIndex(const_cast<T *>(item))) : -1;
}

#endif
