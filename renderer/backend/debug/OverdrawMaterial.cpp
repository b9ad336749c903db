// r_showOverDraw: every surface of the view, and of its lights' lit
// chains, drawn with the overdraw test material, so the white clear shows
// how often each pixel is covered.
#include <vector>

#include "framework/CVarSystem.h"
#include "framework/decl/DeclManager.h"
#include "renderer/material/Material.h"
#include "renderer/ViewDef.h"
#include "renderer/backend/BackEnd.h"
#include "renderer/backend/BackEndCVars.h"
#include "renderer/backend/debug/DebugTools.h"

void RB_SubstituteOverdrawMaterial() {
	const axMaterial *material = declManager->FindMaterial("textures/common/overdrawtest", false);
	if (material == nullptr) {
		return;
	}
	viewDef_t *view = const_cast<viewDef_t *>(backEnd.viewDef);
	int lightSurfaces = 0;
	for (const visibleLight_t *vLight = view->lightList; vLight != nullptr; vLight = vLight->next) {
		for (const drawSurface_t *chain : {vLight->litLocal, vLight->litGlobal}) {
			for (const drawSurface_t *surf = chain; surf != nullptr; surf = surf->nextOnLight) {
				lightSurfaces++;
			}
		}
	}
	// The back end's own memory: on the render thread the frame's belongs
	// to the main thread. Every substituted surface shares one evaluation
	// of the test material.
	static std::vector<drawSurface_t *> surfaces;
	static std::vector<float> registers;
	const int viewSurfaces = view->drawSurfaceCount;
	surfaces.resize(static_cast<size_t>(viewSurfaces + lightSurfaces));
	const float *testRegisters = material->ConstantRegisters();
	if (testRegisters == nullptr) {
		registers.resize(static_cast<size_t>(material->GetNumRegisters() > 0 ? material->GetNumRegisters() : 1));
		const float noParms[MAX_ENTITY_SHADER_PARMS] = {};
		material->EvaluateRegisters(registers.data(), noParms, &view->renderView);
		testRegisters = registers.data();
	}
	const auto substitute = [material, testRegisters](drawSurface_t *surf) {
		surf->material = material;
		surf->registers = testRegisters;
	};
	int count = 0;
	for (int i = 0; i < viewSurfaces; i++) {
		drawSurface_t *surf = view->drawSurfaces[i];
		if (surf->material != nullptr) {
			substitute(surf);
		}
		surfaces[count++] = surf;
	}
	for (visibleLight_t *vLight = view->lightList; vLight != nullptr; vLight = vLight->next) {
		for (drawSurface_t **chain : {&vLight->litLocal, &vLight->litGlobal}) {
			for (drawSurface_t *surf = *chain; surf != nullptr; surf = surf->nextOnLight) {
				substitute(surf);
				surfaces[count++] = surf;
			}
			*chain = nullptr;
		}
	}
	switch (r_showOverDraw.GetInteger()) {
	case 1:
		view->drawSurfaces = surfaces.data();
		view->drawSurfaceCount = viewSurfaces;
		break;
	case 2:
		view->drawSurfaces = surfaces.data() + viewSurfaces;
		view->drawSurfaceCount = lightSurfaces;
		break;
	case 3:
		view->drawSurfaces = surfaces.data();
		view->drawSurfaceCount = count;
		break;
	default:
		break;
	}
}
