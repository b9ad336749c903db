// Event definitions: their formats, bad ones, names and the table's limit.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tests/game/GameTest.h"

namespace {

// Definitions made by a test live to the end of its program, as the game's
// static ones do.
const axEventDef &Define(const char *name, const char *format, char returnType = 0) {
	static std::vector<std::unique_ptr<std::string>> names;
	static std::vector<std::unique_ptr<axEventDef>> defs;
	names.push_back(std::make_unique<std::string>(name));
	defs.push_back(std::make_unique<axEventDef>(names.back()->c_str(), format, returnType));
	return *defs.back();
}

// The definition table and its kept error belong to the whole program, so a
// case that leaves an error or fills the table runs in a child process of its
// own: the cases after it, in this program, still start the event system.
void InChildProcess(const std::function<void()> &body) {
	EXPECT_EXIT(
		{
			body();
			std::exit(testing::Test::HasFailure() ? 1 : 0);
		},
		testing::ExitedWithCode(0), "");
}

struct Layout {
	const char *format;
	unsigned int formatspecIndex;
	int argsize;
	std::vector<int> offsets;
};

TEST(EventDef, FormatsGiveShapeSizeAndOffsets) {
	const Layout layouts[] = {
		{nullptr, 256, 0, {}},
		{"", 256, 0, {}},
		{"f", 513, 4, {0}},
		{"ff", 1027, 8, {0, 4}},
		{"vf", 1026, 16, {0, 12}},
		{"et", 1024, 241, {0, 4}},
		{"t", 512, 237, {0}},
		{"s", 512, 128, {0}},
		{"dsvE", 4096, 148, {0, 4, 132, 144}},
		{"ffffffff", 65791, 32, {0, 4, 8, 12, 16, 20, 24, 28}},
	};
	int n = 0;
	for (const Layout &layout : layouts) {
		const axEventDef &def = Define(("layout" + std::to_string(n++)).c_str(), layout.format);
		SCOPED_TRACE(layout.format ? layout.format : "(null)");
		EXPECT_EQ(def.GetFormatspecIndex(), layout.formatspecIndex);
		EXPECT_EQ(def.GetArgSize(), layout.argsize);
		EXPECT_EQ(def.GetNumArgs(), static_cast<int>(layout.offsets.size()));
		for (size_t i = 0; i < layout.offsets.size(); i++) {
			EXPECT_EQ(def.GetArgOffset(static_cast<int>(i)), layout.offsets[i]);
		}
		EXPECT_STREQ(def.GetArgFormat(), layout.format ? layout.format : "");
	}
	EXPECT_EQ(axEventDef::DefinitionError(), nullptr);
}

TEST(EventDef, BadDefinitionsAreKeptAsTheLastError) {
	InChildProcess([] {
		Define("tooMany", "ddddddddd");
		EXPECT_STREQ(axEventDef::DefinitionError(), "axEventDef::axEventDef : Too many args for 'tooMany' event.");
		Define("badFormat", "dx");
		EXPECT_STREQ(axEventDef::DefinitionError(),
			"axEventDef::axEventDef : Invalid arg format 'dx' string for 'badFormat' event.");
		Define("twice", "d", 'f');
		Define("twice", "f", 'f');
		EXPECT_STREQ(axEventDef::DefinitionError(),
			"axEvent 'twice' defined twice with same name but differing format strings ('f'!='d').");
		Define("twiceReturn", "d", 'f');
		Define("twiceReturn", "d", 'e');
		EXPECT_STREQ(axEventDef::DefinitionError(),
			"axEvent 'twiceReturn' defined twice with same name but differing return types ('e'!='f').");
	});
}

TEST(EventDef, SameNameTwiceIsOneEvent) {
	// The name stays in the table: a second run of the case in this program
	// would find the first run's definition.
	InChildProcess([] {
		const int before = axEventDef::NumEventCommands();
		const axEventDef &first = Define("testOn", nullptr);
		const axEventDef &second = Define("testOn", "");
		EXPECT_EQ(axEventDef::NumEventCommands(), before + 1);
		EXPECT_EQ(first.GetEventNum(), second.GetEventNum());
		EXPECT_EQ(axEventDef::FindEvent("testOn"), &first);
		EXPECT_EQ(axEventDef::GetEventCommand(first.GetEventNum()), &first);
		EXPECT_EQ(axEventDef::DefinitionError(), nullptr);
	});
}

TEST(EventDef, FindIsCaseSensitive) {
	EXPECT_EQ(axEventDef::FindEvent("remove"), &EV_SafeRemove);
	EXPECT_EQ(axEventDef::FindEvent("Remove"), nullptr);
	EXPECT_EQ(axEventDef::FindEvent("<immediateremove>"), &EV_Remove);
}

TEST(EventDef, TheTableHoldsAtMost4096) {
	InChildProcess([] {
		while (axEventDef::NumEventCommands() < MAX_EVENTS) {
			Define(("fill" + std::to_string(axEventDef::NumEventCommands())).c_str(), nullptr);
		}
		EXPECT_EQ(axEventDef::DefinitionError(), nullptr);
		Define("oneTooMany", nullptr);
		EXPECT_STREQ(axEventDef::DefinitionError(), "numEventDefs >= MAX_EVENTS");
		EXPECT_EQ(axEventDef::NumEventCommands(), MAX_EVENTS);
		EXPECT_EQ(axEventDef::FindEvent("oneTooMany"), nullptr);
	});
}

TEST(EventDef, TheEventSystemRaisesAKeptErrorAtStart) {
	InChildProcess([] {
		axCommonRecording common;
		Define("brokenAtStart", "q");
		EXPECT_THROW(axEvent::Init(), axException);
		ASSERT_EQ(common->errors.size(), 1u);
		EXPECT_EQ(common->errors[0], "axEventDef::axEventDef : Invalid arg format 'q' string for 'brokenAtStart' event.");
		EXPECT_FALSE(axEvent::IsInitialized());
	});
}

}
