// The buffer calls of a GL that keeps nothing, so front-end code runs without a window.
#ifndef VORN3_TESTS_SUPPORT_NOVERTEXBUFFERS_H
#define VORN3_TESTS_SUPPORT_NOVERTEXBUFFERS_H

#include "renderer/VertexCache.h"

// The buffer calls of a GL that keeps nothing: the vertex cache keeps heap
// copies, so front-end code runs without a window.
class axNoVertexBuffers : public axVertexBufferCalls {
public:
	uint32_t GenBuffer() override { return 1; }
	void DeleteBuffer(uint32_t) override {}
	void BindBuffer(bufferTarget_t, uint32_t) override {}
	void BufferData(bufferTarget_t, int, const void *, bufferUsage_t) override {}
	void BufferSubData(bufferTarget_t, int, int, const void *) override {}
};

#endif
