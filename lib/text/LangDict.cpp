// The language table's keys, lookups, file loading and saving, and the
// numbering of new texts.
#include "lib/text/LangDict.h"

#include <cctype>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "framework/Common.h"
#include "framework/filesystem/FileSystem.h"
#include "lib/text/Lexer.h"

namespace {

// Keys are spread by their number, so neighbouring keys never collide.
constexpr int HASH_SIZE = 4096;
constexpr int INDEX_SIZE = 8192;
// The growth step of the entries and of the hash index while the table is small; from 4 * 256 =
// 1024 entries on, AddKeyVal raises the index's step.
constexpr int GRANULARITY = 256;

// Set by the first key of any table with more than digits after its prefix.
bool warnedInvalidKey = false;

// The standard text-to-integer conversion, held to the int range.
int TextToInt(const char *text) {
	// strtoll stops at the first character that is no digit, so "00012" and "12ab" both give 12,
	// and text without a leading number gives 0. "99999999999" fits a long long and is then cut to
	// INT_MAX.
	const long long value = std::strtoll(text, nullptr, 10);
	return value > INT_MAX ? INT_MAX : value < INT_MIN ? INT_MIN : static_cast<int>(value);
}

// The text as a language file's quoted string: what the reader's escapes
// resolve back to the same characters.
void AppendEscaped(axStr &out, const char *text) {
	// Only these five characters need an escape; every other byte goes out as it is. A text of a,
	// quote, b becomes a, backslash, quote, b.
	for (const char *p = text; *p; p++) {
		switch (*p) {
		case '\t': out.Append("\\t"); break;
		case '\n': out.Append("\\n"); break;
		case '\r': out.Append("\\r"); break;
		case '"': out.Append("\\\""); break;
		case '\\': out.Append("\\\\"); break;
		default: out.Append(*p); break;
		}
	}
}

}

axLangDict::axLangDict() : args(GRANULARITY), hash(HASH_SIZE, INDEX_SIZE), baseID(0) {
	hash.SetGranularity(GRANULARITY);
}

void axLangDict::Clear() {
	args.Clear();
	hash.Free();
	// AddKeyVal may have raised the step to half the size of a large table, so an emptied one
	// starts again from the small step. The base ID is kept.
	hash.SetGranularity(GRANULARITY);
}

// "#str_00012" gives 12 whatever its leading zeros. Other characters still count by their distance
// from '0': "#str_1a" gives 1 * 10 + 49 = 59, the same as "#str_59", so a lookup must compare the
// whole key as well. The sum is unsigned because long keys wrap. Lookups come through here too and
// can set off the warning.
int axLangDict::GetHashKey(const char *key) {
	uint32_t number = 0;
	bool invalid = false;
	const size_t length = std::strlen(key);
	for (size_t i = 5; i < length; i++) {
		const char c = key[i];
		if (c < '0' || c > '9') {
			invalid = true;
		}
		number = number * 10 + static_cast<uint32_t>(c - '0');
	}
	if (invalid && !warnedInvalidKey) {
		warnedInvalidKey = true;
		axLib::common->Warning("We have at least one invalid key in a language dict: %s\n"
							   " (might still work, but Vorn3 really wants #str_01234, i.e. only a number after "
							   "'#str_')\n",
							   key);
	}
	return static_cast<int>(number);
}

void axLangDict::AddKeyVal(const char *key, const char *value) {
	axLangKeyValue kv;
	kv.key = key;
	kv.value = value;
	// Large tables grow by half, their chains with them.
	axGrowForAppend(args, 4 * GRANULARITY);
	if (args.Num() >= 4 * GRANULARITY) {
		hash.SetGranularity(args.Num() / 2);
	}
	// Append returns the new entry's index, which is what the hash index stores; GetString uses it
	// to get back to the entry.
	hash.Add(GetHashKey(kv.key.Text()), args.Append(kv));
}

// Null and empty text give an empty string, never null. An unknown key comes back as the argument
// itself, so it shows up on screen instead of its text.
const char *axLangDict::GetString(const char *text) const {
	if (!text || !text[0]) {
		return "";
	}
	if (axStr::CompareN(text, "#str_", 5) != 0) {
		return text;
	}
	for (int i = hash.First(GetHashKey(text)); i != -1; i = hash.Next(i)) {
		if (args[i].key.Compare(text) == 0) {
			return args[i].value.Text();
		}
	}
	axLib::common->Warning("Unknown string id %s", text);
	return text;
}

bool axLangDict::Load(const char *fileName, bool clear) {
	// The table is emptied before the file is read, so a failed load with clear set leaves it
	// empty.
	if (clear) {
		Clear();
	}
	void *buffer = nullptr;
	const int length = axLib::fileSystem->ReadFile(fileName, &buffer, nullptr);
	if (length <= 0) {
		if (buffer) {
			axLib::fileSystem->FreeFile(buffer);
		}
		return false;
	}
	const char *text = static_cast<const char *>(buffer);
	axLexer src(LEXER_ERRORS_AS_WARNINGS | LEXER_NO_STRING_JOIN | LEXER_LONG_LITERALS | LEXER_BACKSLASH_JOIN);
	// The text ends at its first zero byte or at the file's length, whichever comes first.
	src.LoadMemory(text, static_cast<int>(strnlen(text, static_cast<size_t>(length))), fileName, 1);
	if (!src.IsLoaded()) {
		axLib::fileSystem->FreeFile(buffer);
		return false;
	}
	src.ExpectTokenString("{");
	axToken key;
	axToken value;
	while (src.ReadToken(&key) && key != "}") {
		// A key whose value is missing, at the end of the file or before the closing brace, is
		// dropped and ends the reading.
		if (!src.ReadToken(&value) || value == "}") {
			break;
		}
		if (key.CompareN("#font_", 6) != 0) {
			AddKeyVal(key.Text(), value.Text());
		}
	}
	axLib::common->Printf("%i strings read from %s\n", args.Num(), fileName);
	// The lexer reads straight from this buffer, so it is freed only after the last token. The
	// lexer's destructor runs later but does not free memory it was lent.
	axLib::fileSystem->FreeFile(buffer);
	return true;
}

bool axLangDict::Save(const char *fileName) const {
	axFile *f = axLib::fileSystem->OpenFileWrite(fileName, "fs_savepath");
	if (!f) {
		return false;
	}
	Write(f);
	return axLib::fileSystem->CloseFile(f);
}

void axLangDict::Write(axFile *f) const {
	f->WriteFloatString("// string table\n// english\n//\n\n{\n");
	axStr line;
	for (int i = 0; i < args.Num(); i++) {
		line = "\t\"";
		AppendEscaped(line, args[i].key.Text());
		line.Append("\"\t\"");
		AppendEscaped(line, args[i].value.Text());
		line.Append("\"\n");
		f->Write(line.Text(), line.Length());
	}
	f->WriteFloatString("\n}\n");
}

// "12:30" is excluded for want of a letter, "OK" is not. The cast matters because isalpha is
// undefined for negative char values.
bool axLangDict::ExcludeString(const char *text) {
	if (!text || std::strlen(text) <= 1) {
		return true;
	}
	if (axStr::CompareN(text, "#str_", 5) == 0 || axStr::CompareNoCaseN(text, "gui::", 5) == 0 || text[0] == '$') {
		return true;
	}
	for (const char *p = text; *p; p++) {
		if (std::isalpha(static_cast<unsigned char>(*p))) {
			return false;
		}
	}
	return true;
}

int axLangDict::GetNextId() const {
	if (args.Num() == 0) {
		return baseID;
	}
	// Starting from baseID keeps new numbers above it even when the stored keys are lower: base
	// 100 with a highest key of 42 gives 101.
	int highest = baseID;
	axStr number;
	for (int i = 0; i < args.Num(); i++) {
		number = args[i].key;
		number.StripLeadingText("#str_");
		const int id = TextToInt(number.Text());
		if (id > highest) {
			highest = id;
		}
	}
	// Past the top of the range the numbering wraps rather than overflows.
	return static_cast<int>(static_cast<uint32_t>(highest) + 1u);
}

const char *axLangDict::AddString(const char *text) {
	if (ExcludeString(text)) {
		return text;
	}
	// A text already stored keeps its first key, so equal texts share one.
	for (int i = 0; i < args.Num(); i++) {
		if (args[i].value.Compare(text) == 0) {
			return args[i].key.Text();
		}
	}
	char key[32];
	axStr::snPrintf(key, sizeof(key), "#str_%08i", GetNextId());
	AddKeyVal(key, text);
	// The entry's own copy of the key is returned, since the local buffer ends with this call.
	return args[args.Num() - 1].key.Text();
}
