// The back end's state and its texture-unit selection.
#include "renderer/backend/BackEnd.h"

#include "framework/Common.h"
#include "lib/core/Lib.h"
#include "platform/GLimp.h"
#include "renderer/image/ImageManager.h"
#include "renderer/image/TextureUpload.h"

// Holds the back end's shared state and switches texture units through its cached currentUnit.
rbState_t backEnd;
axOptimizerView *optimizerView = nullptr;

void GL_SelectTexture(int unit) {
	if (backEnd.glState.currentUnit == unit) {
		return;
	}
	// Valid units run from 0 to maxTextureUnits - 1; a refused one leaves the selection unchanged.
	if (unit < 0 || unit >= glConfig.maxTextureUnits) {
		axLib::common->Warning("GL_SelectTexture: unit = %i", unit);
		return;
	}
	textureUpload->ActiveTextureUnit(unit);
	backEnd.glState.currentUnit = unit;
}
