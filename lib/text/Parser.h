// axParser, the preprocessing parser of decls, scripts and GUIs.
#ifndef VORN3_LIB_TEXT_PARSER_H
#define VORN3_LIB_TEXT_PARSER_H

#include <cstdint>

#include "lib/core/Lib.h"
#include "lib/core/Str.h"
#include "lib/text/Lexer.h"
#include "lib/text/Token.h"

class axTokenChain;

// A define can be neither undefined nor redefined.
const int DEFINE_PERMANENT = 0x1;

// Built-in define kinds.
const int BUILTIN_LINE = 1;
const int BUILTIN_FILE = 2;
const int BUILTIN_DATE = 3;
const int BUILTIN_TIME = 4;
const int BUILTIN_STDC = 5;

// Kinds of conditional block.
const int INDENT_IF = 0x1;
const int INDENT_ELSE = 0x2;
const int INDENT_ELIF = 0x4;
const int INDENT_IFDEF = 0x8;
const int INDENT_IFNDEF = 0x10;

// One define: one heap block holding the record and, right behind it, the name.
struct parserDefine_t {
	char *name;
	int flags;
	int builtin;
	int numparms;
	axToken *parms;
	axToken *body;
	parserDefine_t *next;
	parserDefine_t *hashNext;
};

// One open block of the #if family.
struct conditional_t {
	int kind;
	int skipping;
	// Whether a branch of this chain was already read: the branches of one
	// chain are exclusive.
	int taken;
	const axLexer *source;
	conditional_t *next;
};

// The preprocessing reader over a stack of lexers: directives, conditional
// blocks, defines with parameters and their expansion, the "$" evaluation
// forms and the joining of adjacent strings.
class axParser {
public:
	static constexpr int DEFINE_HASH_SIZE = 2048;
	static constexpr int MAX_DEFINE_PARMS = 128;
	// Limits against hostile texts: defines that expand each other without
	// end, uses nested inside arguments, and include chains.
	static constexpr int MAX_EXPANSION_DEPTH = 256;
	static constexpr int MAX_ARGUMENT_NESTING = 64;
	static constexpr int MAX_INCLUDE_DEPTH = 64;
	// What one loaded source may add to its own text: every token an
	// expansion makes counts one, every include INCLUDE_TOKEN_COST. Defines
	// or includes that double each other end here with an error instead of
	// growing exponentially.
	static constexpr int MAX_ADDED_TOKENS = 1 << 20;
	static constexpr int INCLUDE_TOKEN_COST = 64;

	axParser();
	explicit axParser(int flags);
	axParser(const char *filename, int flags = 0, bool OSPath = false);
	axParser(const char *ptr, int length, const char *name, int flags = 0);
	~axParser();
	axParser(const axParser &) = delete;
	axParser &operator=(const axParser &) = delete;

	// Loading; 1 when the first source is open, else 0.
	int loadFile(const char *filename, bool OSPath = false);
	// The buffer is read in place and must outlive the parser's use of it.
	int loadMemory(const char *ptr, int length, const char *name);
	void FreeSource(bool keepDefines = false);
	int IsLoaded() const { return sourceLoaded; }

	// 1 and the next preprocessed token, or 0 at the end of the input or
	// after a directive or an expansion failed.
	int ReadToken(axToken *token);

	// Reading operations.
	int ExpectTokenString(const char *string);
	int ExpectTokenType(int type, int subtype, axToken *token);
	int ExpectAnyToken(axToken *token);
	int CheckTokenString(const char *string);
	int CheckTokenType(int type, int subtype, axToken *token);
	int PeekTokenString(const char *string);
	int PeekTokenType(int type, int subtype, axToken *token);
	int SkipUntilString(const char *string);
	int SkipRestOfLine();
	int SkipBracedSection(bool parseFirstBrace = true);
	int ReadTokenOnLine(axToken *token);
	void UnreadToken(const axToken *token);
	int ParseInt();
	bool ParseBool();
	float ParseFloat();
	int Parse1DMatrix(int x, float *m);
	int Parse2DMatrix(int y, int x, float *m);
	int Parse3DMatrix(int z, int y, int x, float *m);
	const char *ParseBracedSection(axStr &out, int tabs = -1);
	const char *ParseBracedSectionExact(axStr &out, int tabs = -1);
	const char *ParseRestOfLine(axStr &out);

	// The source text from the first token read after ResetMarker up to the
	// current position: raw, or (clean) as the texts of its tokens.
	void ResetMarker() { marker = nullptr; }
	void GetTextSinceMarker(axStr &out, bool clean);

	void SetIncludeFolder(const char *path);
	void SetPunctuations(const axPunctuation *table) { punctuationTable = table; }
	int GetFlags() const { return lexerFlags; }
	void SetFlags(int flags);
	const char *GetFileName() const { return sourceStack ? sourceStack->GetFileName() : ""; }
	// The current source's line, and the last error reported in it ("" for none).
	int GetLineNum() const { return sourceStack ? sourceStack->GetLineNum() : 0; }
	const char *GetLastError() const { return sourceStack ? sourceStack->GetLastError() : ""; }
	int GetLastWhiteSpace(axStr &out) const;
	const char *GetPunctuationFromId(int id) const;
	int GetPunctuationId(const char *text) const;

	// Reporting through the current source, with its file name and line;
	// dropped when no source is open.
	void Error(const char *fmt, ...) AX_PRINTF_LIKE(2, 3);
	void Warning(const char *fmt, ...) AX_PRINTF_LIKE(2, 3);

	// Defines. The global ones are copied into every parser at its first load.
	int AddDefine(const char *text);
	void CopyGlobalDefines();
	void RegisterBuiltins();
	static int AddGlobalDefine(const char *text);
	static int RemoveGlobalDefine(const char *name);
	static void RemoveAllGlobalDefines();
	// A new define made from the text that follows "#define"; the caller owns it.
	static parserDefine_t *DefineFromText(const char *text);
	static parserDefine_t *DuplicateDefine(const parserDefine_t *define);
	static void DeleteDefine(parserDefine_t *define);
	static void DumpDefine(const parserDefine_t *define);
	static parserDefine_t *FindDefineInList(parserDefine_t *defines, const char *name);
	static int DefineHash(const char *name);
	parserDefine_t *LookupDefine(const char *name) const;
	parserDefine_t *DuplicateFirstDefine() const;

	// Folder put in front of relative file names by every lexer that loads a file.
	static void SetRootFolder(const char *path) { axLexer::SetRootFolder(path); }

	// Raw token layer: the pushed-back tokens first, then the source stack.
	int ReadSourceToken(axToken *token);
	int UnreadSourceToken(const axToken *token);

private:
	int sourceLoaded;
	axStr sourceName;
	axStr includeFolder;
	bool fromOSPath;
	const axPunctuation *punctuationTable;
	int lexerFlags;
	axLexer *sourceStack;
	axToken *pushedTokens;
	parserDefine_t **defineTable;
	// Defines in the table by the first byte of their names: most names
	// read are no define, and most texts have none at all.
	int defineStarts[256];
	conditional_t *conditionals;
	int skipDepth;
	const char *marker;
	// Expansions running inside the argument reading of other expansions.
	int argumentNesting;
	// The define whose parameter list is being read: a directive there
	// could free it.
	const parserDefine_t *defineInParms;
	// What is left of MAX_ADDED_TOKENS for the loaded source.
	int addedTokensLeft;

	static parserDefine_t *globalDefines;

	void Init(int flags);
	void OpenFirstSource(axLexer *script);
	// Whether p lies in the text of the source, its end included.
	static bool PointsInto(const char *p, const axLexer *script);
	int ReadPreprocessed(axToken *token);
	int ReadLineToken(axToken *token);
	void SkipDirectiveLine();
	int ReadDirectiveName(axToken *token, char mark);
	int RunDirective();
	int RunDollarDirective();
	static bool IsSingle(const axToken &token, char c) { return token.Length() == 1 && token[0] == c; }
	int SourceFlags() const { return sourceStack ? sourceStack->GetFlags() : lexerFlags; }
	void PopSource();
	// How the shared reading operations give back a token they refuse.
	auto Unreader() {
		return [this](const axToken &token) { UnreadSourceToken(&token); };
	}

	// Defines and expansion.
	static parserDefine_t *NewDefine(const char *name);
	void InsertDefine(parserDefine_t *define);
	static int ParmIndex(const parserDefine_t *define, const char *name);
	int ParseDefine(parserDefine_t **made);
	int DefineDirective() { return ParseDefine(nullptr); }
	int ExpandMacro(const axToken *use, const parserDefine_t *define, axToken **first, axToken **last);
	int ExpandBuiltin(const axToken *use, const parserDefine_t *define, axToken **first, axToken **last);
	int ReadMacroArguments(const axToken *use, const parserDefine_t *define, axToken **args, int maxParms);
	static void StringizeArgument(const axToken *tokens, axToken *out);
	static int PasteTokens(axToken *left, const axToken *right);
	int PushMacroExpansion(const axToken *use, const parserDefine_t *define);
	void FreeDefineTable();

	// Directives and conditional blocks.
	void PushConditional(int kind, bool skip, bool taken);
	void PopConditional(int *kind, int *skipping, int *taken);
	void PushSource(axLexer *script);
	int IncludeDepth() const;
	int IfDirective();
	int IfdefDirective(int kind);
	int ElifDirective();
	int ElseDirective();
	int EndifDirective();
	int IncludeDirective();
	int UndefDirective();
	int LineDirective();
	int PragmaDirective();
	int ErrorDirective();
	int WarningDirective();
	int EvalDirective();
	int EvalFloatDirective();
	int DollarEvalInt();
	int DollarEvalFloat();
	void PushInteger(int value, bool valuesValid);
	void PushFloat(double value, bool valuesValid);
	void PushNumber(const char *text, int subtype, bool valuesValid, uint32_t intValue, double floatValue, bool negative);
	// Puts a "-" in front of the tokens to be read, for a negative value pushed as its magnitude.
	void PushMinusSign();

	// Expressions.
	int CollectName(const axToken &token, bool &takeNextName, axTokenChain &copies, bool warnUndefined);
	int EvaluateLine(int *intValue, double *floatValue, bool integer);
	int EvaluateParenthesized(int *intValue, double *floatValue, bool integer);
	int EvaluateTokenList(const axToken *tokens, int *intValue, double *floatValue, bool integer);
	static int OperatorPriority(int op);
};

#endif
