// A dictionary in files and text: its binary form, the braced text a parser
// reads, its checksum, its print-out and the pools' listing commands.
#include "lib/core/Dict.h"

#include <cstddef>

#include "framework/Common.h"
#include "framework/filesystem/File.h"
#include "lib/core/Swap.h"
#include "lib/hash/Crc32.h"
#include "lib/text/Parser.h"

namespace {

// The reader's buffer for one string, its terminator included.
constexpr int MAX_STRING = 1024;

void WriteString(axFile *f, const axStr &s) {
	if (s.Length() > MAX_STRING - 2) {
		axLib::common->Error("axDict::WriteToFileHandle: bad string");
	}
	f->Write(s.Text(), s.Length() + 1);
}

// Reads up to and with the terminating zero; a file that ends first or a
// text that does not fit is refused.
void ReadString(axFile *f, char (&buffer)[MAX_STRING]) {
	for (int i = 0;; i++) {
		if (i == MAX_STRING) {
			axLib::common->Error("axDict::ReadFromFileHandle: bad string");
		}
		if (f->Read(&buffer[i], 1) != 1) {
			axLib::common->Error("axDict::ReadFromFileHandle: unexpected end of file");
		}
		if (buffer[i] == '\0') {
			return;
		}
	}
}

void ListPool(const axStrPool &pool, const char *what) {
	axList<const axPoolStr *> strings(16);
	for (int i = 0; i < pool.Num(); i++) {
		strings.Append(pool[i]);
	}
	strings.Sort([](const axPoolStr *const *a, const axPoolStr *const *b) {
		return axStr::CompareNoCase((*a)->Text(), (*b)->Text());
	});
	for (int i = 0; i < strings.Num(); i++) {
		axLib::common->Printf("%s\n", strings[i]->Text());
	}
	axLib::common->Printf("%5d %s\n", strings.Num(), what);
}

}

void axDict::WriteToFileHandle(axFile *f) const {
	const int32_t count = SwapLittleLong(args.Num());
	f->Write(&count, sizeof(count));
	for (int i = 0; i < args.Num(); i++) {
		WriteString(f, *args[i].key);
		WriteString(f, *args[i].value);
	}
}

void axDict::ReadFromFileHandle(axFile *f) {
	Clear();
	int32_t count;
	if (f->Read(&count, sizeof(count)) != sizeof(count)) {
		axLib::common->Error("axDict::ReadFromFileHandle: unexpected end of file");
	}
	count = SwapLittleLong(count);
	// Nothing is sized by the count: a forged one ends where the file does.
	char key[MAX_STRING];
	char value[MAX_STRING];
	for (int i = 0; i < count; i++) {
		ReadString(f, key);
		ReadString(f, value);
		Set(key, value);
	}
}

bool axDict::Parse(axParser &parser) {
	bool unique = true;
	axToken token;
	axToken value;
	parser.ExpectTokenString("{");
	if (!parser.ReadToken(&token)) {
		parser.Error("Unexpected end of file");
		return unique;
	}
	while (token.type != TOKEN_PUNCTUATION || token != "}") {
		if (token.type != TOKEN_STRING) {
			parser.Error("Expected quoted string, but found '%s'", token.Text());
		}
		// The end of the text ends the dictionary, even when errors do not abandon it.
		if (!parser.ReadToken(&value)) {
			parser.Error("Unexpected end of file");
			break;
		}
		if (FindKey(token.Text())) {
			parser.Warning("'%s' already defined", token.Text());
			unique = false;
		}
		Set(token.Text(), value.Text());
		if (!parser.ReadToken(&token)) {
			parser.Error("Unexpected end of file");
			break;
		}
	}
	return unique;
}

uint32_t axDict::Checksum() const {
	axList<axKeyValue> sorted = args;
	sorted.Sort([](const axKeyValue *a, const axKeyValue *b) {
		return axStr::Compare(a->GetKey().Text(), b->GetKey().Text());
	});
	uint32_t crc;
	CRC32_Start(crc);
	for (int i = 0; i < sorted.Num(); i++) {
		CRC32_AddBytes(crc, sorted[i].GetKey().Text(), sorted[i].GetKey().Length());
		CRC32_AddBytes(crc, sorted[i].GetValue().Text(), sorted[i].GetValue().Length());
	}
	CRC32_End(crc);
	return crc;
}

void axDict::Print() const {
	for (int i = 0; i < args.Num(); i++) {
		axLib::common->Printf("%s = %s\n", args[i].GetKey().Text(), args[i].GetValue().Text());
	}
}

void Dict_ShowMemoryUsage_f(const axCmdArgs &) {
	const axStrPool &keys = axDict::GlobalKeys();
	const axStrPool &values = axDict::GlobalValues();
	axLib::common->Printf("%5zd KB in %d keys\n", static_cast<ptrdiff_t>(keys.Size() >> 10), keys.Num());
	axLib::common->Printf("%5zd KB in %d values\n", static_cast<ptrdiff_t>(values.Size() >> 10), values.Num());
}

void Dict_ListKeys_f(const axCmdArgs &) {
	ListPool(axDict::GlobalKeys(), "keys");
}

void Dict_ListValues_f(const axCmdArgs &) {
	ListPool(axDict::GlobalValues(), "values");
}
