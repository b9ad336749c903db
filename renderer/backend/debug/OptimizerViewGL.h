// The map compiler's optimiser view through the GL.
#ifndef VORN3_RENDERER_BACKEND_DEBUG_OPTIMIZERVIEWGL_H
#define VORN3_RENDERER_BACKEND_DEBUG_OPTIMIZERVIEWGL_H

#include "renderer/backend/BackEnd.h"

// Immediate-mode points, lines and triangles over the whole window.
class axOptimizerViewGL : public axOptimizerView {
public:
	void Clear(const axBounds &area) override;
	void Point(const axVec3 &p, const axVec4 &color) override;
	void Line(const axVec3 &a, const axVec3 &b, const axVec4 &color) override;
	void Triangle(const axVec3 &a, const axVec3 &b, const axVec3 &c, const axVec4 &color) override;
	void Flush() override;
};

extern axOptimizerViewGL optimizerViewGL;

#endif
