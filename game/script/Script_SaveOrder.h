// axScriptWordMap, which keeps saved script memory in one byte order.
#ifndef VORN3_GAME_SCRIPT_SCRIPT_SAVEORDER_H
#define VORN3_GAME_SCRIPT_SCRIPT_SAVEORDER_H

#include <cstdint>
#include <vector>

#include "game/script/Script_Program.h"

// Save games carry script memory (object data, global data, value stacks)
// as the big-endian target holds it, so a save is the same on every host.
// The memory has no types of its own: a map marks which of its 4-byte words
// hold numbers (floats, integers, references) by the definitions laid over
// it, and converting a marked word reverses its bytes on a little-endian
// host. Converting twice gives the memory back.
class axScriptWordMap {
public:
	explicit axScriptWordMap(int size) : words(static_cast<size_t>((size + 3) / 4), false), size(size) {}

	// Marks the numbers a value of the type holds at the offset.
	void Mark(int offset, const axTypeDef *type);
	// Converts every marked word of the block (host order <-> target order).
	void Convert(uint8_t *block) const;

private:
	std::vector<bool> words;
	int size;
};

// Marks the fields of an object class and its super classes (built-in
// object type excluded) at their offsets in an instance.
void MarkObjectFields(axScriptWordMap &map, const axProgram &program, const axTypeDef *type);

#endif
