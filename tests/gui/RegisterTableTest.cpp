// A window's register table: registers of constants, and the table's record
// in a demo.
#include <string>

#include "framework/DemoFile.h"
#include "gui/RegisterTable.h"
#include "gui/WinVar.h"
#include "tests/gui/GuiTest.h"

namespace {

// The fields a demo carries of every register.
std::string Describe(const axRegisterTable &table) {
	std::string text;
	for (int i = 0; i < table.Num(); i++) {
		const axRegister *reg = table[i];
		text += axStr::FormatRotating("%s %d %d %d %d %d %d %d\n", reg->name.Text(), reg->enabled, reg->type,
			reg->regCount, reg->regs[0], reg->regs[1], reg->regs[2], reg->regs[3]);
	}
	return text;
}

} // namespace

// Each component becomes a constant of the window, shared with equal ones,
// and the refresh copies them into the variable.
TEST_F(GuiTest, ConstantRegistersDriveTheirVariable) {
	axUserInterfaceLocal *gui = Load("windowDef D { rect 0, 0, 640, 480 forecolor 1, 1, 1, 1 }");
	ASSERT_NE(gui, nullptr);
	axWindow *d = gui->GetDesktop();
	axWinVec4 *color = dynamic_cast<axWinVec4 *>(d->GetWinVarByName("forecolor"));
	ASSERT_NE(color, nullptr);
	const float values[4] = {0.5f, 0.25f, 640.0f, 0.25f};
	d->RegList().AddConstantRegister("forecolor", axRegister::VEC4, values, d, color);
	const axRegister *reg = d->RegList().FindRegister("FORECOLOR");
	ASSERT_NE(reg, nullptr);
	EXPECT_TRUE(reg->enabled);
	EXPECT_EQ(reg->regs[1], reg->regs[3]);
	EXPECT_FLOAT_EQ(d->RegisterValue(reg->regs[2]), 640.0f);
	d->RefreshRegisters(-1, true);
	EXPECT_EQ(color->Value(), axVec4(0.5f, 0.25f, 640.0f, 0.25f));

	// A variable of another kind gets no register.
	axWinFloat single;
	d->RegList().AddConstantRegister("backcolor", axRegister::VEC4, values, d, &single);
	EXPECT_EQ(d->RegList().FindRegister("backcolor"), nullptr);

	// A new name is appended; a string register stays disabled.
	const int before = d->RegList().Num();
	axWinStr text;
	d->RegList().AddConstantRegister("caption", axRegister::STRING, nullptr, d, &text);
	ASSERT_EQ(d->RegList().Num(), before + 1);
	EXPECT_FALSE(d->RegList().FindRegister("caption")->enabled);
	EXPECT_EQ(d->RegList().FindRegister("caption")->regCount, 0);
}

// The demo carries the count and each register's enabled flag, type,
// component count, indexes and name; reading replaces what the table held.
TEST_F(GuiTest, RegisterTablesGoThroughDemos) {
	axUserInterfaceLocal *gui = Load("windowDef D { rect 0, 0, 640, 480 forecolor 1, 0.5, 1, time "
									 "float f 3 visible 0 text \"x\" }");
	ASSERT_NE(gui, nullptr);
	const axRegisterTable &written = gui->GetDesktop()->RegList();
	ASSERT_GE(written.Num(), 4);
	{
		axDemoFile demo;
		ASSERT_TRUE(demo.OpenForWriting("demos/registers.demo"));
		written.WriteToDemo(&demo);
		written.WriteToDemo(&demo);
	}
	axDemoFile demo;
	ASSERT_TRUE(demo.OpenForReading("demos/registers.demo"));
	axRegisterTable read;
	const float one[1] = {1.0f};
	axWinFloat other;
	read.AddConstantRegister("other", axRegister::FLOAT, one, gui->GetDesktop(), &other);
	ASSERT_TRUE(read.ReadFromDemo(&demo));
	EXPECT_EQ(Describe(read), Describe(written));
	EXPECT_EQ(read.FindRegister("other"), nullptr);
	ASSERT_NE(read.FindRegister("Forecolor"), nullptr);
	EXPECT_EQ(read.FindRegister("forecolor")->var, nullptr);
	// The names are the demo's repeated strings the second time.
	ASSERT_TRUE(read.ReadFromDemo(&demo));
	EXPECT_EQ(Describe(read), Describe(written));
}

// A record cut short, or one whose type, component count or register index
// the table cannot hold, is refused and leaves the table empty; a name cut
// off is the demo's own error.
TEST_F(GuiTest, DamagedRegisterRecordsAreRefused) {
	const struct {
		const char *what;
		int count, type, regCount, index;
		bool whole;
	} cases[] = {
		{"sound", 1, axRegister::VEC2, 2, 7, true},
		{"cut short", 2, axRegister::VEC2, 2, 7, true},
		{"type", 1, 8, 2, 7, true},
		{"negative type", 1, -1, 2, 7, true},
		{"component count", 1, axRegister::VEC2, 3, 7, true},
		{"index", 1, axRegister::VEC2, 2, MAX_EXPRESSION_REGISTERS, true},
		{"no name", 1, axRegister::VEC2, 2, 7, false},
	};
	for (const auto &c : cases) {
		SCOPED_TRACE(c.what);
		{
			axDemoFile demo;
			ASSERT_TRUE(demo.OpenForWriting("demos/damaged.demo"));
			demo.WriteInt(c.count);
			demo.WriteBool(true);
			demo.WriteShort(static_cast<short>(c.type));
			demo.WriteInt(c.regCount);
			for (int j = 0; j < 4; j++) {
				demo.WriteUnsignedShort(static_cast<unsigned short>(j ? 1 : c.index));
			}
			if (c.whole) {
				demo.WriteHashString("size");
			}
		}
		axDemoFile demo;
		ASSERT_TRUE(demo.OpenForReading("demos/damaged.demo"));
		axRegisterTable read;
		if (!c.whole) {
			EXPECT_THROW(read.ReadFromDemo(&demo), axException);
			continue;
		}
		const bool sound = c.count == 1 && c.type == axRegister::VEC2 && c.regCount == 2 &&
						   c.index < MAX_EXPRESSION_REGISTERS;
		EXPECT_EQ(read.ReadFromDemo(&demo), sound);
		EXPECT_EQ(read.Num(), sound ? 1 : 0);
	}
}
