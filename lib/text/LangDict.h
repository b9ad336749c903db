// axLangDict, the table of user-visible texts by "#str_" key.
#ifndef VORN3_LIB_TEXT_LANGDICT_H
#define VORN3_LIB_TEXT_LANGDICT_H

#include "lib/core/HashIndex.h"
#include "lib/core/List.h"
#include "lib/core/Str.h"

class axFile;

// One entry of a language table.
class axLangKeyValue {
public:
	axStr key;
	axStr value;
};

// A table of user-visible texts by key ("#str_" and a number), loaded from
// and saved as a language file:
//
//	{
//		"#str_00012"	"Hello"
//	}
//
// A key may occur more than once; lookups find the entry added last.
// Returned texts point into the entries (or are the argument itself) and
// stay valid until the table changes.
class axLangDict {
public:
	axLangDict();

	// Adds the pairs of a language file; false when it cannot be read.
	bool Load(const char *fileName, bool clear = true);
	// Writes every entry below the base path "fs_savepath"; false when the
	// file did not reach the disk whole (the old one stays, and the file
	// system says so).
	bool Save(const char *fileName) const;
	// The language file's text of every entry, into an open file.
	void Write(axFile *file) const;

	// The text for a "#str_" key; any other text comes back unchanged.
	const char *GetString(const char *text) const;
	// The key under which the text is stored, added under a new key when
	// needed; texts not to be localised come back unchanged.
	const char *AddString(const char *text);
	// Appends the pair as it is and indexes it.
	void AddKeyVal(const char *key, const char *value);
	void Clear();

	int GetNumKeyVals() const { return args.Num(); }
	const axLangKeyValue *GetKeyVal(int index) const { return &args[index]; }
	// Where automatic key numbering starts in an empty table.
	void SetBaseID(int id) { baseID = id; }

	// Whether a text is not to be localised: too short, a key already, a GUI
	// reference, a variable, or without any letter.
	static bool ExcludeString(const char *text);
	// The number for the next new key: one above the highest in use.
	int GetNextId() const;

private:
	axList<axLangKeyValue> args;
	axHashIndex hash;
	int baseID;

	// The number after the key's first five characters, every character
	// counted as a digit.
	static int GetHashKey(const char *key);
};

#endif
