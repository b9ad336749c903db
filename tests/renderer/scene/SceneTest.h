// SceneTest: the two-room level in a world ready for views, with its materials and lights.
#ifndef VORN3_TESTS_RENDERER_SCENE_SCENETEST_H
#define VORN3_TESTS_RENDERER_SCENE_SCENETEST_H

#include <string>

#include "renderer/RenderParms.h"
#include "tests/support/NoVertexBuffers.h"
#include "tests/renderer/world/WorldTest.h"

struct viewDef_t;

// The two-room level in a world ready for views: frame memory, the vertex
// cache, the GUI models and a GL context that counts as started. Room 0's
// material is "textures/room0", room 1's "textures/room1"; the materials
// file holds them and the lights the cases use.
class SceneTest : public WorldTest {
protected:
	void SetUp() override;
	void TearDown() override;

	// A 640 x 480 view from the point looking along +x (or the axis given)
	// with 90-degree fields of view at the time.
	static renderView_t ViewFrom(const axVec3 &origin, int time = 0);
	// The view the last RenderScene queued, or null.
	static const viewDef_t *QueuedView();
	// The materials of the view's draw surfaces in order, one letter each:
	// the room number.
	static std::string RoomsDrawn(const viewDef_t *view);

	axNoVertexBuffers noBuffers;
};

#endif
