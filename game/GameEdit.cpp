#include "game/GameEdit.h"

#include "lib/core/Dict.h"
#include "renderer/RenderWorld.h"

namespace {
axGameEdit gameEditLocal;
}

axGameEdit *gameEdit = &gameEditLocal;

void axGameEdit::ParseSpawnArgsToRenderLight(const axDict *args, renderLight_t *renderLight) {
	*renderLight = renderLight_t{};
	renderLight->axis.Identity();
	renderLight->pointLight = true;
	args->GetVector("origin", "", renderLight->origin);
	args->GetVector("light_radius", "300 300 300", renderLight->lightRadius);
	axVec3 color;
	args->GetVector("_color", "1 1 1", color);
	for (int i = 0; i < 3; i++) {
		renderLight->shaderParms[i] = color[i];
	}
	renderLight->shaderParms[3] = 1.0f;
}
