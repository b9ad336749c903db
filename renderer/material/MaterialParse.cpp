// A material's parse: the scratch area, the body, the values derived from
// it and the exactly sized copies the material keeps.

#include <cstring>
#include <memory>

#include "framework/CVarSystem.h"
#include "framework/Common.h"
#include "lib/text/Lexer.h"
#include "renderer/backend/BackEndCVars.h"
#include "renderer/BackEndChoice.h"
#include "renderer/DrawStateBits.h"
#include "renderer/cinematic/Cinematic.h"
#include "renderer/image/ImageManager.h"
#include "renderer/image/ImageProgram.h"
#include "renderer/material/Material.h"
#include "renderer/material/MaterialParsingData.h"
#include "renderer/RenderMemory.h"
#include "renderer/RenderThread.h"

namespace {

// The render thread plays a stage's video through a "cinematic_temp" image:
// the video goes once the back end has finished the frame it draws and
// every image has let go of it.
void ReleaseStageVideo(axCinematic *video) {
	R_WaitRenderThreadDone();
	imageManager->DropCinematic(video);
	delete video;
}

}  // namespace

// Connects the parser, the wait for the back end and the release of videos as one set;
// RemoveParser clears the same three.
void axMaterial::InstallParser() {
	textParser = &axMaterial::ParseText;
	backEndFence = R_WaitRenderThreadDone;
	releaseVideo = ReleaseStageVideo;
}

void axMaterial::RemoveParser() {
	textParser = nullptr;
	backEndFence = nullptr;
	releaseVideo = nullptr;
}

void axMaterial::SetDefaulted() {
	materialFlags |= MF_DEFAULTED;
	// During a parse the compiler's flag is set too, since its methods test that one to stop
	// early. ParsingDefaulted carries the flag the other way.
	if (parsingData) {
		parsingData->compiler.defaulted = true;
	}
}

const char *axMaterial::ReadImageProgram(axLexer &src) {
	const char *program = SkipImageProgram(src);
	if (!program) {
		SetDefaulted();
		// The caller gets a usable name even after a failure, so it needs no null test.
		return "_default";
	}
	return program;
}

bool axMaterial::ParsingDefaulted() {
	if (parsingData && parsingData->compiler.defaulted) {
		materialFlags |= MF_DEFAULTED;
	}
	return IsDefaulted();
}

const shaderStage_t *axMaterial::ParsedStages() const {
	// Until FinishParse has made the copies, the stages being read live in the scratch area.
	return parsingData ? parsingData->parseStages : stages;
}

bool axMaterial::ParseText(const char *text, int textLength) {
	axLexer src;
	OpenBody(src, text, textLength);
	ResetToDefaults();

	// The scratch area goes on the heap because it is large: the compiler's registers, flags and
	// ops alone take about 84 KB.
	std::unique_ptr<mtrParsingData_t> scratch = std::make_unique<mtrParsingData_t>(GetName());
	parsingData = scratch.get();
	ParseMaterial(src);
	// Copying files for a build wants the editor image referenced too.
	if (cvarSystem->GetCVarInteger("fs_copyFiles") && !editorImage) {
		GetEditorImage();
	}
	// The order matters: DeriveValues edits the scratch stages and FinishParse then copies them.
	// parsingData is cleared last, before scratch frees what it points to.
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

	// A coverage already set during the parse, such as MC_PERFORATED from alphaTest, is kept.
	if (coverage == MC_BAD) {
		if (!numStages) {
			coverage = MC_TRANSLUCENT;
		} else {
			coverage = MC_OPAQUE;
			bool lit = false;
			for (int i = 0; i < numStages; i++) {
				lit |= parseStages[i].lighting != SL_AMBIENT;
			}
			// One lit stage is enough to make the material opaque. With ambient stages alone the
			// first blend decides: "add" has a destination factor other than zero and "filter" a
			// source factor of GLS_SRCBLEND_DST_COLOR, so both turn translucent.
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

	// This uses the coverage as it stands here; the post-process step below changes coverage
	// without coming back to these flags.
	if (coverage == MC_TRANSLUCENT) {
		materialFlags |= MF_NOSHADOWS;
		editorAlpha = 0.5f;
	} else {
		contentFlags |= CONTENTS_OPAQUE;
		editorAlpha = 1.0f;
	}

	if (sort == SS_BAD) {
		// Polygon offset is tested first, so a translucent material with an offset sorts as a
		// decal.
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
			// A portal sky keeps its own sort and coverage even when it reads the current render.
			if (sort != SS_PORTAL_SKY) {
				sort = SS_POST_PROCESS;
				coverage = MC_TRANSLUCENT;
			}
			break;
		}
	}

	// Must follow the post-process test, which can still change both sort and coverage.
	// Post-process stages keep the depth bits they were parsed with.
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

	// forceOverlays outranks the tests below it. When neither branch applies, allowOverlays keeps
	// its earlier value.
	if (parsingData->forceOverlays) {
		allowOverlays = true;
	} else if (!IsDrawn() || coverage != MC_OPAQUE || (surfaceFlags & SURF_NOIMPACT)) {
		allowOverlays = false;
	}

	// Every back end draws lights; without them the diffuse map stands in.
	if (hasBump && r_noLight.GetInteger()) {
		for (int i = 0; i < numStages; i++) {
			if (parseStages[i].lighting == SL_DIFFUSE) {
				parseStages[i].lighting = SL_AMBIENT;
				parseStages[i].drawStateBits = GLS_AMBIENT_STANDIN;
				// This stage was counted as diffuse in the first loop, so the ambient count is
				// corrected by hand.
				numAmbientStages++;
				break;
			}
		}
	}
	if (hasBump && (backEndChoice == BE_ARB2 || backEndChoice == BE_GLSL)) {
		for (int i = 0; i < numStages; i++) {
			if (parseStages[i].lighting == SL_BUMP) {
				// The stage stays SL_BUMP yet counts as ambient. The assignment replaces the depth
				// bits added above, so it has to come after that loop.
				parseStages[i].drawStateBits = GLS_AMBIENT_STANDIN;
				numAmbientStages++;
				break;
			}
		}
	}
}

void axMaterial::FinishParse() {
	const axExpressionCompiler &compiler = parsingData->compiler;
	if (numStages) {
		const int bytes = numStages * static_cast<int>(sizeof(shaderStage_t));
		stages = static_cast<shaderStage_t *>(R_StaticAlloc(bytes));
		// A bytewise copy: pointers inside a stage, such as newStage and the video, pass to the
		// material's copy as they are.
		std::memcpy(stages, parsingData->parseStages, bytes);
	}
	numOps = compiler.numOps;
	if (numOps) {
		const int bytes = numOps * static_cast<int>(sizeof(expOp_t));
		ops = static_cast<expOp_t *>(R_StaticAlloc(bytes));
		std::memcpy(ops, compiler.ops, bytes);
	}
	numRegisters = compiler.numRegisters;
	// The count starts at EXP_REG_NUM_PREDEFINED, so this size is not zero even for a material
	// without expressions.
	const int registerBytes = numRegisters * static_cast<int>(sizeof(float));
	expressionRegisters = static_cast<float *>(R_StaticAlloc(registerBytes));
	std::memcpy(expressionRegisters, compiler.registers, registerBytes);

	// With no term that changes, one evaluation now serves for good. Ops may still exist here, for
	// example a subtraction of two constants or a table with a fixed index, and they need neither
	// view nor emitter.
	if (compiler.registersAreConstant) {
		constantRegisters = static_cast<float *>(R_ClearedStaticAlloc(registerBytes));
		const float zeroParms[MAX_ENTITY_SHADER_PARMS] = {};
		R_EvaluateExpression(ops, numOps, expressionRegisters, numRegisters, constantRegisters, zeroParms, nullptr,
			nullptr);
	}
}

