// The program's global data in a save game, byte order marked, and the
// checksum a save is matched to its scripts by.
#include <cstring>
#include <vector>

#include "game/GameWorld.h"
#include "game/framework/SaveGame.h"
#include "game/script/Script_Opcodes.h"
#include "game/script/Script_Program.h"
#include "game/script/Script_SaveOrder.h"
#include "lib/hash/Md4.h"

// Carries the script program's global memory through a save game and back. MarkGlobals uses the
// variable definitions to find the words that hold numbers, and both Save and Restore convert a
// copy of the memory with that map, not the live block. Save writes the extra script sources, then
// the bytes that differ from the defaults, then the part above numVariableDefaults, and last a
// checksum of the statements. Restore reads in that same order and compiles the sources before it
// marks, so the map covers their definitions too. Its result says whether the checksums agree.
void axProgram::MarkGlobals(axScriptWordMap &map) const {
	for (int n = 0; n < varDefs.Num(); n++) {
		const axVarDef *def = varDefs[n];
		if (def->initialized == axVarDef::stackVariable || !def->Type()) {
			continue;
		}
		switch (def->Kind()) {
		case ev_float:
		case ev_vector:
		case ev_entity:
		case ev_boolean:
		case ev_pointer:
		case ev_object:
			break;
		default:
			continue;
		}
		const uint8_t *p = def->value.bytePtr;
		// Only a value inside the global block has an offset in it, so a definition whose value
		// lies elsewhere is left out.
		if (p >= variables && p < variables + MAX_GLOBALS) {
			map.Mark(static_cast<int>(p - variables), def->Type());
		}
	}
}

void axProgram::Save(axSaveGame *savefile) const {
	for (const axStrList *sources : {&laterFiles, &consoleTexts}) {
		savefile->WriteInt(sources->Num());
		for (int i = 0; i < sources->Num(); i++) {
			savefile->WriteString((*sources)[i].Text());
		}
	}

	// Both images in the target's order, so the changed bytes are the same on every host.
	axScriptWordMap map(MAX_GLOBALS);
	MarkGlobals(map);
	std::vector<uint8_t> image(variables, variables + MAX_GLOBALS);
	std::vector<uint8_t> defaults(variableDefaults, variableDefaults + MAX_GLOBALS);
	map.Convert(image.data());
	map.Convert(defaults.data());
	// Each changed byte goes out as its index and its value. If only byte 8 differs and now holds
	// 1, the save gets 8, 1 and then the closing -1, which can't be an index.
	for (int i = 0; i < numVariableDefaults; i++) {
		if (image[static_cast<size_t>(i)] != defaults[static_cast<size_t>(i)]) {
			savefile->WriteInt(i);
			savefile->WriteByte(image[static_cast<size_t>(i)]);
		}
	}
	savefile->WriteInt(-1);
	savefile->WriteInt(numVariables);
	// These bytes are written changed or not and carry no index: their place follows from the
	// count just written.
	for (int i = numVariableDefaults; i < numVariables; i++) {
		savefile->WriteByte(image[static_cast<size_t>(i)]);
	}
	savefile->WriteInt(Checksum(false));
}

bool axProgram::Restore(axRestoreGame *savefile) {
	// In the order they compiled in: a text that compiles otherwise now
	// fails the checksum.
	int num;
	savefile->ReadInt(num);
	savefile->CheckCount(num, 4, "script files");
	axStr source;
	for (int i = 0; i < num; i++) {
		savefile->ReadString(source);
		CompileFile(source.Text());
	}
	savefile->ReadInt(num);
	savefile->CheckCount(num, 4, "console scripts");
	for (int i = 0; i < num; i++) {
		savefile->ReadString(source);
		CompileText(SCRIPT_CONSOLE_SOURCE, source.Text(), true);
	}

	axScriptWordMap map(MAX_GLOBALS);
	MarkGlobals(map);
	std::vector<uint8_t> image(variables, variables + MAX_GLOBALS);
	// The saved bytes are single bytes of big-endian words, so the image must be in that order
	// before they are laid over it. A 32-bit 1 has its set byte at offset 3 there, but at offset 0
	// on a little-endian host. Bytes the save doesn't list keep what memory holds now, so the
	// globals must be at their defaults here.
	map.Convert(image.data());
	int index;
	for (savefile->ReadInt(index); index >= 0; savefile->ReadInt(index)) {
		if (index >= MAX_GLOBALS) {
			savefile->Error("script global %d beyond the global data (%d bytes)", index, MAX_GLOBALS);
		}
		savefile->ReadByte(image[static_cast<size_t>(index)]);
	}
	int size;
	savefile->ReadInt(size);
	if (size > MAX_GLOBALS) {
		savefile->Error("script globals of %d bytes beyond the global data (%d bytes)", size, MAX_GLOBALS);
	}
	// This matches what Save wrote only if numVariableDefaults is the same as it was then.
	for (int i = numVariableDefaults; i < size; i++) {
		savefile->ReadByte(image[static_cast<size_t>(i)]);
	}
	map.Convert(image.data());
	std::memcpy(variables, image.data(), MAX_GLOBALS);

	int savedChecksum;
	savefile->ReadInt(savedChecksum);
	if (savedChecksum != Checksum(savefile->GetBuildNumber() < SAVEGAME_BUILD_NUMBER)) {
		// The load is refused for it: the player is told.
		gameLocal.Printf("WARNING: Real Script checksum didn't match the one from the savegame!\n");
		return false;
	}
	return true;
}

namespace {

void PutBig16(uint8_t *p, int value) {
	p[0] = static_cast<uint8_t>(value >> 8);
	p[1] = static_cast<uint8_t>(value);
}

void PutBig32(uint8_t *p, int32_t value) {
	const uint32_t v = static_cast<uint32_t>(value);
	p[0] = static_cast<uint8_t>(v >> 24);
	p[1] = static_cast<uint8_t>(v >> 16);
	p[2] = static_cast<uint8_t>(v >> 8);
	p[3] = static_cast<uint8_t>(v);
}

int DefNumber(const axVarDef *def) { return def ? def->num : -1; }

} // namespace

// Lays each statement out as a 20-byte big-endian record and hashes them all: opcode at 0, operand
// numbers at 4, 8 and 12, line at 16, file at 18. Bytes 2 and 3 stay zero. As line numbers count,
// moving a statement to another line changes the result.
int32_t axProgram::Checksum(bool oldSave) const {
	const int ENTRY = 20;
	std::vector<uint8_t> block(static_cast<size_t>(numStatements) * ENTRY, 0);
	// Old saves counted the argument size of object calls made before their
	// functions were defined as the first zero argument-size constant.
	int oldArgs = -1;
	if (oldSave) {
		for (const axVarDef *def = GetDefList("<IMMEDIATE>"); def; def = def->Next()) {
			if (def->Kind() == ev_argsize && def->value.argSize == 0) {
				oldArgs = def->num;
				break;
			}
		}
	}
	for (int i = 0; i < numStatements; i++) {
		const axScriptStatement &st = statements[i];
		uint8_t *entry = &block[static_cast<size_t>(i) * ENTRY];
		PutBig16(entry, st.op);
		PutBig32(entry + 4, DefNumber(st.a));
		PutBig32(entry + 8, DefNumber(st.b));
		const bool oldCall = oldSave && st.op == OBJECTCALL && st.flags == 1 && st.c;
		PutBig32(entry + 12, oldCall ? oldArgs : DefNumber(st.c));
		PutBig16(entry + 16, st.linenumber);
		PutBig16(entry + 18, st.file);
	}
	return static_cast<int32_t>(MD4_BlockChecksum(block.data(), static_cast<int>(block.size())));
}
