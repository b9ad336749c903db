// The animation tests' fixture over the test figure's files in memory.
#ifndef VORN3_TESTS_GAME_ANIM_ANIMTEST_H
#define VORN3_TESTS_GAME_ANIM_ANIMTEST_H

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "framework/session/Session.h"
#include "game/anim/DeclModelDef.h"
#include "tests/support/Md5AnimWriter.h"
#include "tests/support/Md5MeshWriter.h"
#include "tests/support/MemoryFileSystem.h"
#include "tests/support/QuietSession.h"
#include "tests/support/RecordingCommon.h"

// The animation code over a file system in memory: declarations with the
// "model" kind, triangle surfaces and the model manager for the meshes, the
// game's classes and events. The animation cache is emptied after each test.
class axAnimTest : public testing::Test {
protected:
	void SetUp() override;
	void TearDown() override;

	// The test figure's mesh and animation files. Lengths: 25 frames at 24 a
	// second and 13 at 12 are both 1000 ms; run has 16 frames (625 ms), idle
	// 10 (375 ms).
	void AddFigureFiles();
	// The files and the figure's definition "figure", read.
	const axDeclModelDef *Figure();
	// Reads the declaration files again after files were added.
	void ReloadDecls();
	const axDeclModelDef *ModelDef(const char *name);
	bool Warned(const std::string &part) const;

	axCommonRecording common;
	axMemoryFileSystem files;
	axQuietSession quietSession;
	axSession *savedSession = nullptr;
};

// The test skeleton, parents first: origin, hips, spine, chest, neck, head,
// two eyelids under the head, and a thigh and knee on each side of the hips.
enum {
	TJ_ORIGIN,
	TJ_HIPS,
	TJ_SPINE,
	TJ_CHEST,
	TJ_NECK,
	TJ_HEAD,
	TJ_EYELID_LEFT,
	TJ_EYELID_RIGHT,
	TJ_THIGH_LEFT,
	TJ_KNEE_LEFT,
	TJ_THIGH_RIGHT,
	TJ_KNEE_RIGHT,
	TJ_COUNT
};

#define FIGURE_MESH "models/test/figure.md5mesh"
// The figure's definition: channels torso, legs, eyelids and head, an offset
// of (1 2 3), and the anims idle (1), walk (2: random start, anim_turn),
// walk2 (3: three synced files), walk10 (4) and run (5).
#define FIGURE_DEF                                                                                               \
	"model figure {\n"                                                                                          \
	"\tmesh " FIGURE_MESH "\n"                                                                                 \
	"\tchannel torso ( *spine -*neck )\n"                                                                      \
	"\tchannel legs ( *hips -*spine )\n"                                                                       \
	"\tchannel eyelids ( eyelid_left eyelid_right eyelid_left )\n"                                             \
	"\tchannel head ( *neck )\n"                                                                               \
	"\toffset ( 1 2 3 )\n"                                                                                     \
	"\tanim idle models/test/idle.md5anim\n"                                                                   \
	"\tanim walk models/test/walk.md5anim { random_cycle_start\n frame 3 footstep\n anim_turn }\n"             \
	"\tanim walk2 models/test/walk_b.md5anim, models/test/walk_c.md5anim, models/test/walk_slow.md5anim {\n"   \
	"\t\tprevent_idle_override ai_no_turn }\n"                                                                 \
	"\tanim walk10 models/test/walk.md5anim { }\n"                                                             \
	"\tanim run models/test/run.md5anim\n"                                                                     \
	"}\n"

// The skeleton with one triangle on the origin and one on the head.
axMd5Desc TestMesh();

// An animation of the test skeleton: every joint animates the given bits,
// and value(frame, joint, component) gives each animated value (translations
// add to the rest position; orientation values are the quaternion's x, y, z).
axMd5AnimDesc TestAnim(int numFrames, int frameRate, int animBits,
	const std::function<float(int frame, int joint, int component)> &value);

// A value table that moves each joint a little per frame and turns it.
float WavyValue(int frame, int joint, int component);

#endif
