// The preprocessing parser's sources, includes, token reading, directive
// dispatch, errors and warnings.
#include "lib/text/Parser.h"

#include <cstdarg>
#include <cstdint>
#include <cstring>

#include "framework/Common.h"
#include "lib/core/Heap.h"
#include "lib/text/TokenChain.h"

// Turns a stack of lexers into one stream of preprocessed tokens. ReadToken joins adjacent strings
// on top of ReadPreprocessed, which runs directives, drops the tokens of skipped blocks and
// replaces uses of defines. Both draw on ReadSourceToken, which empties the pushed-back tokens
// before it asks the lexer on top of the stack, so an expansion that is pushed back gets read and
// expanded again like ordinary text. A first source must be opened by loadFile or loadMemory
// before anything is read, and FreeSource must run before another load.
parserDefine_t *axParser::globalDefines = nullptr;

// The addresses are compared as integers because the language gives no useful order to pointers
// into unrelated buffers. A null pointer lies in no text.
bool axParser::PointsInto(const char *p, const axLexer *script) {
	const uintptr_t at = reinterpret_cast<uintptr_t>(p);
	return p && at >= reinterpret_cast<uintptr_t>(script->TextStart()) &&
		   at <= reinterpret_cast<uintptr_t>(script->TextEnd());
}

// ---------------------------------------------------------------------------
// Construction, loading and freeing
// ---------------------------------------------------------------------------

void axParser::Init(int flags) {
	// The plain members have no initializers, so each constructor must come through here before it
	// loads anything.
	sourceLoaded = 0;
	fromOSPath = false;
	punctuationTable = nullptr;
	lexerFlags = flags;
	sourceStack = nullptr;
	pushedTokens = nullptr;
	defineTable = nullptr;
	std::memset(defineStarts, 0, sizeof(defineStarts));
	conditionals = nullptr;
	skipDepth = 0;
	marker = nullptr;
	argumentNesting = 0;
	defineInParms = nullptr;
	addedTokensLeft = MAX_ADDED_TOKENS;
}

axParser::axParser() {
	Init(0);
}

axParser::axParser(int flags) {
	Init(flags);
}

axParser::axParser(const char *filename, int flags, bool OSPath) {
	Init(flags);
	// Stands only if the load fails; loadFile sets it to OSPath once the file is open.
	fromOSPath = true;
	loadFile(filename, OSPath);
}

axParser::axParser(const char *ptr, int length, const char *name, int flags) {
	Init(flags);
	loadMemory(ptr, length, name);
}

axParser::~axParser() {
	FreeSource(false);
}

int axParser::loadFile(const char *filename, bool OSPath) {
	if (sourceLoaded) {
		axLib::common->FatalError("axParser::loadFile: another source already loaded");
	}
	axLexer *script = new axLexer(filename, 0, OSPath);
	if (!script->IsLoaded()) {
		delete script;
		return 0;
	}
	fromOSPath = OSPath;
	sourceName = filename;
	OpenFirstSource(script);
	return 1;
}

int axParser::loadMemory(const char *ptr, int length, const char *name) {
	if (sourceLoaded) {
		axLib::common->FatalError("axParser::loadMemory: another source already loaded");
	}
	axLexer *script = new axLexer(ptr, length, name);
	if (!script->IsLoaded()) {
		delete script;
		return 0;
	}
	sourceName = name;
	OpenFirstSource(script);
	return 1;
}

void axParser::OpenFirstSource(axLexer *script) {
	script->SetFlags(lexerFlags);
	script->SetPunctuations(punctuationTable);
	script->SetIncluder(nullptr);
	pushedTokens = nullptr;
	conditionals = nullptr;
	skipDepth = 0;
	addedTokensLeft = MAX_ADDED_TOKENS;
	sourceLoaded = 1;
	sourceStack = script;
	// Made once and zeroed, so each hash chain starts empty. After FreeSource(true) the table is
	// still there, and a second load must not insert the global defines again.
	if (!defineTable) {
		defineTable = new parserDefine_t *[DEFINE_HASH_SIZE]();
		CopyGlobalDefines();
	}
}

void axParser::FreeSource(bool keepDefines) {
	while (sourceStack) {
		axLexer *script = sourceStack;
		sourceStack = script->GetIncluder();
		delete script;
	}
	FreeTokenChain(pushedTokens);
	pushedTokens = nullptr;
	while (conditionals) {
		conditional_t *c = conditionals;
		conditionals = c->next;
		Mem_Free(c);
	}
	skipDepth = 0;
	// The marker pointed into a text that is gone.
	marker = nullptr;
	if (!keepDefines) {
		FreeDefineTable();
	}
	sourceLoaded = 0;
}

void axParser::SetFlags(int flags) {
	lexerFlags = flags;
	// The including sources are changed too, so the new flags still hold when an include ends and
	// its includer continues.
	for (axLexer *script = sourceStack; script; script = script->GetIncluder()) {
		script->SetFlags(flags);
	}
}

// ---------------------------------------------------------------------------
// The source stack and raw tokens
// ---------------------------------------------------------------------------

int axParser::IncludeDepth() const {
	int depth = 0;
	for (const axLexer *script = sourceStack; script; script = script->GetIncluder()) {
		depth++;
	}
	return depth;
}

// Ends the current source: the one that included it becomes current.
void axParser::PopSource() {
	axLexer *script = sourceStack;
	// An include that failed before its end leaves its blocks open: they can
	// no longer be continued, so they close with it.
	while (conditionals && conditionals->source == script) {
		int kind, skipping, taken;
		PopConditional(&kind, &skipping, &taken);
	}
	if (PointsInto(marker, script)) {
		marker = nullptr;
	}
	sourceStack = script->GetIncluder();
	delete script;
}

int axParser::ReadSourceToken(axToken *token) {
	if (!sourceStack) {
		axLib::common->FatalError("axParser::ReadSourceToken: not loaded");
	}
	int changedSources = 0;
	while (!pushedTokens) {
		if (sourceStack->ReadToken(token)) {
			// A token that follows the end of an include counts as standing on a later line.
			// Without this, a directive on the include's last line could run on into the text of
			// its includer.
			token->linesCrossed += changedSources;
			// Only tokens fresh from a lexer set the marker; pushed-back ones are passed on below
			// without touching it.
			if (!marker) {
				marker = token->whiteSpaceEnd;
			}
			return 1;
		}
		// A lexer can also stop before its end, on an error; the missing #endif warning is only
		// for a text read to its end.
		if (sourceStack->AtEnd()) {
			while (conditionals && conditionals->source == sourceStack) {
				Warning("missing #endif");
				int kind, skipping, taken;
				PopConditional(&kind, &skipping, &taken);
			}
			changedSources = 1;
		}
		// The outermost source stays on the stack at its end, so errors and line numbers still
		// have a source to refer to.
		if (!sourceStack->GetIncluder()) {
			return 0;
		}
		PopSource();
	}
	axToken *t = pushedTokens;
	pushedTokens = t->next;
	*token = *t;
	delete t;
	return 1;
}

int axParser::UnreadSourceToken(const axToken *token) {
	// The caller keeps its own token. The copy goes in front, so the token given back last is read
	// first.
	axToken *t = new axToken(*token);
	t->next = pushedTokens;
	pushedTokens = t;
	return 1;
}

// The next raw token when it stands on the current line; a "\" token lets
// the line go on to the next one.
int axParser::ReadLineToken(axToken *token) {
	// The first token must cross no line, and one after a "\" may cross one. In "#define A \" with
	// b on the next line, b has crossed 1 and is taken; after a blank line it has crossed 2 and is
	// pushed back.
	int allowed = 0;
	do {
		if (!ReadSourceToken(token)) {
			return 0;
		}
		if (token->linesCrossed > allowed) {
			UnreadSourceToken(token);
			return 0;
		}
		allowed = 1;
	} while (IsSingle(*token, '\\'));
	return 1;
}

void axParser::SkipDirectiveLine() {
	axToken token;
	while (ReadLineToken(&token)) {
	}
}

// ---------------------------------------------------------------------------
// Reading preprocessed tokens
// ---------------------------------------------------------------------------

// Every step of the reader but the joining of strings.
int axParser::ReadPreprocessed(axToken *token) {
	for (;;) {
		if (!ReadSourceToken(token)) {
			return 0;
		}
		// Comes before the skip test, because the #else or #endif that ends a skipped block must
		// still be seen.
		if (token->type == TOKEN_PUNCTUATION && IsSingle(*token, '#')) {
			if (!RunDirective()) {
				return 0;
			}
			continue;
		}
		if (skipDepth > 0) {
			continue;
		}
		if (token->type == TOKEN_PUNCTUATION && IsSingle(*token, '$') && !(SourceFlags() & LEXER_NO_DOLLAR_DIRECTIVES)) {
			// When this returns 0, the "$" itself is handed out as an ordinary token.
			if (RunDollarDirective()) {
				continue;
			}
			return 1;
		}
		if (token->type == TOKEN_NAME && !(token->flags & TOKEN_RECURSIVE)) {
			const parserDefine_t *define = LookupDefine(token->Text());
			if (define) {
				// The expansion is only pushed back; the next turn of the loop reads it, so
				// defines inside it are expanded as well.
				if (!PushMacroExpansion(token, define)) {
					return 0;
				}
				continue;
			}
		}
		return 1;
	}
}

int axParser::ReadToken(axToken *token) {
	if (!ReadPreprocessed(token)) {
		return 0;
	}
	if (token->type != TOKEN_STRING || (SourceFlags() & LEXER_NO_STRING_JOIN)) {
		return 1;
	}
	// Joined in a loop, so that a long run of strings takes no stack.
	axToken next;
	for (;;) {
		if (!ReadPreprocessed(&next)) {
			break;
		}
		if (next.type != TOKEN_STRING) {
			// Kept for the next call: "a" "b" c gives the string ab now and c afterwards.
			UnreadSourceToken(&next);
			break;
		}
		// Room grows by doubling: a long run of strings stays linear.
		token->GrowBy(next.Length());
		token->Append(next);
		if (SourceFlags() & LEXER_NO_STRING_JOIN) {
			break;
		}
	}
	return 1;
}

// ---------------------------------------------------------------------------
// Directive dispatch
// ---------------------------------------------------------------------------

// The name after "#" or "$", which must stand on the same line.
int axParser::ReadDirectiveName(axToken *token, char mark) {
	if (!ReadSourceToken(token)) {
		Error("found '%c' without name", mark);
		return 0;
	}
	if (token->linesCrossed > 0) {
		UnreadSourceToken(token);
		Error("found '%c' at end of line", mark);
		return 0;
	}
	return 1;
}

int axParser::RunDirective() {
	if (defineInParms) {
		Error("directive inside the parameters of define '%s'", defineInParms->name);
		defineInParms = nullptr;
		return 0;
	}
	axToken token;
	if (!ReadDirectiveName(&token, '#')) {
		return 0;
	}
	if (token.type != TOKEN_NAME) {
		Error("unknown precompiler directive '%s'", token.Text());
		return 0;
	}
	// The conditional directives are handled before the skip test below, so nested blocks are
	// followed inside skipped text. Other directives there are dropped with their line, unknown
	// names included.
	if (token == "if") {
		return IfDirective();
	}
	if (token == "ifdef") {
		return IfdefDirective(INDENT_IFDEF);
	}
	if (token == "ifndef") {
		return IfdefDirective(INDENT_IFNDEF);
	}
	if (token == "elif") {
		return ElifDirective();
	}
	if (token == "else") {
		return ElseDirective();
	}
	if (token == "endif") {
		return EndifDirective();
	}
	if (skipDepth > 0) {
		SkipDirectiveLine();
		return 1;
	}
	if (token == "include") {
		return IncludeDirective();
	}
	if (token == "define") {
		return DefineDirective();
	}
	if (token == "undef") {
		return UndefDirective();
	}
	if (token == "line") {
		return LineDirective();
	}
	if (token == "error") {
		return ErrorDirective();
	}
	if (token == "warning") {
		return WarningDirective();
	}
	if (token == "pragma") {
		return PragmaDirective();
	}
	if (token == "eval") {
		return EvalDirective();
	}
	if (token == "evalfloat") {
		return EvalFloatDirective();
	}
	Error("unknown precompiler directive '%s'", token.Text());
	return 0;
}

int axParser::RunDollarDirective() {
	axToken token;
	if (!ReadDirectiveName(&token, '$')) {
		return 0;
	}
	if (token.type == TOKEN_NAME) {
		if (token == "evalint") {
			return DollarEvalInt();
		}
		if (token == "evalfloat") {
			return DollarEvalFloat();
		}
	}
	// The token after "$" is given back, so a "$" in front of another name reads as two plain
	// tokens.
	UnreadSourceToken(&token);
	return 0;
}

// ---------------------------------------------------------------------------
// Reporting
// ---------------------------------------------------------------------------

void axParser::Error(const char *fmt, ...) {
	if (sourceStack) {
		va_list args;
		va_start(args, fmt);
		sourceStack->VError(fmt, args);
		va_end(args);
	}
}

void axParser::Warning(const char *fmt, ...) {
	if (sourceStack) {
		va_list args;
		va_start(args, fmt);
		sourceStack->VWarning(fmt, args);
		va_end(args);
	}
}
