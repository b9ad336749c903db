// The GUI readers' harness: GUIs loaded, run, saved and restored.
#include "tests/fuzz/engine/GuiFuzzHarness.h"

#include <cstdlib>
#include <filesystem>

#include "framework/DemoFile.h"
#include "framework/services/SoundSystem.h"
#include "gui/arcade/GameBearShootWindow.h"
#include "gui/arcade/GameBustOutWindow.h"
#include "gui/RegisterTable.h"
#include "gui/arcade/SSDEntity.h"
#include "lib/core/Exception.h"
#include "platform/KeyNum.h"
#include "renderer/GLConfig.h"
#include "renderer/backend/BackEnd.h"
#include "renderer/image/TextureUpload.h"
#include "tests/support/GameTree.h"
#include "tests/support/ImageFileWriter.h"
#include "tests/support/RecordingCommon.h"
#include "tests/support/ShippedData.h"

namespace {

// A window of every kind, with timed and named scripts, registers driven by
// time, transitions and defined variables.
const char *const EVERY_KIND = R"(windowDef Desktop {
	rect 0, 0, 640, 480
	backcolor 0, 0, 0, 1
	float counter 0
	definevec4 "spot" 1, 2, 3, 4
	onNamedEvent go { transition "Panel::hoverColor" "0 0 0 0" "1 1 1 1" "1000" ; }
	windowDef Panel {
		rect 10, 10, 100, 100
		text "panel"
		forecolor time * 0.001, 0.5, 0.5, 1
		definefloat "speed" 3
		onTime 0 { set "text" "started" ; }
		onTime 400 { set "text" "late" ; set "gui::seen" "1" ; }
		onAction { if ("speed" > 2) { set "cmd" "fast" ; } else { set "cmd" "slow" ; } }
		windowDef Inner { rect 5, 5, 10, 10 onAction { set "cmd" "inner" ; } }
	}
	windowDef S { rect 200, 200, 50, 50 backcolor 0, 0, 1, 1 text "simple" }
	editDef E { rect 0, 300, 100, 20 text "typed" maxchars 32 }
	listDef L { rect 100, 300, 100, 60 tabstops 0, 50 }
	choiceDef C { rect 200, 300, 100, 20 choices "a;b;c" values "1;2;3" }
	sliderDef R { rect 300, 300, 100, 20 low 0 high 3 step 1 cvar "r_skipGuiShaders" }
	bindDef B { rect 400, 300, 100, 20 bind "attack" }
	fieldDef F { rect 500, 300, 100, 20 text "field" }
	renderDef V { rect 0, 400, 100, 60 }
	markerDef M { rect 100, 400, 100, 60 }
	gameBustOutDef G { rect 400, 400, 100, 60 }
})";

// The marker window covers x 0 to 512 and y 400 to 464 of the desktop, so the points MarkerStats
// picks (x 100, 308.5 and 511 at y 450) all lie inside it. Its "guis/graph" background has its
// picture added by Start.
const char *const MARKER_GUI = R"(windowDef Desktop { rect 0, 0, 640, 480
	markerDef M { rect 0, 400, 512, 64 font "fonts/marked" background "guis/graph" markerMat "guis/marker"
		markerStop "guis/stop" markerColor 1, 0.5, 0.5, 1 }
	windowDef markerText { rect 0, 0, 100, 20 visible 0 }
	windowDef markerBackground { rect 0, 100, 100, 100 }
})";

// Restore picks by index and SaveOf writes that index into the seed, so a new order here makes
// existing inputs go into other GUIs. The last entry is no shipped file: Start adds EVERY_KIND
// under that name, so it must stay last.
const char *const RESTORED[axGuiFuzzHarness::NUM_RESTORED_GUIS] = {"guis/mainmenu.gui", "guis/hud.gui",
	"guis/pda.gui", "guis/arcade/bearshoot.gui", "guis/arcade/bustout.gui", "guis/arcade/ssd.gui",
	"guis/fuzz/everykind.gui"};

// The bytes are copied out by length, so zero bytes inside a save are kept and the string outlives
// the memory file.
std::string SaveBytes(const axUserInterfaceLocal *gui) {
	axFile_Memory file("save");
	gui->WriteToSaveGame(&file);
	return std::string(file.GetDataPtr(), static_cast<size_t>(file.Length()));
}

// False is the GUI's refusal of the save. Restore takes that as an answer, while LoadFile aborts
// on it, since there the save is the GUI's own.
bool RestoreBytes(axUserInterfaceLocal *gui, const std::string &bytes) {
	axFile_Memory file("save", bytes.data(), static_cast<int>(bytes.size()));
	return gui->ReadFromSaveGame(&file);
}

// The registers as their demo form carries them.
std::string Described(const axRegisterTable &table) {
	// One line a register, so comparing two texts compares the number of registers, their order
	// and the listed fields at once.
	std::string text;
	for (int i = 0; i < table.Num(); i++) {
		const axRegister *reg = table[i];
		text += axStr::FormatRotating("%s %d %d %d %d %d %d %d\n", reg->name.Text(), reg->enabled, reg->type,
			reg->regCount, reg->regs[0], reg->regs[1], reg->regs[2], reg->regs[3]);
	}
	return text;
}

std::string DemoBytes(const axRegisterTable &table) {
	{
		// The block ends the demo file's life before ReadFile opens the same name, so the bytes
		// are read back only after the writer is gone.
		axDemoFile demo;
		if (!demo.OpenForWriting("demos/written.demo")) {
			// A demo that can't be opened is a fault of the harness and not of the input, so it
			// must not pass for a refusal.
			std::abort();
		}
		table.WriteToDemo(&demo);
	}
	// Through the file system the demo file went through: the test's own.
	void *buffer = nullptr;
	const int length = axLib::fileSystem->ReadFile("demos/written.demo", &buffer);
	// A failed read gives a negative length, which becomes an empty string here instead of a huge
	// size.
	std::string bytes(static_cast<const char *>(buffer), length > 0 ? static_cast<size_t>(length) : 0);
	axLib::fileSystem->FreeFile(buffer);
	return bytes;
}

// Uses another name than DemoBytes, so reading a table back does not overwrite the demo it was
// written to. The table is read only when the demo opens.
bool ReadDemoBytes(axRegisterTable &table, const std::string &bytes) {
	axLib::fileSystem->WriteFile("demos/read.demo", bytes.data(), static_cast<int>(bytes.size()));
	axDemoFile demo;
	return demo.OpenForReading("demos/read.demo") && table.ReadFromDemo(&demo);
}

} // namespace

// The index is not checked: it must be from 0 to NUM_RESTORED_GUIS - 1.
const char *axGuiFuzzHarness::RestoredGui(int which) { return RESTORED[which]; }

void axGuiFuzzHarness::Start() {
	// No test runner starts this fixture, so its SetUp is called by hand, and before the rest,
	// which builds on what it installs.
	SetUp();
	// The GUIs' errors are raised through the recording common object.
	::common = axLib::common;
	cvarSystem->Register(&bearTurretAngle);
	cvarSystem->Register(&bearTurretForce);
	arcadeSession.world = &world;
	session = &arcadeSession;
	soundSystem = &sounds;
	const std::string shipped = ShippedSourceDirectory();
	for (const auto &entry : std::filesystem::recursive_directory_iterator(shipped + "/guis")) {
		if (entry.is_regular_file()) {
			// Names are made relative to the shipped directory with forward slashes, giving
			// "guis/hud.gui" on any platform, which is how RESTORED names them.
			files.AddFile(std::filesystem::relative(entry.path(), shipped).generic_string(),
				ReadWholeFile(entry.path().string()));
		}
	}
	files.AddFile(RESTORED[NUM_RESTORED_GUIS - 1], EVERY_KIND);
	files.AddFile("guis/fuzz/marker.gui", MARKER_GUI);
	// The marker window's graph and a screenshot beside the statistics,
	// uploaded into a GL that only records.
	files.AddFile("guis/graph.tga", MakeTGA(MakeTestPicture(4, 4), 2, 32, false));
	files.AddFile("demos/run/1234.tga", MakeTGA(MakeTestPicture(4, 4), 2, 32, false));
	textureRecorder.Clear();
	backEnd = rbState_t();
	RB_ResetTextureBindings();
	glConfig = axGLConfig();
	// Set after the whole structure is assigned, which would wipe these two fields again.
	glConfig.isInitialized = true;
	glConfig.maxTextureUnits = MAX_TEXTURE_UNITS;
}

// Random seed, bounce channel and recorded output go back to their start, so that an input behaves
// the same alone as after thousands of others. Files stay in the file system; the next input
// replaces its own under the same name.
void axGuiFuzzHarness::Clear() {
	TestCommon().Clear();
	recorder.Clear();
	world.played.clear();
	ssdRandom.ResetSeed();
	axGameBustOutWindow::bounceChannel = 1;
}

axUserInterfaceLocal *axGuiFuzzHarness::Fresh(const char *path) {
	return static_cast<axUserInterfaceLocal *>(uiManager->FindGui(path, true, true));
}

// Takes null, so a caller can end with it whether the load worked, gave nothing or raised an
// error.
void axGuiFuzzHarness::Forget(axUserInterfaceLocal *gui) {
	if (gui) {
		uiManager->DeAlloc(gui);
	}
}

void axGuiFuzzHarness::Run(axUserInterfaceLocal *gui) {
	const sysEvent_t events[] = {Mouse(20, 30), Key(K_MOUSE1, true), Key(K_MOUSE1, false),
		sysEvent_t{SE_CHAR, 'a', 0, 0, nullptr}, Key(K_ENTER, true), Key(K_DOWNARROW, true), Key(K_MWHEELUP, true),
		Mouse(300, 250), Key(K_MOUSE1, true), Key(K_MOUSE1, false), Key(K_ESCAPE, true)};
	// Starts from the GUI's own time, so a restored GUI goes on from there. The eleven events, 16
	// ms apart, end 176 ms later and the last redraw comes at 1176 ms, past the 400 ms script and
	// the 1000 ms transition of EVERY_KIND.
	int time = gui->GetTime();
	gui->Activate(true, time);
	for (const sysEvent_t &event : events) {
		time += 16;
		gui->HandleEvent(&event, time);
		gui->Redraw(time);
	}
	gui->HandleNamedEvent("go");
	gui->StateChanged(time, true);
	gui->Trigger(time);
	gui->Redraw(time + 1000);
	gui->DrawCursor();
}

void axGuiFuzzHarness::LoadFile(const std::string &bytes) {
	Clear();
	const char *const path = "guis/fuzz/input.gui";
	files.AddFile(path, bytes);
	// Declared outside the try block so that the GUI is still freed after an error.
	axUserInterfaceLocal *gui = nullptr;
	try {
		gui = Fresh(path);
		// Twice: the GUI runs, is saved, and its save goes into the same
		// definition loaded again, which must take it. The old GUI goes
		// first, as when a game is loaded: the space shooter's entities hold
		// slots of pools its windows share. The saves need not match: a text
		// saved empty keeps the text it is restored over, and a nested
		// focus, capture or hover window is named by its index in its own
		// parent but sought among the desktop's children.
		for (int round = 0; gui && round < 2; round++) {
			Run(gui);
			const std::string saved = SaveBytes(gui);
			Forget(gui);
			// If the load below raises an error, the Forget at the end must find null and not the
			// GUI already freed.
			gui = nullptr;
			gui = Fresh(path);
			if (gui && !RestoreBytes(gui, saved)) {
				std::abort();
			}
		}
	} catch (const axException &) {
	}
	Forget(gui);
}

void axGuiFuzzHarness::Restore(const std::string &bytes) {
	Clear();
	if (bytes.empty()) {
		return;
	}
	axUserInterfaceLocal *gui = nullptr;
	try {
		// The cast keeps bytes from 0x80 up from giving a negative index where char is signed:
		// 0xff is 255, and 255 % 7 picks entry 3.
		gui = Fresh(RESTORED[static_cast<unsigned char>(bytes[0]) % NUM_RESTORED_GUIS]);
		if (gui && RestoreBytes(gui, bytes.substr(1))) {
			Run(gui);
			// The result is dropped; the point is that the writer copes with whatever state the
			// input restored.
			SaveBytes(gui);
		}
	} catch (const axException &) {
	}
	Forget(gui);
}

std::string axGuiFuzzHarness::SaveOf(int which) {
	Clear();
	axUserInterfaceLocal *gui = Fresh(RESTORED[which]);
	if (!gui) {
		return std::string();
	}
	Run(gui);
	// The leading byte is the pick Restore takes off again. For an index below NUM_RESTORED_GUIS
	// the modulo there gives the same index back.
	std::string save(1, static_cast<char>(which));
	save += SaveBytes(gui);
	Forget(gui);
	return save;
}

void axGuiFuzzHarness::MarkerStats(const std::string &bytes) {
	Clear();
	files.AddFile("demos/run/stats.bin", bytes);
	axUserInterfaceLocal *gui = nullptr;
	try {
		gui = Fresh("guis/fuzz/marker.gui");
		if (gui) {
			// The state is set before Activate, so the window finds the statistics' name and the
			// lengths when it is activated.
			gui->SetStateString("statData", "demos/run/stats.bin");
			gui->SetStateString("loadLength", "2048");
			gui->SetStateString("loadPct", "0.5");
			gui->Activate(true, 10);
			for (const float x : {308.5f, 100.0f, 511.0f}) {
				gui->SetCursor(x, 450);
				gui->Redraw(20);
				const sysEvent_t click = Key(K_MOUSE1, true);
				gui->HandleEvent(&click, 30);
				gui->Redraw(40);
			}
		}
	} catch (const axException &) {
	}
	Forget(gui);
}

void axGuiFuzzHarness::RegisterDemo(const std::string &bytes) {
	axRegisterTable table;
	try {
		if (!ReadDemoBytes(table, bytes)) {
			return;
		}
	} catch (const axException &) {
		// A refused table may be half read, so it is not compared.
		return;
	}
	axRegisterTable again;
	// Outside the try block on purpose: an error raised while reading back a demo the table itself
	// wrote escapes and counts as a failure, as does a difference in the registers.
	if (!ReadDemoBytes(again, DemoBytes(table)) || Described(again) != Described(table)) {
		std::abort();
	}
}

std::string axGuiFuzzHarness::RegisterDemoOf(int which) {
	Clear();
	axUserInterfaceLocal *gui = Fresh(RESTORED[which]);
	if (!gui) {
		return std::string();
	}
	// The bytes are taken before Forget, as the register table belongs to the GUI's desktop. They
	// carry no pick byte, since RegisterDemo reads its whole input as the demo.
	const std::string bytes = DemoBytes(gui->GetDesktop()->RegList());
	Forget(gui);
	return bytes;
}
