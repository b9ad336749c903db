// The parser's expression evaluation of "#if", "#eval" and "$eval", in
// integers and floats.
#include "lib/text/Parser.h"

#include <climits>
#include <cstdint>

#include "lib/text/TokenChain.h"

namespace {

// The size of the local arrays in EvaluateTokenList; a 65th value or operator ends the evaluation
// with an error.
constexpr int MAX_VALUES = 64;
constexpr int MAX_OPERATORS = 64;

// One operand, kept in both forms. Sums, products, quotients and comparisons work out both, and
// the caller takes the form it asked for.
struct evalValue_t {
	int intValue;
	double floatValue;
	evalValue_t *prev;
	evalValue_t *next;
};

// One operator waiting to be applied. depth is the number of parentheses open around it and
// outranks priority, so parentheses need no entries of their own.
struct evalOperator_t {
	int op;
	int priority;
	int depth;
	evalOperator_t *prev;
	evalOperator_t *next;
};

// Appends to a doubly linked list. first and last are references to the caller's pointers, so an
// empty list gets both set. The items live in arrays and are never freed one by one.
template <class T> void Link(T *item, T *&first, T *&last) {
	item->prev = last;
	item->next = nullptr;
	if (last) {
		last->next = item;
	} else {
		first = item;
	}
	last = item;
}

// Takes an item out from anywhere in the list, moving first or last when it stood at an end.
// Removing the only item leaves both null.
template <class T> void Unlink(T *item, T *&first, T *&last) {
	if (item->prev) {
		item->prev->next = item->next;
	} else {
		first = item->next;
	}
	if (item->next) {
		item->next->prev = item->prev;
	} else {
		last = item->prev;
	}
}

// The operators that must have a value in front of them. P_SUB is absent because a minus without a
// value before it is a sign, which the first pass handles by itself.
bool IsBinary(int op) {
	switch (op) {
	case P_LOGIC_AND: case P_LOGIC_OR: case P_LOGIC_GEQ: case P_LOGIC_LEQ: case P_LOGIC_EQ: case P_LOGIC_UNEQ:
	case P_RSHIFT: case P_LSHIFT: case P_MUL: case P_DIV: case P_MOD: case P_ADD: case P_BIN_AND: case P_BIN_OR:
	case P_BIN_XOR: case P_LOGIC_GREATER: case P_LOGIC_LESS: case P_QUESTIONMARK: case P_COLON:
		return true;
	default:
		return false;
	}
}

bool RefusedOnFloats(int op) {
	return op == P_RSHIFT || op == P_LSHIFT || op == P_MOD || op == P_BIN_AND || op == P_BIN_OR || op == P_BIN_XOR ||
		   op == P_BIN_NOT;
}

// 32-bit integer arithmetic with a defined result for every input: sums and
// products wrap, and shifts by counts outside 0 ... 31 shift every bit out.
int Wrap(uint32_t v) { return static_cast<int>(v); }
// The shift is done on the unsigned form, and the count is tested first because shifting a 32-bit
// value by 32 or more is undefined.
int ShiftLeft(int v, int count) { return count < 0 || count > 31 ? 0 : Wrap(static_cast<uint32_t>(v) << count); }
// Shifts the sign in from the left without relying on how the platform shifts negative numbers.
// For -8 by 1: ~(-8) is 7, shifted it is 3, and ~3 is -4. A count of 40 gives -1 for a negative
// value and 0 otherwise.
int ShiftRight(int v, int count) {
	if (count < 0 || count > 31) {
		return v < 0 ? -1 : 0;
	}
	return v < 0 ? ~static_cast<int>(~static_cast<uint32_t>(v) >> count) : static_cast<int>(static_cast<uint32_t>(v) >> count);
}
// INT_MIN / -1 does not fit in an int and would be undefined, so it wraps to INT_MIN.
int Divide(int v, int w) {
	if (w == 0) {
		return 0;
	}
	return v == INT_MIN && w == -1 ? INT_MIN : v / w;
}
// Every remainder by -1 is 0. Answering that directly avoids INT_MIN % -1, which is undefined like
// the division.
int Remainder(int v, int w) {
	if (w == 0 || w == -1) {
		return 0;
	}
	return v % w;
}

}

// Only the order of these numbers matters, higher binding tighter. "?" and ":" share one priority
// so that, going from the left, the "?" is applied before its ":".
int axParser::OperatorPriority(int op) {
	switch (op) {
	case P_LOGIC_NOT: case P_BIN_NOT: return 16;
	case P_MUL: case P_DIV: case P_MOD: return 15;
	case P_ADD: case P_SUB: return 14;
	case P_RSHIFT: case P_LSHIFT: return 13;
	case P_LOGIC_GEQ: case P_LOGIC_LEQ: case P_LOGIC_GREATER: case P_LOGIC_LESS: return 12;
	case P_LOGIC_EQ: case P_LOGIC_UNEQ: return 11;
	case P_BIN_AND: return 10;
	case P_BIN_XOR: return 9;
	case P_BIN_OR: return 8;
	case P_LOGIC_AND: return 7;
	case P_LOGIC_OR: return 6;
	case P_QUESTIONMARK: case P_COLON: return 5;
	default: return 0;
	}
}

// ---------------------------------------------------------------------------
// Collecting an expression
// ---------------------------------------------------------------------------

// "defined" and the name after it are kept; any other name must be a
// define, and its expansion is read next. A name marked recursive is never
// expanded again.
int axParser::CollectName(const axToken &token, bool &takeNextName, axTokenChain &copies, bool warnUndefined) {
	// takeNextName stays set across a parenthesis, so both "defined X" and "defined ( X" keep X
	// unexpanded. Otherwise the test would ask about the expansion of X instead of X itself.
	if (takeNextName || token == "defined") {
		copies.Append(new axToken(token));
		takeNextName = !takeNextName;
		return 1;
	}
	const parserDefine_t *define = token.flags & TOKEN_RECURSIVE ? nullptr : LookupDefine(token.Text());
	if (!define) {
		// The flag chooses only between a warning and an error; the evaluation fails either way.
		if (warnUndefined) {
			Warning("can't Evaluate '%s', not defined", token.Text());
		} else {
			Error("can't Evaluate '%s', not defined", token.Text());
		}
		return 0;
	}
	// The expansion goes back into the source and the caller's read loop picks up its tokens, so
	// defines within defines are resolved by the same loop.
	return PushMacroExpansion(&token, define);
}

// Collects the rest of the line into a chain and evaluates it. The caller passes null for the form
// it does not want; the other is zeroed first, so it is set even on failure.
int axParser::EvaluateLine(int *intValue, double *floatValue, bool integer) {
	if (intValue) {
		*intValue = 0;
	}
	if (floatValue) {
		*floatValue = 0.0;
	}
	axToken token;
	if (!ReadLineToken(&token)) {
		Error("no value after #if/#elif");
		return 0;
	}
	axTokenChain copies;
	bool takeNextName = false;
	do {
		if (token.type == TOKEN_NAME) {
			if (!CollectName(token, takeNextName, copies, false)) {
				return 0;
			}
		} else if (token.type == TOKEN_NUMBER || token.type == TOKEN_PUNCTUATION) {
			copies.Append(new axToken(token));
		} else {
			Error("can't Evaluate '%s'", token.Text());
			return 0;
		}
	} while (ReadLineToken(&token));
	// The chain can be empty here, when the line held nothing but a define that expands to no
	// tokens. EvaluateTokenList reports that as an error.
	return EvaluateTokenList(copies.first, intValue, floatValue, integer);
}

// The counterpart of EvaluateLine for an expression in parentheses. It ends at the matching ")"
// and not at the line's end, so the expression may run over several lines.
int axParser::EvaluateParenthesized(int *intValue, double *floatValue, bool integer) {
	if (intValue) {
		*intValue = 0;
	}
	if (floatValue) {
		*floatValue = 0.0;
	}
	axToken token;
	if (!ReadSourceToken(&token) || token != "(") {
		Error("no leading ( after $evalint/$evalfloat");
		return 0;
	}
	if (!ReadSourceToken(&token)) {
		Error("nothing to Evaluate");
		return 0;
	}
	axTokenChain copies;
	bool takeNextName = false;
	// Starts at 1 for the "(" already read. For "((1+2)*3)" it goes 2, 1, 0, and the chain
	// receives "(1+2)*3" without the outer pair.
	int depth = 1;
	do {
		if (token.type == TOKEN_NAME) {
			if (!CollectName(token, takeNextName, copies, true)) {
				return 0;
			}
		} else if (token.type == TOKEN_NUMBER || token.type == TOKEN_PUNCTUATION) {
			if (token == "(") {
				depth++;
			} else if (token == ")" && --depth == 0) {
				break;
			}
			copies.Append(new axToken(token));
		} else {
			Error("can't Evaluate '%s'", token.Text());
			return 0;
		}
	} while (ReadSourceToken(&token));
	return EvaluateTokenList(copies.first, intValue, floatValue, integer);
}

// ---------------------------------------------------------------------------
// Evaluating
// ---------------------------------------------------------------------------

int axParser::EvaluateTokenList(const axToken *tokens, int *intValue, double *floatValue, bool integer) {
	// Works in two passes: the tokens become a list of values and a list of operators, then
	// operators are applied one at a time until none is left. The tokens are only read, never
	// changed or freed.
	if (intValue) {
		*intValue = 0;
	}
	if (floatValue) {
		*floatValue = 0.0;
	}
	evalValue_t values[MAX_VALUES];
	evalOperator_t operators[MAX_OPERATORS];
	int numValues = 0;
	int numOperators = 0;
	evalValue_t *firstValue = nullptr;
	evalValue_t *lastValue = nullptr;
	evalOperator_t *firstOperator = nullptr;
	evalOperator_t *lastOperator = nullptr;

	if (!tokens) {
		Error("trailing operator in #if/#elif");
		return 0;
	}

	// First pass: the values and operators in source order.
	int depth = 0;
	// True when the last thing read was a complete value, so that an operator must follow.
	// signPending is true between a minus sign and its number.
	bool valueSeen = false;
	bool signPending = false;
	for (const axToken *t = tokens; t; t = t->next) {
		switch (t->type) {
		case TOKEN_NAME: {
			if (valueSeen || signPending) {
				Error("syntax error in #if/#elif");
				return 0;
			}
			if (*t != "defined") {
				Error("undefined name '%s' in #if/#elif", t->Text());
				return 0;
			}
			// "defined" consumes its name and its own parentheses here, so those never change
			// depth.
			t = t->next;
			const bool parenthesized = t && *t == "(";
			if (parenthesized) {
				t = t->next;
			}
			if (!t || t->type != TOKEN_NAME) {
				Error("defined() without name in #if/#elif");
				return 0;
			}
			if (numValues >= MAX_VALUES) {
				Error("out of value space\n");
				return 0;
			}
			evalValue_t *v = &values[numValues++];
			const bool defined = LookupDefine(t->Text()) != nullptr;
			v->intValue = defined ? 1 : 0;
			v->floatValue = defined ? 1.0 : 0.0;
			Link(v, firstValue, lastValue);
			if (parenthesized) {
				t = t->next;
				if (!t || *t != ")") {
					Error("defined missing ) in #if/#elif");
					return 0;
				}
			}
			valueSeen = true;
			break;
		}
		case TOKEN_NUMBER: {
			if (valueSeen) {
				Error("syntax error in #if/#elif");
				return 0;
			}
			if (numValues >= MAX_VALUES) {
				Error("out of value space\n");
				return 0;
			}
			axToken number(*t);
			evalValue_t *v = &values[numValues++];
			v->intValue = number.IntValue();
			v->floatValue = axToken::RoundToFloat(number.FloatValue());
			if (signPending) {
				// Negated as unsigned, so that INT_MIN wraps to itself instead of overflowing.
				v->intValue = Wrap(0u - static_cast<uint32_t>(v->intValue));
				v->floatValue = -v->floatValue;
				signPending = false;
			}
			Link(v, firstValue, lastValue);
			valueSeen = true;
			break;
		}
		case TOKEN_PUNCTUATION: {
			const int op = t->subtype;
			// A sign must stand directly before a number: "-3" is accepted, "-(3)" and "- -3" are
			// not.
			if (signPending) {
				Error("misplaced minus sign in #if/#elif");
				return 0;
			}
			if (op == P_PARENTHESESOPEN) {
				depth++;
				break;
			}
			if (op == P_PARENTHESESCLOSE) {
				// Tested at each ")" because a balanced total is not enough: ")1(" would end at 0
				// as well.
				if (--depth < 0) {
					Error("too many ) in #if/#elsif");
					return 0;
				}
				break;
			}
			if (!integer && RefusedOnFloats(op)) {
				Error("illigal operator '%s' on floating point operands\n", t->Text());
				return 0;
			}
			if (IsBinary(op) && !valueSeen) {
				Error("operator '%s' after operator in #if/#elif", t->Text());
				return 0;
			}
			if ((op == P_LOGIC_NOT || op == P_BIN_NOT) && valueSeen) {
				Error("! or ~ after value in #if/#elif");
				return 0;
			}
			// In "2 - 3" the minus follows a value and becomes an operator; in "2 * -3" it follows
			// an operator and becomes the sign of the 3.
			if (op == P_SUB && !valueSeen) {
				signPending = true;
				break;
			}
			if (op == P_INC || op == P_DEC) {
				Error("++ or -- used in #if/#elif");
				return 0;
			}
			if (!IsBinary(op) && op != P_SUB && op != P_LOGIC_NOT && op != P_BIN_NOT) {
				Error("invalid operator '%s' in #if/#elif", t->Text());
				return 0;
			}
			if (numOperators >= MAX_OPERATORS) {
				Error("out of operator space\n");
				return 0;
			}
			evalOperator_t *o = &operators[numOperators++];
			o->op = op;
			o->priority = OperatorPriority(op);
			// Parentheses survive only as this number. In "(1+2)*3" the "+" gets 1 and the "*"
			// gets 0.
			o->depth = depth;
			Link(o, firstOperator, lastOperator);
			valueSeen = false;
			break;
		}
		default:
			Error("unknown '%s' in #if/#elif", t->Text());
			return 0;
		}
	}
	// Catches expressions that end in an operator or a lone sign, such as "1 +" or "-".
	if (!valueSeen) {
		Error("trailing operator in #if/#elif");
		return 0;
	}
	if (depth != 0) {
		Error("too many ( in #if/#elif");
		return 0;
	}

	// Second pass: deeper parentheses first, then higher priority, equal
	// priorities from the left.
	bool conditionPending = false;
	int conditionInt = 0;
	double conditionFloat = 0.0;
	// Each round applies one operator and removes it, so the loop ends after as many rounds as
	// there are operators.
	while (firstOperator) {
		evalValue_t *v = firstValue;
		evalOperator_t *o = firstOperator;
		for (; o->next; o = o->next) {
			const evalOperator_t *n = o->next;
			// Stops at the first operator that binds at least as tightly as the next one. In
			// "1+2*3" it passes "+" (14 against 15) and applies "*" to 2 and 3; the next round
			// adds 1 and 6 for 7.
			if (o->depth > n->depth || (o->depth == n->depth && o->priority >= n->priority)) {
				break;
			}
			// v keeps to the left operand of o. A binary operator passed over leaves one value
			// behind, while "!" and "~" stand before their own operand and leave none.
			if (o->op != P_LOGIC_NOT && o->op != P_BIN_NOT) {
				v = v->next;
			}
			if (!v) {
				Error("mising values in #if/#elif");
				return 0;
			}
		}
		const bool unary = o->op == P_LOGIC_NOT || o->op == P_BIN_NOT;
		evalValue_t *w = v ? v->next : nullptr;
		// An operator may still lack operands here, since the first pass does not check what
		// stands inside each pair of parentheses.
		if (!v || (!unary && !w)) {
			Error("mising values in #if/#elif");
			return 0;
		}
		switch (o->op) {
		case P_LOGIC_NOT:
			v->intValue = !v->intValue;
			v->floatValue = !v->floatValue;
			break;
		case P_BIN_NOT:
			v->intValue = ~v->intValue;
			break;
		case P_MUL:
			v->intValue = Wrap(static_cast<uint32_t>(v->intValue) * static_cast<uint32_t>(w->intValue));
			v->floatValue *= w->floatValue;
			break;
		case P_DIV:
			// In float mode only the float divisor counts; the integer part
			// beside it still never divides by 0.
			if ((integer && w->intValue == 0) || w->floatValue == 0.0) {
				Error("divide by zero in #if/#elif\n");
				return 0;
			}
			v->intValue = Divide(v->intValue, w->intValue);
			v->floatValue /= w->floatValue;
			break;
		case P_MOD:
			if (w->intValue == 0) {
				Error("divide by zero in #if/#elif\n");
				return 0;
			}
			v->intValue = Remainder(v->intValue, w->intValue);
			break;
		case P_ADD:
			v->intValue = Wrap(static_cast<uint32_t>(v->intValue) + static_cast<uint32_t>(w->intValue));
			v->floatValue += w->floatValue;
			break;
		case P_SUB:
			v->intValue = Wrap(static_cast<uint32_t>(v->intValue) - static_cast<uint32_t>(w->intValue));
			v->floatValue -= w->floatValue;
			break;
		case P_RSHIFT:
			v->intValue = ShiftRight(v->intValue, w->intValue);
			break;
		case P_LSHIFT:
			v->intValue = ShiftLeft(v->intValue, w->intValue);
			break;
		case P_BIN_AND:
			v->intValue &= w->intValue;
			break;
		case P_BIN_OR:
			v->intValue |= w->intValue;
			break;
		case P_BIN_XOR:
			v->intValue ^= w->intValue;
			break;
		case P_LOGIC_GREATER:
			// Comparisons leave 1 or 0 in both forms, so the result can be an operand again: "(3 >
			// 2) + 1" gives 2.
			v->intValue = v->intValue > w->intValue;
			v->floatValue = v->floatValue > w->floatValue;
			break;
		case P_LOGIC_LESS:
			v->intValue = v->intValue < w->intValue;
			v->floatValue = v->floatValue < w->floatValue;
			break;
		case P_LOGIC_GEQ:
			v->intValue = v->intValue >= w->intValue;
			v->floatValue = v->floatValue >= w->floatValue;
			break;
		case P_LOGIC_LEQ:
			v->intValue = v->intValue <= w->intValue;
			v->floatValue = v->floatValue <= w->floatValue;
			break;
		case P_LOGIC_EQ:
			v->intValue = v->intValue == w->intValue;
			v->floatValue = v->floatValue == w->floatValue;
			break;
		case P_LOGIC_UNEQ:
			v->intValue = v->intValue != w->intValue;
			v->floatValue = v->floatValue != w->floatValue;
			break;
		case P_LOGIC_AND:
			// Both sides have been worked out by now, so nothing is short-circuited: in "0 && 4/0"
			// the division comes first and ends the evaluation with its error.
			v->intValue = v->intValue && w->intValue;
			v->floatValue = v->floatValue && w->floatValue;
			break;
		case P_LOGIC_OR:
			v->intValue = v->intValue || w->intValue;
			v->floatValue = v->floatValue || w->floatValue;
			break;
		case P_QUESTIONMARK:
			if (conditionPending) {
				Error("? after ? in #if/#elif");
				return 0;
			}
			// The condition is set aside and its value leaves the list below, so that the two
			// alternatives become neighbours for the ":" that follows.
			conditionInt = v->intValue;
			conditionFloat = v->floatValue;
			conditionPending = true;
			break;
		case P_COLON:
			if (!conditionPending) {
				Error(": without ? in #if/#elif");
				return 0;
			}
			// The condition is tested in the form being evaluated, so 0.5 counts as true in float
			// mode. For "0 ? 2 : 3" v holds 2 and takes over the 3.
			if (integer) {
				if (!conditionInt) {
					v->intValue = w->intValue;
				}
			} else if (conditionFloat == 0.0) {
				v->floatValue = w->floatValue;
			}
			conditionPending = false;
			break;
		}
		// The result stays in v, so a binary operator drops its right operand and a unary one
		// drops nothing. "?" is the exception: it drops v, the condition.
		if (o->op == P_QUESTIONMARK) {
			Unlink(v, firstValue, lastValue);
		} else if (!unary) {
			Unlink(w, firstValue, lastValue);
		}
		Unlink(o, firstOperator, lastOperator);
	}
	if (firstValue) {
		if (intValue) {
			*intValue = firstValue->intValue;
		}
		if (floatValue) {
			*floatValue = firstValue->floatValue;
		}
	}
	return 1;
}
