// The slider window: keys, drags, its thumb, pages and scroll bars.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "framework/KeyInput.h"
#include "gui/SliderWindow.h"
#include "renderer/material/Material.h"
#include "renderer/image/Image.h"
#include "tests/gui/GuiTest.h"
#include "tests/support/RecordingCommon.h"

namespace {

// A window that counts what its scroll bar tells it.
class axBuddyWindow : public axWindow {
public:
	using axWindow::axWindow;
	// Counts the calls whatever window is passed, so a test can tell how often the bar reported.
	void BuddyNotify(axWindow *) override { notified++; }
	int notified = 0;
};

class GuiSliderTest : public GuiTest {
protected:
	// The material is defined before the base set-up, which calls Start. The variable has to be
	// registered before a slider names it, or the slider would warn of an undefined one. The image
	// size set here is the thumb's size, and the expected positions in the tests below are worked
	// out from it.
	void SetUp() override {
		// A thumb 20 units wide and 10 high.
		Define("thumb", "{ { map _white } }");
		GuiTest::SetUp();
		cvarSystem->Register(&s_volume);
		axImage *image = Material("thumb")->GetStage(0)->texture.image;
		image->uploadWidth = 20;
		image->uploadHeight = 10;
	}

	// A GUI of one slider "S" of the body, at 100, 100 (200 x 50 unless the body says).
	axSliderWindow *Slider(const std::string &body) {
		// A new number for each load keeps the paths apart; the warning test relies on the names
		// starting at slider0.
		const std::string file = "guis/slider" + std::to_string(loaded++) + ".gui";
		// The body follows the default rectangle, so a "rect" in the body takes its place.
		gui = Load(("windowDef Desktop { rect 0, 0, 640, 480 sliderDef S { rect 100, 100, 200, 50 thumbshader "
					"\"thumb\" " +
					   body + " } }")
					   .c_str(),
			file.c_str());
		if (!gui) {
			return nullptr;
		}
		axSliderWindow *slider = static_cast<axSliderWindow *>(Win(gui, "S"));
		// With the focus on the slider, keys given to the GUI reach it. The focus also adds an
		// outline around the thumb to what is drawn.
		gui->GetDesktop()->SetFocus(slider);
		return slider;
	}
	void Press(int key, bool down = true) {
		sysEvent_t ev = Key(key, down);
		// Events and draws share one clock that moves on by 20 each time, so no two of them have
		// the same time.
		gui->HandleEvent(&ev, time += 20);
	}
	void MoveTo(float x, float y) {
		// A mouse event carries a relative move, so the distance from the present cursor is sent,
		// cut to whole units: from 150 to 119 it is -31.
		sysEvent_t ev = Mouse(static_cast<int>(x - gui->CursorX()), static_cast<int>(y - gui->CursorY()));
		gui->HandleEvent(&ev, time += 20);
	}
	void Draw() {
		// Cleared first, so that the recording holds this draw alone.
		recorder.Clear();
		gui->Redraw(time += 20);
	}
	// The last quad drawn with the thumb's material.
	const recordedQuad_t *Thumb() const {
		// The pointer returned points into the recording and is good only until the next Draw.
		const axMaterial *thumb = declManager->FindMaterial("thumb");
		for (auto it = recorder.quads.rbegin(); it != recorder.quads.rend(); ++it) {
			if (it->material == thumb) {
				return &*it;
			}
		}
		return nullptr;
	}

	axCVar s_volume{"s_volume", "1", CVAR_SOUND | CVAR_FLOAT | CVAR_ARCHIVE, ""};
	axUserInterfaceLocal *gui = nullptr;
	int loaded = 0;
	int time = 0;
};

} // namespace

TEST_F(GuiSliderTest, StepsWriteTheStateKeyAndTheCvarUnlimitedTable) {
	// Each step: a key, then the value, the state key and the console
	// variable; the draw after it limits the value but not the variable.
	struct step_t {
		// Key 0 stands for no press and checks the value after activation. The right arrow takes
		// 1.0 to 1.1, past the high limit, and the draw brings the slider back to 1.0 while the
		// variable stays at 1.1. The next left arrow therefore counts from 1.0 and gives 0.9.
		int key;
		float value;
		float cvar;
		float drawn;
	} const steps[] = {
		{0, 1.0f, 1.0f, 1.0f},
		{K_RIGHTARROW, 1.1f, 1.1f, 1.0f},
		{K_LEFTARROW, 0.9f, 0.9f, 0.9f},
		{K_KP_LEFTARROW, 0.8f, 0.8f, 0.8f},
		{K_KP_RIGHTARROW, 0.9f, 0.9f, 0.9f},
	};
	axSliderWindow *slider = Slider("low 0 high 1 step 0.1 cvar \"s_volume\"");
	ASSERT_NE(slider, nullptr);
	gui->Activate(true, 0);
	for (const step_t &s : steps) {
		SCOPED_TRACE(s.key);
		if (s.key) {
			Press(s.key);
		}
		EXPECT_FLOAT_EQ(slider->GetValue(), s.value);
		EXPECT_FLOAT_EQ(gui->GetStateFloat("s_volume"), s.value);
		EXPECT_FLOAT_EQ(s_volume.GetFloat(), s.cvar);
		Draw();
		EXPECT_FLOAT_EQ(slider->GetValue(), s.drawn);
		EXPECT_FLOAT_EQ(s_volume.GetFloat(), s.cvar);
	}
	EXPECT_EQ(Warnings(), "");
}

TEST_F(GuiSliderTest, DragsMapTheCursorOntoTheTrackTable) {
	// Window 100 ... 300 wide and 100 ... 150 high, thumb 20 x 10.
	struct dragCase_t {
		// Across, the cursor counts from 120 to 280, one thumb width in from each end: 121 gives 1
		// / 160 of 100, or 0.625. Down, it counts from 105 to 145, half a thumb height in:
		// flipped, 115 is 30 of 40 above the low end, which gives 75. Positions beyond these ends
		// are limited.
		const char *keywords;
		float x, y;
		float value;
	} const cases[] = {
		{"", 50, 120, 0},
		{"", 119, 120, 0},
		{"", 120, 120, 0},
		{"", 200, 120, 50},
		{"", 280, 120, 100},
		{"", 290, 120, 100},
		// Not rounded to the step.
		{"step 7", 121, 120, 0.625f},
		{"vertical 1", 150, 100, 0},
		{"vertical 1", 150, 125, 50},
		{"vertical 1", 150, 160, 100},
		{"vertical 1 verticalflip 1", 150, 100, 100},
		{"vertical 1 verticalflip 1", 150, 145, 0},
		{"vertical 1 verticalflip 1", 150, 115, 75},
	};
	for (const dragCase_t &c : cases) {
		SCOPED_TRACE(testing::Message() << c.keywords << " " << c.x << " " << c.y);
		axSliderWindow *slider = Slider(std::string(c.keywords) + " cvar \"s_volume\"");
		ASSERT_NE(slider, nullptr);
		Draw();
		// The press on the track jumps there and starts the drag.
		gui->SetCursor(150, 125);
		Press(K_MOUSE1);
		// The capture keeps the drag alive when the cursor leaves the window, as at x 50 or y 160;
		// the release below ends it.
		EXPECT_NE(slider->GetFlags() & WINDOW_CAPTURE, 0u);
		MoveTo(c.x, c.y);
		EXPECT_NEAR(slider->GetValue(), c.value, 1e-4);
		EXPECT_NEAR(s_volume.GetFloat(), c.value, 1e-4);
		Press(K_MOUSE1, false);
		EXPECT_EQ(slider->GetFlags() & WINDOW_CAPTURE, 0u);
	}
}

TEST_F(GuiSliderTest, ADragOverATrackWithoutLengthGivesTheLowLimit) {
	// The thumb uses up the whole track: 40 - 2 * 20 = 0 across and 10 - 10 = 0 down. A plain
	// division by that length could give NaN, so the low limit is expected instead, also when the
	// track is flipped.
	for (const char *keywords : {"rect 100, 100, 40, 50", "rect 100, 100, 40, 10 vertical 1",
			 "rect 100, 100, 40, 10 vertical 1 verticalflip 1"}) {
		SCOPED_TRACE(keywords);
		axSliderWindow *slider = Slider(std::string(keywords) + " low 3 high 9 cvar \"s_volume\"");
		ASSERT_NE(slider, nullptr);
		Draw();
		gui->SetCursor(120, 105);
		Press(K_MOUSE1);
		EXPECT_FALSE(std::isnan(slider->GetValue()));
		EXPECT_FLOAT_EQ(slider->GetValue(), 3.0f);
		Press(K_MOUSE1, false);
	}
}

TEST_F(GuiSliderTest, TheThumbTravelsTheFullWidthAndTheTrackInsideIt) {
	axSliderWindow *slider = Slider("cvar \"s_volume\" background \"_white\" backcolor 0, 0, 1, 1");
	ASSERT_NE(slider, nullptr);
	// The left edge of the thumb moves over 200 - 20 = 180 units, so a volume of 50 puts it at 100
	// + 90 = 190. A volume of 150 draws as 100.
	const struct {
		float volume;
		float thumbX;
	} cases[] = {{0, 100}, {50, 190}, {100, 280}, {150, 280}};
	for (const auto &c : cases) {
		SCOPED_TRACE(c.volume);
		s_volume.SetFloat(c.volume);
		Draw();
		const recordedQuad_t *thumb = Thumb();
		ASSERT_NE(thumb, nullptr);
		EXPECT_FLOAT_EQ(thumb->X(), c.thumbX);
		EXPECT_FLOAT_EQ(thumb->Y(), 100);
		EXPECT_FLOAT_EQ(thumb->W(), 20);
		EXPECT_FLOAT_EQ(thumb->H(), 10);
		// The background, shortened to the thumb's travel.
		ASSERT_FALSE(recorder.quads.empty());
		// The track starts half a thumb in, at 100 + 10, and is one thumb shorter than the window.
		// As the first quad it lies under the thumb.
		EXPECT_FLOAT_EQ(recorder.quads[0].X(), 110);
		EXPECT_FLOAT_EQ(recorder.quads[0].W(), 180);
	}
	// Drawing limited the thumb but did not write the limit back.
	EXPECT_FLOAT_EQ(s_volume.GetFloat(), 150);
}

TEST_F(GuiSliderTest, TheSecondButtonPagesByTheThumbsTopEdge) {
	// A horizontal thumb's top is the window's: presses inside it only add.
	const struct {
		const char *keywords;
		float dy;
		float value;
	} cases[] = {{"", 1, 55}, {"", 0, 50}, {"vertical 1", 1, 55}, {"vertical 1", -1, 45}, {"vertical 1", 0, 50}};
	for (const auto &c : cases) {
		SCOPED_TRACE(testing::Message() << c.keywords << " " << c.dy);
		// Set before the load, so that every case starts from 50 and not from the result of the
		// case before.
		s_volume.SetFloat(50);
		axSliderWindow *slider = Slider(std::string(c.keywords) + " step 5 cvar \"s_volume\"");
		ASSERT_NE(slider, nullptr);
		Draw();
		// One unit below the top edge adds the step of 5, one above takes it away, and the edge
		// itself changes nothing.
		gui->SetCursor(150, slider->ThumbRect().y + c.dy);
		Press(K_MOUSE2);
		EXPECT_FLOAT_EQ(slider->GetValue(), c.value);
		EXPECT_FLOAT_EQ(s_volume.GetFloat(), c.value);
	}
}

TEST_F(GuiSliderTest, WithoutARangeNothingIsDrawnButKeysStillStep) {
	axSliderWindow *slider = Slider("low 5 high 5 cvar \"s_volume\" background \"_white\" backcolor 1, 1, 1, 1");
	ASSERT_NE(slider, nullptr);
	Draw();
	EXPECT_TRUE(recorder.quads.empty());
	Press(K_RIGHTARROW);
	// The variable held 1, but the value was raised to the low limit of 5, and the default step of
	// 1 takes it on to 6, above the high limit.
	EXPECT_FLOAT_EQ(slider->GetValue(), 6);
	EXPECT_FLOAT_EQ(s_volume.GetFloat(), 6);
}

TEST_F(GuiSliderTest, GroupEventsMoveTheValueWithoutLiveUpdate) {
	s_volume.SetFloat(2);
	axSliderWindow *slider = Slider("liveUpdate 0 cvarGroup \"snd\" cvar \"s_volume\"");
	ASSERT_NE(slider, nullptr);
	// Activation reads the variable even without live update.
	gui->Activate(true, 0);
	EXPECT_FLOAT_EQ(slider->GetValue(), 2);
	EXPECT_FLOAT_EQ(gui->GetStateFloat("s_volume"), 2);
	// Without live update the key changes the state alone; the variable waits for a write event of
	// the slider's own group.
	Press(K_RIGHTARROW);
	EXPECT_FLOAT_EQ(gui->GetStateFloat("s_volume"), 3);
	EXPECT_FLOAT_EQ(s_volume.GetFloat(), 2);
	gui->HandleNamedEvent("cvar write other");
	EXPECT_FLOAT_EQ(s_volume.GetFloat(), 2);
	gui->HandleNamedEvent("cvar write snd");
	EXPECT_FLOAT_EQ(s_volume.GetFloat(), 3);
	// A change from outside is not picked up by drawing, only by the read event of the group.
	s_volume.SetFloat(7);
	Draw();
	EXPECT_FLOAT_EQ(slider->GetValue(), 3);
	gui->HandleNamedEvent("cvar read snd");
	EXPECT_FLOAT_EQ(slider->GetValue(), 7);
	EXPECT_FLOAT_EQ(gui->GetStateFloat("s_volume"), 7);
}

TEST_F(GuiSliderTest, CvarWarningsAndAnUnboundSlider) {
	axSliderWindow *slider = Slider("");
	ASSERT_NE(slider, nullptr);
	EXPECT_EQ(Warnings(), "axSliderWindow::InitCvar: gui 'guis/slider0.gui' window 'S' has an empty cvar string\n");
	// The next comparison is with the whole text of the warnings, so the first one must be gone.
	common->Clear();
	slider = Slider("cvar \"no_such\" background \"_white\" backcolor 1, 1, 1, 1");
	EXPECT_EQ(Warnings(),
		"axSliderWindow::InitCvar: gui 'guis/slider1.gui' window 'S' references undefined cvar 'no_such'\n");
	Draw();
	// Without a variable not even the background is drawn.
	EXPECT_TRUE(recorder.quads.empty());
	// Presses still reach the state under the name.
	Press(K_RIGHTARROW);
	EXPECT_FLOAT_EQ(gui->GetStateFloat("no_such"), 1);
}

TEST_F(GuiSliderTest, FocusOutlinesTheThumbAndADragDrawsItInTheHoverColour) {
	axSliderWindow *slider = Slider("cvar \"s_volume\" forecolor 1, 0, 0, 1 hovercolor 0, 1, 0, 1");
	ASSERT_NE(slider, nullptr);
	s_volume.SetFloat(0);
	Draw();
	// Thumb, then the outline's four sides one unit inside it.
	ASSERT_EQ(recorder.quads.size(), 5u);
	EXPECT_EQ(recorder.quads[0].color, axVec4(1, 0, 0, 1));
	EXPECT_FLOAT_EQ(recorder.quads[1].X(), 101);
	EXPECT_FLOAT_EQ(recorder.quads[1].Y(), 101);
	slider->ClearFlag(WINDOW_FOCUS);
	gui->SetCursor(400, 400);
	Draw();
	ASSERT_EQ(recorder.quads.size(), 1u);
	EXPECT_EQ(recorder.quads[0].color, axVec4(1, 0, 0, 1));
	gui->SetCursor(150, 105);
	Press(K_MOUSE1);
	// The cursor ends far outside the window, so the hover colour comes from the drag and not from
	// the cursor's position.
	MoveTo(500, 105);
	slider->ClearFlag(WINDOW_FOCUS);
	Draw();
	ASSERT_EQ(recorder.quads.size(), 1u);
	EXPECT_EQ(recorder.quads[0].color, axVec4(0, 1, 0, 1));
}

TEST_F(GuiSliderTest, AScrollBarTellsItsBuddyOnlyOnEveryPress) {
	gui = Load("windowDef Desktop { rect 0, 0, 640, 480 }", "guis/bar.gui");
	ASSERT_NE(gui, nullptr);
	axWindow *desktop = gui->GetDesktop();
	axBuddyWindow *owner = new axBuddyWindow(desktop->GetDC(), gui);
	owner->rect.Assign(axRectangle(100, 100, 200, 200));
	axSliderWindow *bar = new axSliderWindow(desktop->GetDC(), gui);
	// The bar's rectangle is relative to its owner: 180, 0 inside an owner at 100, 100 is drawn
	// from y 100.
	bar->SetupScrollbar("bar", axRectangle(180, 0, 20, 200), axVec4(1, 1, 1, 1), axVec4(1, 1, 1, 1), "_white",
		"thumb", true, true);
	owner->AttachChild(bar, nullptr);
	bar->SetBuddy(owner);
	desktop->AttachChild(owner, nullptr);
	bar->SetRange(0, 10, 1);
	common->Clear();
	// Counted before the presses, to show that a bar without a variable adds no key to the state.
	const int stateKeys = gui->State().GetNumKeyVals();
	// The owner hands its scroll bar the keys.
	const int presses[] = {K_RIGHTARROW, K_LEFTARROW, 'q', K_MOUSE2};
	for (int key : presses) {
		sysEvent_t ev = Key(key, true);
		EXPECT_STREQ(bar->HandleEvent(&ev, nullptr), "");
	}
	// One call for each press, even for 'q', which is no slider key; the release below adds none.
	EXPECT_EQ(owner->notified, 4);
	sysEvent_t release = Key(K_RIGHTARROW, false);
	bar->HandleEvent(&release, nullptr);
	EXPECT_EQ(owner->notified, 4);
	Draw();
	// The scroll bar keeps its full rectangle for the track.
	ASSERT_FALSE(recorder.quads.empty());
	EXPECT_FLOAT_EQ(recorder.quads[0].Y(), 100);
	EXPECT_FLOAT_EQ(recorder.quads[0].H(), 200);
	EXPECT_EQ(gui->State().GetNumKeyVals(), stateKeys);
	EXPECT_EQ(Warnings(), "");
}
