// The parser's defines: its own table and the global one, arguments,
// expansion, the built-in defines, stringizing and token pasting.
#include "lib/text/Parser.h"

#include <cstdint>
#include <cstring>
#include <ctime>
#include <new>

#include "framework/Common.h"
#include "lib/core/Heap.h"
#include "lib/text/TokenChain.h"

namespace {

// The argument lists of one define use, freed with it.
struct axArgumentLists {
	// Starts as all null, so an argument that the use leaves out expands to nothing.
	axToken *heads[axParser::MAX_DEFINE_PARMS] = {};
	~axArgumentLists() {
		for (axToken *head : heads) {
			FreeTokenChain(head);
		}
	}
};

// Copies of every token of a chain, in order, linked anew.
axToken *CopyTokenChain(const axToken *from) {
	axToken *first = nullptr;
	axToken *last = nullptr;
	for (const axToken *t = from; t; t = t->next) {
		AppendToChain(first, last, new axToken(*t));
	}
	return first;
}

// Counts one more expansion running inside argument reading while it lives.
struct axNestingGuard {
	// Works on the caller's counter by reference, so the count drops again on each way out of the
	// scope, a failed argument read included.
	explicit axNestingGuard(int &count) : count(count) { count++; }
	~axNestingGuard() { count--; }
	int &count;
};

}

// ---------------------------------------------------------------------------
// The define table
// ---------------------------------------------------------------------------

int axParser::DefineHash(const char *name) {
	// Each byte is weighted by its position, so "ab" and "ba" give different sums. For "A" the sum
	// is 65 * 119 = 7735; 7735 ^ 7 ^ 0 is 7728, and its low 11 bits give chain 1584. The mask
	// works only while DEFINE_HASH_SIZE is a power of two.
	uint32_t hash = 0;
	for (int i = 0; name[i]; i++) {
		hash += static_cast<uint32_t>(static_cast<unsigned char>(name[i])) * static_cast<uint32_t>(i + 119);
	}
	return static_cast<int>((hash ^ (hash >> 10) ^ (hash >> 20)) & (DEFINE_HASH_SIZE - 1));
}

// The name is copied with its terminator into the same block, so a single Mem_Free releases both.
// Zeroing the record leaves the new define without tokens, parameters or links to any list.
// Running out of memory throws instead of returning null.
parserDefine_t *axParser::NewDefine(const char *name) {
	const size_t length = std::strlen(name);
	void *block = Mem_Alloc(static_cast<int>(sizeof(parserDefine_t) + length + 1));
	if (!block) {
		throw std::bad_alloc();
	}
	parserDefine_t *define = static_cast<parserDefine_t *>(block);
	std::memset(define, 0, sizeof(*define));
	define->name = reinterpret_cast<char *>(define + 1);
	std::memcpy(define->name, name, length + 1);
	return define;
}

// Does not unlink the define: whoever calls this must first take it out of its hash chain or list,
// or a dangling link stays behind.
void axParser::DeleteDefine(parserDefine_t *define) {
	FreeTokenChain(define->parms);
	FreeTokenChain(define->body);
	Mem_Free(define);
}

// The token chains are copied too, so either define can be deleted without harming the other. The
// links next and hashNext stay null: the copy is in no list and belongs to the caller.
parserDefine_t *axParser::DuplicateDefine(const parserDefine_t *define) {
	parserDefine_t *copy = NewDefine(define->name);
	copy->flags = define->flags;
	copy->builtin = define->builtin;
	copy->numparms = define->numparms;
	copy->body = CopyTokenChain(define->body);
	copy->parms = CopyTokenChain(define->parms);
	return copy;
}

void axParser::DumpDefine(const parserDefine_t *define) {
	axLib::common->Printf("define->name = %s\n", define->name);
	axLib::common->Printf("define->flags = %d\n", define->flags);
	axLib::common->Printf("define->builtin = %d\n", define->builtin);
	axLib::common->Printf("define->numparms = %d\n", define->numparms);
}

void axParser::InsertDefine(parserDefine_t *define) {
	// Must agree with the table, since LookupDefine trusts a zero here and does not search the
	// chain at all.
	defineStarts[static_cast<unsigned char>(define->name[0])]++;
	const int hash = DefineHash(define->name);
	// The new define goes to the front of its chain, so it is found before an older one of the
	// same name.
	define->hashNext = defineTable[hash];
	defineTable[hash] = define;
}

// The null test makes a lookup before the first load answer "no define". The first-byte count then
// spares most names the hashing and the string compares.
parserDefine_t *axParser::LookupDefine(const char *name) const {
	if (!defineTable || !defineStarts[static_cast<unsigned char>(name[0])]) {
		return nullptr;
	}
	for (parserDefine_t *d = defineTable[DefineHash(name)]; d; d = d->hashNext) {
		if (std::strcmp(d->name, name) == 0) {
			return d;
		}
	}
	return nullptr;
}

// Follows next, the link of plain lists such as the global one; the chains of a parser's table are
// linked through hashNext instead.
parserDefine_t *axParser::FindDefineInList(parserDefine_t *defines, const char *name) {
	for (parserDefine_t *d = defines; d; d = d->next) {
		if (std::strcmp(d->name, name) == 0) {
			return d;
		}
	}
	return nullptr;
}

parserDefine_t *axParser::DuplicateFirstDefine() const {
	if (!defineTable) {
		return nullptr;
	}
	// "First" goes by hash chain, not by the order in which the defines were made.
	for (int i = 0; i < DEFINE_HASH_SIZE; i++) {
		if (defineTable[i]) {
			return DuplicateDefine(defineTable[i]);
		}
	}
	return nullptr;
}

// The position found here is also the index of the matching argument list in ExpandMacro; -1 means
// the name is no parameter.
int axParser::ParmIndex(const parserDefine_t *define, const char *name) {
	int i = 0;
	for (const axToken *p = define->parms; p; p = p->next, i++) {
		if (*p == name) {
			return i;
		}
	}
	return -1;
}

void axParser::FreeDefineTable() {
	if (!defineTable) {
		return;
	}
	for (int i = 0; i < DEFINE_HASH_SIZE; i++) {
		while (defineTable[i]) {
			parserDefine_t *d = defineTable[i];
			// The link is taken before the delete, because it lives in the record being freed.
			defineTable[i] = d->hashNext;
			DeleteDefine(d);
		}
	}
	delete[] defineTable;
	defineTable = nullptr;
	// The counts describe the table and must fall to zero with it.
	std::memset(defineStarts, 0, sizeof(defineStarts));
}

void axParser::RegisterBuiltins() {
	static const struct {
		const char *name;
		int builtin;
	} builtins[] = {
		{ "__LINE__", BUILTIN_LINE },
		{ "__FILE__", BUILTIN_FILE },
		{ "__DATE__", BUILTIN_DATE },
		{ "__TIME__", BUILTIN_TIME },
		{ "__STDC__", BUILTIN_STDC },
	};
	// The built-in defines need the table that a first load makes; before that, the call does
	// nothing.
	if (!defineTable) {
		return;
	}
	for (const auto &b : builtins) {
		parserDefine_t *define = NewDefine(b.name);
		// Makes ParseDefine refuse a #define of this name with an error.
		define->flags = DEFINE_PERMANENT;
		define->builtin = b.builtin;
		InsertDefine(define);
	}
}

// ---------------------------------------------------------------------------
// Global defines and defines from text
// ---------------------------------------------------------------------------

void axParser::CopyGlobalDefines() {
	for (const parserDefine_t *d = globalDefines; d; d = d->next) {
		// Each parser gets its own copies, so undefining or freeing one in a parser leaves the
		// global define alone.
		InsertDefine(DuplicateDefine(d));
	}
}

parserDefine_t *axParser::DefineFromText(const char *text) {
	// A scratch parser reads the text as if it followed "#define": "SIZE 16" makes a define SIZE
	// with the body 16. Its load copies the global defines as well, so a text that names one of
	// them is reported as a redefinition.
	axParser scratch;
	if (!scratch.loadMemory(text, static_cast<int>(std::strlen(text)), "*defineString")) {
		return nullptr;
	}
	parserDefine_t *made = nullptr;
	if (!scratch.ParseDefine(&made) || !made) {
		return nullptr;
	}
	// The define made belongs to the scratch parser's table and dies with it on return, so the
	// caller gets a copy.
	return DuplicateDefine(made);
}

int axParser::AddGlobalDefine(const char *text) {
	parserDefine_t *define = DefineFromText(text);
	if (!define) {
		return 0;
	}
	// A parser that already has its table does not see the new define unless CopyGlobalDefines is
	// called on it.
	define->next = globalDefines;
	globalDefines = define;
	return 1;
}

int axParser::RemoveGlobalDefine(const char *name) {
	// Walks the links rather than the records, so that removing the first define needs no special
	// case. Only the first match is removed.
	for (parserDefine_t **link = &globalDefines; *link; link = &(*link)->next) {
		if (std::strcmp((*link)->name, name) == 0) {
			parserDefine_t *define = *link;
			*link = define->next;
			DeleteDefine(define);
			return 1;
		}
	}
	return 0;
}

void axParser::RemoveAllGlobalDefines() {
	while (globalDefines) {
		parserDefine_t *define = globalDefines;
		globalDefines = define->next;
		DeleteDefine(define);
	}
}

int axParser::AddDefine(const char *text) {
	// Defines live in the table that the first load makes.
	if (!defineTable) {
		return 0;
	}
	parserDefine_t *define = DefineFromText(text);
	if (!define) {
		return 0;
	}
	InsertDefine(define);
	return 1;
}

// ---------------------------------------------------------------------------
// #define
// ---------------------------------------------------------------------------

int axParser::ParseDefine(parserDefine_t **made) {
	axToken token;
	if (!ReadLineToken(&token)) {
		Error("#define without name");
		return 0;
	}
	if (token.type != TOKEN_NAME) {
		UnreadSourceToken(&token);
		Error("expected name after #define, found '%s'", token.Text());
		return 0;
	}
	// A permanent define stops the directive with an error, while an ordinary one is replaced
	// after a warning.
	const parserDefine_t *old = LookupDefine(token.Text());
	if (old) {
		if (old->flags & DEFINE_PERMANENT) {
			Error("can't redefine '%s'", token.Text());
			return 0;
		}
		Warning("redefinition of '%s'", token.Text());
		// UndefDirective reads the name itself, so the name is given back first.
		UnreadSourceToken(&token);
		if (!UndefDirective()) {
			return 0;
		}
	}
	// In the table before its body is read, as far as it gets.
	parserDefine_t *define = NewDefine(token.Text());
	InsertDefine(define);
	// The caller only borrows this pointer; the table keeps the define and frees it.
	if (made) {
		*made = define;
	}

	// A name alone on its line is a complete define with an empty body, whose uses vanish from the
	// text.
	if (!ReadLineToken(&token)) {
		return 1;
	}
	// A parameter list only when the "(" touches the name.
	if (token == "(" && !(token.whiteSpaceEnd > token.whiteSpaceStart)) {
		axToken *lastParm = nullptr;
		bool emptyList = false;
		// A directive met here is refused; the refusal clears the mark.
		defineInParms = define;
		const int read = ReadToken(&token);
		const bool refused = !defineInParms;
		defineInParms = nullptr;
		if (refused) {
			return 0;
		}
		if (read) {
			emptyList = token == ")";
			if (!emptyList) {
				UnreadSourceToken(&token);
			}
		}
		if (!emptyList) {
			for (;;) {
				if (!ReadLineToken(&token)) {
					Error("expected define parameter");
					return 0;
				}
				if (token.type != TOKEN_NAME) {
					Error("invalid define parameter");
					return 0;
				}
				// ParmIndex returns the first match, so a second parameter of the same name could
				// never be reached.
				if (ParmIndex(define, token.Text()) >= 0) {
					Error("two the same define parameters");
					return 0;
				}
				axToken *parm = new axToken(token);
				// The define can outlive the text it was read from, as when an include ends, so
				// its tokens must not keep pointers into that text.
				parm->ForgetWhiteSpace();
				AppendToChain(define->parms, lastParm, parm);
				define->numparms++;
				if (!ReadLineToken(&token)) {
					Error("define parameters not terminated");
					return 0;
				}
				if (token == ")") {
					break;
				}
				if (token != ",") {
					Error("define not terminated");
					return 0;
				}
			}
		}
		if (!ReadLineToken(&token)) {
			return 1;
		}
	}

	axToken *last = nullptr;
	do {
		axToken *t = new axToken(token);
		AppendToChain(define->body, last, t);
		// The mark makes the readers pass the name through unexpanded: "#define A A + 1" turns a
		// use of A into A + 1, once. Only a define that names itself is caught here; defines that
		// name each other run into the depth limit of ExpandMacro.
		if (t->type == TOKEN_NAME && *t == define->name) {
			t->flags |= TOKEN_RECURSIVE;
			Warning("recursive define (removed recursion)");
		}
		t->ForgetWhiteSpace();
	} while (ReadLineToken(&token));

	// The body has at least one token here, as the loop above ran once, so both pointers are
	// valid. A "##" needs a neighbour on each side.
	if (*define->body == "##" || *last == "##") {
		Error("define with misplaced ##");
		return 0;
	}
	return 1;
}

// ---------------------------------------------------------------------------
// Expansion
// ---------------------------------------------------------------------------

int axParser::ReadMacroArguments(const axToken *, const parserDefine_t *define, axToken **args, int maxParms) {
	// Fills args with one token chain for each parameter, reading raw tokens up to the ")" that
	// closes the use. Only commas outside inner parentheses separate arguments: with two
	// parameters and no define g, F(a, g(b, c)) gives a and g(b, c). The chains built so far stay
	// in args on failure, and the caller's axArgumentLists frees them.
	axToken token;
	if (!ReadSourceToken(&token)) {
		Error("define '%s' missing parameters", define->name);
		return 0;
	}
	// Checked before anything is stored, since args has only maxParms slots.
	if (define->numparms > maxParms) {
		Error("define with more than %d parameters", maxParms);
		return 0;
	}
	if (token != "(") {
		UnreadSourceToken(&token);
		Error("define '%s' missing parameters", define->name);
		return 0;
	}
	for (int n = 0;;) {
		int depth = 1;
		bool empty = true;
		axToken *last = nullptr;
		for (;;) {
			if (!ReadSourceToken(&token)) {
				Error("define '%s' incomplete", define->name);
				return 0;
			}
			if (token == ",") {
				if (depth == 1) {
					break;
				}
			} else if (token == "(") {
				depth++;
			} else if (token == ")") {
				if (--depth == 0) {
					// The caller comes here only for a define with parameters, so the index is not
					// negative. Too few arguments bring a warning, not an error.
					if (!args[define->numparms - 1]) {
						Warning("too few define parameters");
					}
					return 1;
				}
			} else if (token.type == TOKEN_NAME && !(token.flags & TOKEN_RECURSIVE)) {
				const parserDefine_t *inner = LookupDefine(token.Text());
				if (inner) {
					// Its expansion is read next, as tokens of this argument.
					if (!PushMacroExpansion(&token, inner)) {
						return 0;
					}
					// An expansion may produce nothing, so the name alone does not make the
					// argument count as filled.
					continue;
				}
			}
			empty = false;
			// Tokens of surplus arguments are read to find the closing parenthesis, but are not
			// kept.
			if (n < define->numparms) {
				AppendToChain(args[n], last, new axToken(token));
			}
		}
		if (empty) {
			Warning("too many comma's");
		}
		if (n >= define->numparms) {
			Warning("too many define parameters");
		}
		if (++n >= maxParms) {
			Error("define '%s' with too many parameters", define->name);
			return 0;
		}
	}
}

// The texts are joined without the white space between them: the argument a + b becomes the string
// a+b. An argument without tokens gives an empty string.
void axParser::StringizeArgument(const axToken *tokens, axToken *out) {
	out->Empty();
	for (const axToken *t = tokens; t; t = t->next) {
		out->Append(*t);
	}
	out->type = TOKEN_STRING;
	out->subtype = out->Length();
	out->whiteSpaceStart = nullptr;
	out->whiteSpaceEnd = nullptr;
	out->linesCrossed = 0;
	out->flags = 0;
	out->intValue = 0;
	out->floatValue = 0.0;
}

int axParser::PasteTokens(axToken *left, const axToken *right) {
	// A name takes a following name or integer, so tex ## 1 gives tex1, but not a float such as
	// 1.5. Two numbers join unless either is hex or binary or both are floats: the texts 1 and 2
	// give 12, while 0x10 and 2 are refused. Strings join with strings, and all other pairs are
	// refused. The result keeps the type of the left token.
	const int hexOrBinary = NUMBER_HEX | NUMBER_BINARY;
	bool merge = false;
	if (left->type == TOKEN_NAME) {
		merge = right->type == TOKEN_NAME || (right->type == TOKEN_NUMBER && !(right->subtype & NUMBER_FLOAT));
	} else if (left->type == TOKEN_NUMBER && right->type == TOKEN_NUMBER) {
		merge = !(left->subtype & hexOrBinary) && !(right->subtype & hexOrBinary) &&
				!((left->subtype & NUMBER_FLOAT) && (right->subtype & NUMBER_FLOAT));
	} else if (left->type == TOKEN_STRING && right->type == TOKEN_STRING) {
		merge = true;
	}
	if (merge) {
		left->Append(*right);
	}
	return merge ? 1 : 0;
}

int axParser::ExpandBuiltin(const axToken *use, const parserDefine_t *define, axToken **first, axToken **last) {
	axToken *t = new axToken(*use);
	t->flags = 0;
	t->next = nullptr;
	t->expansionDepth = use->expansionDepth + 1;
	char text[1024];
	switch (define->builtin) {
	case BUILTIN_LINE:
		// ExpandMacro stamps the tokens of a body with the line of the use, so __LINE__ inside
		// another define gives the line where that define was used.
		axStr::snPrintf(text, sizeof(text), "%d", use->line);
		*t = text;
		t->type = TOKEN_NUMBER;
		t->subtype = NUMBER_INTEGER | NUMBER_DECIMAL;
		t->SetNumberValues(static_cast<uint32_t>(use->line), use->line);
		break;
	case BUILTIN_FILE:
		*t = GetFileName();
		t->type = TOKEN_NAME;
		t->subtype = t->Length();
		break;
	case BUILTIN_DATE:
	case BUILTIN_TIME: {
		const std::time_t now = std::time(nullptr);
		const std::tm *local = std::localtime(&now);
		// localtime can return null; the zeroed fields are formatted then.
		std::tm fields = {};
		if (local) {
			fields = *local;
		}
		std::strftime(text, sizeof(text), define->builtin == BUILTIN_DATE ? "\"%b %d %Y\"" : "\"%H:%M:%S\"", &fields);
		*t = text;
		t->type = TOKEN_STRING;
		t->subtype = t->Length();
		break;
	}
	default:
		if (define->builtin == BUILTIN_STDC) {
			Warning("__STDC__ not supported\n");
		}
		delete t;
		// With no token to give, the call still succeeds and the use simply disappears.
		t = nullptr;
		break;
	}
	*first = t;
	*last = t;
	return 1;
}

// Builds the expansion in three steps: it reads the arguments, copies the body with the arguments
// put in, then joins the neighbours of "##". On success the caller owns the chain from first to
// last, and both are null when the expansion is empty.
int axParser::ExpandMacro(const axToken *use, const parserDefine_t *define, axToken **first, axToken **last) {
	*first = nullptr;
	*last = nullptr;
	// Every token of an expansion counts one more than its use, so defines
	// that expand each other end here.
	if (use->expansionDepth >= MAX_EXPANSION_DEPTH) {
		Error("define '%s' nested too deeply", define->name);
		return 0;
	}
	if (define->builtin) {
		return ExpandBuiltin(use, define, first, last);
	}
	axArgumentLists args;
	if (define->numparms > 0) {
		// An argument may itself hold uses with arguments, and each such level recurses on the
		// stack through ReadMacroArguments. This limit bounds that recursion.
		if (argumentNesting >= MAX_ARGUMENT_NESTING) {
			Error("define '%s' nested too deeply", define->name);
			return 0;
		}
		const axNestingGuard nesting(argumentNesting);
		if (!ReadMacroArguments(use, define, args.heads, MAX_DEFINE_PARMS)) {
			return 0;
		}
	}

	const int depth = use->expansionDepth + 1;
	axTokenChain out;
	// Every token made counts against the source's budget.
	auto take = [&](axToken *t) {
		out.Append(t);
		if (--addedTokensLeft >= 0) {
			return true;
		}
		// Held at zero, so that later expansions from this source fail at their first token too.
		addedTokensLeft = 0;
		Error("define '%s' takes the source past %d added tokens", define->name, MAX_ADDED_TOKENS);
		return false;
	};
	for (const axToken *t = define->body; t; t = t->next) {
		int parm = t->type == TOKEN_NAME ? ParmIndex(define, t->Text()) : -1;
		if (parm >= 0) {
			for (const axToken *a = args.heads[parm]; a; a = a->next) {
				// Copied for each place, as a parameter may occur more than once in the body, as
				// in x * x.
				axToken *copy = new axToken(*a);
				// The depth is only ever raised. An argument token that came out of a deeper
				// expansion keeps its own depth, or nesting through arguments could slip under the
				// limit.
				if (copy->expansionDepth < depth) {
					copy->expansionDepth = depth;
				}
				if (!take(copy)) {
					return 0;
				}
			}
			continue;
		}
		if (*t == "#") {
			parm = t->next ? ParmIndex(define, t->next->Text()) : -1;
			if (parm >= 0) {
				axToken *s = new axToken;
				StringizeArgument(args.heads[parm], s);
				s->line = use->line;
				s->expansionDepth = depth;
				if (!take(s)) {
					return 0;
				}
				// Steps over the parameter's name, which the string has replaced. Without a
				// parameter after it, only the "#" is dropped, and the token behind it is copied
				// on the next turn.
				t = t->next;
			} else {
				Warning("stringizing operator without define parameter");
			}
			continue;
		}
		axToken *copy = new axToken(*t);
		copy->line = use->line;
		copy->expansionDepth = depth;
		if (!take(copy)) {
			return 0;
		}
	}

	// "##" joins its neighbours; a chain of them makes one token.
	for (axToken *t = out.first; t && t->next;) {
		axToken *op = t->next;
		if (*op != "##") {
			t = op;
			continue;
		}
		axToken *right = op->next;
		if (!right) {
			break;
		}
		if (!PasteTokens(t, right)) {
			Error("can't merge '%s' with '%s'", t->Text(), right->Text());
			return 0;
		}
		t->next = right->next;
		// The right token is about to be deleted, so the end of the chain must move to the joined
		// one.
		if (out.last == right) {
			out.last = t;
		}
		delete op;
		delete right;
	}

	*first = out.first;
	*last = out.last;
	// The chain belongs to the caller from here on, so out must let go of it before it is
	// destroyed.
	out.Release();
	return 1;
}

int axParser::PushMacroExpansion(const axToken *use, const parserDefine_t *define) {
	axToken *first;
	axToken *last;
	if (!ExpandMacro(use, define, &first, &last)) {
		return 0;
	}
	if (first) {
		// The first token takes over the line breaks in front of the use, so readers that stop at
		// the end of a line still see them.
		first->linesCrossed += use->linesCrossed;
		// The expansion goes in front of the tokens already pushed back, which followed the use in
		// the text.
		last->next = pushedTokens;
		pushedTokens = first;
	}
	return 1;
}
