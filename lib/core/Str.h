// axStr, the engine's text type.
#ifndef VORN3_LIB_CORE_STR_H
#define VORN3_LIB_CORE_STR_H

#include <cstdarg>
#include <cstddef>

#include "lib/core/Assert.h"
#include "lib/core/Lib.h"

template <class T> class axList;
class axCmdArgs;
class axVec4;

// The engine's text type. Texts of up to 19 characters live in the inline
// buffer; longer ones move to a heap block that grows in steps of 32 bytes and
// never shrinks while the string lives. Characters are unsigned bytes
// throughout; case folding touches only 'A' to 'Z' unless an operation says
// otherwise.
class axStr {
public:
	static constexpr int BASE_BUFFER_SIZE = 20;
	static constexpr int ALLOC_GRANULARITY = 32;

	axStr();
	axStr(const char *text);
	axStr(const axStr &other);
	// Takes the other's heap block; the other is left empty.
	axStr(axStr &&other) noexcept;
	~axStr();

	int Length() const { return len; }
	const char *Text() const { return data; }
	// Bytes available at Text(), the terminator included.
	int Allocated() const { return alloced; }
	// Bytes of the heap block; 0 while the text is in the inline buffer.
	int HeapAllocated() const { return data != baseBuffer ? alloced : 0; }

	char operator[](int index) const {
		axassert(index >= 0 && index <= len);
		return data[index];
	}
	char &operator[](int index) {
		axassert(index >= 0 && index <= len);
		return data[index];
	}

	axStr &operator=(const char *text);
	axStr &operator=(const axStr &other);
	axStr &operator=(axStr &&other) noexcept;

	void Empty();
	void Append(char c);
	void Append(const axStr &text);
	void Append(const char *text);
	// Appends at most count characters of text, fewer when it ends sooner.
	void Append(const char *text, int count);
	axStr &operator+=(char c) { Append(c); return *this; }
	axStr &operator+=(const char *text) { Append(text); return *this; }
	axStr &operator+=(const axStr &text) { Append(text); return *this; }
	// The index is clamped to 0 ... Length().
	void Insert(char c, int index);
	void Insert(const char *text, int index);
	void CapLength(int count);
	void ToLower();
	void ToUpper();

	friend axStr operator+(const axStr &a, const axStr &b);
	friend axStr operator+(const axStr &a, const char *b);
	friend axStr operator+(const char *a, const axStr &b);
	// Case-sensitive equality, as list searches and the unique split use it.
	friend bool operator==(const axStr &a, const axStr &b) { return Compare(a.data, b.data) == 0; }
	friend bool operator!=(const axStr &a, const axStr &b) { return Compare(a.data, b.data) != 0; }
	friend bool operator==(const axStr &a, const char *b) { return Compare(a.data, b) == 0; }
	friend bool operator!=(const axStr &a, const char *b) { return Compare(a.data, b) != 0; }

	// Storage.
	void EnsureAlloced(int amount, bool keepOld = true) {
		if (amount > alloced) {
			ReAllocate(amount, keepOld);
		}
	}
	void ReAllocate(int amount, bool keepOld);
	// Room for extra more characters, the block at least doubling: a text
	// built piece by piece then takes linear time rather than a copy every
	// 32 bytes. The block may end larger than the steps would make it.
	void GrowBy(int extra) {
		const int amount = len + extra + 1;
		if (amount > alloced) {
			ReAllocate(amount > 2 * alloced ? amount : 2 * alloced, true);
		}
	}
	// Releases the heap block; the string is left empty in its inline buffer.
	void FreeData();

	// Comparisons of plain texts: -1 when a sorts first, 0 when equal, 1 otherwise.
	static int Compare(const char *a, const char *b);
	static int CompareN(const char *a, const char *b, int n);
	static int CompareNoCase(const char *a, const char *b);
	static int CompareNoCaseN(const char *a, const char *b, int n);
	static int CompareNoCaseNoColor(const char *a, const char *b);
	// Case-blind, '\' equal to '/', and a name with folders below it sorts
	// before the files of the same folder.
	static int ComparePath(const char *a, const char *b);
	static int ComparePathN(const char *a, const char *b, int n);
	int Compare(const char *text) const { return Compare(data, text); }
	int CompareN(const char *text, int n) const { return CompareN(data, text, n); }
	int CompareNoCase(const char *text) const { return CompareNoCase(data, text); }
	int CompareNoCaseN(const char *text, int n) const { return CompareNoCaseN(data, text, n); }
	int CompareNoCaseNoColor(const char *text) const { return CompareNoCaseNoColor(data, text); }
	int ComparePath(const char *text) const { return ComparePath(data, text); }
	int ComparePathN(const char *text, int n) const { return ComparePathN(data, text, n); }

	// Character classes, counting the Latin-1 letters as well.
	static bool HasLower(const char *text);
	static bool HasUpper(const char *text);

	// Colour escapes: "^" followed by any character but the terminator and the space.
	static bool IsColor(const char *text) {
		return text && text[0] == '^' && text[1] != '\0' && text[1] != ' ';
	}
	static int LengthWithoutColors(const char *text);
	static void RemoveColors(char *text);
	// The colour an escape selects: entry i & 15 of the colour table, so the
	// escape character itself can be passed ("^1" red, "^a" red too).
	static const axVec4 &ColorForIndex(int i);

	// String hashes for the hash index: the sum of character × (position + 119).
	static int Hash(const char *text);
	static int IHash(const char *text);
	// A hash whose values spread over all 32 bits (FNV-1a), for tables that
	// grow large: the sums above crowd texts that differ only in digits into
	// a few thousand values. Case-blind it folds 'A' to 'Z' only, as the
	// case-blind compares do.
	static int SpreadHash(const char *text, bool caseSensitive = true);

	// Search. end -1 means the last character (FindChar) or the length (FindText).
	static int FindChar(const char *text, char c, int start = 0, int end = -1);
	int FindChar(char c, int start = 0, int end = -1) const { return FindChar(data, c, start, end); }
	static int FindText(const char *text, const char *sub, bool caseSensitive = true, int start = 0, int end = -1);
	int FindText(const char *sub, bool caseSensitive = true, int start = 0, int end = -1) const {
		return FindText(data, sub, caseSensitive, start, end);
	}
	int FindLastChar(char c) const;
	// Wildcard match with "*", "?" and "[...]" classes; the filter need only
	// match a prefix of the name.
	static bool Filter(const char *filter, const char *name, bool caseSensitive);

	// Stripping and editing.
	void StripLeading(char c);
	void StripLeadingText(const char *text);
	bool StripLeadingOnce(const char *text);
	void StripTrailing(char c);
	void StripTrailingText(const char *text);
	bool StripTrailingOnce(const char *text);
	void StripTrailingWhitespace();
	void Trim();
	void StripQuotes();
	void Replace(const char *oldText, const char *newText);
	// Null for an empty piece; result holds the piece otherwise.
	const char *MidTo(int start, int count, axStr &result) const;
	axStr Mid(int start, int count) const;
	axStr Left(int count) const { return Mid(0, count); }
	axStr Right(int count) const;

	// Paths; both slashes separate folders.
	// The bucket of a file name, 0 to 1023, from the part before its first dot.
	static int FileNameHash(const char *name);
	int FileNameHash() const { return FileNameHash(data); }
	void BackSlashesToSlashes();
	void StripFileExtension();
	void StripAllExtensions();
	void SetFileExtension(const char *extension);
	void DefaultFileExtension(const char *extension);
	void DefaultPath(const char *basePath);
	void AppendPath(const char *text);
	void StripFilename();
	void StripPath();
	void ExtractFilePath(axStr &dest) const;
	void ExtractFileName(axStr &dest) const;
	void ExtractFileBase(axStr &dest) const;
	void ExtractFileExtension(axStr &dest) const;
	static void StripMediaName(const char *name, axStr &out);
	static bool HasExtension(const char *name, const char *extension);
	static bool IsNumeric(const char *text);

	// Lists of strings. Split and SplitUnique return the number of tokens found;
	// Join and JoinUnique append to this string and return the elements' lengths
	// plus one for each gap between two elements.
	static int Split(axList<axStr> &list, const char *text, char separator);
	static int SplitUnique(axList<axStr> &list, const char *text, char separator);
	int Join(const axList<axStr> &list, const char *separator);
	int JoinUnique(const axList<axStr> &list, const char *separator);

	// Bounded copies and prints into fixed buffers; all of them terminate.
	static void Copynz(char *dest, const char *src, int destSize);
	static void Append(char *dest, int size, const char *src);
	// Returns the length stored in dest.
	static int snPrintf(char *dest, int size, const char *format, ...) AX_PRINTF_LIKE(3, 4);
	// Returns -1 when the text was cut.
	static int vsnPrintf(char *dest, int size, const char *format, va_list args) AX_PRINTF_LIKE(3, 0);
	static int Format(axStr &dest, const char *format, ...) AX_PRINTF_LIKE(2, 3);
	static int FormatArgs(axStr &dest, const char *format, va_list args) AX_PRINTF_LIKE(2, 0);
	// Formats into one of four rotating buffers, valid until four more calls.
	static char *FormatRotating(const char *format, ...) AX_PRINTF_LIKE(1, 2);
	// The values separated by blanks, each without trailing zeros or point,
	// in rotating buffers of their own.
	static const char *FloatsToText(const float *values, int count, int precision);
	// measure 0 is sizes ("B" ... "GB"), 1 rates ("B/s" ... "GB/s").
	int FormatBestUnit(const char *format, float value, int measure);
	void FormatInUnit(const char *format, float value, int unit, int measure);
	// Thousands separated by commas, right-aligned in 11 characters.
	static axStr FormatNumber(int number);

	// Strings keep no memory of their own to set up or report.
	static void InitMemory() {}
	static void ShutdownMemory() {}
	static void PurgeMemory() {}

protected:
	// Appends exactly n bytes of text, which may lie in our own buffer; for
	// texts whose length is known, such as the lexer's tokens.
	void AppendBytes(const char *text, int n);

private:
	int len;
	char *data;
	int alloced;
	char baseBuffer[BASE_BUFFER_SIZE];

	void Init() {
		len = 0;
		alloced = BASE_BUFFER_SIZE;
		data = baseBuffer;
		baseBuffer[0] = '\0';
	}
	bool Owns(const char *text) const { return text >= data && text < data + alloced; }
	void Take(axStr &other);
};

// Pass straight to the system's bounded print; the terminator is not forced.
int PlainVsnprintf(char *dest, int size, const char *format, va_list args) AX_PRINTF_LIKE(3, 0);
int PlainSnprintf(char *dest, int size, const char *format, ...) AX_PRINTF_LIKE(3, 4);

// Handler of the console command "showStringMemory"; strings keep no pools to show.
void Str_ShowMemoryUsage_f(const axCmdArgs &args);

#endif
