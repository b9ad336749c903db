// The render records a world writes into the session's demo while one is
// recorded: the map, the definitions views see, portal changes and views.
#include <cstring>

#include "framework/CVarSystem.h"
#include "framework/Common.h"
#include "framework/DemoFile.h"
#include "framework/decl/DeclSkin.h"
#include "framework/session/Session.h"
#include "lib/core/Lib.h"
#include "lib/math/JointTransform.h"
#include "renderer/material/Material.h"
#include "renderer/RenderCVars.h"
#include "renderer/RenderLightLocal.h"
#include "renderer/ViewDef.h"
#include "renderer/models/Model.h"
#include "renderer/scene/RenderDemo.h"
#include "renderer/world/RenderEntityLocal.h"
#include "renderer/world/RenderWorldLocal.h"
#include "framework/services/SoundSystem.h"

namespace {

// Puts two ints in front of a record's own fields: DS_RENDER, then the code that tells which
// fields follow. The other writers here get their header from this call, so it must come before
// any field they write.
void BeginRecord(axDemoFile *demo, demoCommand_t code) {
	demo->WriteInt(DS_RENDER);
	demo->WriteInt(code);
}

// Reduces a pointer to 1 or 0, since an address means nothing once the demo is played back. Where
// the object's name or index is needed too, it is written later in the record, and only if this
// flag was 1.
int Present(const void *p) {
	return p != nullptr ? 1 : 0;
}

// Writes the bare values without their count, so whoever reads the record must already know how
// many to take.
void WriteFloats(axDemoFile *demo, const float *values, int count) {
	for (int i = 0; i < count; i++) {
		demo->WriteFloat(values[i]);
	}
}

} // namespace

axDemoFile *R_RenderDemoBeingWritten() {
	return session != nullptr ? session->RenderDemoBeingWritten() : nullptr;
}

// Returns the demo with the header already written, so the caller must go on to write that code's
// fields. Null means nothing is being recorded and nothing was written. No world is checked here,
// unlike in DemoForWriting.
axDemoFile *R_BeginDemoRecord(demoCommand_t code) {
	axDemoFile *demo = R_RenderDemoBeingWritten();
	if (demo != nullptr) {
		BeginRecord(demo, code);
	}
	return demo;
}

axDemoFile *axRenderWorldLocal::DemoForWriting() const {
	// Only the world the session holds as its own may record. Any other world gets null, which
	// makes its record writers return without output.
	if (session == nullptr || session->rw != this) {
		return nullptr;
	}
	return session->RenderDemoBeingWritten();
}

// The parameter is unused: each record looks its target up through DemoForWriting, so the session
// must already report the demo as being written when this is called. The map record goes first,
// ahead of the portal states that apply to that map.
void axRenderWorldLocal::StartWritingDemo(axDemoFile *) {
	WriteLoadMapRecord();
	for (int i = 0; i < numInterAreaPortals; i++) {
		// Portals with no blocking bits are left out. Portal numbers in the demo start at 1, so
		// portalPairs[0] is written as portal 1.
		if (portalPairs[i].blockFlags != 0) {
			WritePortalStateRecord(i + 1, portalPairs[i].blockFlags);
		}
	}
	// Clearing the flags makes WriteVisibleDefRecords write each definition again when a view next
	// shows it. Without this, one marked earlier would be missing from the new demo. Slots in both
	// lists may be null.
	for (int i = 0; i < lightDefs.Num(); i++) {
		if (lightDefs[i] != nullptr) {
			lightDefs[i]->archived = false;
		}
	}
	for (int i = 0; i < entityDefs.Num(); i++) {
		if (entityDefs[i] != nullptr) {
			entityDefs[i]->archived = false;
		}
	}
}

void axRenderWorldLocal::StopWritingDemo() {}

void axRenderWorldLocal::WriteLoadMapRecord() {
	axDemoFile *demo = DemoForWriting();
	if (demo == nullptr) {
		return;
	}
	BeginRecord(demo, DC_LOADMAP);
	demo->WriteInt(RENDERDEMO_VERSION);
	demo->WriteInt(DEMO_ENTITY_RECORD_SIZE);
	demo->WriteInt(DEMO_LIGHT_RECORD_SIZE);
	// The name fills a fixed number of bytes whatever its length. The zeroed buffer and the limit
	// of one less than its size keep it terminated, and a longer name is cut off.
	char name[DEMO_MAP_NAME_LENGTH] = {};
	std::strncpy(name, mapName.Text(), DEMO_MAP_NAME_LENGTH - 1);
	demo->Write(name, DEMO_MAP_NAME_LENGTH);
}

void axRenderWorldLocal::WritePortalStateRecord(int portal, int blockingBits) {
	axDemoFile *demo = DemoForWriting();
	if (demo == nullptr) {
		return;
	}
	BeginRecord(demo, DC_SET_PORTAL_STATE);
	demo->WriteInt(portal);
	demo->WriteInt(blockingBits);
}

// Records the camera as the caller passed it. RenderScene calls this after R_RenderOneView, and
// with r_lockSurfaces set the demo still gets the moving camera, not the locked view.
void axRenderWorldLocal::WriteViewRecord(const renderView_t *view) {
	axDemoFile *demo = DemoForWriting();
	if (demo == nullptr) {
		return;
	}
	BeginRecord(demo, DC_RENDERVIEW);
	demo->WriteInt(view->viewId);
	demo->WriteInt(view->x);
	demo->WriteInt(view->y);
	demo->WriteInt(view->width);
	demo->WriteInt(view->height);
	demo->WriteFloat(view->fovX);
	demo->WriteFloat(view->fovY);
	demo->WriteVec3(view->viewOrigin);
	demo->WriteMat3(view->viewAxis);
	demo->WriteBool(view->quarterNearPlane);
	demo->WriteBool(view->forceUpdate);
	demo->WriteChar(0);
	demo->WriteChar(0);
	demo->WriteInt(view->time);
	WriteFloats(demo, view->shaderParms, MAX_GLOBAL_SHADER_PARMS);
	demo->WriteInt(0);
	// The r_showDemo output goes to the console alone and leaves the demo's contents unchanged.
	if (r_showDemo.GetBool()) {
		axLib::common->Printf("write DC_RENDERVIEW: %i\n", view->time);
	}
}

// Writes a fixed part first, with flags for the optional objects, then the names and indexes of
// those present. The constant zeros take up their place in the layout whatever the entity holds.
void axRenderWorldLocal::WriteEntityDefRecord(int handle, const renderEntity_t *ent) {
	axDemoFile *demo = DemoForWriting();
	if (demo == nullptr) {
		return;
	}
	BeginRecord(demo, DC_UPDATE_ENTITYDEF);
	demo->WriteInt(handle);
	demo->WriteInt(Present(ent->hModel));
	demo->WriteInt(ent->entityNum);
	demo->WriteInt(ent->bodyId);
	demo->WriteVec3(ent->bounds[0]);
	demo->WriteVec3(ent->bounds[1]);
	demo->WriteInt(0);
	demo->WriteInt(0);
	demo->WriteInt(ent->suppressSurfaceInView);
	demo->WriteInt(ent->suppressShadowInView);
	demo->WriteInt(ent->suppressShadowForLight);
	demo->WriteInt(ent->allowSurfaceInView);
	demo->WriteVec3(ent->origin);
	demo->WriteMat3(ent->axis);
	demo->WriteInt(Present(ent->overrideMaterial));
	demo->WriteInt(Present(ent->referenceMaterial));
	demo->WriteInt(Present(ent->overrideSkin));
	demo->WriteInt(Present(ent->soundEmitter));
	WriteFloats(demo, ent->shaderParms, MAX_ENTITY_SHADER_PARMS);
	// Guis are recorded by presence alone; no name for them follows later.
	for (const axUserInterface *gui : ent->gui) {
		demo->WriteInt(Present(gui));
	}
	demo->WriteInt(0);
	demo->WriteInt(ent->numJoints);
	demo->WriteInt(0);
	demo->WriteFloat(ent->depthHackAmount);
	demo->WriteBool(ent->noSelfShadow);
	demo->WriteBool(ent->noShadow);
	demo->WriteBool(ent->noDynamicInteractions);
	demo->WriteBool(ent->viewModelDepthHack);
	demo->WriteInt(ent->forceUpdate);
	// The names follow an order of their own, not that of the flags: override material, skin,
	// model, reference material. An entity with just a model and a reference material has the
	// model's name first, then the material's. Reordering these blocks changes the format.
	if (ent->overrideMaterial) {
		demo->WriteHashString(ent->overrideMaterial->GetName());
	}
	if (ent->overrideSkin) {
		demo->WriteHashString(ent->overrideSkin->GetName());
	}
	if (ent->hModel) {
		demo->WriteHashString(ent->hModel->Name());
	}
	if (ent->referenceMaterial) {
		demo->WriteHashString(ent->referenceMaterial->GetName());
	}
	if (ent->soundEmitter) {
		demo->WriteInt(ent->soundEmitter->Index());
	}
	// Each joint adds 12 floats, so 3 joints add 36; numJoints was written earlier in the record.
	for (int i = 0; i < ent->numJoints && ent->joints != nullptr; i++) {
		WriteFloats(demo, ent->joints[i].ToFloatPtr(), 12);
	}
	demo->WriteInt(ent->timeScaleGroup);
	demo->WriteInt(ent->xrayMode);
	if (r_showDemo.GetBool()) {
		axLib::common->Printf("write DC_UPDATE_ENTITYDEF: %i = %s\n", handle,
			ent->hModel != nullptr ? ent->hModel->Name() : "NULL");
	}
}

void axRenderWorldLocal::WriteFreeEntityRecord(int handle) {
	axDemoFile *demo = DemoForWriting();
	if (demo == nullptr) {
		return;
	}
	BeginRecord(demo, DC_DELETE_ENTITYDEF);
	demo->WriteInt(handle);
	if (r_showDemo.GetBool()) {
		axLib::common->Printf("write DC_DELETE_ENTITYDEF: %i\n", handle);
	}
}

// Laid out like the entity record: fixed fields and presence flags, then the prelight model's
// name, the shader's name and the sound emitter's index, each only if present.
void axRenderWorldLocal::WriteLightDefRecord(int handle, const renderLight_t *light) {
	axDemoFile *demo = DemoForWriting();
	if (demo == nullptr) {
		return;
	}
	BeginRecord(demo, DC_UPDATE_LIGHTDEF);
	demo->WriteInt(handle);
	demo->WriteMat3(light->axis);
	demo->WriteVec3(light->origin);
	demo->WriteInt(light->suppressLightInView);
	demo->WriteInt(light->allowLightInView);
	demo->WriteBool(light->noShadows);
	demo->WriteBool(light->noSpecular);
	demo->WriteBool(light->pointLight);
	demo->WriteBool(light->parallel);
	demo->WriteVec3(light->lightRadius);
	demo->WriteVec3(light->lightCenter);
	demo->WriteVec3(light->target);
	demo->WriteVec3(light->right);
	demo->WriteVec3(light->up);
	demo->WriteVec3(light->start);
	demo->WriteVec3(light->end);
	demo->WriteInt(Present(light->prelightModel));
	demo->WriteInt(light->lightNumber);
	demo->WriteInt(Present(light->shader));
	WriteFloats(demo, light->shaderParms, MAX_ENTITY_SHADER_PARMS);
	demo->WriteInt(Present(light->soundEmitter));
	if (light->prelightModel) {
		demo->WriteHashString(light->prelightModel->Name());
	}
	if (light->shader) {
		demo->WriteHashString(light->shader->GetName());
	}
	if (light->soundEmitter) {
		demo->WriteInt(light->soundEmitter->Index());
	}
	if (r_showDemo.GetBool()) {
		axLib::common->Printf("write DC_UPDATE_LIGHTDEF: %i\n", handle);
	}
}

void axRenderWorldLocal::WriteFreeLightRecord(int handle) {
	axDemoFile *demo = DemoForWriting();
	if (demo == nullptr) {
		return;
	}
	BeginRecord(demo, DC_DELETE_LIGHTDEF);
	demo->WriteInt(handle);
	if (r_showDemo.GetBool()) {
		axLib::common->Printf("write DC_DELETE_LIGHTDEF: %i\n", handle);
	}
}

// Writes the definitions a view shows that are not yet marked as archived. An entity seen in three
// views gets one record, at the first, unless its flag is cleared in between.
void axRenderWorldLocal::WriteVisibleDefRecords(const viewDef_t *view) {
	for (const visibleEntity_t *vEntity = view->entityList; vEntity != nullptr; vEntity = vEntity->next) {
		axRenderEntityLocal *def = vEntity->definition;
		if (!def->archived) {
			WriteEntityDefRecord(def->index, &def->parms);
			// Set even when WriteEntityDefRecord found no demo and wrote nothing, which is why
			// StartWritingDemo has to clear the flags.
			def->archived = true;
		}
	}
	for (const visibleLight_t *vLight = view->lightList; vLight != nullptr; vLight = vLight->next) {
		axRenderLightLocal *light = vLight->definition;
		if (!light->archived) {
			WriteLightDefRecord(light->index, &light->parms);
			light->archived = true;
		}
	}
}
