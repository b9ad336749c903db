// The parser's directives: conditional blocks, includes, undefines, line,
// error, warning, pragma and eval.
#include "lib/text/Parser.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>

#include "lib/core/Heap.h"
#include "lib/core/SafePath.h"

// ---------------------------------------------------------------------------
// Conditional blocks
// ---------------------------------------------------------------------------

void axParser::PushConditional(int kind, bool skip, bool taken) {
	// The block goes on the front of the conditionals list, so the innermost open block is always
	// found first. PopConditional releases it with Mem_Free.
	conditional_t *c = static_cast<conditional_t *>(Mem_Alloc(sizeof(conditional_t)));
	if (!c) {
		throw std::bad_alloc();
	}
	c->kind = kind;
	// Held as exactly 0 or 1 because it is added to skipDepth here and subtracted again in
	// PopConditional. Two nested skipped blocks make skipDepth 2, and closing the inner one leaves
	// 1 for the outer one.
	c->skipping = skip ? 1 : 0;
	c->taken = taken ? 1 : 0;
	c->source = sourceStack;
	c->next = conditionals;
	conditionals = c;
	skipDepth += c->skipping;
}

// Takes the innermost block off the list and hands back its state. A kind of 0 tells the caller
// that nothing was popped, so no INDENT_ constant may be 0.
void axParser::PopConditional(int *kind, int *skipping, int *taken) {
	*kind = 0;
	*skipping = 0;
	*taken = 0;
	conditional_t *c = conditionals;
	// A block belongs to the source that opened it: an included file cannot continue or close a
	// block of its includer. In that case the list and skipDepth stay as they are.
	if (!c || c->source != sourceStack) {
		return;
	}
	*kind = c->kind;
	*skipping = c->skipping;
	*taken = c->taken;
	conditionals = c->next;
	skipDepth -= c->skipping;
	Mem_Free(c);
}

int axParser::IfDirective() {
	int value;
	if (!EvaluateLine(&value, nullptr, true)) {
		return 0;
	}
	// "#if 3" pushes skip false and taken true. "#if 0" pushes skip true and taken false, which
	// leaves a later #elif or #else of the chain free to be read.
	PushConditional(INDENT_IF, value == 0, value != 0);
	return 1;
}

// Serves both senses of the test: INDENT_IFDEF skips when the name has no define, any other kind
// skips when it has one.
int axParser::IfdefDirective(int kind) {
	axToken token;
	if (!ReadLineToken(&token)) {
		Error("#ifdef without name");
		return 0;
	}
	if (token.type != TOKEN_NAME) {
		UnreadSourceToken(&token);
		Error("expected name after #ifdef, found '%s'", token.Text());
		return 0;
	}
	const bool defined = LookupDefine(token.Text()) != nullptr;
	const bool skip = kind == INDENT_IFDEF ? !defined : defined;
	PushConditional(kind, skip, !skip);
	return 1;
}

// Of one chain of #if, #elif and #else only the first branch whose value
// holds is read.
int axParser::ElifDirective() {
	// The previous branch is popped before the next is pushed, so a chain takes up one list entry
	// however many branches it has, and skipDepth never counts two of them.
	int kind, skipping, taken;
	PopConditional(&kind, &skipping, &taken);
	if (kind == 0 || kind == INDENT_ELSE) {
		Error("misplaced #elif");
		return 0;
	}
	int value;
	if (!EvaluateLine(&value, nullptr, true)) {
		return 0;
	}
	// taken carries over from branch to branch. For "#if 0", "#elif 1", "#elif 1" the pushed
	// skip/taken pairs are 1/0, 0/1 and 1/1, so the third branch is skipped although its value
	// holds.
	PushConditional(INDENT_ELIF, taken || value == 0, taken || value != 0);
	return 1;
}

int axParser::ElseDirective() {
	int kind, skipping, taken;
	PopConditional(&kind, &skipping, &taken);
	if (kind == 0) {
		Error("misplaced #else");
		return 0;
	}
	if (kind == INDENT_ELSE) {
		Error("#else after #else");
		return 0;
	}
	// Skipped exactly when an earlier branch was taken. Pushing the kind INDENT_ELSE is what makes
	// a further #elif or #else in this chain an error.
	PushConditional(INDENT_ELSE, taken != 0, true);
	return 1;
}

int axParser::EndifDirective() {
	int kind, skipping, taken;
	PopConditional(&kind, &skipping, &taken);
	if (kind == 0) {
		Error("misplaced #endif");
		return 0;
	}
	return 1;
}

// ---------------------------------------------------------------------------
// #include
// ---------------------------------------------------------------------------

void axParser::PushSource(axLexer *script) {
	// Takes ownership of script: it either becomes the top of sourceStack or is deleted here. The
	// whole chain of includers is searched, so a.h including b.h including a.h stops at the second
	// a.h.
	for (const axLexer *s = sourceStack; s; s = s->GetIncluder()) {
		if (axStr::CompareNoCase(s->GetFileName(), script->GetFileName()) == 0) {
			Warning("'%s' recursively included", script->GetFileName());
			delete script;
			return;
		}
	}
	// The link to the includer has to be set before sourceStack moves on, or the way back to the
	// including file would be lost.
	script->SetIncluder(sourceStack);
	sourceStack = script;
}

int axParser::IncludeDirective() {
	axToken token;
	if (!ReadSourceToken(&token)) {
		Error("#include without file name");
		return 0;
	}
	// The name must stand on the directive's own line. A token from a later line belongs to the
	// text that follows and is put back.
	if (token.linesCrossed > 0) {
		UnreadSourceToken(&token);
		Error("#include without file name");
		return 0;
	}

	// Held by unique_ptr so that every early return below frees the lexer, until release() hands
	// it to PushSource.
	std::unique_ptr<axLexer> script(new axLexer);
	axStr path;
	if (token.type == TOKEN_STRING) {
		// The name is checked as written, before any folder is put in front of it, so one check
		// covers all three load attempts below.
		if (!IsSafeRelativePath(token.Text())) {
			Error("#include of '%s' refused: not a relative game path", token.Text());
			return 0;
		}
		if (IncludeDepth() >= MAX_INCLUDE_DEPTH) {
			Error("#include nested deeper than %d files", MAX_INCLUDE_DEPTH);
			return 0;
		}
		// Beside the including file first (when it has a folder), then as
		// written, then in the include folder.
		axStr folder = GetFileName();
		folder.StripFilename();
		// With an empty folder the joined path would be "/name", which starts at the root.
		if (folder.Length() > 0) {
			path = folder + "/" + token;
			script->LoadFile(path.Text(), fromOSPath);
		}
		if (!script->IsLoaded()) {
			path = token;
			script->LoadFile(path.Text(), fromOSPath);
		}
		if (!script->IsLoaded()) {
			path = includeFolder + token;
			script->LoadFile(path.Text(), fromOSPath);
		}
		if (!script->IsLoaded()) {
			// path holds the last place tried, so the message names the file in the include
			// folder.
			Error("file '%s' not found", path.Text());
			return 0;
		}
	} else if (token.type == TOKEN_PUNCTUATION && token == "<") {
		axStr name;
		bool closed = false;
		while (ReadSourceToken(&token)) {
			if (token.linesCrossed > 0) {
				UnreadSourceToken(&token);
				break;
			}
			if (token.type == TOKEN_PUNCTUATION && token == ">") {
				closed = true;
				break;
			}
			// The name is joined from the text of its tokens, so "sub", "/" and "a.h" become
			// "sub/a.h".
			name += token;
		}
		if (!closed) {
			Warning("#include missing trailing >");
		}
		if (includeFolder.Length() == 0 && name.Length() == 0) {
			Error("#include without file name between < >");
			return 0;
		}
		if (!IsSafeRelativePath(name.Text())) {
			Error("#include of '%s' refused: not a relative game path", name.Text());
			return 0;
		}
		// With this flag the directive succeeds without loading anything, but only after the name
		// has passed the path check.
		if (lexerFlags & LEXER_SKIP_ANGLE_INCLUDES) {
			return 1;
		}
		if (IncludeDepth() >= MAX_INCLUDE_DEPTH) {
			Error("#include nested deeper than %d files", MAX_INCLUDE_DEPTH);
			return 0;
		}
		path = includeFolder + name;
		if (!script->LoadFile(path.Text(), fromOSPath)) {
			Error("file '%s' not found", path.Text());
			return 0;
		}
	} else {
		Error("#include without file name");
		return 0;
	}
	// Every file that loads costs a fixed share of the added token budget, even if PushSource then
	// drops it as recursive.
	addedTokensLeft -= INCLUDE_TOKEN_COST;
	if (addedTokensLeft < 0) {
		// Resting at 0 keeps repeated failures from driving the budget further and further below
		// zero.
		addedTokensLeft = 0;
		Error("#include of '%s' takes the source past %d added tokens", path.Text(), MAX_ADDED_TOKENS);
		return 0;
	}
	// The new lexer gets the parser's flags and punctuations before it becomes the current source,
	// so its first token is already read by the same rules.
	script->SetFlags(lexerFlags);
	script->SetPunctuations(punctuationTable);
	PushSource(script.release());
	return 1;
}

// ---------------------------------------------------------------------------
// The other directives
// ---------------------------------------------------------------------------

int axParser::UndefDirective() {
	axToken token;
	if (!ReadLineToken(&token)) {
		Error("undef without name");
		return 0;
	}
	if (token.type != TOKEN_NAME) {
		UnreadSourceToken(&token);
		Error("expected name but found '%s'", token.Text());
		return 0;
	}
	if (!defineTable) {
		return 1;
	}
	// link points at the pointer that leads to the current define, be it the table slot or a
	// hashNext, so unlinking needs no special case for the first entry.
	for (parserDefine_t **link = &defineTable[DefineHash(token.Text())]; *link; link = &(*link)->hashNext) {
		parserDefine_t *define = *link;
		if (std::strcmp(define->name, token.Text()) == 0) {
			if (define->flags & DEFINE_PERMANENT) {
				Warning("can't undef '%s'", token.Text());
			} else {
				*link = define->hashNext;
				// Lowered while define->name still exists, so it must come before DeleteDefine.
				// The cast keeps bytes above 127 from becoming a negative index where char is
				// signed.
				defineStarts[static_cast<unsigned char>(define->name[0])]--;
				DeleteDefine(define);
			}
			break;
		}
	}
	return 1;
}

int axParser::LineDirective() {
	Error("#line directive not supported");
	SkipDirectiveLine();
	return 1;
}

int axParser::PragmaDirective() {
	Warning("#pragma directive not supported");
	SkipDirectiveLine();
	return 1;
}

int axParser::ErrorDirective() {
	axToken token;
	// The type is looked at only if a token was read at all.
	if (!ReadLineToken(&token) || token.type != TOKEN_STRING) {
		Error("#error without string");
		return 0;
	}
	Error("#error: %s", token.Text());
	return 1;
}

int axParser::WarningDirective() {
	axToken token;
	if (!ReadLineToken(&token) || token.type != TOKEN_STRING) {
		Warning("#warning without string");
		return 0;
	}
	Warning("#warning: %s", token.Text());
	return 1;
}

// ---------------------------------------------------------------------------
// Evaluation directives: the value goes back into the token stream, its
// sign as a "-" token in front of the magnitude.
// ---------------------------------------------------------------------------

// The magnitude as a decimal number token; with valuesValid its values are
// set rather than left to be read from the text.
void axParser::PushInteger(int value, bool valuesValid) {
	// Negating in unsigned arithmetic gives INT_MIN its true magnitude, 2147483648, which an int
	// cannot hold.
	const uint32_t magnitude = value < 0 ? 0u - static_cast<uint32_t>(value) : static_cast<uint32_t>(value);
	char text[16];
	axStr::snPrintf(text, sizeof(text), "%u", magnitude);
	PushNumber(text, NUMBER_INTEGER | NUMBER_DECIMAL | NUMBER_LONG, valuesValid, magnitude, magnitude, value < 0);
}

void axParser::PushFloat(double value, bool valuesValid) {
	const double magnitude = std::fabs(value);
	axStr text;
	// The text keeps two decimals: a third is written as "0.33". Without valuesValid that rounded
	// text is all that remains of the value; with it the token also carries the full magnitude.
	axStr::Format(text, "%1.2f", magnitude);
	PushNumber(text.Text(), NUMBER_FLOAT | NUMBER_LONG | NUMBER_DECIMAL, valuesValid,
			   axToken::TruncateToUnsigned(magnitude), magnitude, value < 0);
}

void axParser::PushNumber(const char *text, int subtype, bool valuesValid, uint32_t intValue, double floatValue,
						  bool negative) {
	axToken token;
	token = text;
	token.type = TOKEN_NUMBER;
	token.subtype = subtype;
	token.line = sourceStack->GetLineNum();
	if (valuesValid) {
		token.SetNumberValues(intValue, floatValue);
	}
	// The token put back last is read first, so the number goes back before its minus sign. For -5
	// the reader then gets "-" and "5".
	UnreadSourceToken(&token);
	if (negative) {
		PushMinusSign();
	}
}

void axParser::PushMinusSign() {
	axToken token;
	token = "-";
	token.type = TOKEN_PUNCTUATION;
	token.subtype = P_SUB;
	token.line = sourceStack->GetLineNum();
	UnreadSourceToken(&token);
}

int axParser::EvalDirective() {
	int value;
	if (!EvaluateLine(&value, nullptr, true)) {
		return 0;
	}
	PushInteger(value, false);
	return 1;
}

int axParser::EvalFloatDirective() {
	double value;
	if (!EvaluateLine(nullptr, &value, false)) {
		return 0;
	}
	// Rounded to float before it is written as text, whereas DollarEvalFloat passes its double on
	// as it is.
	PushFloat(axToken::RoundToFloat(value), false);
	return 1;
}

int axParser::DollarEvalInt() {
	int value;
	if (!EvaluateParenthesized(&value, nullptr, true)) {
		return 0;
	}
	PushInteger(value, true);
	return 1;
}

// Takes its expression from parentheses rather than from the rest of the line, and sets the
// token's values along with its text.
int axParser::DollarEvalFloat() {
	double value;
	if (!EvaluateParenthesized(nullptr, &value, false)) {
		return 0;
	}
	PushFloat(value, true);
	return 1;
}
