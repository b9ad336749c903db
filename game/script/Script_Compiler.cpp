// axCompiler's driver and lexing: errors, the nesting guard, reading names,
// literals and punctuation, and compiling a whole source text.
#include "game/script/Script_Compiler.h"

#include <cstdarg>

#include "game/GameWorld.h"
#include "game/framework/Event.h"
#include "platform/Sys.h"

// Drives a compile and feeds it tokens. CompileSource resets the per-compile state, loads the text
// and calls CompileDeclaration until Advance sets eof. Advance moves the one shared current token
// on and decodes literals into immediateType and immediate, so the parsing methods decide what to
// do by looking at a single token. Errors are thrown from wherever they arise and caught in
// CompileSource, where Fail puts the place in front and throws the final axCompileError.
bool axCompiler::validPunctuation[256];

// A new operator has to be listed here as well as in the opcode table, or Advance rejects it. The
// tokens $, { and } are absent because Advance handles them before it consults this list.
static const char *const compilerPunctuation[] = {"+=", "-=", "*=", "/=", "%=", "&=", "|=", "++", "--", "&&", "||",
	"<=", ">=", "==", "!=", "::", ";", ",", "~", "!", "*", "/", "%", "(", ")", "-", "+", "=", "[", "]", ".", "<",
	">", "&", "|", ":"};

// The count goes up before the test, so 256 levels pass and the 257th throws. A constructor that
// throws gets no destructor call, so the count then stays raised until CompileSource sets it back
// to 0.
axCompiler::nestingGuard_t::nestingGuard_t(axCompiler &compiler) : compiler(compiler) {
	if (++compiler.nesting > MAX_NESTING) {
		compiler.Error("nesting deeper than %d", MAX_NESTING);
	}
}

axCompiler::axCompiler(axProgram *program) : program(program), scope(&def_namespace) {
	std::memset(&immediate, 0, sizeof(immediate));
	for (bool &valid : validPunctuation) {
		valid = false;
	}
	// Turns the texts into the lexer's ids once, so that Advance can check a token by indexing
	// with its subtype. The table is static and is rebuilt by each construction.
	for (const char *text : compilerPunctuation) {
		const int id = parser.GetPunctuationId(text);
		if (id >= 0 && id < 256) {
			validPunctuation[id] = true;
		}
	}
}

void axCompiler::Error(const char *fmt, ...) {
	char text[1024];
	va_list args;
	va_start(args, fmt);
	axStr::vsnPrintf(text, sizeof(text), fmt, args);
	va_end(args);
	throw axCompileError(text);
}

void axCompiler::ErrorExpected(const char *text) {
	Error("expected '%s', found '%s'", text, token.Text());
}

void axCompiler::ErrorNotAName() {
	Error("'%s' is not a name", token.Text());
}

// State is reset at the start because a compile that threw may have left scope, braceDepth or
// callthread in the middle of a function.
void axCompiler::CompileSource(const char *text, const char *filename, bool isConsole) {
	const uint32_t start = axLib::sys ? axLib::sys->GetMilliseconds() : 0;
	console = isConsole;
	basetype = nullptr;
	scope = &def_namespace;
	callthread = false;
	braceDepth = 0;
	immediateType = nullptr;
	currentLineNumber = 0;
	std::memset(&immediate, 0, sizeof(immediate));
	loopDepth = 0;
	nesting = 0;
	eof = false;
	try {
		parser.SetFlags(LEXER_LONG_LITERALS | LEXER_THROW_ERRORS);
		parser.loadMemory(text, static_cast<int>(std::strlen(text)), filename);

		// Unread tokens come back in reverse, so pushing the path, then include, then # makes the
		// parser see an include directive for the shared definitions ahead of the text itself.
		axToken pushed;
		pushed = "script/vorn_defs.script";
		pushed.type = TOKEN_STRING;
		pushed.subtype = pushed.Length();
		pushed.line = 0;
		parser.UnreadToken(&pushed);
		pushed = "include";
		pushed.type = TOKEN_NAME;
		pushed.subtype = pushed.Length();
		parser.UnreadToken(&pushed);
		pushed = "#";
		pushed.type = TOKEN_PUNCTUATION;
		pushed.subtype = parser.GetPunctuationId("#");
		parser.UnreadToken(&pushed);
		// Advance records the line of the token it is leaving, so the token needs a line before
		// the first call.
		token.line = 1;

		Advance();
		while (!eof) {
			scope = &def_namespace;
			callthread = false;
			CompileDeclaration();
		}
		scope = &def_namespace;
	} catch (const axLexerError &err) {
		// Malformed text the lexer found fails as the compiler's own errors
		// do, at the lexer's file and line.
		Fail(err.GetError(), err.GetFile(), err.GetLine());
	} catch (const axException &err) {
		// The lexer's errors bring their own place; these carry only a message, so the place comes
		// from the last Advance.
		Fail(err.GetError(), program->GetFilename(currentFileNumber), currentLineNumber);
	}
	parser.FreeSource(false);
	if (!console) {
		const uint32_t now = axLib::sys ? axLib::sys->GetMilliseconds() : 0;
		gameLocal.Printf("Compiled '%s': %u ms\n", filename, now - start);
	}
}

void axCompiler::Fail(const char *error, const char *file, int line) {
	char message[1024];
	if (console) {
		axStr::snPrintf(message, sizeof(message), "Error: %s\n", error);
	} else {
		axStr::snPrintf(message, sizeof(message), "Error: file %s, line %d: %s\n", file, line, error);
	}
	parser.FreeSource(false);
	throw axCompileError(message);
}

// Replaces the current token. A caller that still needs the old token's text or its immediate must
// copy it first, as both are overwritten here.
void axCompiler::Advance() {
	immediateType = nullptr;
	std::memset(&immediate, 0, sizeof(immediate));
	// Taken before the read, so errors and emitted statements carry the line of the token just
	// left rather than of the new one.
	currentLineNumber = token.line;
	currentFileNumber = program->FileNumber(parser.IsLoaded() ? parser.GetFileName() : "");

	if (!parser.ReadToken(&token)) {
		eof = true;
		return;
	}
	// The file number was also taken before the read, so a difference means the text crossed into
	// another file while braces were open. A closing brace as the first token there is let
	// through.
	if (currentFileNumber != program->FileNumber(parser.GetFileName()) && braceDepth > 0 && !CheckToken("}")) {
		switch (scope->Kind()) {
		case ev_function:
			Error("Unexpected end of file inside function '%s'.  Missing closing braces.", scope->Name());
		case ev_object:
			Error("Unexpected end of file inside object '%s'.  Missing closing braces.", scope->Name());
		case ev_namespace:
			Error("Unexpected end of file inside namespace '%s'.  Missing closing braces.", scope->Name());
		default:
			Error("Unexpected end of file inside braced section");
		}
	}
	switch (token.type) {
	case TOKEN_STRING:
		immediateType = &type_string;
		break;
	case TOKEN_LITERAL:
		immediateType = &type_vector;
		ReadVectorLiteral();
		break;
	case TOKEN_NUMBER:
		immediateType = &type_float;
		immediate._float = static_cast<float>(token.FloatValue());
		break;
	case TOKEN_NAME:
		break;
	case TOKEN_PUNCTUATION:
		// The token after $ replaces it as the current token, marked by type_entity. ParseOperand
		// puts the $ back when it builds the def's name.
		if (CheckToken("$")) {
			immediateType = &type_entity;
			parser.ReadToken(&token);
		} else if (CheckToken("{")) {
			// Depth changes when a brace becomes the current token, not when a parser consumes it.
			braceDepth++;
		} else if (CheckToken("}")) {
			braceDepth--;
		} else if (token.subtype < 0 || token.subtype >= 256 || !validPunctuation[token.subtype]) {
			Error("Unknown punctuation '%s'", token.Text());
		}
		break;
	default:
		Error("Unknown token '%s'", token.Text());
	}
}

// Runs a second lexer over the literal's text. A minus arrives there as separate punctuation, so
// '1 -2 3' is read as 1, then - and 2 giving -2, then 3.
void axCompiler::ReadVectorLiteral() {
	const axStr literal = token;
	axLexer lex(literal.Text(), literal.Length(), parser.GetFileName(), LEXER_QUIET_ERRORS);
	axToken t;
	for (int i = 0; i < 3; i++) {
		if (!lex.ReadToken(&t)) {
			Error("Couldn't read vector. '%s' is not in the form of 'x y z'", literal.Text());
		}
		if (t.type == TOKEN_PUNCTUATION && axStr::Compare(t.Text(), "-") == 0) {
			if (!lex.ReadToken(&t) || t.type != TOKEN_NUMBER) {
				Error("expected a number following '-' but found '%s' in vector '%s'", t.Text(), literal.Text());
			}
			immediate.vector[i] = -static_cast<float>(t.FloatValue());
		} else if (t.type == TOKEN_NUMBER) {
			immediate.vector[i] = static_cast<float>(t.FloatValue());
		} else {
			Error("vector '%s' is not in the form of 'x y z'.  expected float value, found '%s'", literal.Text(),
				t.Text());
		}
	}
}

void axCompiler::Expect(const char *text) {
	if (!CheckToken(text)) {
		ErrorExpected(text);
	}
	Advance();
}

axStr axCompiler::ReadName() {
	if (token.type != TOKEN_NAME) {
		ErrorNotAName();
	}
	// Copied first because Advance overwrites the token.
	axStr name = token;
	Advance();
	return name;
}

// Returns null when the token names no type, and consumes nothing. A quoted string is never a
// type, even when its text is a type's name. Types found in the program count only if they derive
// from object, since function types are registered there under their names too.
axTypeDef *axCompiler::PeekType() const {
	struct builtin_t {
		const char *name;
		axTypeDef *type;
	};
	static const builtin_t builtins[] = {{"float", &type_float}, {"vector", &type_vector}, {"entity", &type_entity},
		{"string", &type_string}, {"void", &type_void}, {"object", &type_object}, {"boolean", &type_boolean},
		{"namespace", &type_namespace}, {"scriptEvent", &type_scriptevent}};
	if (token.type == TOKEN_STRING) {
		return nullptr;
	}
	for (const builtin_t &builtin : builtins) {
		if (axStr::Compare(token.Text(), builtin.name) == 0) {
			return builtin.type;
		}
	}
	axTypeDef *type = program->FindType(token.Text());
	return type && type->Inherits(&type_object) ? type : nullptr;
}

axTypeDef *axCompiler::ReadType() {
	axTypeDef *type = PeekType();
	if (!type) {
		Error("\"%s\" is not a type", token.Text());
	}
	if (type == &type_scriptevent && scope != &def_namespace) {
		Error("scriptEvents can only defined in the global namespace");
	}
	if (type == &type_namespace && scope->Type()->Kind() != ev_namespace) {
		Error("A namespace may only be defined globally, or within another namespace");
	}
	Advance();
	return type;
}
