// The GUI drawing context: clipping, scales, the cursor, text and layout.
#include <gtest/gtest.h>

#include <string>

#include "framework/Common.h"
#include "framework/KeyInput.h"
#include "gui/GuiDrawContext.h"
#include "tests/gui/GuiTest.h"

namespace {

// Writes each recorded quad as one line: x, y, width and height, then the texture coordinates of
// corners 0 and 2, and " clip" if the quad carries that flag. %g drops trailing zeros, so tests
// can compare whole strings.
std::string Quads(const axGuiRenderSystem &r) {
	std::string out;
	for (const recordedQuad_t &q : r.quads) {
		out += axStr::FormatRotating("%g %g %g %g st %g %g %g %g%s\n", q.X(), q.Y(), q.W(), q.H(), q.verts[0].st.x,
			q.verts[0].st.y, q.verts[2].st.x, q.verts[2].st.y, q.clip ? " clip" : "");
	}
	return out;
}

} // namespace

// The 40 by 40 picture at 90, 120 meets a clip of 100 to 150 on both axes. It loses 10 units on
// the left, so s starts at 10 / 40 = 0.25, and 10 at the bottom, so t ends at 0.75.
TEST_F(GuiTest, OnlyTheClipRectanglesAboveTheBottomCut) {
	axGuiDrawContext &dc = *uiManagerLocal.GetDC();
	const axVec4 white(1, 1, 1, 1);
	dc.PushClip(0, 0, 640, 480);
	dc.PushClip(100, 100, 50, 50);
	recorder.Clear();
	dc.DrawMaterial(90, 120, 40, 40, nullptr, white, 1, 1);
	// Entirely right of the clip, and entirely left of it.
	dc.DrawFilledRect(200, 120, 10, 10, white);
	dc.DrawFilledRect(10, 120, 10, 10, white);
	dc.PopClip();
	dc.DrawFilledRect(10, 120, 10, 10, white);
	dc.PopClip();
	dc.PopClip();
	EXPECT_EQ(Quads(recorder), "100 120 30 30 st 0.25 0 1 0.75\n10 120 10 10 st 0 0 0 0\n");
}

// A scale sets how far the texture runs over the quad, and a minus sign swaps its ends: -1 gives s
// from 1 to 0, and 2 gives t from 0 to 2.
TEST_F(GuiTest, NegativeScalesMirrorInPlace) {
	axGuiDrawContext &dc = *uiManagerLocal.GetDC();
	recorder.Clear();
	dc.DrawMaterial(10, 20, 30, 40, nullptr, axVec4(1, 1, 1, 1), -1, 2);
	EXPECT_EQ(Quads(recorder), "10 20 30 40 st 1 0 0 2\n");
}

// Correction fits a 4:3 picture into 640 by 480 units. At 1280 by 720 the width becomes 640 * 3/4
// = 480 with 80 left on each side; at 1024 by 1024 the height becomes 360 with 60 above and below.
// The rows share one context, so their order counts.
TEST_F(GuiTest, AspectCorrectionTable) {
	struct aspectCase_t {
		int width, height;
		const char *quad;
	} const cases[] = {
		{1280, 720, "80 0 480 480 st 0 0 0 0\n"},
		{1024, 1024, "0 60 640 360 st 0 0 0 0\n"},
		// 1.25 and 1.333 keep what the previous setting left.
		{1280, 1024, "0 60 640 360 st 0 0 0 0\n"},
		{1440, 1080, "0 60 640 360 st 0 0 0 0\n"},
	};
	axGuiDrawContext &dc = *uiManagerLocal.GetDC();
	for (const aspectCase_t &c : cases) {
		SCOPED_TRACE(c.width);
		recorder.width = c.width;
		recorder.height = c.height;
		dc.SetAspectCorrection(true);
		recorder.Clear();
		dc.DrawFilledRect(0, 0, 640, 480, axVec4(1, 1, 1, 1));
		EXPECT_EQ(Quads(recorder), c.quad);
	}
	dc.SetAspectCorrection(false);
}

TEST_F(GuiTest, SizesAndCursorKinds) {
	axGuiDrawContext &dc = *uiManagerLocal.GetDC();
	dc.SetCursor(2);
	EXPECT_EQ(dc.Cursor(), 0);
	dc.SetCursor(-1);
	EXPECT_EQ(dc.Cursor(), 0);
	dc.SetCursor(1);
	EXPECT_EQ(dc.Cursor(), 1);
	// A zero width zeroes both axes: the rectangle's y and height of 10 come out as 0 too,
	// although 480 is a usable height. The quad is still recorded.
	dc.SetSize(0, 480);
	recorder.Clear();
	dc.DrawFilledRect(10, 10, 10, 10, axVec4(1, 1, 1, 1));
	EXPECT_EQ(Quads(recorder), "0 0 0 0 st 0 0 0 0\n");
	dc.SetSize(640, 480);
}

TEST_F(GuiTest, TheCursorIsClampedAndNotScaledTwice) {
	axGuiDrawContext &dc = *uiManagerLocal.GetDC();
	// A window with a forced aspect size leaves its scale on the context.
	dc.SetSize(320, 240);
	float x = 700.0f;
	float y = 100.0f;
	recorder.Clear();
	// The clamped position goes back through the pointers, 700 becoming 640, but the scaled one
	// does not. A second call with the same variables therefore gives the same quad, at 640 * 2 =
	// 1280 and 100 * 2 = 200.
	dc.DrawCursor(&x, &y, 32);
	dc.DrawCursor(&x, &y, 32);
	EXPECT_EQ(x, 640.0f);
	EXPECT_EQ(y, 100.0f);
	EXPECT_EQ(Quads(recorder), "1280 200 128 128 st 0 0 1 1\n1280 200 128 128 st 0 0 1 1\n");
	dc.SetSize(640, 480);
}

TEST_F(GuiTest, TheTextScalePicksTheSize) {
	axGuiDrawContext &dc = *uiManagerLocal.GetDC();
	EXPECT_EQ(dc.MaxGlyphWidth(0.30f), 1);
	EXPECT_EQ(dc.MaxGlyphWidth(0.31f), 2);
	EXPECT_EQ(dc.MaxGlyphWidth(0.60f), 4);
	EXPECT_EQ(dc.MaxGlyphWidth(0.61f), 9);
	// The limit of 3 counts the escape's characters, so only "^1a" is measured, one glyph of 16. A
	// limit of 0 takes the whole text, and "^ " is no escape, so "a^ b" is four glyphs wide.
	EXPECT_EQ(dc.TextWidth("^1abc", 1.0f, 3), 16);
	EXPECT_EQ(dc.TextHeight("^1abc", 1.0f, 3), 24);
	EXPECT_EQ(dc.TextWidth("a^ b", 1.0f, 0), 64);
	EXPECT_EQ(dc.GlyphWidth('x', 1.0f), 16);
}

TEST_F(GuiTest, ColourEscapesTakeNoPlace) {
	axGuiDrawContext &dc = *uiManagerLocal.GetDC();
	recorder.Clear();
	// The return value counts the characters used, the escape's two included, so two glyphs give
	// 4. Their tops lie 20 above the baseline at 50. The escape changes the colour but keeps the
	// caller's alpha of 0.5.
	EXPECT_EQ(dc.DrawTextAt(10, 50, 1.0f, axVec4(1, 1, 1, 0.5f), "a^1b", 0, 0, -1), 4);
	EXPECT_EQ(Quads(recorder), "10 30 16 24 st 0 0 1 1\n26 30 16 24 st 0 0 1 1\n");
	EXPECT_EQ(recorder.Calls("color"), (std::vector<std::string>{"color 1 1 1 0.5", "color 1 0 0 0.5"}));
	recorder.Clear();
	EXPECT_EQ(dc.DrawTextAt(0, 50, 1.0f, axVec4(1, 1, 1, 1), "a^", 0, 0, -1), 2);
	EXPECT_EQ(dc.DrawTextAt(0, 50, 1.0f, axVec4(1, 1, 1, 1), "^ b", 0, 0, -1), 3);
	EXPECT_EQ(recorder.quads.size(), 5u);
	EXPECT_EQ(dc.DrawTextAt(0, 50, 1.0f, axVec4(1, 1, 1, 0), "abc", 0, 0, -1), 0);
}

// Each row lists the offsets in the text at which lines start. Glyphs are 16 wide and a line ends
// once it has passed the width: three glyphs make 48 against 40, hence 0, 3, 6. In "ab cd ef" the
// "c" passes 56, and the break goes back to the space. A mixed pair of \r and \n is one line end,
// while \n\n leaves an empty line.
TEST_F(GuiTest, LayoutTable) {
	struct layoutCase_t {
		const char *text;
		float width;
		bool wrap;
		std::vector<int> starts;
	} const cases[] = {
		{"abcdefgh", 40, true, {0, 3, 6}},
		{"ab cd ef", 56, true, {0, 3, 6}},
		{"a\r\nb", 640, true, {0, 3}},
		{"a\n\rb", 640, true, {0, 3}},
		{"a\n\nb", 640, true, {0, 2, 3}},
		{"a\nb\nc", 640, false, {0}},
	};
	axGuiDrawContext &dc = *uiManagerLocal.GetDC();
	for (const layoutCase_t &c : cases) {
		SCOPED_TRACE(c.text);
		axList<int> starts;
		dc.DrawTextInRect(c.text, 1.0f, 0, axVec4(1, 1, 1, 1), axRectangle(0, 0, c.width, 480), c.wrap, -1, true,
			&starts);
		std::vector<int> got;
		for (int i = 0; i < starts.Num(); i++) {
			got.push_back(starts[i]);
		}
		EXPECT_EQ(got, c.starts);
	}
	// A line of more than the line buffer ends at its capacity.
	const std::string longLine(3000, 'x');
	axList<int> starts;
	dc.DrawTextInRect(longLine.c_str(), 0.25f, 0, axVec4(1, 1, 1, 1), axRectangle(0, 0, 100000, 480), true, -1, true,
		&starts);
	ASSERT_GE(starts.Num(), 3);
	EXPECT_EQ(starts[1], 1023);
	EXPECT_EQ(starts[2], 2046);
}

TEST_F(GuiTest, DrawnLinesAndTheTextCursor) {
	axGuiDrawContext &dc = *uiManagerLocal.GetDC();
	recorder.Clear();
	// Only the first line without wrapping; the baseline is one line height down.
	dc.DrawTextInRect("a\nb", 1.0f, 0, axVec4(1, 1, 1, 1), axRectangle(5, 5, 200, 200), false, -1);
	EXPECT_EQ(Quads(recorder), "5 9 16 24 st 0 0 1 1\n");
	recorder.Clear();
	// Alignment 2 is to the right: two glyphs of 16 in a width of 100 start at 68.
	dc.DrawTextInRect("ab", 1.0f, 2, axVec4(1, 1, 1, 1), axRectangle(0, 0, 100, 100), true, -1);
	EXPECT_EQ(Quads(recorder), "68 4 16 24 st 0 0 1 1\n84 4 16 24 st 0 0 1 1\n");
	recorder.Clear();
	// A cursor at 0 draws a glyph even in empty text; a cursor at 1, past the end, draws none.
	dc.DrawTextInRect("", 1.0f, 0, axVec4(1, 1, 1, 1), axRectangle(0, 0, 100, 100), true, 0);
	EXPECT_EQ(Quads(recorder), "0 4 16 24 st 0 0 1 1\n");
	recorder.Clear();
	dc.DrawTextInRect("", 1.0f, 0, axVec4(1, 1, 1, 1), axRectangle(0, 0, 100, 100), true, 1);
	EXPECT_EQ(Quads(recorder), "");
}

TEST_F(GuiTest, SkipGuiShadersTable) {
	axUserInterfaceLocal *gui = Load(R"(windowDef Desktop { rect 0, 0, 640, 480 backcolor 1, 0, 0, 1 nocursor 1
		windowDef Label { rect 10, 10, 100, 20 text "x" onTime 0 { set "text" "y" ; } } })");
	ASSERT_NE(gui, nullptr);
	// The setting parts two jobs of a redraw: 1 stops both the drawing and the time line, 2 only
	// the drawing, 3 only the time line.
	struct skipCase_t {
		int skip;
		bool drawn;
		bool timeRun;
	} const cases[] = {{1, false, false}, {2, false, true}, {3, true, false}, {0, true, true}};
	int time = 100;
	for (const skipCase_t &c : cases) {
		SCOPED_TRACE(c.skip);
		r_skipGuiShaders.SetInteger(c.skip);
		recorder.Clear();
		const int before = gui->GetDesktop()->lastTimeRun;
		// The clock moves before each redraw, so an unchanged lastTimeRun means the time line was
		// held back.
		time += 100;
		gui->Redraw(time);
		EXPECT_EQ(!recorder.quads.empty(), c.drawn);
		EXPECT_EQ(gui->GetDesktop()->lastTimeRun != before, c.timeRun);
	}
	r_skipGuiShaders.SetInteger(0);
	// The desktop fills its rectangle, the label draws its glyph over it.
	recorder.Clear();
	gui->Redraw(time + 100);
	EXPECT_EQ(Quads(recorder), "0 0 640 480 st 0 0 0 0\n12 12.5 2.8 4.2 st 0 0 1 1\n");
	EXPECT_STREQ(Win(gui, "Label")->text.Text(), "y");
}

// Text scales and rectangles far beyond the screen are held before they
// become integers: drawing and clicking such windows overflows nothing, and
// a huge scale draws as the largest one.
TEST_F(GuiTest, HugeTextScalesAndRectanglesTable) {
	struct hugeCase_t {
		const char *kind;
		const char *window;
	} const cases[] = {
		{"simple", "windowDef W { rect 0, 0, 1e30, 1e30 text \"hi\" textscale %s }"},
		{"full", "windowDef W { rect 0, 0, 100, 20 text \"hi\" textscale %s onAction { } }"},
		{"edit", "editDef W { rect 0, 0, 1e30, 20 text \"hello\" textscale %s }"},
		{"wrapped edit", "editDef W { rect 0, 0, 100, 1e30 wrap 1 text \"hello there\" textscale %s }"},
		{"list", "listDef W { rect 0, 0, 100, 1e30 listname \"rows\" textscale %s }"},
		{"field", "fieldDef W { rect 0, 0, 1e30, 20 text \"hello\" textscale %s }"},
	};
	axGuiDrawContext &dc = *uiManagerLocal.GetDC();
	EXPECT_EQ(dc.MaxGlyphWidth(1e30f), dc.MaxGlyphWidth(MAX_TEXT_SCALE));
	EXPECT_EQ(dc.MaxGlyphHeight(-1e30f), dc.MaxGlyphHeight(-MAX_TEXT_SCALE));
	EXPECT_EQ(dc.TextWidth("abc", 1e30f, 0), dc.TextWidth("abc", MAX_TEXT_SCALE, 0));
	int n = 0;
	for (const hugeCase_t &c : cases) {
		SCOPED_TRACE(c.kind);
		std::string drawn[2];
		const char *const scales[2] = {"1e30", "64"};
		for (int i = 0; i < 2; i++) {
			const std::string text = std::string("windowDef D { rect 0, 0, 640, 480 ") +
				axStr::FormatRotating(c.window, scales[i]) + " }";
			// The twelve loads use twelve file names, huge0 to huge11, so none can meet the GUI of
			// another in the cache.
			axUserInterfaceLocal *gui = Load(text.c_str(), axStr::FormatRotating("guis/huge%i.gui", n++));
			ASSERT_NE(gui, nullptr);
			gui->SetStateString("rows_item_0", "row");
			gui->StateChanged(0);
			// The point 10, 10 lies inside W in each row, so the press is made over the huge
			// window before its first redraw.
			gui->SetCursor(10, 10);
			const sysEvent_t press = Key(K_MOUSE1, true);
			gui->HandleEvent(&press, 0);
			recorder.Clear();
			gui->Redraw(16);
			drawn[i] = Quads(recorder);
		}
		EXPECT_EQ(drawn[0], drawn[1]);
	}
}
