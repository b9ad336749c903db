// The variable system: registration, value rules, flags and the cheat rule.
#include "framework/CVarSystem.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "tests/framework/FrameworkTest.h"
#include "tests/support/ConnectingClient.h"

namespace {

// Declared during static construction: they wait in the pending chain until
// start-up registers them.
axCVar startupClamped("fwtest_startupClamped", "1", CVAR_INTEGER | CVAR_ARCHIVE, "clamped at start-up", 0.0f, 10.0f);
// Not set before its registration, unlike the one above, so it covers a pending declaration that
// has no earlier value to adopt.
axCVar startupPlain("fwtest_startupPlain", "plain", CVAR_GAME, "");

// What start-up left, seen before any test shuts the systems down.
struct axStartupResult {
	// Read after the pending registrations, and before the reset whose result clampedReset holds.
	std::string clampedValue;
	std::string clampedReset;
	int32_t clampedFlags = 0;
	bool plainRegistered = false;
	// Whether a variable declared after RegisterPending can be found without a further call.
	bool lateRegistersAtOnce = false;
};
// Filled once by the environment below and read by the CVarStartup test; the variables themselves
// cannot be asked then, since the systems have been shut down in between.
axStartupResult startup;

// Start-up as the common object runs it: both systems, a command-line set
// of a variable that code declares, then the pending registrations.
class axStartupEnvironment : public testing::Environment {
public:
	void SetUp() override {
		cmdSystem->Init();
		cvarSystem->Init();
		// Must come before RegisterPending: the case under test is a value that exists before its
		// declaration. At this point the record has neither type nor range, so 42 is not clamped
		// yet.
		cvarSystem->SetCVarString("fwtest_startupClamped", "42");
		axCVar::RegisterPending();
		startup.clampedValue = startupClamped.GetString();
		startup.clampedFlags = startupClamped.GetFlags();
		// CMD_EXEC_NOW runs the reset within the call, so the next line already reads its result.
		// The flags are taken before it.
		cmdSystem->BufferCommandText(CMD_EXEC_NOW, "reset fwtest_startupClamped");
		startup.clampedReset = startupClamped.GetString();
		startup.plainRegistered = cvarSystem->Find("FWTEST_STARTUPPLAIN") == cvarSystem->Find("fwtest_startupPlain") &&
								  cvarSystem->Find("fwtest_startupPlain") != nullptr;
		{
			// The block ends this variable's life before the systems shut down.
			axCVar late("fwtest_late", "3", CVAR_INTEGER, "");
			startup.lateRegistersAtOnce = cvarSystem->GetCVarInteger("fwtest_late") == 3;
		}
		cvarSystem->Shutdown();
		cmdSystem->Shutdown();
	}
};
// Registering during static construction puts the environment in place before the tests run.
// GoogleTest owns the object and deletes it; the variable exists only to make the call happen.
testing::Environment *const startupEnvironment = testing::AddGlobalTestEnvironment(new axStartupEnvironment);

TEST(CVarStartup, PendingDeclarationsAdoptValuesSetBeforeThem) {
	// The command line's 42 survives registration, clamped by the declared range.
	EXPECT_EQ(startup.clampedValue, "10");
	// The reset value is the declared 1, not the 42 that was there first.
	EXPECT_EQ(startup.clampedReset, "1");
	EXPECT_TRUE(startup.clampedFlags & CVAR_INTEGER);
	EXPECT_TRUE(startup.clampedFlags & CVAR_ARCHIVE);
	EXPECT_TRUE(startup.clampedFlags & CVAR_STATIC);
	// A bare set gives a new record the cheat flag; the declaration's CVAR_ARCHIVE lifts it.
	EXPECT_FALSE(startup.clampedFlags & CVAR_CHEAT);
	EXPECT_TRUE(startup.plainRegistered);
	EXPECT_TRUE(startup.lateRegistersAtOnce);
}

using CVarSystem = axFrameworkTest;

// One input with the text, integer and float it must read back as. A minimum above the maximum,
// written as 1 and -1, means no range.
struct axValueCase {
	int32_t flags;
	float min;
	float max;
	const char *input;
	const char *text;
	int intValue;
	float floatValue;
};

const char *lowHigh[] = {"low", "high", nullptr};

// Text and numbers are checked apart because they may differ. 99999999999 keeps its text while the
// integer stops at INT_MAX, and "0.50" keeps its zero while the integer reads 0. "1e3" is read as
// 1000 but does not count as numeric text, so it is rewritten. With bounds of -5.5 and 5.5, an
// integer of -9 becomes -5, a whole number inside the range.
TEST_F(CVarSystem, ValueRulesCanonicaliseAndClampEveryType) {
	const axValueCase cases[] = {
		// Integers: clamped to the range, read from the leading digits,
		// rewritten when clamped, not numeric or fractional.
		{CVAR_INTEGER, 0, 2, "5", "2", 2, 2.0f},
		{CVAR_INTEGER, 0, 2, "-3", "0", 0, 0.0f},
		{CVAR_INTEGER, 0, 2, "1", "1", 1, 1.0f},
		{CVAR_INTEGER, 1, -1, "3.7", "3", 3, 3.0f},
		{CVAR_INTEGER, 1, -1, "abc", "0", 0, 0.0f},
		{CVAR_INTEGER, 1, -1, "12abc", "12", 12, 12.0f},
		{CVAR_INTEGER, 1, -1, "-12", "-12", -12, -12.0f},
		{CVAR_INTEGER, 1, -1, "99999999999", "99999999999", INT_MAX, static_cast<float>(INT_MAX)},
		{CVAR_INTEGER, -5.5f, 5.5f, "-9", "-5", -5, -5.0f},
		// Floats: a numeric text stays as typed, any other is rewritten.
		{CVAR_FLOAT, 1, -1, "1e3", "1000", 1000, 1000.0f},
		{CVAR_FLOAT, 1, -1, "0.50", "0.50", 0, 0.5f},
		{CVAR_FLOAT, 1, -1, "2.5", "2.5", 2, 2.5f},
		{CVAR_FLOAT, 1, -1, "-2.5", "-2.5", -2, -2.5f},
		{CVAR_FLOAT, 1, -1, "abc", "0", 0, 0.0f},
		{CVAR_FLOAT, 1, -1, "0x10", "0", 0, 0.0f},
		{CVAR_FLOAT, 1, -1, "nan", "0", 0, 0.0f},
		{CVAR_FLOAT, 0, 1, "2", "1", 1, 1.0f},
		{CVAR_FLOAT, 0, 1, "-0.25", "0", 0, 0.0f},
		{CVAR_FLOAT, 0, 1, "0.25", "0.25", 0, 0.25f},
		// Bools: "0" or "1" by the integer reading.
		{CVAR_BOOL, 1, -1, "yes", "0", 0, 0.0f},
		{CVAR_BOOL, 1, -1, "7", "1", 1, 1.0f},
		{CVAR_BOOL, 1, -1, "-1", "1", 1, 1.0f},
		{CVAR_BOOL, 1, -1, "1", "1", 1, 1.0f},
		// Strings read as numbers while shorter than 32 characters.
		{0, 1, -1, "42 and more text to reach 31 ch", "42 and more text to reach 31 ch", 42, 42.0f},
		{0, 1, -1, "42 and more text to reach 32 cha", "42 and more text to reach 32 cha", 0, 0.0f},
		{0, 1, -1, "2.75", "2.75", 2, 2.75f},
	};
	int n = 0;
	for (const axValueCase &c : cases) {
		// A new name for each case, so that no flags or value carry over from the case before in a
		// shared record.
		const std::string name = "fwtest_value" + std::to_string(n++);
		axCVar cvar(name.c_str(), "", c.flags, "", c.min, c.max);
		cvar.SetString(c.input);
		EXPECT_STREQ(cvar.GetString(), c.text) << c.input;
		EXPECT_EQ(cvar.GetInteger(), c.intValue) << c.input;
		EXPECT_FLOAT_EQ(cvar.GetFloat(), c.floatValue) << c.input;
	}
	// These are positions in the table, counted from 0: the two long strings that stand either
	// side of the length limit. A row added above them moves both indices.
	ASSERT_EQ(std::string(cases[24].input).size(), 32u);
	ASSERT_EQ(std::string(cases[23].input).size(), 31u);
}

TEST_F(CVarSystem, AllowedValuesTakeTheListsFormOrTheFirst) {
	// Without a type flag, a variable with a list reads as the position of its value: "high" is 1
	// and "low" is 0. A text that is not in the list falls back to the first entry.
	axCVar quality("fwtest_quality", "low", 0, "", lowHigh);
	quality.SetString("HIGH");
	EXPECT_STREQ(quality.GetString(), "high");
	EXPECT_EQ(quality.GetInteger(), 1);
	quality.SetString("medium");
	EXPECT_STREQ(quality.GetString(), "low");
	EXPECT_EQ(quality.GetInteger(), 0);
	// The record keeps its own copy of the list.
	EXPECT_NE(quality.GetValueStrings(), lowHigh);
	EXPECT_STREQ(quality.GetValueStrings()[1], "high");
	EXPECT_EQ(quality.GetValueStrings()[2], nullptr);
}

TEST_F(CVarSystem, FloatSettersFormatWithoutTrailingZeros) {
	axCVar f("fwtest_f", "0", CVAR_FLOAT, "");
	const struct {
		float value;
		const char *text;
	} cases[] = {{0.5f, "0.5"}, {2.0f, "2"}, {0.0f, "0"}, {-1.25f, "-1.25"}, {100.0f, "100"}};
	for (const auto &c : cases) {
		f.SetFloat(c.value);
		EXPECT_STREQ(f.GetString(), c.text);
		// This name has no declaration, so the set creates it; the number must be formatted the
		// same way without the float type.
		cvarSystem->SetCVarFloat("fwtest_g", c.value);
		EXPECT_STREQ(cvarSystem->GetCVarString("fwtest_g"), c.text);
	}
	f.SetInteger(-7);
	EXPECT_STREQ(f.GetString(), "-7");
	f.SetBool(true);
	EXPECT_STREQ(f.GetString(), "1");
}

TEST_F(CVarSystem, SetBeforeDeclarationKeepsTheValueUnderTheDeclaredType) {
	cvarSystem->SetCVarString("fwtest_pre", "5", CVAR_USERINFO);
	axCVar decl("fwtest_pre", "1", CVAR_INTEGER | CVAR_RENDERER, "help", 0.0f, 3.0f);
	// The 5 set earlier is kept as the current value but clamped to the declared maximum of 3.
	EXPECT_STREQ(decl.GetString(), "3");
	EXPECT_EQ(decl.GetInteger(), 3);
	const int32_t flags = decl.GetFlags();
	// Equality after masking out only the modified bit also proves that the cheat flag is gone:
	// the user info flag from the earlier set joins the declared ones and exempts the variable.
	EXPECT_EQ(flags & ~CVAR_MODIFIED, CVAR_INTEGER | CVAR_RENDERER | CVAR_STATIC | CVAR_USERINFO);
	EXPECT_STREQ(decl.GetDescription(), "help");
	cmdSystem->BufferCommandText(CMD_EXEC_NOW, "reset fwtest_pre");
	EXPECT_STREQ(decl.GetString(), "1");
	// The name is found whatever its case.
	EXPECT_EQ(cvarSystem->Find("FWTEST_PRE"), cvarSystem->Find("fwtest_pre"));
	EXPECT_STREQ(cvarSystem->Find("FwTest_Pre")->GetName(), "fwtest_pre");
}

// Both objects stand for one record. The second declaration leaves the current value at 1 but
// replaces the description and the reset value, so a reset by name gives 2 through the first
// object as well.
TEST_F(CVarSystem, SecondDeclarationTakesTheResetValueSilently) {
	axCVar first("fwtest_dup", "1", CVAR_INTEGER, "first");
	axCVar second("fwtest_dup", "2", CVAR_INTEGER, "second");
	EXPECT_STREQ(first.GetString(), "1");
	EXPECT_STREQ(second.GetString(), "1");
	EXPECT_STREQ(second.GetDescription(), "second");
	cmdSystem->BufferCommandText(CMD_EXEC_NOW, "reset fwtest_dup");
	EXPECT_STREQ(first.GetString(), "2");
	// The difference is reported as a warning, which is recorded apart from the printed text.
	EXPECT_EQ(common->printed, "");
	ASSERT_EQ(common->warnings.size(), 1u);
	EXPECT_EQ(common->warnings[0], "CVar 'fwtest_dup' declared multiple times with different initial value");
}

TEST_F(CVarSystem, ReadsOfMissingNamesGiveEmptyValues) {
	EXPECT_STREQ(cvarSystem->GetCVarString("fwtest_none"), "");
	EXPECT_FALSE(cvarSystem->GetCVarBool("fwtest_none"));
	EXPECT_EQ(cvarSystem->GetCVarInteger("fwtest_none"), 0);
	EXPECT_EQ(cvarSystem->GetCVarFloat("fwtest_none"), 0.0f);
	EXPECT_EQ(cvarSystem->Find("fwtest_none"), nullptr);
	// Reading a missing name does not create it, but setting one does.
	cvarSystem->SetCVarInteger("fwtest_made", 12);
	EXPECT_EQ(cvarSystem->GetCVarInteger("fwtest_made"), 12);
	EXPECT_TRUE(cvarSystem->GetCVarBool("fwtest_made"));
	// Created by a set: no type, no static, the cheat rule applied.
	EXPECT_EQ(cvarSystem->Find("fwtest_made")->GetFlags(), CVAR_CHEAT | CVAR_MODIFIED);
}

TEST_F(CVarSystem, NamesThatWouldNotReadBackAreNotCreated) {
	// Each would end the name, or start a command, on the configuration file's line.
	for (const char *name : {"x;echo injected", "a b", "a\tb", "a\"b", "a\nb", "a\rb", "", "a//b", "a/*b"}) {
		common->Clear();
		cvarSystem->SetCVarString(name, "1", CVAR_ARCHIVE);
		EXPECT_EQ(cvarSystem->Find(name), nullptr) << name;
		EXPECT_NE(common->printed.find("Invalid cvar name"), std::string::npos) << name;
	}
	// The quotes make the semicolon part of a single argument, so the bad name reaches the command
	// whole instead of being split into two commands.
	Run("setu \"x;echo injected\" 1\n");
	EXPECT_EQ(cvarSystem->Find("x;echo injected"), nullptr);
	for (const char *name : {"fwtest_plain", "fwtest.dotted", "fwtest/slash", "FWTEST-1"}) {
		cvarSystem->SetCVarString(name, "1");
		EXPECT_NE(cvarSystem->Find(name), nullptr) << name;
	}
}

TEST_F(CVarSystem, ChangesMarkTheVariableAndTheSystemUnlessOnlyCaseDiffers) {
	axCVar mode("fwtest_mode", "on", CVAR_ARCHIVE | CVAR_SOUND, "");
	// Both marks are cleared first, so that whatever the declaration left behind does not count as
	// a change.
	mode.ClearModified();
	cvarSystem->ClearModifiedFlags(CVAR_ALL);
	// Differs from "on" only in case, so it is no change at all: the old spelling stays and
	// neither mark is set.
	mode.SetString("ON");
	EXPECT_STREQ(mode.GetString(), "on");
	EXPECT_FALSE(mode.IsModified());
	EXPECT_EQ(cvarSystem->GetModifiedFlags(), 0);
	mode.SetString("off");
	EXPECT_TRUE(mode.IsModified());
	// A change adds the variable's own flags to the system's, which tells which kinds of variable
	// have changed. Clearing one kind leaves the others.
	EXPECT_EQ(cvarSystem->GetModifiedFlags() & (CVAR_ARCHIVE | CVAR_SOUND), CVAR_ARCHIVE | CVAR_SOUND);
	cvarSystem->ClearModifiedFlags(CVAR_ARCHIVE);
	EXPECT_EQ(cvarSystem->GetModifiedFlags() & CVAR_ARCHIVE, 0);
	EXPECT_TRUE(cvarSystem->GetModifiedFlags() & CVAR_SOUND);
}

TEST_F(CVarSystem, CheatRuleFollowsTheExemptingFlags) {
	axCVar cheat("fwtest_cheat", "0", CVAR_GAME, "");
	axCVar archived("fwtest_archived", "0", CVAR_GAME | CVAR_ARCHIVE, "");
	axCVar exempt("fwtest_exempt", "0", CVAR_GAME | CVAR_NOCHEAT, "");
	EXPECT_TRUE(cheat.GetFlags() & CVAR_CHEAT);
	EXPECT_FALSE(archived.GetFlags() & CVAR_CHEAT);
	EXPECT_FALSE(exempt.GetFlags() & CVAR_CHEAT);
	// A later declaration with an exempting flag lifts it.
	axCVar again("fwtest_cheat", "0", CVAR_GAME | CVAR_ARCHIVE, "");
	EXPECT_FALSE(cheat.GetFlags() & CVAR_CHEAT);
}

TEST_F(CVarSystem, NetworkGameRefusesCheatsAndSyncedValuesExceptFromTheServer) {
	axCVar cheat("fwtest_cheat", "0", CVAR_GAME, "");
	axCVar synced("fwtest_synced", "0", CVAR_GAME | CVAR_NETWORKSYNC, "");
	StartNetworkGame();

	// Four ways to change the value, two from code and two typed, and each must be refused with
	// its own line.
	cheat.SetString("1");
	cvarSystem->SetCVarString("fwtest_cheat", "2");
	Run("fwtest_cheat 3\nset fwtest_cheat 4\n");
	EXPECT_STREQ(cheat.GetString(), "0");
	EXPECT_EQ(common->printed, "fwtest_cheat cannot be changed in multiplayer.\n"
								   "fwtest_cheat cannot be changed in multiplayer.\n"
								   "fwtest_cheat cannot be changed in multiplayer.\n"
								   "fwtest_cheat cannot be changed in multiplayer.\n");

	// The synced value is refused only while the client is active.
	synced.SetString("1");
	EXPECT_STREQ(synced.GetString(), "1");
	// Makes the client active for the rest of this test, which is the state in which synced values
	// are refused.
	axConnectingClient connecting;
	ASSERT_TRUE(axAsyncNetwork::client.IsActive());
	common->Clear();
	synced.SetString("2");
	EXPECT_STREQ(synced.GetString(), "1");
	EXPECT_EQ(common->printed, "fwtest_synced is a synced over the network and cannot be changed on a multiplayer client.\n");

	// The server's values get through.
	cvarSystem->ResetFlaggedVariables(CVAR_NETWORKSYNC);
	EXPECT_STREQ(synced.GetString(), "0");
	EXPECT_TRUE(synced.IsModified());

	// Cheats allowed by the server's setting.
	cvarSystem->SetCVarString("net_allowCheats", "1");
	// The variable still has its cheat flag and the network game goes on; only the setting has
	// changed.
	cheat.SetString("5");
	EXPECT_STREQ(cheat.GetString(), "5");
}

TEST_F(CVarSystem, ReadOnlyAndWriteProtectedRefuseOnlyTypedChanges) {
	axCVar ro("fwtest_ro", "1", CVAR_ROM, "");
	axCVar init("fwtest_init", "1", CVAR_INIT, "");
	// "toggle" announces its new value before the change is tried, so its line appears although
	// the refusal follows and the value stays 1.
	Run("fwtest_ro 2\nfwtest_init 2\ntoggle fwtest_ro\n");
	EXPECT_EQ(common->printed, "fwtest_ro is read only.\nfwtest_init is write protected.\nset fwtest_ro = 0.000000\nfwtest_ro is read only.\n");
	EXPECT_STREQ(ro.GetString(), "1");
	EXPECT_STREQ(init.GetString(), "1");
	// "set" and the setters in code go past both flags; only the name typed with a value, and
	// "toggle", are held back.
	Run("set fwtest_ro 3\nset fwtest_init 3\n");
	EXPECT_STREQ(ro.GetString(), "3");
	EXPECT_STREQ(init.GetString(), "3");
	ro.SetString("4");
	EXPECT_STREQ(ro.GetString(), "4");
}

TEST_F(CVarSystem, CompletionOffersNamesInCreationOrderAndTheVariablesValues) {
	// Created before fwtest_a, so that creation order and alphabetical order differ.
	cvarSystem->SetCVarString("fwtest_b", "1");
	axCVar flag("fwtest_a", "0", CVAR_BOOL, "", axCmdSystem::CompleteBoolean);
	Candidates().clear();
	cvarSystem->CommandCompletion(Collect);
	EXPECT_EQ(Candidates(), (std::vector<std::string>{"fwtest_b", "fwtest_a"}));
	Candidates().clear();
	cvarSystem->ArgCompletion("FWTEST_A x", Collect);
	// The candidates repeat the name as it was typed, not as it was declared.
	EXPECT_EQ(Candidates(), (std::vector<std::string>{"FWTEST_A 0", "FWTEST_A 1"}));
	// Takes the completion from variables with the given flag; the bool then offers nothing.
	cvarSystem->RemoveFlaggedAutoCompletion(CVAR_BOOL);
	Candidates().clear();
	cvarSystem->ArgCompletion("fwtest_a", Collect);
	EXPECT_TRUE(Candidates().empty());
}

} // namespace
