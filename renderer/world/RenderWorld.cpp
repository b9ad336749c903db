#include "framework/Common.h"
#include "lib/core/Lib.h"
#include "renderer/RenderLightLocal.h"
#include "renderer/world/EntityDerived.h"
#include "renderer/world/RenderEntityLocal.h"
#include "renderer/world/RenderWorldLocal.h"

axRenderWorldLocal::axRenderWorldLocal() : worldModels(16), entityDefs(16), lightDefs(16) {}

axRenderWorldLocal::~axRenderWorldLocal() {
	// An Error here would end the program: what is left linked is reported.
	const char *remaining = FreeWorldData();
	if (remaining != nullptr) {
		axLib::common->Printf("FreeWorld: unexpected remaining %s\n", remaining);
	}
}

void axRenderWorldLocal::FreeEntityDef(int handle) {
	if (handle < 0 || handle >= entityDefs.Num()) {
		axLib::common->Printf("axRenderWorld::FreeEntityDef: handle %i > %i\n", handle, entityDefs.Num());
		return;
	}
	axRenderEntityLocal *def = entityDefs[handle];
	if (def == nullptr) {
		axLib::common->Printf("axRenderWorld::FreeEntityDef: handle %i is NULL\n", handle);
		return;
	}
	R_FreeEntityDerived(def, false, false);
	delete def;
	entityDefs[handle] = nullptr;
}

void axRenderWorldLocal::FreeLightDef(int handle) {
	if (handle < 0 || handle >= lightDefs.Num()) {
		axLib::common->Printf("axRenderWorld::FreeLightDef: invalid handle %i [0, %i]\n", handle, lightDefs.Num());
		return;
	}
	axRenderLightLocal *light = lightDefs[handle];
	if (light == nullptr) {
		axLib::common->Printf("axRenderWorld::FreeLightDef: handle %i is NULL\n", handle);
		return;
	}
	R_FreeLightDerived(light);
	delete light;
	lightDefs[handle] = nullptr;
}
