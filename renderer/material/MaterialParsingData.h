// The scratch area of one material parse.
#ifndef VORN3_RENDERER_MATERIAL_MATERIALPARSINGDATA_H
#define VORN3_RENDERER_MATERIAL_MATERIALPARSINGDATA_H

#include "lib/text/Token.h"
#include "renderer/material/Material.h"
#include "renderer/material/MaterialExpression.h"

// The scratch area of one material parse: registers and ops at their
// limits and every stage, copied into the material at exactly the used
// size when the parse ends.
struct mtrParsingData_t {
	explicit mtrParsingData_t(const char *materialName) : compiler(materialName) {}

	axExpressionCompiler compiler;
	shaderStage_t parseStages[MAX_SHADER_STAGES] = {};
	bool forceOverlays = false;
};

// Material keywords compare without case.
inline bool MaterialKeyword(const axToken &token, const char *keyword) {
	return !axStr::CompareNoCase(token.Text(), keyword);
}

#endif
