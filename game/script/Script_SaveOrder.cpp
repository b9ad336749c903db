// axScriptWordMap's marking of number words and their byte swap, and the
// marking of an object class's fields.
#include "game/script/Script_SaveOrder.h"

#include <cstring>

#include "lib/core/Swap.h"

// Works out which 4-byte words of a block of script memory hold numbers, and reverses the bytes of
// those words on a little-endian host. MarkObjectFields walks the program's field definitions and
// hands Mark those that belong to a class chain. Marking has to come before Convert, which leaves
// unmarked words alone.
void axScriptWordMap::Mark(int offset, const axTypeDef *type) {
	if (!type || offset < 0 || (offset & 3)) {
		return;
	}
	int count;
	switch (type->Kind()) {
	case ev_float:
	case ev_entity:
	case ev_boolean:
	case ev_pointer:
	case ev_field:
	case ev_object:
		count = 1;
		break;
	case ev_vector:
		count = 3;
		break;
	default:
		count = 0;
		break;
	}
	// A vector at offset 8 marks words 2, 3 and 4. A word that would run past size stays unmarked,
	// so Convert doesn't reach beyond the block.
	for (int i = 0; i < count && offset + 4 * i + 4 <= size; i++) {
		words[static_cast<size_t>(offset / 4 + i)] = true;
	}
}

void axScriptWordMap::Convert(uint8_t *block) const {
	if (SwapIsBigEndian()) {
		return;
	}
	for (size_t i = 0; i < words.size(); i++) {
		if (words[i]) {
			uint8_t *w = block + 4 * i;
			const uint8_t b0 = w[0];
			const uint8_t b1 = w[1];
			w[0] = w[3];
			w[1] = w[2];
			w[2] = b1;
			w[3] = b0;
		}
	}
}

void MarkObjectFields(axScriptWordMap &map, const axProgram &program, const axTypeDef *type) {
	for (int i = 0; i < program.NumDefs(); i++) {
		const axVarDef *def = program.GetDefByNum(i);
		if (def->Kind() != ev_field || !def->scope || !def->scope->Type()) {
			continue;
		}
		for (const axTypeDef *t = type; t && t != &type_object; t = t->SuperClass()) {
			if (def->scope == t->def) {
				map.Mark(def->value.ptrOffset, def->Type()->FieldType());
				break;
			}
		}
	}
}
