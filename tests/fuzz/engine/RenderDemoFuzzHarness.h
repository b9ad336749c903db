// The fuzz harness of render demos and the world they play in.
#ifndef VORN3_TESTS_FUZZ_ENGINE_RENDERDEMOFUZZHARNESS_H
#define VORN3_TESTS_FUZZ_ENGINE_RENDERDEMOFUZZHARNESS_H

#include <string>

#include "framework/DemoFile.h"
#include "tests/fuzz/engine/FuzzedEngine.h"
#include "tests/renderer/world/WorldTest.h"

// The session as the render world and the 2-D drawing see it while a demo
// is written or read.
class axRenderDemoFuzzSession : public axQuietSession {
public:
	axDemoFile *RenderDemoBeingWritten() override { return demo; }
	int RenderDemoVersion() const override { return version; }
	axDemoFile *demo = nullptr;
	int version = 2;
};

// The render world of the world tests' two-room level and the GUI draw
// models over a file system in memory: what a render demo's records meet
// when the session plays one back.
class axRenderDemoFuzzHarness : public WorldTest {
public:
	void TestBody() override {}
	void Start();
	// The world, the GUI draw models and the model side let go.
	void Finish();
	// A demo of one record of every kind, the frame's end last.
	std::string Seed();
	// Plays the bytes as the session plays a demo, into a world of its own:
	// the render records until the end, an end of frame past the limit, or
	// any other token (the session's "Bad render demo token"). An error
	// raised by a reader is the demo refused.
	void Play(const std::string &bytes);
	// Loads the bytes as a level's "proc" file into a world of its own and,
	// when it loads, asks it where points and boxes lie, opens and closes
	// its portals and links an entity and a light into it. An error raised
	// by the loader is the file refused.
	void LoadLevel(const std::string &bytes);

private:
	void NewWorld();
	axRenderDemoFuzzSession demoSession;
};

#endif
