// The material record: defaults, release, parse entry, listing and the
// queries the renderer and game make of it.
#include "renderer/material/Material.h"

#include "framework/Common.h"
#include "framework/services/UserInterface.h"
#include "lib/text/Lexer.h"
#include "renderer/cinematic/Cinematic.h"
#include "renderer/image/Image.h"
#include "renderer/image/MegaTexture.h"
#include "renderer/RenderMemory.h"
#include "renderer/backend/BackEndCVars.h"

// Everything here links without the rest of the renderer, as the
// declaration manager makes materials in every build; the parse and the
// image work live in MaterialParse.cpp and MaterialMedia.cpp.

axMaterial::axMaterial() {
	// The editor image name is set here only: it survives re-parses until
	// the keyword is read again.
	CommonInit();
}

// Freeing is left to FreeData, which nulls each pointer it frees, so a material that was already
// emptied is destroyed without a double free.
axMaterial::~axMaterial() {
	FreeData();
}

// The five pointers are nulled before anything else because FreeData decides by them what to
// release. ResetToDefaults leaves them alone, so only this method may run on raw memory, and it
// must not run on a material that still owns its arrays, which would then leak.
void axMaterial::CommonInit() {
	ops = nullptr;
	expressionRegisters = nullptr;
	constantRegisters = nullptr;
	stages = nullptr;
	parsingData = nullptr;
	ResetToDefaults();
}

// Gives the values a material has before its keywords are read. It frees nothing: the arrays must
// already be released, since zeroing numStages here loses the count FreeData needs to release what
// the stages own.
void axMaterial::ResetToDefaults() {
	desc = "<none>";
	renderBump.Empty();
	lightFalloffImage = nullptr;
	entityGui = 0;
	gui = nullptr;
	noFog = false;
	spectrum = 0;
	polygonOffset = 0.0f;
	// Solid is the starting point, so a text has to take the bit away, as "nonsolid" or "water"
	// does.
	contentFlags = CONTENTS_SOLID;
	surfaceFlags = SURFTYPE_NONE;
	materialFlags = 0;
	decalInfo.stayTime = 10000;
	decalInfo.fadeTime = 4000;
	for (int i = 0; i < 4; i++) {
		decalInfo.start[i] = 1.0f;
		decalInfo.end[i] = 0.0f;
	}
	// SS_BAD and MC_BAD below mark a sort and a coverage that no keyword has chosen yet.
	sort = SS_BAD;
	deform = DFRM_NONE;
	for (int &r : deformRegisters) {
		r = 0;
	}
	deformDecl = nullptr;
	for (int &r : texGenRegisters) {
		r = 0;
	}
	coverage = MC_BAD;
	cullType = CT_FRONT_SIDED;
	shouldCreateBackSides = false;
	fogLight = false;
	blendLight = false;
	ambientLight = false;
	unsmoothedTangents = false;
	hasSubview = false;
	allowOverlays = true;
	numOps = 0;
	numRegisters = 0;
	numStages = 0;
	numAmbientStages = 0;
	editorImage = nullptr;
	editorAlpha = 1.0f;
	suppressInSubview = false;
	portalSky = false;
	refCount = 0;
	surfaceArea = 0.0f;
}

// With a hook installed the video is handed over to it; otherwise it is deleted here, which also
// covers a null pointer. Nulling the field lets CloseCinematic run first and FreeData later
// without releasing the same video twice.
void axMaterial::ReleaseCinematic(textureStage_t &ts) {
	if (ts.cinematic != nullptr && releaseVideo) {
		releaseVideo(ts.cinematic);
	} else {
		delete ts.cinematic;
	}
	ts.cinematic = nullptr;
}

bool axMaterial::SetDefaultText() {
	// A material nobody wrote, named like an image, draws that image.
	axStr text;
	// The name is used twice, as the declared name and as the quoted image path. A material
	// "textures/a" gets one blended, vertex-coloured, clamped stage that maps "textures/a".
	axStr::Format(text,
		"material %s // IMPLICITLY GENERATED\n{\n{\nblend blend\ncolored\nmap \"%s\"\nclamp\n}\n}\n", GetName(),
		GetName());
	SetText(text.Text());
	return true;
}

// Just the braced body, without the keyword and name that SetDefaultText writes.
const char *axMaterial::DefaultDefinition() const {
	return "{\n\t{\n\t\tblend\tblend\n\t\tmap\t\t_default\n\t}\n}";
}

// Counts the object alone; stages, registers and ops are separate allocations and are not
// included.
size_t axMaterial::Size() const {
	return sizeof(axMaterial);
}

void axMaterial::FreeData() {
	// The back end may be drawing the stages on the render thread.
	if (backEndFence) {
		backEndFence();
	}
	// R_StaticFree runs no destructors, so whatever a stage owns has to go before the stage array
	// does. Images are not released here, as stages only point at them. The counts keep their
	// values, so ResetToDefaults has to follow before a freed material is used again.
	if (stages) {
		for (int i = 0; i < numStages; i++) {
			ReleaseCinematic(stages[i].texture);
			if (stages[i].newStage) {
				delete stages[i].newStage->megaTexture;
				R_StaticFree(stages[i].newStage);
				stages[i].newStage = nullptr;
			}
		}
		R_StaticFree(stages);
		stages = nullptr;
	}
	if (expressionRegisters) {
		R_StaticFree(expressionRegisters);
		expressionRegisters = nullptr;
	}
	if (constantRegisters) {
		R_StaticFree(constantRegisters);
		constantRegisters = nullptr;
	}
	if (ops) {
		R_StaticFree(ops);
		ops = nullptr;
	}
}

// These three hooks are shared by all materials and start out null. Parse, FreeData and
// ReleaseCinematic each test their own before calling it.
bool (axMaterial::*axMaterial::textParser)(const char *, int) = nullptr;
void (*axMaterial::backEndFence)() = nullptr;
void (*axMaterial::releaseVideo)(axCinematic *) = nullptr;

bool axMaterial::Parse(const char *text, int textLength) {
	if (textParser) {
		return (this->*textParser)(text, textLength);
	}
	// No renderer to parse for: the material keeps its text and draws nothing.
	axLexer src;
	OpenBody(src, text, textLength);
	ResetToDefaults();
	// No keyword is read on this path, so the defaults stand: even a text that says "nonsolid"
	// leaves the material with CONTENTS_SOLID.
	src.SkipBracedSection(false);
	return true;
}

void axMaterial::Print() const {
	// The predefined registers are inputs rather than values of this material, so the listing
	// starts after them.
	for (int i = EXP_REG_NUM_PREDEFINED; i < numRegisters; i++) {
		axLib::common->Printf("register %i: %f\n", i, expressionRegisters[i]);
	}
	axLib::common->Printf("\n");
	// The sound op has a name too, so no kind reads past the table.
	static const char *const opNames[] = {"OP_TYPE_ADD", "OP_TYPE_SUBTRACT", "OP_TYPE_MULTIPLY", "OP_TYPE_DIVIDE",
		"OP_TYPE_MOD", "OP_TYPE_TABLE", "OP_TYPE_GT", "OP_TYPE_GE", "OP_TYPE_LT", "OP_TYPE_LE", "OP_TYPE_EQ",
		"OP_TYPE_NE", "OP_TYPE_AND", "OP_TYPE_OR", "OP_TYPE_SOUND"};
	for (int i = 0; i < numOps; i++) {
		const expOp_t &op = ops[i];
		// For a table op, a is the index of a table declaration and not a register, so it is
		// printed by name; b is the register used to look it up.
		if (op.opType == OP_TYPE_TABLE) {
			const axDecl *table = declManager->DeclByIndex(DECL_TABLE, op.a, false);
			axLib::common->Printf("%i = %s[ %i ]\n", op.c, table ? table->GetName() : "", op.b);
		} else {
			axLib::common->Printf("%i = %i %s %i\n", op.c, op.a, opNames[op.opType], op.b);
		}
	}
}

const char *axMaterial::ImageName() const {
	if (numStages && stages && stages[0].texture.image) {
		return stages[0].texture.image->imgName.Text();
	}
	return "_scratch";
}

const float *axMaterial::ConstantRegisters() const {
	return r_useConstantMaterials.GetInteger() ? constantRegisters : nullptr;
}

const shaderStage_t *axMaterial::GetBumpStage() const {
	for (int i = 0; i < numStages; i++) {
		if (stages[i].lighting == SL_BUMP) {
			return &stages[i];
		}
	}
	return nullptr;
}

// Stages that disagree get only a warning from CheckCullAndTexgens, so the first generated one in
// sorted order decides here.
texgen_t axMaterial::Texgen() const {
	for (int i = 0; i < numStages; i++) {
		if (stages[i].texture.texgen != TG_EXPLICIT) {
			return stages[i].texture.texgen;
		}
	}
	return TG_EXPLICIT;
}

// A result of 0 means there is no stage or no image, so a caller must test it before dividing by
// it.
int axMaterial::GetImageWidth() const {
	return numStages && stages[0].texture.image ? stages[0].texture.image->uploadWidth : 0;
}

int axMaterial::GetImageHeight() const {
	return numStages && stages[0].texture.image ? stages[0].texture.image->uploadHeight : 0;
}

int axMaterial::CinematicLength() const {
	return numStages && stages[0].texture.cinematic ? stages[0].texture.cinematic->AnimationLength() : 0;
}

void axMaterial::ResetCinematicTime(int) const {
	for (int i = 0; i < numStages; i++) {
		if (stages[i].texture.cinematic) {
			stages[i].texture.cinematic->ResetTime();
		}
	}
}

// Const covers the stages pointer but not the stages themselves, so the videos can be dropped
// here. Afterwards CinematicLength gives 0 and ResetCinematicTime skips these stages.
void axMaterial::CloseCinematic() const {
	for (int i = 0; i < numStages; i++) {
		if (stages[i].texture.cinematic) {
			stages[i].texture.cinematic->Close();
			ReleaseCinematic(stages[i].texture);
		}
	}
}

void axMaterial::SetImageClassifications(int tag) const {
	for (int i = 0; i < numStages; i++) {
		if (stages[i].texture.image) {
			stages[i].texture.image->SetClassification(tag);
		}
	}
}

// An image is counted once per stage, so one that two stages share gains two references for each
// call.
void axMaterial::AddReference() {
	refCount++;
	for (int i = 0; i < numStages; i++) {
		if (stages[i].texture.image) {
			stages[i].texture.image->references++;
		}
	}
}

void axMaterial::SetGui(const char *name) const {
	gui = uiManager->FindGui(name, true, false, true);
}

