// The fuzz harness of the GUI readers and the GUIs they meet.
#ifndef VORN3_TESTS_FUZZ_ENGINE_GUIFUZZHARNESS_H
#define VORN3_TESTS_FUZZ_ENGINE_GUIFUZZHARNESS_H

#include <string>

#include "tests/fuzz/engine/FuzzedEngine.h"
#include "tests/gui/KindTest.h"
#include "tests/gui/arcade/ArcadeTest.h"

// The GUI manager over the window kinds' fixture, with the shipped GUIs and
// their include files in the file system, a session and a sound system
// whose worlds record what the GUIs play, and a screenshot beside a demo's
// statistics for the marker window.
class axGuiFuzzHarness : public KindTest {
public:
	void TestBody() override {}
	void Start();

	// The GUIs a restore goes into: the shipped ones of every kind of
	// window they use, then one of every kind.
	static constexpr int NUM_RESTORED_GUIS = 7;
	static const char *RestoredGui(int which);
	// The save of the restored GUI after it ran.
	std::string SaveOf(int which);

	// Loads the bytes as a ".gui" file, runs it through events and frames
	// and restores its save into the file loaded again, which must take it;
	// twice.
	void LoadFile(const std::string &bytes);
	// The first byte picks the restored GUI, the rest is restored into a
	// fresh load of it; a GUI that takes it runs on.
	void Restore(const std::string &bytes);
	// The bytes as the statistics file of a demo with a marker window
	// over it, activated, drawn, pointed at and clicked.
	void MarkerStats(const std::string &bytes);
	// The bytes as a window's register table in a demo; a table read whole
	// writes a demo that reads back the same registers.
	void RegisterDemo(const std::string &bytes);
	// The demo of the registers of the restored GUI's desktop.
	std::string RegisterDemoOf(int which);

private:
	axUserInterfaceLocal *Fresh(const char *path);
	void Run(axUserInterfaceLocal *gui);
	void Forget(axUserInterfaceLocal *gui);
	// What the GUIs left behind between two inputs.
	void Clear();

	axRecordingSoundWorld world;
	axArcadeSession arcadeSession;
	axRecordingSoundSystem sounds{&world};
};

#endif
