// What a parsed material does with its images and videos at run time, and
// the evaluation of its registers.

#include "platform/GLimp.h"
#include "renderer/cinematic/Cinematic.h"
#include "renderer/image/ImageManager.h"
#include "renderer/material/Material.h"

// Evaluates a material's registers through R_EvaluateExpression, advances the first stage's video,
// reloads stage images and picks the image an editor shows. The methods are const; the editor
// image is found on first request and then kept.
void axMaterial::EvaluateRegisters(float *registers, const float shaderParms[MAX_ENTITY_SHADER_PARMS],
	const renderView_t *view, axSoundEmitter *emitter) const {
	R_EvaluateExpression(ops, numOps, expressionRegisters, numRegisters, registers, shaderParms, view, emitter);
}

void axMaterial::UpdateCinematic(int time) const {
	// With the render thread the image's upload decodes the frames.
	if (glimpRenderThreadEnabled || !numStages || !stages[0].texture.cinematic) {
		return;
	}
	stages[0].texture.cinematic->ImageForTime(time);
}

void axMaterial::ReloadImages(bool force) const {
	for (int i = 0; i < numStages; i++) {
		const newShaderStage_t *newStage = stages[i].newStage;
		if (newStage) {
			for (int j = 0; j < newStage->numFragmentProgramImages; j++) {
				// Units may be numbered with gaps, which leaves null slots below the count.
				if (newStage->fragmentProgramImages[j]) {
					newStage->fragmentProgramImages[j]->Reload(false, force);
				}
			}
		} else if (stages[i].texture.image) {
			stages[i].texture.image->Reload(false, force);
		}
	}
}

axImage *axMaterial::GetEditorImage() const {
	if (editorImage) {
		return editorImage;
	}
	if (editorImageName.Length()) {
		editorImage = imageManager->ImageFromFile(editorImageName.Text(), TF_DEFAULT, true, TR_REPEAT, TD_DEFAULT);
	} else if (numStages) {
		// ParseText can call this before the stages are copied, so they are read through
		// ParsedStages.
		const shaderStage_t *parsed = ParsedStages();
		int chosen = 0;
		for (int i = 0; i < numStages; i++) {
			// The first diffuse stage wins, otherwise stage 0.
			if (parsed[i].lighting == SL_DIFFUSE) {
				chosen = i;
				break;
			}
		}
		editorImage = parsed[chosen].texture.image;
	}
	// A stage drawing a video may have no image.
	if (!editorImage) {
		editorImage = imageManager->defaultImage;
	}
	return editorImage;
}
