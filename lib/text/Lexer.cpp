// The lexer's sources, punctuation tables, errors and warnings.
#include "lib/text/Lexer.h"

#include <climits>
#include <cstddef>
#include <cstdarg>
#include <cstring>

#include "framework/Common.h"
#include "framework/filesystem/FileSystem.h"
#include "lib/core/Heap.h"

// Gives a lexer its source text and its punctuation table, and reports its errors. The source is
// either read from a file into a buffer the lexer owns or borrowed from the caller, and FreeSource
// must release one before the next is loaded. SetPunctuations builds chains of entries by first
// byte, which ReadPunctuation walks to find the longest match at the read position. Error and
// Warning pass their arguments on to VError and VWarning, where the flags decide what becomes of
// the message. The default chains and the root folder are shared between lexers.
const axPunctuation axDefaultPunctuations[] = {
	{ ">>=", P_RSHIFT_ASSIGN },
	{ "<<=", P_LSHIFT_ASSIGN },
	{ "...", P_PARMS },
	{ "##", P_PRECOMPMERGE },
	{ "&&", P_LOGIC_AND },
	{ "||", P_LOGIC_OR },
	{ ">=", P_LOGIC_GEQ },
	{ "<=", P_LOGIC_LEQ },
	{ "==", P_LOGIC_EQ },
	{ "!=", P_LOGIC_UNEQ },
	{ "*=", P_MUL_ASSIGN },
	{ "/=", P_DIV_ASSIGN },
	{ "%=", P_MOD_ASSIGN },
	{ "+=", P_ADD_ASSIGN },
	{ "-=", P_SUB_ASSIGN },
	{ "++", P_INC },
	{ "--", P_DEC },
	{ "&=", P_BIN_AND_ASSIGN },
	{ "|=", P_BIN_OR_ASSIGN },
	{ "^=", P_BIN_XOR_ASSIGN },
	{ ">>", P_RSHIFT },
	{ "<<", P_LSHIFT },
	{ "->", P_POINTERREF },
	{ "::", P_CPP1 },
	{ ".*", P_CPP2 },
	{ "*", P_MUL },
	{ "/", P_DIV },
	{ "%", P_MOD },
	{ "+", P_ADD },
	{ "-", P_SUB },
	{ "=", P_ASSIGN },
	{ "&", P_BIN_AND },
	{ "|", P_BIN_OR },
	{ "^", P_BIN_XOR },
	{ "~", P_BIN_NOT },
	{ "!", P_LOGIC_NOT },
	{ ">", P_LOGIC_GREATER },
	{ "<", P_LOGIC_LESS },
	{ ".", P_REF },
	{ ",", P_COMMA },
	{ ";", P_SEMICOLON },
	{ ":", P_COLON },
	{ "?", P_QUESTIONMARK },
	{ "(", P_PARENTHESESOPEN },
	{ ")", P_PARENTHESESCLOSE },
	{ "{", P_BRACEOPEN },
	{ "}", P_BRACECLOSE },
	{ "[", P_SQBRACKETOPEN },
	{ "]", P_SQBRACKETCLOSE },
	{ "\\", P_BACKSLASH },
	{ "#", P_PRECOMP },
	{ "$", P_DOLLAR },
	{ nullptr, 0 },
};

namespace {

// Counts the closing null row too, whose link is set to -1 but never reached.
constexpr int DEFAULT_PUNCTUATION_COUNT = sizeof(axDefaultPunctuations) / sizeof(axDefaultPunctuations[0]);

// The default table's lookup, shared by every lexer that uses it and built once.
int defaultPunctuationTable[256];
int defaultNextPunctuation[DEFAULT_PUNCTUATION_COUNT];
bool defaultPunctuationsBuilt = false;

// Empty until SetRootFolder is called, which LoadFile takes as having no root folder.
char rootFolder[256];

// Chains the entries by their first byte, longest text first, entries of
// equal length in table order.
void BuildPunctuationChains(const axPunctuation *table, int *first, int *next, int count) {
	for (int c = 0; c < 256; c++) {
		first[c] = -1;
	}
	for (int i = 0; i < count; i++) {
		next[i] = -1;
	}
	for (int i = 0; table[i].p; i++) {
		// Without the cast, a byte above 127 could give a negative index where char is signed.
		const int c = static_cast<unsigned char>(table[i].p[0]);
		const size_t length = std::strlen(table[i].p);
		int prev = -1;
		int e = first[c];
		// Stepping past equal lengths keeps table order among them. For '>' the chain becomes
		// ">>=", ">=", ">>", ">". ReadPunctuation takes the first match, so with ">" in front the
		// longer ones would never be found.
		while (e >= 0 && std::strlen(table[e].p) >= length) {
			prev = e;
			e = next[e];
		}
		next[i] = e;
		if (prev < 0) {
			first[c] = i;
		} else {
			next[prev] = i;
		}
	}
}

}

// ---------------------------------------------------------------------------
// Construction
// ---------------------------------------------------------------------------

void axLexer::Init(int newFlags) {
	loaded = 0;
	allocated = 0;
	buffer = nullptr;
	scriptP = nullptr;
	endP = nullptr;
	lastScriptP = nullptr;
	whiteSpaceStartP = nullptr;
	whiteSpaceEndP = nullptr;
	fileTime = 0;
	length = 0;
	line = 0;
	lastLine = 0;
	tokenAvailable = 0;
	lastFromSaved = false;
	flags = newFlags;
	punctuations = nullptr;
	punctuationTable = nullptr;
	nextPunctuation = nullptr;
	next = nullptr;
	hadError = false;
	// Must come after the table pointers are set to null, because it frees whatever they point to
	// unless that is the shared default.
	SetPunctuations(nullptr);
}

axLexer::axLexer() {
	Init(0);
}

axLexer::axLexer(int newFlags) {
	Init(newFlags);
}

axLexer::axLexer(const char *name, int newFlags, bool OSPath) {
	Init(newFlags);
	// A failed load is not reported here; the lexer then stays unloaded, and the caller has to ask
	// IsLoaded.
	LoadFile(name, OSPath);
}

axLexer::axLexer(const char *ptr, int len, const char *name, int newFlags) {
	Init(newFlags);
	LoadMemory(ptr, len, name);
}

axLexer::~axLexer() {
	FreeSource();
	FreePunctuationTable();
}

// ---------------------------------------------------------------------------
// Punctuation tables
// ---------------------------------------------------------------------------

void axLexer::FreePunctuationTable() {
	// The shared default arrays must outlive every lexer, so only a lexer's own arrays are
	// deleted. Both pointers end up null, which makes a second call harmless.
	if (punctuationTable != defaultPunctuationTable) {
		delete[] punctuationTable;
	}
	if (nextPunctuation != defaultNextPunctuation) {
		delete[] nextPunctuation;
	}
	punctuationTable = nullptr;
	nextPunctuation = nullptr;
}

void axLexer::CreatePunctuationTable(const axPunctuation *table) {
	if (table == axDefaultPunctuations) {
		FreePunctuationTable();
		punctuationTable = defaultPunctuationTable;
		nextPunctuation = defaultNextPunctuation;
		// Built by the first lexer that needs it; later ones only point at the finished arrays.
		if (!defaultPunctuationsBuilt) {
			defaultPunctuationsBuilt = true;
			BuildPunctuationChains(table, defaultPunctuationTable, defaultNextPunctuation, DEFAULT_PUNCTUATION_COUNT);
		}
		return;
	}
	// The 256 heads have a fixed size and are reused from one custom table to the next. The links
	// need one slot per entry, so they are allocated anew each time.
	if (!punctuationTable || punctuationTable == defaultPunctuationTable) {
		punctuationTable = new int[256];
	}
	if (nextPunctuation != defaultNextPunctuation) {
		delete[] nextPunctuation;
	}
	int count = 0;
	while (table[count].p) {
		count++;
	}
	// An empty table has no links, and all its heads are -1, so ReadPunctuation matches nothing.
	nextPunctuation = count > 0 ? new int[count] : nullptr;
	BuildPunctuationChains(table, punctuationTable, nextPunctuation, count);
}

void axLexer::SetPunctuations(const axPunctuation *table) {
	// Only the pointer is kept: a custom table must live as long as the lexer uses it, since
	// ReadPunctuation takes texts and ids from it.
	punctuations = table ? table : axDefaultPunctuations;
	CreatePunctuationTable(punctuations);
}

const char *FindPunctuationText(const axPunctuation *table, int id) {
	for (int i = 0; table[i].p; i++) {
		if (table[i].n == id) {
			return table[i].p;
		}
	}
	return "unknown punctuation";
}

int FindPunctuationId(const axPunctuation *table, const char *text) {
	for (int i = 0; table[i].p; i++) {
		if (std::strcmp(table[i].p, text) == 0) {
			return table[i].n;
		}
	}
	// 0 is also the id in the default table's closing row.
	return 0;
}

const char *axLexer::GetPunctuationFromId(int id) const {
	return FindPunctuationText(punctuations, id);
}

int axLexer::GetPunctuationId(const char *text) const {
	return FindPunctuationId(punctuations, text);
}

int axLexer::ReadPunctuation(axToken *out) {
	const char *p = scriptP;
	const ptrdiff_t available = endP - p;
	for (int i = punctuationTable[At(p)]; i >= 0; i = nextPunctuation[i]) {
		const char *text = punctuations[i].p;
		int l = 0;
		// The length test comes before p[l] is read, as borrowed text need not be terminated. With
		// just ">>" left, ">>=" stops at two characters and fails, ">=" fails at its second, and
		// ">>" matches.
		while (text[l] && l < available && p[l] == text[l]) {
			l++;
		}
		if (!text[l]) {
			// The reader has emptied the token.
			out->AppendText(text, l);
			out->type = TOKEN_PUNCTUATION;
			out->subtype = punctuations[i].n;
			scriptP = p + l;
			return 1;
		}
	}
	// Without a match neither the token nor the read position has changed, so the caller can try
	// something else.
	return 0;
}

// ---------------------------------------------------------------------------
// Loading
// ---------------------------------------------------------------------------

void axLexer::SetRootFolder(const char *path) {
	axStr::Copynz(rootFolder, path, sizeof(rootFolder));
}

int axLexer::LoadFile(const char *name, bool OSPath) {
	if (loaded) {
		axLib::common->Error("axLexer::LoadFile: another script already loaded");
	}
	axStr path;
	// An OS path is used as given; otherwise root folder "base" and name "a.txt" give
	// "base/a.txt".
	if (OSPath || !rootFolder[0]) {
		path = name;
	} else {
		axStr::Format(path, "%s/%s", rootFolder, name);
	}
	axFileSystem *fs = axLib::fileSystem;
	if (!fs) {
		return 0;
	}
	axFile *fp = OSPath ? fs->OpenExplicitFileRead(path.Text()) : fs->OpenFileRead(path.Text(), true, nullptr);
	if (!fp) {
		return 0;
	}
	const int len = fp->Length();
	// One byte more than the file holds, for the terminator; the INT_MAX test keeps len + 1 from
	// overflowing.
	char *text = len >= 0 && len < INT_MAX ? static_cast<char *>(Mem_Alloc(len + 1)) : nullptr;
	if (!text) {
		fs->CloseFile(fp);
		return 0;
	}
	// Held to 0 .. len so that the terminator lands inside the buffer. A short read is accepted,
	// and the source is then just what arrived.
	int got = fp->Read(text, len);
	if (got < 0) {
		got = 0;
	} else if (got > len) {
		got = len;
	}
	text[got] = '\0';
	// The time and the path have to be taken before the file is closed.
	fileTime = fp->Timestamp();
	filename = fp->GetFullPath();
	fs->CloseFile(fp);

	buffer = text;
	length = got;
	scriptP = lastScriptP = buffer;
	whiteSpaceStartP = whiteSpaceEndP = nullptr;
	endP = buffer + length;
	line = lastLine = 1;
	// Tells FreeSource to give the buffer back with Mem_Free, the counterpart of the Mem_Alloc
	// above.
	allocated = 1;
	loaded = 1;
	tokenAvailable = 0;
	return 1;
}

// Nothing is copied: the text must stay valid until FreeSource or the destructor. A length of 0 is
// a valid, empty source, while a null pointer or a negative length leaves the lexer unloaded. The
// start line lets a piece of a larger file report that file's line numbers.
int axLexer::LoadMemory(const char *ptr, int len, const char *name, int startLine) {
	if (loaded) {
		axLib::common->Error("axLexer::LoadMemory: another script already loaded");
	}
	if (!ptr || len < 0) {
		return 0;
	}
	filename = name;
	buffer = ptr;
	length = len;
	fileTime = 0;
	scriptP = lastScriptP = buffer;
	whiteSpaceStartP = whiteSpaceEndP = nullptr;
	endP = buffer + length;
	tokenAvailable = 0;
	line = lastLine = startLine;
	allocated = 0;
	loaded = 1;
	return 1;
}

// May be called repeatedly, and the destructor calls it again. The file name, the flags and the
// error state stay.
void axLexer::FreeSource() {
	if (allocated) {
		Mem_Free(const_cast<char *>(buffer));
		allocated = 0;
	}
	buffer = nullptr;
	scriptP = lastScriptP = endP = nullptr;
	whiteSpaceStartP = whiteSpaceEndP = nullptr;
	tokenAvailable = 0;
	token.Empty();
	loaded = 0;
}

void axLexer::Reset() {
	// Reads the same buffer again without loading it; a token that was put back is dropped, while
	// hadError and lastError stay.
	scriptP = lastScriptP = buffer;
	whiteSpaceStartP = whiteSpaceEndP = nullptr;
	tokenAvailable = 0;
	line = lastLine = 1;
	token.Empty();
}

void axLexer::unreadToken(const axToken *t) {
	// There is room for a single token, so it must be read again before another can be put back.
	if (tokenAvailable) {
		axLib::common->FatalError("axLexer::unreadToken, unread token twice\n");
	}
	// The caller may hand back the lexer's own token, which needs no copy.
	if (t != &token) {
		token = *t;
	}
	tokenAvailable = 1;
}

int axLexer::GetLastWhiteSpace(axStr &out) const {
	out.Empty();
	// Both pointers are null after a load, so before any white space is recorded the result is an
	// empty string and 0.
	if (!whiteSpaceStartP || !whiteSpaceEndP || whiteSpaceEndP < whiteSpaceStartP) {
		return 0;
	}
	const int n = static_cast<int>(whiteSpaceEndP - whiteSpaceStartP);
	out.Append(whiteSpaceStartP, n);
	return n;
}

// ---------------------------------------------------------------------------
// Reporting
// ---------------------------------------------------------------------------

axLexerError::axLexerError(const char *message, const char *fileName, int lineNumber)
	: axException(message), line(lineNumber) {
	// The name is copied into the exception because the lexer that holds it may be destroyed while
	// the exception is on its way up.
	axStr::Copynz(file, fileName ? fileName : "", sizeof(file));
}

void axLexer::Error(const char *fmt, ...) {
	va_list args;
	va_start(args, fmt);
	VError(fmt, args);
	va_end(args);
}

void axLexer::Warning(const char *fmt, ...) {
	va_list args;
	va_start(args, fmt);
	VWarning(fmt, args);
	va_end(args);
}

void axLexer::VError(const char *fmt, va_list args) {
	// Recorded before any flag is looked at, so a caller with quiet errors can still find out that
	// one happened. Quiet wins over throwing, and throwing over reporting as a warning.
	hadError = true;
	char text[1024];
	axStr::vsnPrintf(text, sizeof(text), fmt, args);
	lastError = text;
	if (flags & LEXER_QUIET_ERRORS) {
		return;
	}
	if (flags & LEXER_THROW_ERRORS) {
		throw axLexerError(text, filename.Text(), line);
	}
	if (flags & LEXER_ERRORS_AS_WARNINGS) {
		axLib::common->Warning("file %s, line %d: %s", filename.Text(), line, text);
	} else {
		axLib::common->Error("file %s, line %d: %s", filename.Text(), line, text);
	}
}

void axLexer::VWarning(const char *fmt, va_list args) {
	// This flag does not silence errors that are reported as warnings, since VError sends those
	// out itself. A warning leaves hadError and lastError alone.
	if (flags & LEXER_QUIET_WARNINGS) {
		return;
	}
	char text[1024];
	axStr::vsnPrintf(text, sizeof(text), fmt, args);
	axLib::common->Warning("file %s, line %d: %s", filename.Text(), line, text);
}
