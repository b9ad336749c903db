// axHandBuiltViewTest: views built by hand, drawn by the back end into a window and read back.
#ifndef VORN3_TESTS_RENDERER_BACKEND_HANDBUILTVIEW_H
#define VORN3_TESTS_RENDERER_BACKEND_HANDBUILTVIEW_H

#include <gtest/gtest.h>

#include <GL/gl.h>

#include <algorithm>
#include <list>
#include <vector>

#include "framework/CVarSystem.h"
#include "framework/decl/DeclManager.h"
#include "renderer/GLConfig.h"
#include "renderer/image/ImageManager.h"
#include "renderer/material/Material.h"
#include "framework/services/RenderSystem.h"
#include "renderer/VertexCache.h"
#include "renderer/ViewDef.h"
#include "renderer/backend/BackEnd.h"
#include "renderer/backend/passes/DrawView.h"
#include "renderer/frontend/RenderCommands.h"
#include "renderer/trisurf/TriSurf.h"
#include "tests/framework/EngineTest.h"
#include "tests/renderer/RendererWindow.h"
#include "tests/support/MemoryFileSystem.h"
#include "tests/support/RecordingCommon.h"
#include "tests/support/TriSurfShapes.h"

// Views built by hand, their surfaces drawn by the back end into a window
// of the virtual X server and read back. The eye sits at the origin looking
// down -z; world space is eye space.
class axHandBuiltViewTest : public axEngineTest {
protected:
	// The test's materials, before the declarations start.
	virtual const char *Materials() const = 0;
	void SetUp() override {
		saved = common;
		common = &*recorded;
		axLib::cvarSystem = cvarSystem;
		files.AddFile("materials/draw.mtr", Materials());
		axMaterial::InstallParser();
		declManager->Init();
		imageManager->Startup();
		ASSERT_NO_FATAL_FAILURE(StartRendererWindow(false));
		R_InitTriSurfData();
		space.modelMatrix[0] = space.modelMatrix[5] = space.modelMatrix[10] = space.modelMatrix[15] = 1.0f;
		std::copy(space.modelMatrix, space.modelMatrix + 16, space.modelViewMatrix);
		BuildView();
	}
	void TearDown() override {
		for (srfTriangles_t *tri : surfaces) {
			vertexCache.Free(tri->ambientCache);
			R_FreeStaticTriSurfImmediate(tri);
		}
		R_ShutdownTriSurfData();
		backEnd.viewDef = nullptr;
		renderSystem->Shutdown();
		declManager->Shutdown();
		common = saved;
	}

	// A 90-degree perspective over the whole window, near 1, far 100.
	void BuildView() {
		view = viewDef_t();
		const float n = 1.0f;
		const float f = 100.0f;
		view.projection[0] = 1.0f;
		view.projection[5] = 1.0f;
		view.projection[10] = -(f + n) / (f - n);
		view.projection[11] = -1.0f;
		view.projection[14] = -2.0f * f * n / (f - n);
		view.worldEntity = space;
		view.entityList = &space;
		view.viewport = { 0, 0, static_cast<int16_t>(glConfig.windowWidth - 1),
			static_cast<int16_t>(glConfig.windowHeight - 1), 0.0f, 1.0f };
		view.scissor = view.viewport;
	}

	// A rectangle at depth z facing the eye, x and y in view-plane units at
	// z = -1, wound as the engine's front faces are.
	srfTriangles_t *Quad(float x1, float y1, float x2, float y2, float z) {
		const float d = -z;
		srfTriangles_t *tri = MakeSurface({ axVec3(x1 * d, y2 * d, z), axVec3(x2 * d, y2 * d, z),
			axVec3(x2 * d, y1 * d, z), axVec3(x1 * d, y1 * d, z) }, { 0, 1, 2, 0, 2, 3 });
		vertexCache.Alloc(tri->verts, tri->numVerts * static_cast<int>(sizeof(axDrawVert)), &tri->ambientCache);
		surfaces.push_back(tri);
		return tri;
	}
	drawSurface_t *Surface(srfTriangles_t *tri, const char *material) {
		const axMaterial *decl = declManager->FindMaterial(material);
		EXPECT_FALSE(decl->IsDefaulted()) << material;
		registers.emplace_back(decl->GetNumRegisters());
		renderView_t parms = {};
		const float shaderParms[MAX_ENTITY_SHADER_PARMS] = { 1, 1, 1, 1 };
		decl->EvaluateRegisters(registers.back().data(), shaderParms, &parms);
		drawSurface_t surf = {};
		surf.surface = tri;
		surf.entity = &space;
		surf.material = decl;
		surf.registers = registers.back().data();
		surf.scissor = view.scissor;
		records.push_back(surf);
		return &records.back();
	}
	void Draw(std::vector<drawSurface_t *> surfs) {
		list = surfs;
		view.drawSurfaces = list.data();
		view.drawSurfaceCount = static_cast<int>(list.size());
		GL_ResetDefaultState();
		glClearColor(0, 0, 1, 1);
		glClear(GL_COLOR_BUFFER_BIT);
		drawViewCommand_t cmd = {};
		cmd.commandId = RC_DRAW_VIEW;
		cmd.view = &view;
		RB_DrawView(&cmd);
	}
	// The pixel under the view-plane point (x, y at z = -1), as 0xRRGGBB.
	static unsigned int Pixel(float x, float y) {
		const int px = static_cast<int>((x + 1.0f) * 0.5f * glConfig.windowWidth);
		const int py = static_cast<int>((y + 1.0f) * 0.5f * glConfig.windowHeight);
		unsigned char p[4];
		glReadPixels(px, py, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
		return static_cast<unsigned int>(p[0]) << 16 | p[1] << 8 | p[2];
	}

	axMemoryFileSystem files;
	axCommonRecording recorded;
	axCommon *saved = nullptr;
	visibleEntity_t space = {};
	viewDef_t view;
	std::vector<srfTriangles_t *> surfaces;
	std::list<std::vector<float>> registers;
	std::list<drawSurface_t> records;
	std::vector<drawSurface_t *> list;
};

#endif
