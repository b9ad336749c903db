// The console commands of the variable system and its listing.
#include <cstdlib>

#include "framework/CVarSystemLocal.h"
#include "framework/Common.h"
#include "lib/text/CmdArgs.h"

namespace {

int CompareNames(axInternalCVar *const *a, axInternalCVar *const *b) {
	return axStr::CompareNoCase((*a)->GetName(), (*b)->GetName());
}

// The cast keeps bytes above 127 from comparing as negative numbers, which would make every
// accented letter a break.
bool IsBreak(char c) {
	return static_cast<unsigned char>(c) <= ' ' || c == '/' || c == ',' || c == '\\';
}

// The owner column: the first owner flag present.
const char *OwnerMark(int32_t flags) {
	static const struct {
		int32_t flag;
		const char *mark;
	} owners[] = {
		{CVAR_SYSTEM, "^7SYS  "}, {CVAR_RENDERER, "^7RNDR "}, {CVAR_SOUND, "^7SND  "},
		{CVAR_GUI, "^7GUI  "}, {CVAR_GAME, "^7GAME "}, {CVAR_TOOL, "^7TOOL "},
	};
	// Table order decides when several owner flags are set: system and game together show as SYS.
	// Each mark has five characters after its two-character prefix, as the blank one does, so the
	// columns that follow line up.
	for (const auto &owner : owners) {
		if (flags & owner.flag) {
			return owner.mark;
		}
	}
	return "^7     ";
}

enum class axListMode { VALUES, DESCRIPTIONS, TYPES, FLAGS };

// Must agree with the "%-32s" in the listing's formats, since the indent of wrapped lines is built
// from it.
const int NUM_NAME_COLUMNS = 32;
const int NUM_DESCRIPTION_COLUMNS = 44;

} // namespace

// With up to one value, switches between zero and that value (1 when none is given); with two or
// more, steps through the list. Both ways end in ChangeValue, which takes text.
void axCVarSystemLocal::Toggle_f(const axCmdArgs &args) {
	axCommon *common = axLib::common;
	const int argc = args.Argc();
	if (argc < 2) {
		common->Printf("usage:\n"
					   "   toggle <variable>  - toggles between 0 and 1\n"
					   "   toggle <variable> <value> - toggles between 0 and <value>\n"
					   "   toggle <variable> [string 1] [string 2]...[string n] - cycles through all strings\n");
		return;
	}
	axInternalCVar *record = cvarSystemLocal.FindRecord(args.Argv(1));
	if (!record) {
		common->Printf("Toggle_f: cvar \"%s\" not found\n", args.Argv(1));
		return;
	}
	if (argc > 3) {
		// Cycle: the string after the one that matches, or the first.
		int match = 2;
		while (match < argc && axStr::CompareNoCase(record->GetString(), args.Argv(match)) != 0) {
			match++;
		}
		// For "toggle x a b c" argc is 5: the value b matches at 3 and gives word 4, c. The value
		// c matches at 4, the last word, and wraps to a. No match leaves the index at 5, which
		// also gives a.
		const char *chosen = match >= argc - 1 ? args.Argv(2) : args.Argv(match + 1);
		common->Printf("set %s = %s\n", args.Argv(1), chosen);
		record->ChangeValue(chosen, false, false);
		return;
	}
	const float target = argc == 3 ? std::strtof(args.Argv(2), nullptr) : 1.0f;
	// Any nonzero value goes to 0 first, not to the target: with "toggle x 5" a value of 3 becomes
	// 0, and the next toggle makes it 5.
	const float newValue = record->GetFloat() == 0.0f ? target : 0.0f;
	common->Printf("set %s = %f\n", args.Argv(1), static_cast<double>(newValue));
	char text[64];
	axInternalCVar::FormatFloat(text, newValue);
	record->ChangeValue(text, false, false);
}

// The value is every word from the third on, so a text with spaces needs no quotes. The flags are
// added after the change, through AddFlagsAsIs rather than through SetOrCreate.
void axCVarSystemLocal::SetWithFlags(const axCmdArgs &args, int32_t flags) {
	axInternalCVar *record = cvarSystemLocal.SetOrCreate(args.Argv(1), args.Args(2, -1, false), 0);
	// A refused change adds nothing either.
	if (record) {
		record->AddFlagsAsIs(flags);
	}
}

void axCVarSystemLocal::Set_f(const axCmdArgs &args) {
	SetWithFlags(args, 0);
}

void axCVarSystemLocal::SetS_f(const axCmdArgs &args) {
	SetWithFlags(args, CVAR_SERVERINFO | CVAR_ARCHIVE);
}

void axCVarSystemLocal::SetU_f(const axCmdArgs &args) {
	SetWithFlags(args, CVAR_USERINFO | CVAR_ARCHIVE);
}

void axCVarSystemLocal::SetT_f(const axCmdArgs &args) {
	SetWithFlags(args, CVAR_TOOL);
}

void axCVarSystemLocal::SetA_f(const axCmdArgs &args) {
	SetWithFlags(args, 0);
}

// A name that no variable has is passed over without a message.
void axCVarSystemLocal::Reset_f(const axCmdArgs &args) {
	if (args.Argc() != 2) {
		axLib::common->Printf("usage: reset <variable>\n");
		return;
	}
	axInternalCVar *record = cvarSystemLocal.FindRecord(args.Argv(1));
	if (record) {
		record->RestoreDefault();
	}
}

void axCVarSystemLocal::ListCvars_f(const axCmdArgs &args) {
	cvarSystemLocal.ListVariables(args, CVAR_ALL);
}

void axCVarSystemLocal::Restart_f(const axCmdArgs &) {
	cvarSystemLocal.Restart();
}

void axCVarSystemLocal::Restart() {
	// The index moves on only past a record that stays. Removing record 2 brings the former record
	// 3 to index 2, and a step there would skip it.
	for (int i = 0; i < vars.Num();) {
		axInternalCVar *record = vars[i];
		// Tested before CVAR_STATIC, so these variables keep their current value even when a
		// declaration exists.
		if (record->GetFlags() & (CVAR_INIT | CVAR_ROM)) {
			i++;
		} else if (record->GetFlags() & CVAR_STATIC) {
			record->RestoreDefault();
			i++;
		} else {
			// Made by a set: no declaration points at it.
			RemoveRecord(i);
		}
	}
}

// Wraps at the last break that fits. With width 8, "alpha beta gamma" reaches index 8, goes back
// to the space at 5 and emits "alpha"; the next line starts at 6, and the space gives way to the
// indent. A newline in the text ends its line early.
axStr axCVarSystemLocal::WrapColumn(const char *text, int width, const char *indent) {
	axStr result;
	if (width < 1) {
		result = text;
		return result;
	}
	int lineStart = 0;
	int i = 0;
	for (; text[i]; i++) {
		if (i - lineStart < width && text[i] != '\n') {
			continue;
		}
		int breakAt = i;
		while (breakAt > lineStart && !IsBreak(text[breakAt])) {
			breakAt--;
		}
		if (IsBreak(text[breakAt])) {
			result.Append(text + lineStart, breakAt - lineStart);
			result += indent;
			lineStart = breakAt + 1;
			// The loop's increment then lands on the new lineStart.
			i = breakAt;
		} else {
			// No break within the line: cut it at the width.
			result.Append(text + lineStart, i - lineStart);
			result += indent;
			// The character at i was not written yet, so it opens the next line: width 4 cuts
			// "abcdefgh" into "abcd" and "efgh".
			lineStart = i;
		}
	}
	result.Append(text + lineStart, i - lineStart);
	return result;
}

void axCVarSystemLocal::ListVariables(const axCmdArgs &args, int32_t flags) const {
	axCommon *common = axLib::common;
	axListMode mode = axListMode::VALUES;
	int searchStart = 1;
	// The option comes as two words, the dash or slash and then its name, so the search text
	// starts at word 3. An unknown option leaves the start at 1 and becomes part of the search
	// text.
	if (axStr::CompareNoCase(args.Argv(1), "-") == 0 || axStr::CompareNoCase(args.Argv(1), "/") == 0) {
		const char *option = args.Argv(2);
		if (axStr::CompareNoCase(option, "help") == 0 || axStr::CompareNoCase(option, "?") == 0) {
			mode = axListMode::DESCRIPTIONS;
			searchStart = 3;
		} else if (axStr::CompareNoCase(option, "type") == 0 || axStr::CompareNoCase(option, "range") == 0) {
			mode = axListMode::TYPES;
			searchStart = 3;
		} else if (axStr::CompareNoCase(option, "flags") == 0) {
			mode = axListMode::FLAGS;
			searchStart = 3;
		}
	}
	axStr match = args.Args(searchStart, -1, false);
	// Words are joined into one pattern: "r_" followed by "*" searches for "r_*".
	match.Replace(" ", "");

	axList<axInternalCVar *> selection;
	for (int i = 0; i < vars.Num(); i++) {
		if ((vars[i]->GetFlags() & flags) && (match.Length() == 0 || axStr::Filter(match.Text(), vars[i]->GetName(), false))) {
			selection.Append(vars[i]);
		}
	}
	// Sorts a list of pointers; vars itself keeps its creation order, on which nameKeys and
	// nameHash depend.
	selection.Sort(CompareNames);

	axStr indent("\n");
	// The bound is inclusive: 32 spaces for the name column and one for the space after it.
	for (int i = 0; i <= NUM_NAME_COLUMNS; i++) {
		indent += ' ';
	}
	for (int i = 0; i < selection.Num(); i++) {
		const axInternalCVar *cvar = selection[i];
		const int32_t cvarFlags = cvar->GetFlags();
		const char *name = cvar->GetName();
		switch (mode) {
		case axListMode::VALUES:
			common->Printf("%-32s ^7\"%s\"\n", name, cvar->GetString());
			break;
		case axListMode::DESCRIPTIONS:
			// The wrapped text is a temporary that lives until the end of this statement, long
			// enough for Printf to read it.
			common->Printf("%-32s ^7%s\n", name,
				WrapColumn(cvar->GetDescription(), NUM_DESCRIPTION_COLUMNS, indent.Text()).Text());
			break;
		case axListMode::TYPES: {
			// The constructors without a range store 1 and -1, so a minimum that is not below the
			// maximum means no range.
			const bool ranged = cvar->GetMinValue() < cvar->GetMaxValue();
			if (cvarFlags & CVAR_BOOL) {
				common->Printf("%-32s ^5bool\n", name);
			} else if (cvarFlags & CVAR_INTEGER) {
				if (ranged) {
					common->Printf("%-32s ^2int ^7[%d, %d]\n", name, static_cast<int>(cvar->GetMinValue()),
						static_cast<int>(cvar->GetMaxValue()));
				} else {
					common->Printf("%-32s ^2int\n", name);
				}
			} else if (cvarFlags & CVAR_FLOAT) {
				if (ranged) {
					char minText[64];
					char maxText[64];
					axInternalCVar::FormatFloat(minText, cvar->GetMinValue());
					axInternalCVar::FormatFloat(maxText, cvar->GetMaxValue());
					common->Printf("%-32s ^1float ^7[%s, %s]\n", name, minText, maxText);
				} else {
					common->Printf("%-32s ^1float\n", name);
				}
			} else if (cvar->GetValueStrings() && cvar->GetValueStrings()[0]) {
				// The array has no count; a null pointer ends it.
				const char **strings = cvar->GetValueStrings();
				common->Printf("%-32s ^7string ^7[", name);
				for (int j = 0; strings[j]; j++) {
					common->Printf(j == 0 ? "^7%s" : "^7, %s", strings[j]);
				}
				common->Printf("^7]\n");
			} else {
				common->Printf("%-32s ^7string\n", name);
			}
			break;
		}
		case axListMode::FLAGS: {
			static const struct {
				int32_t flag;
				const char *mark;
			} columns[] = {
				{CVAR_USERINFO, "UI "}, {CVAR_SERVERINFO, "SI "}, {CVAR_STATIC, "ST "}, {CVAR_CHEAT, "CH "},
				{CVAR_INIT, "IN "}, {CVAR_ROM, "RO "}, {CVAR_ARCHIVE, "AR "}, {CVAR_MODIFIED, "MO "},
			};
			axStr line;
			if (cvarFlags & CVAR_BOOL) {
				line = "^5B ";
			} else if (cvarFlags & CVAR_INTEGER) {
				line = "^2I ";
			} else if (cvarFlags & CVAR_FLOAT) {
				line = "^1F ";
			} else {
				line = "^7S ";
			}
			line += OwnerMark(cvarFlags);
			for (const auto &column : columns) {
				line += (cvarFlags & column.flag) ? column.mark : "   ";
			}
			line += '\n';
			common->Printf("%-32s ", name);
			common->Printf("%s", line.Text());
			break;
		}
		}
	}
	common->Printf("\n%i cvars listed\n\n", selection.Num());
	common->Printf("listCvar [search string]          = list cvar values\n"
				   "listCvar -help [search string]    = list cvar descriptions\n"
				   "listCvar -type [search string]    = list cvar types\n"
				   "listCvar -flags [search string]   = list cvar flags\n");
}
