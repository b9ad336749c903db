// Adding, updating and freeing a world's entity and light definitions by
// handle, and regenerating what the world derived from them.
#include "framework/CVarSystem.h"
#include "framework/Common.h"
#include "lib/core/Lib.h"
#include "lib/text/CmdArgs.h"
#include "renderer/FrameCounters.h"
#include "renderer/RenderCVars.h"
#include "renderer/RenderLightLocal.h"
#include "renderer/RenderMemory.h"
#include "renderer/backend/BackEnd.h"
#include "renderer/frontend/RenderSystemLocal.h"
#include "renderer/scene/ViewCollection.h"
#include "renderer/world/EntityDerived.h"
#include "renderer/world/LightDerived.h"
#include "renderer/world/ParmsCompare.h"
#include "renderer/world/RenderEntityLocal.h"
#include "renderer/world/RenderWorldLocal.h"
#include "renderer/world/WorldCommands.h"

namespace {

// The highest handle a definition may have.
constexpr unsigned MAX_DEF_HANDLE = 10000;

// Reuses the first slot emptied by a free before growing the list: with slots 0 and 2 taken and 1
// null it gives 1. The slot stays null until the update that follows fills it.
template <class T> int LowestFreeHandle(axList<T *> &defs) {
	const int free = defs.FindIndex(nullptr);
	return free != -1 ? free : defs.Append(nullptr);
}

// A table without a cell for the new slot is dropped; the interactions stay.
void CheckInteractionTable(axRenderWorldLocal *world, int slots, int tableSlots) {
	// The callers have already added their slot, so slots is the new count: a table 100 wide is
	// kept at 100 slots and dropped at 101.
	if (world->interactionTable != nullptr && slots > tableSlots) {
		axLib::common->Printf("axRenderWorldLocal::ResizeInteractionTable: overflowed interactionTableWidth, dumping\n");
		R_StaticFree(world->interactionTable);
		world->interactionTable = nullptr;
	}
}

// What of a light an update must equal for it to keep the light's derived
// data.
bool SameLightShape(const renderLight_t &a, const renderLight_t &b) {
	// The comparison is exact, so the slightest move counts as a change. A field that shapes the
	// light's volume or shadows has to be listed here, or an update changing only that field would
	// leave the derived data stale.
	return a.axis == b.axis && a.end == b.end && a.lightCenter == b.lightCenter && a.lightRadius == b.lightRadius &&
		   a.noShadows == b.noShadows && a.origin == b.origin && a.pointLight == b.pointLight &&
		   a.parallel == b.parallel && a.right == b.right && a.start == b.start && a.target == b.target &&
		   a.up == b.up && a.prelightModel == b.prelightModel;
}

} // namespace

axRenderWorldLocal::axRenderWorldLocal() : worldModels(16), entityDefs(16), lightDefs(16) {}

axRenderWorldLocal::~axRenderWorldLocal() {
	// An Error here would end the program: what is left linked is reported.
	const char *remaining = FreeWorldData();
	if (remaining != nullptr) {
		axLib::common->Printf("FreeWorld: unexpected remaining %s\n", remaining);
	}
	// Debug shapes are held in the back end's tables rather than in the world, so they are cleared
	// separately.
	RB_ClearDebugPolygons(0);
	RB_ClearDebugLines(0);
	RB_ClearDebugText(0);
}

int axRenderWorldLocal::AddEntityDef(const renderEntity_t *re) {
	const int handle = LowestFreeHandle(entityDefs);
	CheckInteractionTable(this, entityDefs.Num(), interactionTableWidth);
	UpdateEntityDef(handle, re);
	return handle;
}

void axRenderWorldLocal::UpdateEntityDef(int entityHandle, const renderEntity_t *re) {
	// Returns before anything is touched, so an existing definition keeps its old record.
	if (r_skipUpdates.GetBool()) {
		return;
	}
	frameCounters.entityUpdates++;
	if (re->hModel == nullptr && re->callback == nullptr) {
		axLib::common->Error("axRenderWorld::UpdateEntityDef: NULL hModel");
	}
	// The cast turns a negative handle into a huge unsigned value, so one comparison rejects both
	// ends of the range.
	if (static_cast<unsigned>(entityHandle) > MAX_DEF_HANDLE) {
		axLib::common->Error("axRenderWorld::UpdateEntityDef: index = %i", entityHandle);
	}
	// A caller may name a handle past the end: handle 5 with three slots appends three nulls,
	// making slots 3 to 5.
	while (entityHandle >= entityDefs.Num()) {
		entityDefs.Append(nullptr);
	}

	axRenderEntityLocal *def = entityDefs[entityHandle];
	if (def != nullptr) {
		const bool sameModel = re->hModel == def->parms.hModel;
		if (re->forceUpdate == 0) {
			// Equal records only prove that nothing changed when there is no data behind pointers
			// to consider. Joints and a callback argument can change while their addresses stay
			// the same, so an entity with either is always taken through the update, as is one
			// with an instantiated dynamic model.
			if (re->joints == nullptr && re->callbackArgument == nullptr && def->dynamicModel == nullptr &&
				R_RenderEntityParmsEqual(*re, def->parms)) {
				return;
			}
			// A callback entity that stays put only needs its model rebuilt.
			if (re->callback != nullptr && re->axis == def->parms.axis && re->origin == def->parms.origin &&
				re->bounds == def->referenceBounds && sameModel) {
				// The axis and origin are unchanged, so the model matrix and the area references
				// still hold and are left alone.
				R_ClearEntityDynamicModel(def);
				def->parms = *re;
				return;
			}
		}
		// This must come before parms is overwritten, as the old record is still needed to free
		// joints and GUIs made by the demo reader. Both flags say whether the model is unchanged;
		// FreeEntityDef passes false for both.
		R_FreeEntityDerived(def, sameModel, sameModel);
		R_FreeDemoEntityParms(def);
	} else {
		def = new axRenderEntityLocal;
		entityDefs[entityHandle] = def;
		def->world = this;
		def->index = entityHandle;
	}

	def->parms = *re;
	R_AxisToModelMatrix(def->parms.axis, def->parms.origin, def->modelMatrix);
	def->lastModifiedFrameNum = renderSystemLocal.frameNumber;
	// The demo holds the old record, so it is told to free it, and clearing archived marks the new
	// one as not yet written.
	if (R_RenderDemoBeingWritten() && def->archived) {
		WriteFreeEntityRecord(entityHandle);
		def->archived = false;
	}
	// With entity callbacks switched off, the callback is run here, once per update, before the
	// entity is linked to areas.
	if (!r_useEntityCallbacks.GetBool() && def->parms.callback != nullptr) {
		R_IssueEntityDefCallback(def);
	}
	R_LinkEntityDefToAreas(def);
}

void axRenderWorldLocal::FreeEntityDef(int entityHandle) {
	if (entityHandle < 0 || entityHandle >= entityDefs.Num()) {
		axLib::common->Printf("axRenderWorld::FreeEntityDef: handle %i > %i\n", entityHandle, entityDefs.Num());
		return;
	}
	axRenderEntityLocal *def = entityDefs[entityHandle];
	if (def == nullptr) {
		axLib::common->Printf("axRenderWorld::FreeEntityDef: handle %i is NULL\n", entityHandle);
		return;
	}
	R_FreeEntityDerived(def, false, false);
	// Has to run before the loop below, which clears the GUI pointers this call needs to free
	// those of a demo entity.
	R_FreeDemoEntityParms(def);
	// The GUIs are the caller's.
	for (axUserInterface *&gui : def->parms.gui) {
		gui = nullptr;
	}
	if (R_RenderDemoBeingWritten() && def->archived) {
		WriteFreeEntityRecord(entityHandle);
	}
	delete def;
	// The slot is emptied, not removed: removing it would shift the handles of all later entities.
	// AddEntityDef gives it out again.
	entityDefs[entityHandle] = nullptr;
}

const renderEntity_t *axRenderWorldLocal::GetRenderEntity(int entityHandle) const {
	if (entityHandle < 0 || entityHandle >= entityDefs.Num()) {
		axLib::common->Printf("axRenderWorld::GetRenderEntity: invalid handle %i [0, %i]\n", entityHandle,
			entityDefs.Num());
		return nullptr;
	}
	const axRenderEntityLocal *def = entityDefs[entityHandle];
	if (def == nullptr) {
		axLib::common->Printf("axRenderWorld::GetRenderEntity: handle %i is NULL\n", entityHandle);
		return nullptr;
	}
	// Points into the definition itself, so a later update changes what the caller sees and
	// FreeEntityDef leaves the pointer dangling. Growing the list doesn't move it, since the list
	// holds pointers.
	return &def->parms;
}

int axRenderWorldLocal::AddLightDef(const renderLight_t *rlight) {
	const int handle = LowestFreeHandle(lightDefs);
	CheckInteractionTable(this, lightDefs.Num(), interactionTableHeight);
	UpdateLightDef(handle, rlight);
	return handle;
}

void axRenderWorldLocal::UpdateLightDef(int lightHandle, const renderLight_t *rlight) {
	if (r_skipUpdates.GetBool()) {
		return;
	}
	frameCounters.lightUpdates++;
	if (static_cast<unsigned>(lightHandle) > MAX_DEF_HANDLE) {
		axLib::common->Error("axRenderWorld::UpdateLightDef: index = %i", lightHandle);
	}
	while (lightHandle >= lightDefs.Num()) {
		lightDefs.Append(nullptr);
	}

	axRenderLightLocal *light = lightDefs[lightHandle];
	bool justUpdate = false;
	if (light != nullptr) {
		// Colour, shader parameters and view filters are read every frame;
		// only a change of shape or placement rebuilds the light.
		if (SameLightShape(*rlight, light->parms) && rlight->shader == light->lightMaterial) {
			justUpdate = true;
		} else {
			// Marks any rebuild of an existing light, even one caused only by a new material or
			// radius. This method never clears the mark.
			light->lightHasMoved = true;
			R_FreeLightDerived(light);
		}
	} else {
		light = new axRenderLightLocal;
		lightDefs[lightHandle] = light;
		light->world = this;
		light->index = lightHandle;
	}

	light->parms = *rlight;
	light->lastModifiedFrameNum = renderSystemLocal.frameNumber;
	if (R_RenderDemoBeingWritten() && light->archived) {
		WriteFreeLightRecord(lightHandle);
		light->archived = false;
	}
	// A prelight model holds shadows computed ahead for the light as first placed, so it is
	// dropped once the light has been rebuilt. This follows the copy of the caller's record, which
	// would otherwise bring the model back.
	if (light->lightHasMoved) {
		light->parms.prelightModel = nullptr;
	}
	if (!justUpdate) {
		// The order matters: the flow into areas starts from the light's areaNum, frustum and
		// globalLightOrigin, so the shape is derived before the references are made.
		R_DeriveLightParms(light);
		R_CreateLightRefs(light);
		R_LinkFogPortals(light);
	}
}

void axRenderWorldLocal::FreeLightDef(int lightHandle) {
	if (lightHandle < 0 || lightHandle >= lightDefs.Num()) {
		axLib::common->Printf("axRenderWorld::FreeLightDef: invalid handle %i [0, %i]\n", lightHandle,
			lightDefs.Num());
		return;
	}
	axRenderLightLocal *light = lightDefs[lightHandle];
	if (light == nullptr) {
		axLib::common->Printf("axRenderWorld::FreeLightDef: handle %i is NULL\n", lightHandle);
		return;
	}
	R_FreeLightDerived(light);
	if (R_RenderDemoBeingWritten() && light->archived) {
		WriteFreeLightRecord(lightHandle);
	}
	delete light;
	lightDefs[lightHandle] = nullptr;
}

const renderLight_t *axRenderWorldLocal::GetRenderLight(int lightHandle) const {
	if (lightHandle < 0 || lightHandle >= lightDefs.Num()) {
		axLib::common->Printf("axRenderWorld::GetRenderLight: handle %i > %i\n", lightHandle, lightDefs.Num());
		return nullptr;
	}
	const axRenderLightLocal *light = lightDefs[lightHandle];
	if (light == nullptr) {
		axLib::common->Printf("axRenderWorld::GetRenderLight: handle %i is NULL\n", lightHandle);
		return nullptr;
	}
	// Points into the definition: valid until FreeLightDef, and changed by updates. After the
	// light has moved, prelightModel is null here whatever the caller passed.
	return &light->parms;
}

void axRenderWorldLocal::RegenerateWorld() {
	R_RegenerateWorld_f(axCmdArgs());
}
