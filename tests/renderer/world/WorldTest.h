// WorldTest: a render world over the two-room level in a file system in memory.
#ifndef VORN3_TESTS_RENDERER_WORLD_WORLDTEST_H
#define VORN3_TESTS_RENDERER_WORLD_WORLDTEST_H

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "framework/Session.h"
#include "renderer/world/RenderWorldLocal.h"
#include "tests/support/MemoryFileSystem.h"
#include "tests/support/QuietSession.h"
#include "tests/support/RecordingCommon.h"

// A "proc" level of two rooms either side of x = 0, area 0 below and area 1
// above, joined by a doorway portal in the plane x = 0 whose polygon faces
// area 1 (its positive side).
std::string TwoRoomProc();
// The header and the blocks given.
std::string ProcFile(const std::string &blocks);
// A model block "_area<n>" of one triangle about the point.
std::string AreaModel(int area, float x);

// The error the call raises, empty when none.
std::string ErrorOf(const std::function<void()> &call);
// The areas of a definition's reference chain, the last linked first.
std::string AreasOf(const areaRef_t *chain);
// A point light of the radius, cleared otherwise.
renderLight_t PointLight(const axVec3 &origin, float radius);

// The renderer's model side over a file system in memory, and one world.
class WorldTest : public testing::Test {
protected:
	void SetUp() override;
	void TearDown() override;

	// Loads the text as "maps/<name>.proc"; the error text, empty when none.
	std::string Load(const char *name, const std::string &text, int32_t timestamp = 1);
	bool Printed(const std::string &part) { return common->printed.find(part) != std::string::npos; }

	axCommonRecording common;
	axMemoryFileSystem files;
	axQuietSession quietSession;
	axSession *savedSession = nullptr;
	axRenderWorldLocal *world = nullptr;
};

#endif
