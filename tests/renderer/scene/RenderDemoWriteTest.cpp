// Writing render demos: definitions once when first seen and again after a change.
#include <string>
#include <vector>

#include "framework/CVarSystem.h"
#include "framework/DemoFile.h"
#include "tests/renderer/scene/SceneTest.h"

namespace {

// A session recording a render demo of its world.
class axRecordingSession : public axQuietSession {
public:
	// A null demo means nothing is being recorded.
	axDemoFile *RenderDemoBeingWritten() override { return demo; }
	// Not owned: it points at the local file in Recorded while the calls run and is null outside
	// them.
	axDemoFile *demo = nullptr;
};

int ReadInt(axDemoFile &demo) {
	int value = 0;
	demo.ReadInt(value);
	return value;
}

// The records of the demo as "code:detail", the detail naming what the
// record is about: the map, the portal, the handle and model, the time.
std::vector<std::string> Records(axDemoFile &demo) {
	std::vector<std::string> records;
	int marker = 0;
	// A full integer is 4 bytes, so a short read at the end of the file stops the loop, as does a
	// marker other than 1.
	while (demo.ReadInt(marker) == 4 && marker == 1) {
		const int code = ReadInt(demo);
		std::string detail;
		axVec3 v;
		axMat3 m;
		bool b;
		char c;
		float f;
		// The records carry no length, so each case must read exactly what was written, including
		// values the detail ignores. One value too few or too many and the next marker is read
		// from the wrong place.
		switch (code) {
		case 6: {
			detail = std::to_string(ReadInt(demo));
			detail += " " + std::to_string(ReadInt(demo));
			detail += " " + std::to_string(ReadInt(demo));
			char name[256];
			// The name fills a fixed 256 bytes whatever its length.
			demo.Read(name, 256);
			detail += std::string(" ") + name;
			break;
		}
		case 12:
			detail = std::to_string(ReadInt(demo));
			detail += " " + std::to_string(ReadInt(demo));
			break;
		case 1: {
			for (int i = 0; i < 5; i++) {
				ReadInt(demo);
			}
			demo.ReadFloat(f);
			demo.ReadFloat(f);
			demo.ReadVec3(v);
			demo.ReadMat3(m);
			demo.ReadBool(b);
			demo.ReadBool(b);
			// The two bytes after the view's flags, which the record layout has as padding, are in
			// the stream as well and have to be read past.
			demo.ReadChar(c);
			demo.ReadChar(c);
			detail = std::to_string(ReadInt(demo));
			for (int i = 0; i < 12; i++) {
				demo.ReadFloat(f);
			}
			ReadInt(demo);
			break;
		}
		case 2: {
			detail = std::to_string(ReadInt(demo));
			// A model is written as an integer telling whether there is one; its name follows near
			// the end of the record.
			const bool hasModel = ReadInt(demo) != 0;
			ReadInt(demo);
			ReadInt(demo);
			demo.ReadVec3(v);
			demo.ReadVec3(v);
			for (int i = 0; i < 6; i++) {
				ReadInt(demo);
			}
			demo.ReadVec3(v);
			demo.ReadMat3(m);
			int present[4];
			for (int &p : present) {
				p = ReadInt(demo);
			}
			for (int i = 0; i < 12; i++) {
				demo.ReadFloat(f);
			}
			for (int i = 0; i < 6; i++) {
				ReadInt(demo);
			}
			demo.ReadFloat(f);
			for (int i = 0; i < 4; i++) {
				demo.ReadBool(b);
			}
			ReadInt(demo);
			if (present[0] || present[1] || present[2] || present[3]) {
				detail += " unexpected names";
			}
			// The name is in the stream only when the flag was set, so reading it without one
			// would swallow the integers after it.
			if (hasModel) {
				detail += std::string(" ") + demo.ReadHashString();
			}
			detail += " " + std::to_string(ReadInt(demo));
			// Joined to the previous integer without a space, so two zeros read as "00" in the
			// expected records.
			detail += std::to_string(ReadInt(demo));
			break;
		}
		case 3:
		case 5:
			detail = std::to_string(ReadInt(demo));
			break;
		default:
			// The length of an unknown record can't be known, so it is noted as "?" and reading
			// stops there.
			detail = "?";
			break;
		}
		records.push_back(std::to_string(code) + ":" + detail);
		if (detail == "?") {
			break;
		}
	}
	return records;
}

class RenderDemoWriteTest : public SceneTest {
protected:
	void SetUp() override {
		SceneTest::SetUp();
		// Uncompressed, and with logging off, so the file depends on the calls alone.
		cvarSystem->SetCVarInteger("com_compressDemos", 0);
		cvarSystem->SetCVarBool("com_logDemos", false);
		savedSession = session;
		// The global session is replaced after the base SetUp and put back before the base
		// TearDown, so the base class works with its own.
		session = &recording;
		recording.rw = world;
	}
	void TearDown() override {
		session = savedSession;
		SceneTest::TearDown();
	}
	// What the calls wrote while a demo was recorded.
	std::vector<std::string> Recorded(const std::function<void()> &calls) {
		{
			// The inner scope ends the writing file before its bytes are copied below, so nothing
			// is left unwritten.
			axDemoFile demo;
			EXPECT_TRUE(demo.OpenForWriting("demos/scene.demo"));
			recording.demo = &demo;
			EXPECT_EQ(ErrorOf(calls), "");
			// Cleared before the file goes out of scope, so later world calls can't reach a
			// destroyed demo.
			recording.demo = nullptr;
		}
		files.AddFile("demos/read.demo", files.files["demos/scene.demo"].bytes);
		axDemoFile demo;
		EXPECT_TRUE(demo.OpenForReading("demos/read.demo"));
		return Records(demo);
	}

	axRecordingSession recording;
	axSession *savedSession = nullptr;
};

} // namespace

TEST_F(RenderDemoWriteTest, DefinitionsAreWrittenOnceWhenFirstSeenAndAgainAfterAChange) {
	// Set before recording starts, so its state gets into the demo through StartWritingDemo, as
	// "12:1 1".
	world->SetPortalState(1, PS_BLOCK_VIEW);
	const renderView_t rv = ViewFrom(axVec3(-200, 0, 64), 40);
	const std::vector<std::string> records = Recorded([&] {
		world->StartWritingDemo(recording.demo);
		world->RenderScene(&rv);
		world->SetPortalState(1, 0);
		// The far room is new to the view; the near one was written.
		world->RenderScene(&rv);
		world->RenderScene(&rv);
		// A changed definition goes out and is written again when seen.
		renderEntity_t parms = *world->GetRenderEntity(0);
		// A value that differs from the current one, so that the update counts as a change.
		parms.shaderParms[3] = 0.5f;
		world->UpdateEntityDef(0, &parms);
		world->RenderScene(&rv);
		// Unchanged portals write nothing.
		world->SetPortalState(1, 0);
	});
	// In order: the header and the closed portal; the near room and the first view; the opened
	// portal, the far room and the second view; the third view alone, with both rooms known; then
	// the update as "3:0", room 0 written anew and the last view. The final portal call adds
	// nothing.
	const std::vector<std::string> expected = {
		"6:4 216 208 maps/two.map", "12:1 1", "2:0 _area0 00", "1:40", "12:1 0", "2:1 _area1 00", "1:40", "1:40",
		"3:0", "2:0 _area0 00", "1:40",
	};
	EXPECT_EQ(records, expected);
}

TEST_F(RenderDemoWriteTest, NothingIsWrittenForAWorldNotTheSessions) {
	// The demo is still offered by the session, so the world's identity is the one thing that can
	// hold back the writing.
	recording.rw = nullptr;
	const renderView_t rv = ViewFrom(axVec3(-200, 0, 64));
	const std::vector<std::string> records = Recorded([&] {
		world->StartWritingDemo(recording.demo);
		world->RenderScene(&rv);
		world->SetPortalState(1, PS_BLOCK_VIEW);
	});
	// Not even the header is written, so Records stops at its first read.
	EXPECT_TRUE(records.empty());
}
