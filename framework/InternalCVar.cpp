// The registry's record of a variable: value texts and their typed
// readings, the cheat rule, declarations merged and values changed.
#include "framework/InternalCVar.h"

#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "framework/Common.h"
#include "framework/services/NetworkFront.h"
#include "framework/session/Session.h"
#include "lib/core/Heap.h"
#include "lib/math/Math.h"

namespace {

// Flags that exempt a variable from the cheat rule.
constexpr int32_t CHEAT_EXEMPT =
	CVAR_NOCHEAT | CVAR_INIT | CVAR_ROM | CVAR_ARCHIVE | CVAR_USERINFO | CVAR_SERVERINFO | CVAR_NETWORKSYNC;
// The union of the exempting bits is pinned at compile time, so a renumbered flag stops the build
// instead of quietly changing which variables count as cheats.
static_assert(CHEAT_EXEMPT == 0x3CE00, "cheat-rule mask");

// A variable with none of these bits is read by RefreshValue as a list choice or as free text.
constexpr int32_t TYPE_FLAGS = CVAR_BOOL | CVAR_INTEGER | CVAR_FLOAT;

// Values of 32 characters or more are not read as numbers.
constexpr int MAX_NUMERIC_STRING = 32;

// The cheat flag is derived from the other flags, whatever the caller passed: flags of 0 come back
// as CVAR_CHEAT, while CVAR_ARCHIVE | CVAR_CHEAT come back as CVAR_ARCHIVE alone.
int32_t CheatRule(int32_t flags) {
	return (flags & CHEAT_EXEMPT) ? flags & ~CVAR_CHEAT : flags | CVAR_CHEAT;
}

// An optional sign and the decimal digits at the start of the text; 0 when
// there are none. Saturates instead of overflowing.
int ReadInteger(const char *text) {
	bool negative = false;
	if (*text == '-' || *text == '+') {
		negative = *text == '-';
		text++;
	}
	long long value = 0;
	for (; *text >= '0' && *text <= '9'; text++) {
		value = value * 10 + (*text - '0');
		// Clamping after each digit keeps the sum far below the range of long long however long
		// the text is. The limit is one above INT_MAX so that "-2147483648" still reads exactly;
		// without a sign, that extra one is taken off in the return.
		if (value > static_cast<long long>(INT_MAX) + 1) {
			value = static_cast<long long>(INT_MAX) + 1;
		}
	}
	if (negative) {
		value = -value;
	}
	return value > INT_MAX ? INT_MAX : static_cast<int>(value);
}

// The decimal number at the start of the text, exponent allowed; 0 when
// there is none. Hexadecimal, "inf" and "nan" are not numbers here.
float ReadFloat(const char *text) {
	// The scan finds where the number ends, and strtof then sees just that piece. This keeps out
	// forms strtof would accept by itself: "0x10" is cut after the first 0 and gives 0.
	const char *c = text;
	if (*c == '-' || *c == '+') {
		c++;
	}
	const char *digits = c;
	while (*c >= '0' && *c <= '9') {
		c++;
	}
	bool any = c > digits;
	if (*c == '.') {
		c++;
		const char *fraction = c;
		while (*c >= '0' && *c <= '9') {
			c++;
		}
		any = any || c > fraction;
	}
	// A sign or a dot without a digit is no number, but ".5" and "5." both pass.
	if (!any) {
		return 0.0f;
	}
	// The exponent belongs to the number only when a digit follows it: "2e+3" reads as 2000, while
	// "2e" reads as 2.
	if (*c == 'e' || *c == 'E') {
		const char *exponent = c + 1;
		if (*exponent == '-' || *exponent == '+') {
			exponent++;
		}
		if (*exponent >= '0' && *exponent <= '9') {
			c = exponent;
			while (*c >= '0' && *c <= '9') {
				c++;
			}
		}
	}
	char number[128];
	// A CVAR_FLOAT value can have any length, as the limit on numeric strings covers untyped
	// variables alone, so the copy is bounded at 127 characters.
	const size_t length = static_cast<size_t>(c - text) < sizeof(number) - 1 ? static_cast<size_t>(c - text) : sizeof(number) - 1;
	std::memcpy(number, text, length);
	number[length] = '\0';
	return std::strtof(number, nullptr);
}

} // namespace

// 0.5 prints as "0.500000" and becomes "0.5"; 10 prints as "10.000000", becomes "10." and then
// "10". The zeros must go before the dot, because the dot is what stops the first loop from eating
// the zero of 10. The longest float needs fewer than 64 characters.
void axInternalCVar::FormatFloat(char (&text)[64], float f) {
	std::snprintf(text, sizeof(text), "%f", static_cast<double>(f));
	int length = static_cast<int>(std::strlen(text));
	while (length > 0 && text[length - 1] == '0') {
		text[--length] = '\0';
	}
	while (length > 0 && text[length - 1] == '.') {
		text[--length] = '\0';
	}
}

// CVAR_STATIC is stripped so that the first declaration by code is merged later without the
// warnings about double declaration. cheatFromRegistration stays false here, so an exempting flag
// added by a later set can still lift the cheat flag.
axInternalCVar::axInternalCVar(const char *newName, const char *newValue, int32_t newFlags)
	: nameText(newName), resetText(newValue), valueText(newValue) {
	flags = (newFlags & ~(CVAR_STATIC | CVAR_MODIFIED)) | CVAR_MODIFIED;
	SyncPointers();
	RefreshValue();
	ApplyCheatRule();
}

axInternalCVar::axInternalCVar(const axCVar *declaration)
	: nameText(declaration->name), resetText(declaration->value), valueText(declaration->value),
	  descriptionText(declaration->description) {
	flags = declaration->flags | CVAR_MODIFIED;
	// The range and the allowed values must be in place before RefreshValue runs, because it
	// clamps and matches the initial text against them.
	minValue = declaration->minValue;
	maxValue = declaration->maxValue;
	completion = declaration->completion;
	CopyAllowedValues(declaration->allowedValues);
	SyncPointers();
	RefreshValue();
	ApplyCheatRule();
	// Recorded after the rule has run, so a declaration that carries an exempting flag is not
	// marked as a cheat.
	cheatFromRegistration = (flags & CVAR_CHEAT) != 0;
}

axInternalCVar::~axInternalCVar() {
	Mem_Free(allowedValues);
}

// The inherited pointers lead into the strings this record owns. After one of those strings is
// reassigned, this has to run before the pointers are read again; for the value alone,
// RefreshValue does it.
void axInternalCVar::SyncPointers() {
	name = nameText.Text();
	value = valueText.Text();
	description = descriptionText.Text();
	internal = this;
}

void axInternalCVar::CopyAllowedValues(const char **strings) {
	// The old list goes first, so the argument must not be the list this record already holds.
	Mem_Free(allowedValues);
	allowedValues = nullptr;
	if (!strings) {
		return;
	}
	// One block: the pointer list with its terminating null, then the texts.
	int count = 0;
	size_t textBytes = 0;
	for (; strings[count]; count++) {
		textBytes += std::strlen(strings[count]) + 1;
	}
	// For "a" and "bc" with 8-byte pointers this is 3 * 8 = 24 bytes of pointers and 2 + 3 = 5 of
	// text, 29 in all, with the first text at byte 24. Putting the pointers first keeps them
	// aligned, and one free releases everything.
	const size_t pointerBytes = static_cast<size_t>(count + 1) * sizeof(char *);
	allowedValues = static_cast<const char **>(Mem_Alloc(static_cast<int>(pointerBytes + textBytes)));
	char *text = reinterpret_cast<char *>(allowedValues) + pointerBytes;
	for (int i = 0; i < count; i++) {
		const size_t length = std::strlen(strings[i]) + 1;
		std::memcpy(text, strings[i], length);
		allowedValues[i] = text;
		text += length;
	}
	allowedValues[count] = nullptr;
}

void axInternalCVar::ApplyCheatRule() {
	flags = CheatRule(flags);
	// The rule may just have dropped the flag because of an exempting flag added later; the mark
	// from registration puts it back.
	if (cheatFromRegistration) {
		flags |= CVAR_CHEAT;
	}
}

void axInternalCVar::AddFlags(int32_t newFlags) {
	flags |= newFlags;
	ApplyCheatRule();
}

void axInternalCVar::MergeDeclaration(const axCVar *declaration) {
	axCommon *common = axLib::common;
	// A declaration by code replaces the default, description, range, list and completion, after
	// warning about conflicts with an earlier one. Other declarations just add flags and may
	// supply a missing default. In both cases the current value text survives as the starting
	// point.
	if (declaration->flags & CVAR_STATIC) {
		if (flags & CVAR_STATIC) {
			// The same name declared twice by code.
			if (resetText.CompareNoCase(declaration->value) != 0) {
				common->Warning("CVar '%s' declared multiple times with different initial value", nameText.Text());
			}
			if ((flags & TYPE_FLAGS) != (declaration->flags & TYPE_FLAGS)) {
				common->Warning("CVar '%s' declared multiple times with different type", nameText.Text());
			}
			if (minValue != declaration->minValue || maxValue != declaration->maxValue) {
				common->Warning("CVar '%s' declared multiple times with different minimum/maximum", nameText.Text());
			}
		}
		resetText = declaration->value;
		descriptionText = declaration->description;
		minValue = declaration->minValue;
		maxValue = declaration->maxValue;
		CopyAllowedValues(declaration->allowedValues);
		completion = declaration->completion;
		cvarSystem->SetModifiedFlags(declaration->flags);
	}
	flags |= declaration->flags;
	// The bare rule is used instead of ApplyCheatRule, so the old mark has no say: a declaration
	// is allowed to lift the cheat flag, and the mark is then taken anew.
	flags = CheatRule(flags);
	cheatFromRegistration = (flags & CVAR_CHEAT) != 0;
	// The value is reread under the merged type, so a value set before the
	// declaration existed is clamped and canonicalised by it.
	RefreshValue();
	SyncPointers();

	// After a declaration by code the two texts are already equal, so the warning below concerns
	// the other declarations.
	if (resetText.Length() == 0) {
		resetText = declaration->value;
	} else if (declaration->value[0] != '\0' && resetText.Compare(declaration->value) != 0) {
		common->Warning("cvar \"%s\" given initial values: \"%s\" and \"%s\"\n", nameText.Text(), resetText.Text(),
			declaration->value);
	}
}

void axInternalCVar::RefreshValue() {
	bool rewrite = false;
	char text[64];
	// Merging ors type flags together, so the order of these branches decides: bool wins over
	// integer, and integer over float.
	if (flags & CVAR_BOOL) {
		intValue = ReadInteger(valueText.Text()) != 0 ? 1 : 0;
		floatValue = static_cast<float>(intValue);
		// The text is forced to "0" or "1": "5" becomes "1", and a text without leading digits
		// becomes "0".
		if (valueText.Compare("0") != 0 && valueText.Compare("1") != 0) {
			valueText = intValue ? "1" : "0";
		}
	} else if (flags & CVAR_INTEGER) {
		intValue = ReadInteger(valueText.Text());
		// A minimum that is not below the maximum means no range. With 0 to 10, the text "15"
		// gives 10 and is rewritten as "10".
		if (minValue < maxValue) {
			if (static_cast<float>(intValue) < minValue) {
				intValue = axMath::TruncateToInt(minValue);
				rewrite = true;
			} else if (static_cast<float>(intValue) > maxValue) {
				intValue = axMath::TruncateToInt(maxValue);
				rewrite = true;
			}
		}
		// A fraction is cut from the text as well as from the number: "3.7" reads as 3 and is
		// stored as "3".
		if (rewrite || !axStr::IsNumeric(valueText.Text()) || valueText.FindChar('.') >= 0) {
			std::snprintf(text, sizeof(text), "%d", intValue);
			valueText = text;
		}
		floatValue = static_cast<float>(intValue);
	} else if (flags & CVAR_FLOAT) {
		floatValue = ReadFloat(valueText.Text());
		if (minValue < maxValue) {
			if (floatValue < minValue) {
				floatValue = minValue;
				rewrite = true;
			} else if (floatValue > maxValue) {
				floatValue = maxValue;
				rewrite = true;
			}
		}
		// A numeric text within the range stays as it was typed.
		if (rewrite || !axStr::IsNumeric(valueText.Text())) {
			FormatFloat(text, floatValue);
			valueText = text;
		}
		intValue = axMath::TruncateToInt(floatValue);
	} else if (allowedValues && allowedValues[0]) {
		// The integer reading is the index in the list, and the text takes the list's spelling.
		// With "low" and "high", "HIGH" gives 1 and "high", while an unlisted "mid" falls back to
		// 0 and "low".
		intValue = 0;
		for (int i = 0; allowedValues[i]; i++) {
			if (valueText.CompareNoCase(allowedValues[i]) == 0) {
				intValue = i;
				break;
			}
		}
		valueText = allowedValues[intValue];
		floatValue = static_cast<float>(intValue);
	} else if (valueText.Length() < MAX_NUMERIC_STRING) {
		floatValue = ReadFloat(valueText.Text());
		intValue = axMath::TruncateToInt(floatValue);
	} else {
		floatValue = 0.0f;
		intValue = 0;
	}
	value = valueText.Text();
}

bool axInternalCVar::ChangeValue(const char *text, bool force, bool fromServer) {
	axCommon *common = axLib::common;
	// These refusals come before the force test, so they bind the setters used by code too. A
	// change sent by the server passes them.
	if (!fromServer && session && session->IsMultiplayer()) {
		if ((flags & CVAR_NETWORKSYNC) && networkFront->IsClientActive()) {
			common->Printf("%s is a synced over the network and cannot be changed on a multiplayer client.\n",
				nameText.Text());
			return false;
		}
		if ((flags & CVAR_CHEAT) && !cvarSystem->GetCVarBool("net_allowCheats")) {
			common->Printf("%s cannot be changed in multiplayer.\n", nameText.Text());
			return false;
		}
	}
	// Null asks for the default, which then passes through the same checks below as a given text.
	if (!text) {
		text = resetText.Text();
	}
	if (!force) {
		if (flags & CVAR_ROM) {
			common->Printf("%s is read only.\n", nameText.Text());
			return false;
		}
		if (flags & CVAR_INIT) {
			common->Printf("%s is write protected.\n", nameText.Text());
			return false;
		}
	}
	// The comparison is with the text before clamping. With a maximum of 10 and a value of "10",
	// setting "15" ends at "10" again but still marks the variable modified.
	if (valueText.CompareNoCase(text) == 0) {
		return true;
	}
	valueText = text;
	RefreshValue();
	flags |= CVAR_MODIFIED;
	cvarSystem->SetModifiedFlags(flags);
	return true;
}

void axInternalCVar::RestoreDefault() {
	valueText = resetText;
	RefreshValue();
}

void axInternalCVar::InternalSetString(const char *text) {
	ChangeValue(text, true, false);
}

void axInternalCVar::InternalSetBool(bool b) {
	ChangeValue(b ? "1" : "0", true, false);
}

void axInternalCVar::InternalSetInteger(int i) {
	char text[32];
	std::snprintf(text, sizeof(text), "%d", i);
	ChangeValue(text, true, false);
}

void axInternalCVar::InternalSetFloat(float f) {
	char text[64];
	// Using the canonical form lets ChangeValue recognise an unchanged value: 0.5 set over "0.5"
	// is no change.
	FormatFloat(text, f);
	ChangeValue(text, true, false);
}

void axInternalCVar::InternalServerSetString(const char *text) {
	// With both arguments true no refusal applies, so a server can set even read-only and synced
	// variables.
	ChangeValue(text, true, true);
}
