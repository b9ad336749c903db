// Playback of a render demo's records: each applied through the same world
// operations a game uses. Every count, index and name taken from the demo
// is checked before anything is made of it; a record cut short by the end
// of the demo is not applied.
#include <cstring>

#include "framework/Common.h"
#include "framework/DemoFile.h"
#include "framework/decl/DeclManager.h"
#include "framework/session/Session.h"
#include "framework/services/UserInterface.h"
#include "lib/core/Heap.h"
#include "lib/core/Lib.h"
#include "lib/math/JointTransform.h"
#include "framework/services/ModelManager.h"
#include "renderer/RenderCVars.h"
#include "renderer/frontend/RenderSystemLocal.h"
#include "renderer/gui/GuiModel.h"
#include "renderer/models/Model.h"
#include "renderer/scene/RenderDemo.h"
#include "renderer/world/EntityDerived.h"
#include "renderer/world/RenderEntityLocal.h"
#include "renderer/world/RenderWorldLocal.h"
#include "framework/services/SoundSystem.h"

namespace {

// Definitions are numbered up to this in every world.
constexpr int MAX_DEMO_DEF_INDEX = 10000;
// Names become paths.
constexpr int MAX_DEMO_NAME_LENGTH = 1023;
// More joints than any skeleton has.
constexpr int MAX_DEMO_JOINTS = 2048;

// The format must take exactly one int.
void ShowRead(const char *format, int value) {
	if (r_showDemo.GetBool()) {
		axLib::common->Printf(format, value);
	}
}

void ReadFloats(axDemoFile *demo, float *values, int count) {
	for (int i = 0; i < count; i++) {
		demo->ReadFloat(values[i]);
	}
}

// The index starts at 0, so a record that ends early can pass both checks; the caller has to ask
// CutShort before using it. Both 0 and 10000 are accepted.
int ReadIndex(axDemoFile *demo, const char *reader, const char *negative) {
	int index = 0;
	demo->ReadInt(index);
	if (index < 0) {
		axLib::common->Error("%s", negative);
	}
	if (index > MAX_DEMO_DEF_INDEX) {
		axLib::common->Error("%s: index %i beyond %i in demo %s", reader, index, MAX_DEMO_DEF_INDEX, demo->GetName());
	}
	return index;
}

axStr ReadName(axDemoFile *demo, const char *reader, const char *what) {
	axStr name = demo->ReadHashString();
	// A name of 1023 characters passes, one of 1024 is an error.
	if (name.Length() > MAX_DEMO_NAME_LENGTH) {
		axLib::common->Error("%s: %s name of %i characters in demo %s", reader, what, name.Length(), demo->GetName());
	}
	return name;
}

// Where the demo ended inside a record: reported, and nothing of it applied.
bool CutShort(axDemoFile *demo, const char *record) {
	// Holds for the whole record only when asked after its last read, and has to be asked before
	// anything read is used.
	if (!demo->ReachedEnd()) {
		return false;
	}
	axLib::common->Printf("ProcessDemoCommand: %s ends inside a %s record\n", demo->GetName(), record);
	return true;
}

// Null without a session or a primary sound world; the entity or light is then updated without an
// emitter.
axSoundEmitter *DemoEmitter(int index) {
	axSoundWorld *world = session != nullptr ? session->PrimarySoundWorld() : nullptr;
	return world != nullptr ? world->EmitterForIndex(index) : nullptr;
}

// What the reader makes for an entity until the world owns it.
struct demoEntityParts_t {
	axJointMat *joints = nullptr;
	axUserInterface *gui[MAX_RENDERENTITY_GUI] = {};

	// Frees what was not handed over: after a cut record, an error passing through, or an update
	// the world did not take. After a handover the pointers are null and nothing is freed.
	~demoEntityParts_t() {
		Mem_FreeAligned(joints);
		for (axUserInterface *g : gui) {
			delete g;
		}
	}
};

// Works in three steps: read the whole record in stream order, ask CutShort, then look up names
// and update the world. The reads follow the record's layout, so moving, adding or dropping one
// shifts every field behind it.
bool ReadRenderEntity(axRenderWorldLocal *world, axDemoFile *demo) {
	const char *reader = "ReadRenderEntity";
	const int index = ReadIndex(demo, reader, "ReadRenderEntity: index < 0");

	renderEntity_t ent = {};
	// The flags only tell which names follow later, and the two orders differ: flags come as
	// model, override, reference, skin, names as override, skin, model, reference.
	int hasModel = 0;
	demo->ReadInt(hasModel);
	demo->ReadInt(ent.entityNum);
	demo->ReadInt(ent.bodyId);
	demo->ReadVec3(ent.bounds[0]);
	demo->ReadVec3(ent.bounds[1]);
	// Values read into this are dropped; the reads only keep the position in the stream.
	int placeholder = 0;
	demo->ReadInt(placeholder);
	demo->ReadInt(placeholder);
	demo->ReadInt(ent.suppressSurfaceInView);
	demo->ReadInt(ent.suppressShadowInView);
	demo->ReadInt(ent.suppressShadowForLight);
	demo->ReadInt(ent.allowSurfaceInView);
	demo->ReadVec3(ent.origin);
	demo->ReadMat3(ent.axis);
	int hasOverride = 0, hasReference = 0, hasSkin = 0, hasEmitter = 0;
	demo->ReadInt(hasOverride);
	demo->ReadInt(hasReference);
	demo->ReadInt(hasSkin);
	demo->ReadInt(hasEmitter);
	ReadFloats(demo, ent.shaderParms, MAX_ENTITY_SHADER_PARMS);
	int hasGui[MAX_RENDERENTITY_GUI] = {};
	for (int &present : hasGui) {
		demo->ReadInt(present);
	}
	demo->ReadInt(placeholder);
	demo->ReadInt(ent.numJoints);
	demo->ReadInt(placeholder);
	demo->ReadFloat(ent.depthHackAmount);
	demo->ReadBool(ent.noSelfShadow);
	demo->ReadBool(ent.noShadow);
	demo->ReadBool(ent.noDynamicInteractions);
	demo->ReadBool(ent.viewModelDepthHack);
	demo->ReadInt(ent.forceUpdate);
	// Checked before the count sizes an allocation and a loop. A count of 0 is valid and leaves
	// the joints null.
	if (ent.numJoints < 0 || ent.numJoints > MAX_DEMO_JOINTS) {
		axLib::common->Error("ReadRenderEntity: %i joints in demo %s", ent.numJoints, demo->GetName());
	}
	axStr overrideName, skinName, modelName, referenceName;
	if (hasOverride) {
		overrideName = ReadName(demo, reader, "a material");
	}
	if (hasSkin) {
		skinName = ReadName(demo, reader, "a skin");
	}
	if (hasModel) {
		modelName = ReadName(demo, reader, "a model");
	}
	if (hasReference) {
		referenceName = ReadName(demo, reader, "a material");
	}
	int emitter = 0;
	if (hasEmitter) {
		demo->ReadInt(emitter);
	}
	// Declared ahead of the allocation, so that an error while the joints are read still frees
	// them.
	demoEntityParts_t parts;
	if (ent.numJoints > 0) {
		parts.joints = static_cast<axJointMat *>(Mem_AllocAligned(ent.numJoints * static_cast<int>(sizeof(axJointMat))));
		for (int i = 0; i < ent.numJoints; i++) {
			ReadFloats(demo, parts.joints[i].mat, 12);
		}
	}
	// Demos of version 1 and below do not hold these two values, and reading them would eat into
	// the next record; both fields then stay 0. Without a session the values are taken to be
	// there.
	if (session == nullptr || session->RenderDemoVersion() > 1) {
		demo->ReadInt(ent.timeScaleGroup);
		demo->ReadInt(ent.xrayMode);
	}
	// Stands before the lookups, so a cut record finds no material, skin or model and allocates no
	// GUI.
	if (CutShort(demo, "DC_UPDATE_ENTITYDEF")) {
		return false;
	}

	if (hasOverride) {
		ent.overrideMaterial = declManager->FindMaterial(overrideName.Text());
	}
	if (hasSkin) {
		ent.overrideSkin = declManager->FindSkin(skinName.Text());
	}
	if (hasModel) {
		ent.hModel = renderModelManager->FindModel(modelName.Text());
	}
	if (hasReference) {
		ent.referenceMaterial = declManager->FindMaterial(referenceName.Text());
	}
	if (hasEmitter) {
		ent.soundEmitter = DemoEmitter(emitter);
	}
	ent.joints = parts.joints;
	// The record holds only a flag per GUI, so each flagged slot gets a newly allocated one and
	// the others stay null.
	for (int i = 0; i < MAX_RENDERENTITY_GUI; i++) {
		if (hasGui[i]) {
			parts.gui[i] = uiManager->Alloc();
		}
		ent.gui[i] = parts.gui[i];
	}
	world->UpdateEntityDef(index, &ent);
	// The world keeps what it took; an update it skipped keeps nothing.
	axRenderEntityLocal *def = index < world->entityDefs.Num() ? world->entityDefs[index] : nullptr;
	// Ownership is judged by the pointers: the definition must hold the very joints and GUIs made
	// here. If so, demoParms leaves their release to R_FreeDemoEntityParms, and the parts are
	// emptied so that they are not freed twice. If not, the parts free them on return.
	if (def != nullptr && def->parms.joints == parts.joints &&
		std::memcmp(def->parms.gui, parts.gui, sizeof(parts.gui)) == 0) {
		def->demoParms = true;
		parts.joints = nullptr;
		for (axUserInterface *&g : parts.gui) {
			g = nullptr;
		}
	}
	if (r_showDemo.GetBool()) {
		axLib::common->Printf("DC_UPDATE_ENTITYDEF: %i = %s\n", index, hasModel ? modelName.Text() : "NULL");
	}
	return true;
}

// Takes the same steps as ReadRenderEntity, but allocates nothing that would have to be handed
// over or freed.
bool ReadRenderLight(axRenderWorldLocal *world, axDemoFile *demo) {
	const char *reader = "ReadRenderLight";
	const int index = ReadIndex(demo, reader, "ReadRenderLight: index < 0 ");

	renderLight_t light = {};
	demo->ReadMat3(light.axis);
	demo->ReadVec3(light.origin);
	demo->ReadInt(light.suppressLightInView);
	demo->ReadInt(light.allowLightInView);
	demo->ReadBool(light.noShadows);
	demo->ReadBool(light.noSpecular);
	demo->ReadBool(light.pointLight);
	demo->ReadBool(light.parallel);
	demo->ReadVec3(light.lightRadius);
	demo->ReadVec3(light.lightCenter);
	demo->ReadVec3(light.target);
	demo->ReadVec3(light.right);
	demo->ReadVec3(light.up);
	demo->ReadVec3(light.start);
	demo->ReadVec3(light.end);
	// The light number and the shader parameters lie between these flags, and the names they
	// announce come after the last flag, prelight model first.
	int hasPrelight = 0, hasShader = 0, hasEmitter = 0;
	demo->ReadInt(hasPrelight);
	demo->ReadInt(light.lightNumber);
	demo->ReadInt(hasShader);
	ReadFloats(demo, light.shaderParms, MAX_ENTITY_SHADER_PARMS);
	demo->ReadInt(hasEmitter);
	axStr prelightName, shaderName;
	if (hasPrelight) {
		prelightName = ReadName(demo, reader, "a model");
	}
	if (hasShader) {
		shaderName = ReadName(demo, reader, "a material");
	}
	int emitter = 0;
	if (hasEmitter) {
		demo->ReadInt(emitter);
	}
	if (CutShort(demo, "DC_UPDATE_LIGHTDEF")) {
		return false;
	}
	if (hasPrelight) {
		light.prelightModel = renderModelManager->FindModel(prelightName.Text());
	}
	if (hasShader) {
		light.shader = declManager->FindMaterial(shaderName.Text());
	}
	if (hasEmitter) {
		light.soundEmitter = DemoEmitter(emitter);
	}
	world->UpdateLightDef(index, &light);
	ShowRead("DC_UPDATE_LIGHTDEF: %i\n", index);
	return true;
}

void ReadRenderView(axDemoFile *demo, renderView_t *view) {
	// Filled apart from the caller's view, which therefore keeps its earlier values as a whole
	// when the record is cut.
	renderView_t read = {};
	demo->ReadInt(read.viewId);
	demo->ReadInt(read.x);
	demo->ReadInt(read.y);
	demo->ReadInt(read.width);
	demo->ReadInt(read.height);
	demo->ReadFloat(read.fovX);
	demo->ReadFloat(read.fovY);
	demo->ReadVec3(read.viewOrigin);
	demo->ReadMat3(read.viewAxis);
	demo->ReadBool(read.quarterNearPlane);
	demo->ReadBool(read.forceUpdate);
	// Two bytes between the flags and the time are read and dropped, as is the closing integer
	// below; all of them belong to the record's length.
	char pad = 0;
	demo->ReadChar(pad);
	demo->ReadChar(pad);
	demo->ReadInt(read.time);
	ReadFloats(demo, read.shaderParms, MAX_GLOBAL_SHADER_PARMS);
	int end = 0;
	demo->ReadInt(end);
	if (CutShort(demo, "DC_RENDERVIEW")) {
		return;
	}
	*view = read;
	ShowRead("DC_RENDERVIEW: %i\n", view->time);
}

} // namespace

// Releases only what ReadRenderEntity made. With demoParms off the joints and GUIs belong to
// someone else and are left alone. The flag is cleared and the pointers nulled, so a second call
// does nothing.
void R_FreeDemoEntityParms(axRenderEntityLocal *def) {
	if (!def->demoParms) {
		return;
	}
	def->demoParms = false;
	Mem_FreeAligned(def->parms.joints);
	def->parms.joints = nullptr;
	for (axUserInterface *&gui : def->parms.gui) {
		delete gui;
		gui = nullptr;
	}
}

// Applies one record per call. True means that a frame is complete; false comes after every other
// record as well as at the end of the demo, so it does not signal a failure.
bool axRenderWorldLocal::ProcessDemoCommand(axDemoFile *readDemo, renderView_t *demoRenderView, int *) {
	if (readDemo == nullptr) {
		return false;
	}
	int code = DC_BAD;
	// Fewer than four bytes means that no further record code could be read.
	if (readDemo->ReadInt(code) != 4) {
		return false;
	}
	switch (code) {
	case DC_RENDERVIEW:
		ReadRenderView(readDemo, demoRenderView);
		// Cleared even when the record was cut and the rest of the view kept.
		demoRenderView->viewMaterial = nullptr;
		return false;
	case DC_UPDATE_ENTITYDEF:
		ReadRenderEntity(this, readDemo);
		return false;
	case DC_DELETE_ENTITYDEF: {
		int index = 0;
		readDemo->ReadInt(index);
		// The index starts at 0, so without this test a cut record could free definition 0.
		if (!CutShort(readDemo, "DC_DELETE_ENTITYDEF")) {
			ShowRead("DC_DELETE_ENTITYDEF: %i\n", index);
			FreeEntityDef(index);
		}
		return false;
	}
	case DC_UPDATE_LIGHTDEF:
		ReadRenderLight(this, readDemo);
		return false;
	case DC_DELETE_LIGHTDEF: {
		int index = 0;
		readDemo->ReadInt(index);
		if (!CutShort(readDemo, "DC_DELETE_LIGHTDEF")) {
			ShowRead("DC_DELETE_LIGHTDEF: %i\n", index);
			FreeLightDef(index);
		}
		return false;
	}
	case DC_LOADMAP: {
		int version = 0, entitySize = 0, lightSize = 0;
		readDemo->ReadInt(version);
		readDemo->ReadInt(entitySize);
		readDemo->ReadInt(lightSize);
		// One byte longer than the stored name and zeroed, so a name that fills all 256 bytes
		// still ends in a zero.
		char name[DEMO_MAP_NAME_LENGTH + 1] = {};
		readDemo->Read(name, DEMO_MAP_NAME_LENGTH);
		// Asked before the version test, since a cut record may leave the version at 0 and would
		// raise a mismatch error. The two sizes are read only to get past them.
		if (CutShort(readDemo, "DC_LOADMAP")) {
			return false;
		}
		if (version != RENDERDEMO_VERSION) {
			axLib::common->Error("Demo version mismatch.\n");
		}
		if (r_showDemo.GetBool()) {
			axLib::common->Printf("DC_LOADMAP: %s\n", name);
		}
		InitFromMap(name);
		return false;
	}
	case DC_CROP_RENDER: {
		int width = 0, height = 0, powerOfTwo = 0;
		if (r_showDemo.GetBool()) {
			axLib::common->Printf("DC_CROP_RENDER\n");
		}
		readDemo->ReadInt(width);
		readDemo->ReadInt(height);
		readDemo->ReadInt(powerOfTwo);
		if (!CutShort(readDemo, "DC_CROP_RENDER")) {
			renderSystem->CropRenderSize(width, height, powerOfTwo != 0, false);
		}
		return false;
	}
	case DC_UNCROP:
		if (r_showDemo.GetBool()) {
			axLib::common->Printf("DC_UNCROP\n");
		}
		renderSystem->UnCrop();
		return false;
	case DC_CAPTURE_RENDER: {
		if (r_showDemo.GetBool()) {
			axLib::common->Printf("DC_CAPTURE_RENDER\n");
		}
		const axStr image = ReadName(readDemo, "ProcessDemoCommand", "an image");
		if (!CutShort(readDemo, "DC_CAPTURE_RENDER")) {
			renderSystem->CaptureRenderToImage(image.Text());
		}
		return false;
	}
	case DC_END_FRAME:
		return true;
	case DC_DEFINE_MODEL: {
		axRenderModel *model = renderModelManager->AllocModel();
		// Until AddModel the model belongs to this case alone, so an error during the read frees
		// it here and then goes on to the caller.
		try {
			model->ReadFromDemoFile(readDemo);
		} catch (...) {
			renderModelManager->FreeModel(model);
			throw;
		}
		if (CutShort(readDemo, "DC_DEFINE_MODEL")) {
			renderModelManager->FreeModel(model);
			return false;
		}
		// Only a fully read model is registered; it goes both to the model manager and into this
		// world's own list.
		renderModelManager->AddModel(model);
		worldModels.Append(model);
		if (r_showDemo.GetBool()) {
			axLib::common->Printf("DC_DEFINE_MODEL\n");
		}
		return false;
	}
	case DC_SET_PORTAL_STATE: {
		int portal = 0, bits = 0;
		readDemo->ReadInt(portal);
		readDemo->ReadInt(bits);
		if (!CutShort(readDemo, "DC_SET_PORTAL_STATE")) {
			SetPortalState(portal, bits);
			if (r_showDemo.GetBool()) {
				axLib::common->Printf("DC_SET_PORTAL_STATE: %i %i\n", portal, bits);
			}
		}
		return false;
	}
	case DC_GUI_MODEL:
		if (r_showDemo.GetBool()) {
			axLib::common->Printf("DC_GUI_MODEL\n");
		}
		// Read straight into the shared draw model, so a cut record has to be undone by clearing
		// it.
		renderSystemLocal.demoGuiDrawModel->ReadFromDemo(readDemo);
		// What a cut record held is not drawn.
		if (CutShort(readDemo, "DC_GUI_MODEL")) {
			renderSystemLocal.demoGuiDrawModel->Clear();
		}
		return false;
	// An unknown code gives no payload length, so there is no way to skip to the next record.
	default:
		axLib::common->Error("Bad token in demo stream");
	}
	return false;
}
