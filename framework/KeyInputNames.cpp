// Key names: named keys, single characters, hex forms and localised names.
#include "framework/KeyInput.h"

#include "framework/CVarSystem.h"
#include "framework/Common.h"
#include "lib/core/Str.h"
#include "lib/text/CmdArgs.h"
#include "lib/text/LangDict.h"

// Key names: the fixed table of named keys, the single characters and the
// "0x" form of everything else, and the localised forms the menus show.

namespace {

// One row serves both directions: KeyNumberForName goes from name to number, and LocalizedKeyName
// from number to name.
struct keyName_t {
	const char *name;
	int keyNum;
	// The language dictionary's identifier of the name shown to the user.
	const char *localizedId;
};

// The numbers are not consecutive within a group: JOY27 is 223 but JOY28 is 225. A key has to be
// looked up by its row, not computed from its neighbour. The names are written to the
// configuration file, so renaming a row makes saved bindings for it unreadable.
const keyName_t keyNames[] = {
	{"TAB", 9, "#str_07018"},
	{"ENTER", 13, "#str_07019"},
	{"ESCAPE", 27, "#str_07020"},
	{"SPACE", 32, "#str_07021"},
	{"BACKSPACE", 127, "#str_07022"},
	{"UPARROW", 133, "#str_07023"},
	{"DOWNARROW", 134, "#str_07024"},
	{"LEFTARROW", 135, "#str_07025"},
	{"RIGHTARROW", 136, "#str_07026"},
	{"ALT", 140, "#str_07027"},
	{"RIGHTALT", 253, "#str_07027"},
	{"CTRL", 141, "#str_07028"},
	{"SHIFT", 142, "#str_07029"},
	{"LWIN", 137, "#str_07030"},
	{"RWIN", 138, "#str_07031"},
	{"MENU", 139, "#str_07032"},
	{"COMMAND", 128, "#str_07033"},
	{"CAPSLOCK", 129, "#str_07034"},
	{"SCROLL", 130, "#str_07035"},
	{"PRINTSCREEN", 252, "#str_07179"},
	{"F1", 149, "#str_07036"},
	{"F2", 150, "#str_07037"},
	{"F3", 151, "#str_07038"},
	{"F4", 152, "#str_07039"},
	{"F5", 153, "#str_07040"},
	{"F6", 154, "#str_07041"},
	{"F7", 155, "#str_07042"},
	{"F8", 156, "#str_07043"},
	{"F9", 157, "#str_07044"},
	{"F10", 158, "#str_07045"},
	{"F11", 159, "#str_07046"},
	{"F12", 160, "#str_07047"},
	{"INS", 143, "#str_07048"},
	{"DEL", 144, "#str_07049"},
	{"PGDN", 145, "#str_07050"},
	{"PGUP", 146, "#str_07051"},
	{"HOME", 147, "#str_07052"},
	{"END", 148, "#str_07053"},
	{"MOUSE1", 187, "#str_07054"},
	{"MOUSE2", 188, "#str_07055"},
	{"MOUSE3", 189, "#str_07056"},
	{"MOUSE4", 190, "#str_07057"},
	{"MOUSE5", 191, "#str_07058"},
	{"MOUSE6", 192, "#str_07059"},
	{"MOUSE7", 193, "#str_07060"},
	{"MOUSE8", 194, "#str_07061"},
	{"MWHEELUP", 196, "#str_07131"},
	{"MWHEELDOWN", 195, "#str_07132"},
	{"JOY1", 197, "#str_07062"},
	{"JOY2", 198, "#str_07063"},
	{"JOY3", 199, "#str_07064"},
	{"JOY4", 200, "#str_07065"},
	{"JOY5", 201, "#str_07066"},
	{"JOY6", 202, "#str_07067"},
	{"JOY7", 203, "#str_07068"},
	{"JOY8", 204, "#str_07069"},
	{"JOY9", 205, "#str_07070"},
	{"JOY10", 206, "#str_07071"},
	{"JOY11", 207, "#str_07072"},
	{"JOY12", 208, "#str_07073"},
	{"JOY13", 209, "#str_07074"},
	{"JOY14", 210, "#str_07075"},
	{"JOY15", 211, "#str_07076"},
	{"JOY16", 212, "#str_07077"},
	{"JOY17", 213, "#str_07078"},
	{"JOY18", 214, "#str_07079"},
	{"JOY19", 215, "#str_07080"},
	{"JOY20", 216, "#str_07081"},
	{"JOY21", 217, "#str_07082"},
	{"JOY22", 218, "#str_07083"},
	{"JOY23", 219, "#str_07084"},
	{"JOY24", 220, "#str_07085"},
	{"JOY25", 221, "#str_07086"},
	{"JOY26", 222, "#str_07087"},
	{"JOY27", 223, "#str_07088"},
	{"JOY28", 225, "#str_07089"},
	{"JOY29", 226, "#str_07090"},
	{"JOY30", 227, "#str_07091"},
	{"JOY31", 228, "#str_07092"},
	{"JOY32", 229, "#str_07093"},
	{"AUX1", 230, "#str_07094"},
	{"AUX2", 233, "#str_07095"},
	{"AUX3", 234, "#str_07096"},
	{"AUX4", 235, "#str_07097"},
	{"AUX5", 237, "#str_07098"},
	{"AUX6", 238, "#str_07099"},
	{"AUX7", 239, "#str_07100"},
	{"AUX8", 240, "#str_07101"},
	{"AUX9", 243, "#str_07102"},
	{"AUX10", 244, "#str_07103"},
	{"AUX11", 245, "#str_07104"},
	{"AUX12", 246, "#str_07105"},
	{"AUX13", 247, "#str_07106"},
	{"AUX14", 248, "#str_07107"},
	{"AUX15", 250, "#str_07108"},
	{"AUX16", 251, "#str_07109"},
	{"KP_HOME", 165, "#str_07110"},
	{"KP_UPARROW", 166, "#str_07111"},
	{"KP_PGUP", 167, "#str_07112"},
	{"KP_LEFTARROW", 168, "#str_07113"},
	{"KP_5", 169, "#str_07114"},
	{"KP_RIGHTARROW", 170, "#str_07115"},
	{"KP_END", 171, "#str_07116"},
	{"KP_DOWNARROW", 172, "#str_07117"},
	{"KP_PGDN", 173, "#str_07118"},
	{"KP_ENTER", 174, "#str_07119"},
	{"KP_INS", 175, "#str_07120"},
	{"KP_DEL", 176, "#str_07121"},
	{"KP_SLASH", 177, "#str_07122"},
	{"KP_MINUS", 179, "#str_07123"},
	{"KP_PLUS", 181, "#str_07124"},
	{"KP_NUMLOCK", 182, "#str_07125"},
	{"KP_STAR", 183, "#str_07126"},
	{"KP_EQUALS", 184, "#str_07127"},
	{"PAUSE", 132, "#str_07128"},
	{"SEMICOLON", 59, "#str_07129"},
	{"APOSTROPHE", 39, "#str_07130"},
};
constexpr int NUM_KEY_NAMES = sizeof(keyNames) / sizeof(keyNames[0]);
// Adding or removing a row means changing this count as well.
static_assert(NUM_KEY_NAMES == 117, "the key-name table has 117 rows");

// The text of a language identifier in the selected language.
const char *LocalizedText(const char *id) {
	return common->GetLanguageDict()->GetString(id);
}

// Null tells LocalizedKeyName to use the byte or "0x" form instead.
const keyName_t *NameRowForKey(int keyNum) {
	for (const keyName_t &row : keyNames) {
		if (row.keyNum == keyNum) {
			return &row;
		}
	}
	return nullptr;
}

// Reads the lower-case digits that LocalizedKeyName writes.
int HexDigit(char c) {
	if (c >= '0' && c <= '9') {
		return c - '0';
	}
	if (c >= 'a' && c <= 'f') {
		return c - 'a' + 10;
	}
	return 0;
}

// Characters that stand for themselves: printable, and none that would end
// or split the quoted name on a command line.
bool IsNamedByCharacter(int keyNum) {
	// Semicolon and apostrophe have rows of their own in the table instead. The double quote has
	// none, so its name is the hex form, "0x22".
	return keyNum > 32 && keyNum < 127 && keyNum != '"' && keyNum != '\'' && keyNum != ';';
}

}

int axKeyInput::KeyNumberForName(const char *name) {
	if (!name || !name[0]) {
		return -1;
	}
	// The single character is tried first, so "5" means the key with code 53, not key number 5.
	// Case matters here, unlike in the table: "a" is 97 and "A" is 65. The unsigned cast keeps
	// characters above 127 from turning negative and being mistaken for the -1 of a failed lookup.
	if (!name[1]) {
		return static_cast<unsigned char>(name[0]);
	}
	// Exactly four characters are required. "0x1b" gives 1 * 16 + 11 = 27, the same key as
	// "ESCAPE".
	if (name[0] == '0' && name[1] == 'x' && name[2] && name[3] && !name[4]) {
		return HexDigit(name[2]) * 16 + HexDigit(name[3]);
	}
	for (const keyName_t &row : keyNames) {
		if (!axStr::CompareNoCase(name, row.name)) {
			return row.keyNum;
		}
	}
	return -1;
}

const char *axKeyInput::LocalizedKeyName(int keyNum, bool localized) {
	// The character and hex forms share this buffer, so a caller has to use or copy one result
	// before asking for another. KeyName goes through here and overwrites it as well.
	static char text[8];
	if (keyNum == -1) {
		return "<KEY NOT FOUND>";
	}
	if (keyNum < 0 || keyNum >= K_LAST_KEY) {
		return "<OUT OF RANGE>";
	}
	// This comes before the table, so a printable key goes by its character even in a localized
	// list.
	if (IsNamedByCharacter(keyNum)) {
		text[0] = static_cast<char>(keyNum);
		text[1] = '\0';
		return text;
	}
	// A row whose identifier does not start with '#' would show its plain name in every language.
	if (const keyName_t *row = NameRowForKey(keyNum)) {
		return localized && row->localizedId[0] == '#' ? LocalizedText(row->localizedId) : row->name;
	}
	// A key above 160 without a row is shown to the user as the character with that code. The
	// plain form must not do this, because the configuration needs a name that reads back the same
	// on a command line. Key 224 is shown as the byte 0xE0 but saved as "0xe0".
	if (localized && keyNum > 160) {
		text[0] = static_cast<char>(keyNum);
		text[1] = '\0';
		return text;
	}
	static const char hex[] = "0123456789abcdef";
	text[0] = '0';
	text[1] = 'x';
	// Two digits cover numbers up to 255, so the range check above has to keep K_LAST_KEY at 256
	// or less. For 224 the digits are 14 and 0, which KeyNumberForName turns back into 14 * 16 + 0
	// = 224.
	text[2] = hex[keyNum >> 4];
	text[3] = hex[keyNum & 15];
	text[4] = '\0';
	return text;
}

const char *axKeyInput::KeyName(int keyNum) {
	// The plain name does not depend on the chosen language, so bindings saved under one language
	// load under another.
	return LocalizedKeyName(keyNum, false);
}

const char *axKeyInput::KeysForBinding(const char *binding) {
	// The list is built in one static buffer, which the next call overwrites.
	static char keyList[1024];
	keyList[0] = '\0';
	if (binding && binding[0] && keys) {
		for (int i = 0; i < K_LAST_KEY; i++) {
			if (!IsBoundTo(i, binding)) {
				continue;
			}
			// Names past the buffer's end are left out whole or in part.
			if (keyList[0]) {
				axStr::Append(keyList, sizeof(keyList), LocalizedText("#str_07183"));
			}
			axStr::Append(keyList, sizeof(keyList), LocalizedKeyName(i, true));
		}
	}
	// An empty list means no key is bound, or that no binding was asked for; the dictionary's text
	// for that case is shown instead.
	if (!keyList[0]) {
		axStr::Copynz(keyList, LocalizedText("#str_07133"), sizeof(keyList));
	}
	// The lowering works byte by byte on single-byte text and covers the accented capitals too:
	// 'A' (0x41) becomes 0x61, and 0xC4 becomes 0xE4. It runs last, so separators and the fallback
	// text are lowered as well.
	for (char *c = keyList; *c; c++) {
		const unsigned char u = static_cast<unsigned char>(*c);
		if ((u >= 'A' && u <= 'Z') || (u >= 0xC0 && u <= 0xDF)) {
			*c = static_cast<char>(u + 0x20);
		}
	}
	return keyList;
}

void axKeyInput::CompleteKeyArgument(const axCmdArgs &args, argCompletionCallback_t callback) {
	static const char characters[] = "*,-=./[\\]1234567890abcdefghijklmnopqrstuvwxyz";
	static_assert(sizeof(characters) - 1 == 45, "45 keys complete as their character");
	// Each offer is the whole line, command name included, so the same function serves both "bind"
	// and "unbind".
	const char *command = args.Argv(0);
	for (const char *c = characters; *c; c++) {
		callback(axStr::FormatRotating("%s %c", command, *c));
	}
	// The character list above leaves out semicolon and apostrophe, which are offered here by
	// their names.
	for (const keyName_t &row : keyNames) {
		callback(axStr::FormatRotating("%s %s", command, row.name));
	}
}
