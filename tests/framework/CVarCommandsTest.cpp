// The variable commands: toggle, the set forms, reset, listings and archiving.
#include <gtest/gtest.h>

#include <string>

#include "framework/CVarSystemLocal.h"
#include "tests/framework/FrameworkTest.h"

namespace {

using CVarCommands = axFrameworkTest;

// Fills a name with blanks to the 32 characters of the listing's name column. resize would cut a
// longer name, so the names listed here must stay within 32.
std::string Padded(const char *name) {
	std::string text = name;
	text.resize(32, ' ');
	return text;
}

// A number other than 0 goes to 0, and 0 goes to 1 or to the value given: 2 with "toggle x 5"
// gives 0, and 0 gives 5. With several texts the current one is looked up whatever its case, so
// "B" matches b and moves on to c; the last wraps to the first, and a value outside the list, such
// as "x", starts at the first too.
TEST_F(CVarCommands, ToggleFlipsAndCycles) {
	axCVar f("fwtest_toggle", "0.5", CVAR_FLOAT, "");
	axCVar s("fwtest_cycle", "B", 0, "");
	const struct {
		axCVar *cvar;
		const char *before;
		const char *line;
		const char *after;
		const char *printed;
	} cases[] = {
		{&f, "0.5", "toggle fwtest_toggle\n", "0", "set fwtest_toggle = 0.000000\n"},
		{&f, "0", "toggle fwtest_toggle\n", "1", "set fwtest_toggle = 1.000000\n"},
		{&f, "0", "toggle FWTEST_TOGGLE 5\n", "5", "set FWTEST_TOGGLE = 5.000000\n"},
		{&f, "2", "toggle fwtest_toggle 5\n", "0", "set fwtest_toggle = 0.000000\n"},
		{&s, "B", "toggle fwtest_cycle a b c\n", "c", "set fwtest_cycle = c\n"},
		{&s, "c", "toggle fwtest_cycle a b c\n", "a", "set fwtest_cycle = a\n"},
		{&s, "x", "toggle fwtest_cycle a b c\n", "a", "set fwtest_cycle = a\n"},
	};
	for (const auto &c : cases) {
		// Each case sets its own start, so the cases do not depend on their order. The output is
		// cleared afterwards, which leaves only the command's lines to compare.
		c.cvar->SetString(c.before);
		common->Clear();
		Run(c.line);
		EXPECT_STREQ(c.cvar->GetString(), c.after) << c.line << " from " << c.before;
		EXPECT_EQ(common->printed, c.printed) << c.line;
	}
	common->Clear();
	Run("toggle\ntoggle fwtest_nothing\n");
	EXPECT_EQ(common->printed, "usage:\n   toggle <variable>  - toggles between 0 and 1\n"
							   "   toggle <variable> <value> - toggles between 0 and <value>\n"
							   "   toggle <variable> [string 1] [string 2]...[string n] - cycles through all strings\n"
							   "Toggle_f: cvar \"fwtest_nothing\" not found\n");
	// The refusal is printed: a warning shows nothing.
	EXPECT_TRUE(common->warnings.empty());
}

TEST_F(CVarCommands, SetFormsCreateAndAddTheirFlags) {
	// The words after the name are joined with single blanks, so the two blanks before c become
	// one. A name without a value creates the variable with an empty text.
	Run("set fwtest_s a b  c\nsets fwtest_ss 1\nsetu fwtest_su 1\nsett fwtest_st 1\nseta fwtest_sa 1\nset fwtest_empty\n");
	EXPECT_STREQ(cvarSystem->GetCVarString("fwtest_s"), "a b c");
	// Masking with both flags and comparing with both demands the two together; a plain truth test
	// would pass with either one.
	EXPECT_EQ(cvarSystem->Find("fwtest_ss")->GetFlags() & (CVAR_SERVERINFO | CVAR_ARCHIVE), CVAR_SERVERINFO | CVAR_ARCHIVE);
	EXPECT_EQ(cvarSystem->Find("fwtest_su")->GetFlags() & (CVAR_USERINFO | CVAR_ARCHIVE), CVAR_USERINFO | CVAR_ARCHIVE);
	EXPECT_TRUE(cvarSystem->Find("fwtest_st")->GetFlags() & CVAR_TOOL);
	// "seta" of an undeclared name archives nothing by itself.
	EXPECT_FALSE(cvarSystem->Find("fwtest_sa")->GetFlags() & CVAR_ARCHIVE);
	EXPECT_NE(cvarSystem->Find("fwtest_empty"), nullptr);
	EXPECT_STREQ(cvarSystem->GetCVarString("fwtest_empty"), "");
	// Flags added by the commands keep the cheat flag the creation gave.
	EXPECT_TRUE(cvarSystem->Find("fwtest_su")->GetFlags() & CVAR_CHEAT);
}

TEST_F(CVarCommands, RefusedSetsAddNoFlags) {
	axCVar cheat("fwtest_cheat", "0", CVAR_GAME, "");
	StartNetworkGame();
	// Each form would add flags of its own, so a refused value must also stop the flags. Archive
	// or user info on this variable would count among the flags that exempt it from the cheat
	// rule.
	Run("setu fwtest_cheat 1\nsets fwtest_cheat 1\nsett fwtest_cheat 1\n");
	EXPECT_STREQ(cheat.GetString(), "0");
	EXPECT_EQ(cheat.GetFlags() & (CVAR_USERINFO | CVAR_SERVERINFO | CVAR_ARCHIVE | CVAR_TOOL), 0);
	EXPECT_TRUE(cheat.GetFlags() & CVAR_CHEAT);
}

TEST_F(CVarCommands, LaterSetsNeverStripTheCheatFlagOfARegisteredVariable) {
	axCVar cheat("fwtest_cheat", "0", CVAR_GAME, "");
	// Outside a network game the changes are allowed; "setu" adds user info
	// and archive, which would exempt the variable when the rule ran again.
	Run("setu fwtest_cheat 1\nset fwtest_cheat 2\n");
	EXPECT_TRUE(cheat.GetFlags() & CVAR_CHEAT);
	// The same must hold for a set from code that brings an exempting flag along.
	cvarSystem->SetCVarString("fwtest_cheat", "3", CVAR_ARCHIVE);
	EXPECT_TRUE(cheat.GetFlags() & CVAR_CHEAT);
	StartNetworkGame();
	Run("set fwtest_cheat 4\n");
	// The 3 set from code before the network game stands; the 4 typed during it is refused, which
	// works only if the cheat flag survived both earlier changes.
	EXPECT_STREQ(cheat.GetString(), "3");
}

TEST_F(CVarCommands, ResetAndRestartRestoreDefaults) {
	axCVar declared("fwtest_declared", "1", CVAR_INTEGER, "");
	axCVar ro("fwtest_ro", "1", CVAR_ROM, "");
	// "set" changes the CVAR_ROM variable too, so it holds 7 from here on. The bare "reset" at the
	// end accounts for the usage line.
	Run("set fwtest_declared 5\nset fwtest_ro 7\nset fwtest_made 1\nreset\n");
	EXPECT_EQ(common->printed, "usage: reset <variable>\n");
	// The mark left by "set" is cleared first, so the check below shows that a reset leaves no
	// mark of its own.
	declared.ClearModified();
	Run("reset fwtest_declared\nreset fwtest_nothing\n");
	EXPECT_STREQ(declared.GetString(), "1");
	EXPECT_FALSE(declared.IsModified());

	Run("set fwtest_declared 5\n");
	declared.ClearModified();
	Run("cvar_restart\n");
	// A restart drops what a command created and puts declared variables back to their defaults,
	// but a CVAR_ROM variable keeps its value: 7, not the declared 1.
	EXPECT_EQ(cvarSystem->Find("fwtest_made"), nullptr);
	EXPECT_STREQ(declared.GetString(), "1");
	EXPECT_FALSE(declared.IsModified());
	EXPECT_STREQ(ro.GetString(), "7");
	// The hash still finds the records behind the removed one.
	cvarSystem->SetCVarString("fwtest_after", "x");
	Run("cvar_restart\n");
	EXPECT_EQ(cvarSystem->Find("fwtest_declared"), cvarSystem->Find("FWTEST_DECLARED"));
	EXPECT_STREQ(cvarSystem->Find("fwtest_ro")->GetName(), "fwtest_ro");
	EXPECT_EQ(cvarSystem->Find("fwtest_after"), nullptr);
}

TEST_F(CVarCommands, ListCvarsShowsValuesTypesFlagsAndDescriptions) {
	const char *trailer = "listCvar [search string]          = list cvar values\n"
						  "listCvar -help [search string]    = list cvar descriptions\n"
						  "listCvar -type [search string]    = list cvar types\n"
						  "listCvar -flags [search string]   = list cvar flags\n";
	static const char *modes[] = {"fast", "slow", nullptr};
	axCVar rf("fwtest_list_rf", "1.5", CVAR_FLOAT | CVAR_RENDERER | CVAR_ARCHIVE, "a renderer float", 0.0f, 2.0f);
	axCVar gi("fwtest_list_gi", "1", CVAR_INTEGER | CVAR_GAME, "", 0.0f, 8.0f);
	axCVar bs("fwtest_list_bs", "0", CVAR_BOOL, "");
	axCVar sm("FWTEST_list_sm", "fast", 0, "", modes);
	// Cleared so that the first flags listing has no MO column entry; SetModified further down
	// brings it in.
	rf.ClearModified();
	// Lies outside the search pattern, so the count of 4 also shows that the filter works.
	cvarSystem->SetCVarString("other_name", "1");

	Run("listCvars fwtest_list*\n");
	// The order is by name with case ignored: created as rf, gi, bs, sm, they are listed as bs,
	// gi, rf, sm. Byte order would put the upper-case FWTEST first.
	EXPECT_EQ(common->printed, Padded("fwtest_list_bs") + " ^7\"0\"\n" + Padded("fwtest_list_gi") + " ^7\"1\"\n" +
								   Padded("fwtest_list_rf") + " ^7\"1.5\"\n" + Padded("FWTEST_list_sm") +
								   " ^7\"fast\"\n" + "\n4 cvars listed\n\n" + trailer);

	common->Clear();
	Run("listCvars -type fwtest_list*\n");
	// A range or a list of values follows the type where one was declared, with whole bounds
	// printed without decimals; the bool has neither.
	EXPECT_EQ(common->printed, Padded("fwtest_list_bs") + " ^5bool\n" + Padded("fwtest_list_gi") + " ^2int ^7[0, 8]\n" +
								   Padded("fwtest_list_rf") + " ^1float ^7[0, 2]\n" + Padded("FWTEST_list_sm") +
								   " ^7string ^7[^7fast^7, slow^7]\n" + "\n4 cvars listed\n\n" + trailer);

	common->Clear();
	// The ? stands for one character, so only rf matches. Flags that are not set leave blanks,
	// which keeps the columns in place.
	Run("listCvars -flags fwtest_list_?f\n");
	EXPECT_EQ(common->printed, Padded("fwtest_list_rf") + " ^1F ^7RNDR       ST          AR    \n" +
								   "\n1 cvars listed\n\n" + trailer);
	rf.SetModified();
	common->Clear();
	// A slash serves as well as a dash, and the option's word may stand apart from it.
	Run("listCvars / flags fwtest_list_rf\n");
	EXPECT_NE(common->printed.find("^1F ^7RNDR       ST          AR MO \n"), std::string::npos);

	common->Clear();
	Run("listCvars -help fwtest_list_rf\n");
	EXPECT_EQ(common->printed, Padded("fwtest_list_rf") + " ^7a renderer float\n\n1 cvars listed\n\n" + trailer);

	// Not an option: the dash is part of the search text.
	common->Clear();
	Run("listCvars - foo\n");
	EXPECT_EQ(common->printed, std::string("\n0 cvars listed\n\n") + trailer);
}

TEST_F(CVarCommands, WrapColumnBreaksAtTheLastBreakCharacter) {
	// The indent is the whole line break, newline included, and does not count towards the width.
	const char *indent = "\n>";
	const struct {
		const char *text;
		int width;
		const char *wrapped;
	} cases[] = {
		{"short", 44, "short"},
		{"aaa bbb ccc", 7, "aaa bbb\n>ccc"},
		{"aaa bbb ccc", 6, "aaa\n>bbb\n>ccc"},
		{"path/to/file,x", 6, "path\n>to\n>file,x"},
		{"path\\to,file/x", 4, "path\n>to\n>file\n>x"},
		{"one\ntwo", 44, "one\n>two"},
		// No break within the line: cut at the width.
		{"abcdefghij", 4, "abcd\n>efgh\n>ij"},
	};
	// A break character may stand just past the width, since it is dropped. "aaa bbb ccc" at 7
	// keeps "aaa bbb", as the eighth character is a blank; at 6 the last blank among the first
	// seven is the one after "aaa". Blank, slash, backslash and comma all break, and a newline in
	// the text is replaced by the indent.
	for (const auto &c : cases) {
		EXPECT_STREQ(axCVarSystemLocal::WrapColumn(c.text, c.width, indent).Text(), c.wrapped) << c.text;
	}
	// At most 44 characters a line, broken at the last blank of the first 45.
	const axStr wrapped = axCVarSystemLocal::WrapColumn(
		"this description is long enough that it has to be wrapped at forty-four columns", 44, "\n");
	// The first line has 43 characters; with the blank and "to" it would have 46.
	EXPECT_STREQ(wrapped.Text(), "this description is long enough that it has\nto be wrapped at forty-four columns");
}

TEST_F(CVarCommands, FlaggedVariablesAreWrittenAsSetLinesInCreationOrder) {
	// Declared with w2 before w1, so that sorting by name would give a different file.
	axCVar second("fwtest_w2", "two words", CVAR_ARCHIVE, "");
	axCVar first("fwtest_w1", "1", CVAR_ARCHIVE, "");
	axCVar other("fwtest_w3", "1", 0, "");
	axFile *f = files.OpenFileWrite("out.cfg");
	cvarSystem->WriteFlaggedVariables(CVAR_ARCHIVE, "seta", f);
	files.CloseFile(f);
	// Values are quoted even without blanks in them, and each line ends with a carriage return and
	// a newline.
	EXPECT_EQ(files.files["out.cfg"].bytes, "seta fwtest_w2 \"two words\"\r\nseta fwtest_w1 \"1\"\r\n");
}

TEST_F(CVarCommands, DictionariesCarryFlaggedVariablesBothWays) {
	axCVar name("fwtest_ui_name", "player", CVAR_USERINFO, "");
	axCVar rate("fwtest_ui_rate", "16000", CVAR_USERINFO | CVAR_INTEGER, "", 1000.0f, 25000.0f);
	axCVar other("fwtest_other", "1", CVAR_SERVERINFO, "");
	axCVar cheat("fwtest_cheat", "0", CVAR_GAME, "");
	// Only variables with the asked flag are taken, here two of the four, and in creation order.
	const axDict *dict = cvarSystem->MoveCVarsToDict(CVAR_USERINFO);
	ASSERT_EQ(dict->GetNumKeyVals(), 2);
	EXPECT_STREQ(dict->GetKeyVal(0)->GetKey().Text(), "fwtest_ui_name");
	EXPECT_STREQ(dict->GetKeyVal(1)->GetValue().Text(), "16000");
	// Refilled on every call.
	EXPECT_EQ(cvarSystem->MoveCVarsToDict(CVAR_SERVERINFO)->GetNumKeyVals(), 1);

	// From the server: even in a network game, under the variable's rules,
	// and never creating a variable.
	StartNetworkGame();
	axDict fromServer;
	// The name matches whatever its case, and 99999 is clamped to the declared maximum of 25000.
	fromServer.Set("FWTEST_UI_RATE", "99999");
	fromServer.Set("fwtest_unknown", "1");
	fromServer.Set("fwtest_cheat", "1");
	cvarSystem->SetCVarsFromDict(fromServer);
	EXPECT_EQ(rate.GetInteger(), 25000);
	// The cheat variable changes although a typed change would be refused in this game, and
	// nothing is printed about it.
	EXPECT_TRUE(cheat.GetBool());
	EXPECT_EQ(common->printed, "");
	EXPECT_EQ(cvarSystem->Find("fwtest_unknown"), nullptr);
}

} // namespace
