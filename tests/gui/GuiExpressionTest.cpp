// GUI expressions: operators, registers, constants and their limits.
#include <gtest/gtest.h>

#include <string>

#include "framework/Common.h"
#include "tests/gui/GuiTest.h"

namespace {

float FloatVar(axWindow *w, const char *name) {
	axWinVar *var = w->GetWinVarByName(name);
	return var ? var->GetFloat() : -12345.0f;
}

} // namespace

TEST_F(GuiTest, ExpressionsTable) {
	struct exprCase_t {
		const char *definition;
		int time;
		float value;
		const char *warning;
	} const cases[] = {
		{"float f 10 - 2 - 3", 0, 11.0f, ""},
		{"float f 8 / 4 / 2", 0, 4.0f, ""},
		{"float f 1 + 2 * 3", 0, 7.0f, ""},
		{"float f (1 + 2) * 3", 0, 9.0f, ""},
		// "time" alone makes no register: the window would evaluate nothing.
		{"float f time + 0", 1234, 1234.0f, ""},
		{"float f time * 2 + 1", 10, 21.0f, ""},
		// The token after a "?" without ":" is consumed.
		{"float f 1 ? 5 ;", 77, 5.0f, ""},
		// Without ":" the false value is the time register.
		{"float f 0 ? 5 ;", 77, 77.0f, ""},
		{"float f 0 ? 5 : 6", 77, 6.0f, ""},
		{"float f 3 > 2 && 2 >= 2", 0, 1.0f, ""},
		{"float f 3 < 2 || 2 != 2", 0, 0.0f, ""},
		{"float f 2 == 2", 0, 1.0f, ""},
		{"float f -4 + 1", 0, -3.0f, ""},
		{"float f 7 / 0", 0, 7.0f, "Divide by zero in window 'D' in guis/test.gui"},
		{"float f 7 % 0.5", 0, 0.0f, ""},
		{"float f 7 % 3", 0, 1.0f, ""},
		{"float f 0 - 7 % 2", 0, -1.0f, ""},
		// The one quotient that overflows an integer remainder.
		{"float f -2147483648 % -1", 0, 0.0f, ""},
		// A "$" name keeps its own register running when an expression reads it.
		{"definevec4 \"$v\" 1, 2, 3, 4 float f \"$v\"[2]", 0, 3.0f, ""},
		{"definevec4 \"$v\" 1, 2, 3, 4 float f \"$v\"[7]", 0, 1.0f, ""},
		{"definevec4 \"$v\" 1, 2, 3, 4 float f \"$v\"[1 + 2]", 0, 4.0f, ""},
		// Names defined later in the file are read once the tree is fixed up.
		{"float f later + 1 float later 2", 0, 3.0f, ""},
		{"float f nothing + 1", 0, 1.0f, ""},
		{"float f \"gui::given\" * 2", 0, 8.0f, ""},
		{"float f 0 + - x", 5, 5.0f, "Bad negative number 'x'"},
	};
	for (const exprCase_t &c : cases) {
		SCOPED_TRACE(c.definition);
		common->Clear();
		uiManager->Shutdown();
		uiManagerLocal.Init();
		files.AddFile("guis/test.gui", std::string("windowDef D { ") + c.definition + " }");
		axUserInterfaceLocal *gui = static_cast<axUserInterfaceLocal *>(uiManager->FindGui("guis/test.gui", true, true));
		ASSERT_NE(gui, nullptr);
		gui->SetStateString("given", "4");
		gui->StateChanged(c.time);
		gui->GetDesktop()->RefreshRegisters(-1, true);
		EXPECT_FLOAT_EQ(FloatVar(gui->GetDesktop(), "f"), c.value);
		if (c.warning[0]) {
			EXPECT_NE(Warnings().find(c.warning), std::string::npos) << Warnings();
		} else {
			EXPECT_EQ(Warnings(), "");
		}
	}
}

TEST_F(GuiTest, ConstantsAreSharedAndTemporariesAreNot) {
	axUserInterfaceLocal *gui = Load("windowDef D { float a 5 + 5 float b 5 * time }");
	ASSERT_NE(gui, nullptr);
	axWindow *d = gui->GetDesktop();
	// The time, one 5, a sum, a product.
	ASSERT_EQ(d->NumRegisters(), 4);
	EXPECT_FLOAT_EQ(d->RegisterValue(1), 5.0f);
	EXPECT_EQ(d->NumOps(), 2);
	EXPECT_EQ(d->Op(0).a, 1);
	EXPECT_EQ(d->Op(0).b, 1);
	EXPECT_EQ(d->Op(1).a, 1);
	EXPECT_EQ(d->Op(1).b, 0);
}

TEST_F(GuiTest, AWindowStartingWithAVariableKeepsTheTimeInRegisterZero) {
	axUserInterfaceLocal *gui = Load("windowDef D { float a \"gui::x\" float b time }");
	ASSERT_NE(gui, nullptr);
	axWindow *d = gui->GetDesktop();
	EXPECT_EQ(d->Op(0).c, 1);
	gui->StateChanged(321);
	EXPECT_FLOAT_EQ(FloatVar(d, "b"), 321.0f);
}

TEST_F(GuiTest, The4097thRegisterWarnsAndGivesRegisterZero) {
	std::string text = "windowDef D { ";
	for (int i = 1; i <= 4096; i++) {
		text += "float f" + std::to_string(i) + " " + std::to_string(i) + " ";
	}
	text += "}";
	axUserInterfaceLocal *gui = Load(text.c_str());
	ASSERT_NE(gui, nullptr);
	EXPECT_EQ(gui->GetDesktop()->NumRegisters(), 4096);
	EXPECT_NE(Warnings().find("expressionConstant: gui guis/test.gui hit MAX_EXPRESSION_REGISTERS"),
		std::string::npos);
	gui->SetTime(99);
	gui->GetDesktop()->RefreshRegisters(-1, true);
	EXPECT_FLOAT_EQ(FloatVar(gui->GetDesktop(), "f4095"), 4095.0f);
	EXPECT_FLOAT_EQ(FloatVar(gui->GetDesktop(), "f4096"), 99.0f);
}

TEST_F(GuiTest, ARefreshWithoutForceEvaluatesOnce) {
	axUserInterfaceLocal *gui = Load("windowDef D { float a time + 0 }");
	ASSERT_NE(gui, nullptr);
	axWindow *d = gui->GetDesktop();
	gui->SetTime(10);
	const int reg = d->Op(0).c;
	EXPECT_FLOAT_EQ(d->RefreshRegisters(reg, true), 10.0f);
	gui->SetTime(20);
	EXPECT_FLOAT_EQ(d->RefreshRegisters(reg, false), 10.0f);
	EXPECT_FLOAT_EQ(d->RefreshRegisters(reg, true), 20.0f);
}

// A register copies its components straight into the variable it drives, so
// a name given a register of another shape must not point it at a variable
// of another kind.
TEST_F(GuiTest, ARegisterNeverDrivesAVariableOfAnotherKind) {
	struct shapeCase_t {
		const char *definitions;
		const char *window, *name, *text;
	} const cases[] = {
		// The window's rectangle register, then a float of the same name: the
		// register drives the float from then on, as the last one named.
		{"rect 1, 2, 3, 4 float rect 5", "W", "rect", "0 0 0 0"},
		// A plain integer, then the name's two-component register.
		{"translate 5 translate 3, 4", "W", "translate", "5"},
		{"modelOrigin 7 modelOrigin 1, 2, 3, 4", "W", "modelOrigin", "7"},
		// A four-vector defined on the desktop under its rectangle's name.
		{"definevec4 rect 1, 2, 3, 4", "Desktop", "rect", "0 0 0 0"},
	};
	for (const shapeCase_t &c : cases) {
		const std::string text =
			std::string("windowDef Desktop { rect 0, 0, 640, 480 windowDef W { ") + c.definitions + " onAction { } } }";
		axUserInterfaceLocal *gui = Load(text.c_str());
		ASSERT_NE(gui, nullptr) << c.definitions;
		gui->StateChanged(100, true);
		gui->Redraw(120);
		axWinVar *var = Win(gui, c.window)->GetWinVarByName(c.name);
		ASSERT_NE(var, nullptr) << c.definitions;
		EXPECT_STREQ(var->ToString(), c.text) << c.definitions;
	}
}
