/*
 * Turns a material's text into compact arrays of stages, expression ops and registers, and answers
 * queries about them. Parse fills a temporary parsing record, DeriveValues settles coverage, sort
 * and draw state on the parsed stages, and FinishParse copies the results into heap arrays that
 * FreeData releases. While that record exists the stages are found there and not in the member
 * array, so code that can run during a parse has to go through ParsedStages.
 */
#include "renderer/Material.h"

#include <cstring>
#include <memory>

#include "framework/CVarSystem.h"
#include "framework/Common.h"
#include "gui/UserInterface.h"
#include "lib/text/Lexer.h"
#include "platform/GLimp.h"
#include "renderer/BackEndCVars.h"
#include "renderer/BackEndChoice.h"
#include "renderer/Cinematic.h"
#include "renderer/DrawStateBits.h"
#include "renderer/ImageManager.h"
#include "renderer/MaterialParsingData.h"
#include "renderer/MegaTexture.h"
#include "renderer/RenderMemory.h"

axMaterial::axMaterial() {
	// The editor image name is set here only: it survives re-parses until
	// the keyword is read again.
	CommonInit();
}

axMaterial::~axMaterial() {
	FreeData();
}

// Nulls the owned pointers before FreeData can see them; ResetToDefaults does not touch them.
void axMaterial::CommonInit() {
	ops = nullptr;
	expressionRegisters = nullptr;
	constantRegisters = nullptr;
	stages = nullptr;
	parsingData = nullptr;
	ResetToDefaults();
}

// Clears the counts without freeing the arrays. FreeData uses numStages to reach what the stages
// own, so it has to run before this on a material that holds data.
void axMaterial::ResetToDefaults() {
	desc = "<none>";
	renderBump.Empty();
	lightFalloffImage = nullptr;
	entityGui = 0;
	gui = nullptr;
	noFog = false;
	spectrum = 0;
	polygonOffset = 0.0f;
	contentFlags = CONTENTS_SOLID;
	surfaceFlags = SURFTYPE_NONE;
	materialFlags = 0;
	decalInfo.stayTime = 10000;
	decalInfo.fadeTime = 4000;
	for (int i = 0; i < 4; i++) {
		decalInfo.start[i] = 1.0f;
		decalInfo.end[i] = 0.0f;
	}
	// SS_BAD here and MC_BAD below mean that the text has set nothing; DeriveValues replaces
	// whichever is left.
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
}

// The mark is kept in two places during a parse, because the compiler can raise it on its own;
// ParsingDefaulted carries it back the other way.
void axMaterial::SetDefaulted() {
	materialFlags |= MF_DEFAULTED;
	if (parsingData) {
		parsingData->compiler.defaulted = true;
	}
}

bool axMaterial::ParsingDefaulted() {
	if (parsingData && parsingData->compiler.defaulted) {
		materialFlags |= MF_DEFAULTED;
	}
	return IsDefaulted();
}

// Can be null when no parse is running and the material has no stages, so test numStages before
// indexing.
const shaderStage_t *axMaterial::ParsedStages() const {
	return parsingData ? parsingData->parseStages : stages;
}

bool axMaterial::SetDefaultText() {
	// A material nobody wrote, named like an image, draws that image.
	axStr text;
	// The name goes in twice, as the material's own and as the image to map.
	axStr::Format(text,
		"material %s // IMPLICITLY GENERATED\n{\n{\nblend blend\ncolored\nmap \"%s\"\nclamp\n}\n}\n", GetName(),
		GetName());
	SetText(text.Text());
	return true;
}

const char *axMaterial::DefaultDefinition() const {
	return "{\n\t{\n\t\tblend\tblend\n\t\tmap\t\t_default\n\t}\n}";
}

// Counts the object alone, not the arrays it points to.
size_t axMaterial::Size() const {
	return sizeof(axMaterial);
}

// Each pointer is nulled once released, so a second call does nothing.
void axMaterial::FreeData() {
	if (stages) {
		for (int i = 0; i < numStages; i++) {
			// The stage array is raw memory whose release runs no destructors, so what the stages
			// own must go first.
			delete stages[i].texture.cinematic;
			stages[i].texture.cinematic = nullptr;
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

bool axMaterial::Parse(const char *text, int textLength) {
	axLexer src;
	OpenBody(src, text, textLength);
	ResetToDefaults();

	std::unique_ptr<mtrParsingData_t> scratch = std::make_unique<mtrParsingData_t>(GetName());
	// Points into scratch, which dies when this function returns, so it is cleared below before
	// any return.
	parsingData = scratch.get();
	ParseMaterial(src);
	// Copying files for a build wants the editor image referenced too.
	if (cvarSystem->GetCVarInteger("fs_copyFiles") && !editorImage) {
		// Runs while parsingData is still set, so the choice is made among the parsed stages.
		GetEditorImage();
	}
	// Edits the parsed stages in place, so it must come before FinishParse copies them.
	DeriveValues();
	FinishParse();
	parsingData = nullptr;

	if (IsDefaulted()) {
		MakeDefault();
		return false;
	}
	return true;
}

void axMaterial::DeriveValues() {
	shaderStage_t *parseStages = parsingData->parseStages;
	bool hasBump = false;
	numAmbientStages = 0;
	for (int i = 0; i < numStages; i++) {
		numAmbientStages += parseStages[i].lighting == SL_AMBIENT;
		hasBump |= parseStages[i].lighting == SL_BUMP;
	}

	hasSubview = sort == SS_SUBVIEW;
	for (int i = 0; i < numStages; i++) {
		hasSubview |= parseStages[i].texture.dynamic != DI_STATIC;
	}

	if (coverage == MC_BAD) {
		if (!numStages) {
			coverage = MC_TRANSLUCENT;
		} else {
			coverage = MC_OPAQUE;
			bool lit = false;
			for (int i = 0; i < numStages; i++) {
				lit |= parseStages[i].lighting != SL_AMBIENT;
			}
			if (!lit) {
				// A first pass that reads or adds to what is drawn below shows it through.
				const int bits = parseStages[0].drawStateBits;
				const int srcFactor = bits & GLS_SRCBLEND_BITS;
				if ((bits & GLS_DSTBLEND_BITS) != GLS_DSTBLEND_ZERO || srcFactor == GLS_SRCBLEND_DST_COLOR ||
					srcFactor == GLS_SRCBLEND_ONE_MINUS_DST_COLOR || srcFactor == GLS_SRCBLEND_DST_ALPHA ||
					srcFactor == GLS_SRCBLEND_ONE_MINUS_DST_ALPHA) {
					coverage = MC_TRANSLUCENT;
				}
			}
		}
	}

	// Acts on the coverage known so far; the post-process step further down changes coverage
	// without returning here.
	if (coverage == MC_TRANSLUCENT) {
		materialFlags |= MF_NOSHADOWS;
		editorAlpha = 0.5f;
	} else {
		contentFlags |= CONTENTS_OPAQUE;
		editorAlpha = 1.0f;
	}

	// A sort given in the text is kept. Otherwise polygon offset takes precedence over
	// translucency.
	if (sort == SS_BAD) {
		if (TestMaterialFlag(MF_POLYGONOFFSET)) {
			sort = SS_DECAL;
		} else if (coverage == MC_TRANSLUCENT) {
			sort = SS_MEDIUM;
		} else {
			sort = SS_OPAQUE;
		}
	}

	// Drawing what was rendered so far makes a post-process pass.
	const axImage *currentRender = imageManager->currentRenderImage;
	for (int i = 0; i < numStages; i++) {
		const shaderStage_t &stage = parseStages[i];
		bool readsRender = stage.texture.image == currentRender;
		if (stage.newStage) {
			for (int j = 0; j < stage.newStage->numFragmentProgramImages; j++) {
				readsRender |= stage.newStage->fragmentProgramImages[j] == currentRender;
			}
		}
		if (readsRender) {
			// A portal sky keeps its sort and coverage even when it reads the current render. In
			// either case the first such stage ends the search.
			if (sort != SS_PORTAL_SKY) {
				sort = SS_POST_PROCESS;
				coverage = MC_TRANSLUCENT;
			}
			break;
		}
	}

	// GLS_DEPTHMASK turns depth writes off, so a translucent stage with 0x65 becomes 0x165, and an
	// opaque one with 0 becomes 0x20100. Post-process materials keep the bits they were parsed
	// with.
	if (sort != SS_POST_PROCESS) {
		for (int i = 0; i < numStages; i++) {
			shaderStage_t &stage = parseStages[i];
			if (coverage == MC_TRANSLUCENT || stage.ignoreAlphaTest) {
				stage.drawStateBits |= GLS_DEPTHMASK;
			} else {
				// Opaque and perforated passes match the depth laid down exactly.
				stage.drawStateBits |= GLS_DEPTHMASK | GLS_DEPTHFUNC_EQUAL;
			}
		}
	}

	// A forced overlay setting wins over every reason to refuse overlays below.
	if (parsingData->forceOverlays) {
		allowOverlays = true;
	} else if (!IsDrawn() || coverage != MC_OPAQUE || (surfaceFlags & SURF_NOIMPACT)) {
		allowOverlays = false;
	}

	// Only the first diffuse stage is turned into an ambient one, and the count made at the top is
	// raised to match. The state is assigned, not combined, so the depth bits added above are
	// dropped.
	if (hasBump && (r_noLight.GetInteger() || backEndIsARB)) {
		for (int i = 0; i < numStages; i++) {
			if (parseStages[i].lighting == SL_DIFFUSE) {
				parseStages[i].lighting = SL_AMBIENT;
				parseStages[i].drawStateBits = GLS_AMBIENT_STANDIN;
				numAmbientStages++;
				break;
			}
		}
	}
	if (hasBump && (backEndChoice == BE_ARB2 || backEndChoice == BE_GLSL)) {
		for (int i = 0; i < numStages; i++) {
			// The stage keeps its SL_BUMP lighting, so GetBumpStage still finds it although it is
			// now counted among the ambient stages.
			if (parseStages[i].lighting == SL_BUMP) {
				parseStages[i].drawStateBits = GLS_AMBIENT_STANDIN;
				numAmbientStages++;
				break;
			}
		}
	}
}

// Allocates each array at its exact final size; with no stages or no ops, that allocation is
// skipped.
void axMaterial::FinishParse() {
	const axExpressionCompiler &compiler = parsingData->compiler;
	if (numStages) {
		const int bytes = numStages * static_cast<int>(sizeof(shaderStage_t));
		stages = static_cast<shaderStage_t *>(R_StaticAlloc(bytes));
		// A byte copy, so the pointers to cinematics and newStage records are carried over, and
		// FreeData releases them from the member array.
		std::memcpy(stages, parsingData->parseStages, bytes);
	}
	numOps = compiler.numOps;
	if (numOps) {
		const int bytes = numOps * static_cast<int>(sizeof(expOp_t));
		ops = static_cast<expOp_t *>(R_StaticAlloc(bytes));
		std::memcpy(ops, compiler.ops, bytes);
	}
	numRegisters = compiler.numRegisters;
	const int registerBytes = numRegisters * static_cast<int>(sizeof(float));
	expressionRegisters = static_cast<float *>(R_StaticAlloc(registerBytes));
	std::memcpy(expressionRegisters, compiler.registers, registerBytes);

	// Constant registers do not depend on parms, view or sound, so one evaluation with zeros and
	// nulls gives values that hold for every draw.
	if (compiler.registersAreConstant) {
		constantRegisters = static_cast<float *>(R_ClearedStaticAlloc(registerBytes));
		const float zeroParms[MAX_ENTITY_SHADER_PARMS] = {};
		R_EvaluateExpression(ops, numOps, expressionRegisters, numRegisters, constantRegisters, zeroParms, nullptr,
			nullptr);
	}
}

// Skips the predefined registers and prints each op as destination, operand, operator, operand,
// with registers shown by index.
void axMaterial::Print() const {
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
		// For a table op, a is the table's declaration index and not a register; b is the register
		// that supplies the lookup position.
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

// Null means the caller has to use EvaluateRegisters, either because the setting is off or because
// the values vary.
const float *axMaterial::ConstantRegisters() const {
	return r_useConstantMaterials.GetInteger() ? constantRegisters : nullptr;
}

// registers needs room for numRegisters floats.
void axMaterial::EvaluateRegisters(float *registers, const float shaderParms[MAX_ENTITY_SHADER_PARMS],
	const renderView_t *view, axSoundEmitter *emitter) const {
	R_EvaluateExpression(ops, numOps, expressionRegisters, numRegisters, registers, shaderParms, view, emitter);
}

const shaderStage_t *axMaterial::GetBumpStage() const {
	for (int i = 0; i < numStages; i++) {
		if (stages[i].lighting == SL_BUMP) {
			return &stages[i];
		}
	}
	return nullptr;
}

// The first stage with a generated mode speaks for the whole material.
texgen_t axMaterial::Texgen() const {
	for (int i = 0; i < numStages; i++) {
		if (stages[i].texture.texgen != TG_EXPLICIT) {
			return stages[i].texture.texgen;
		}
	}
	return TG_EXPLICIT;
}

// Looks at stage 0 only and gives 0 when it has no image.
int axMaterial::GetImageWidth() const {
	return numStages && stages[0].texture.image ? stages[0].texture.image->uploadWidth : 0;
}

int axMaterial::GetImageHeight() const {
	return numStages && stages[0].texture.image ? stages[0].texture.image->uploadHeight : 0;
}

int axMaterial::CinematicLength() const {
	return numStages && stages[0].texture.cinematic ? stages[0].texture.cinematic->AnimationLength() : 0;
}

void axMaterial::UpdateCinematic(int time) const {
	// With the render thread the image's upload decodes the frames.
	if (glimpRenderThreadEnabled || !numStages || !stages[0].texture.cinematic) {
		return;
	}
	stages[0].texture.cinematic->ImageForTime(time);
}

// The argument is ignored; every cinematic is reset through its own ResetTime.
void axMaterial::ResetCinematicTime(int) const {
	for (int i = 0; i < numStages; i++) {
		if (stages[i].texture.cinematic) {
			stages[i].texture.cinematic->ResetTime();
		}
	}
}

void axMaterial::CloseCinematic() const {
	for (int i = 0; i < numStages; i++) {
		if (stages[i].texture.cinematic) {
			stages[i].texture.cinematic->Close();
			delete stages[i].texture.cinematic;
			// Without this, FreeData would delete the same cinematic a second time.
			stages[i].texture.cinematic = nullptr;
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

// A stage with a newStage reloads only its fragment program images; its texture.image is passed
// over.
void axMaterial::ReloadImages(bool force) const {
	for (int i = 0; i < numStages; i++) {
		const newShaderStage_t *newStage = stages[i].newStage;
		if (newStage) {
			for (int j = 0; j < newStage->numFragmentProgramImages; j++) {
				if (newStage->fragmentProgramImages[j]) {
					newStage->fragmentProgramImages[j]->Reload(false, force);
				}
			}
		} else if (stages[i].texture.image) {
			stages[i].texture.image->Reload(false, force);
		}
	}
}

// Images are counted once per stage, so one used by two stages gains two references.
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

// The result is cached. A named editor image comes first, then the first diffuse stage's image,
// then stage 0's, and finally the default image.
axImage *axMaterial::GetEditorImage() const {
	if (editorImage) {
		return editorImage;
	}
	if (editorImageName.Length()) {
		editorImage = imageManager->ImageFromFile(editorImageName.Text(), TF_DEFAULT, true, TR_REPEAT, TD_DEFAULT);
	} else if (numStages) {
		const shaderStage_t *parsed = ParsedStages();
		int chosen = 0;
		for (int i = 0; i < numStages; i++) {
			if (parsed[i].lighting == SL_DIFFUSE) {
				chosen = i;
				break;
			}
		}
		editorImage = parsed[chosen].texture.image;
	}
	if (!editorImage) {
		// The fallback is cached as well, so later calls return it without searching again.
		editorImage = imageManager->defaultImage;
	}
	return editorImage;
}
