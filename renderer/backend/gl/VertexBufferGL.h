// The vertex cache's buffers over the current GL context.
#ifndef VORN3_RENDERER_BACKEND_GL_VERTEXBUFFERGL_H
#define VORN3_RENDERER_BACKEND_GL_VERTEXBUFFERGL_H

#include "renderer/VertexCache.h"

// The vertex cache's buffers as ARB buffer objects of the current context.
class axVertexBufferGL : public axVertexBufferCalls {
public:
	uint32_t GenBuffer() override;
	void DeleteBuffer(uint32_t name) override;
	void BindBuffer(uint32_t target, uint32_t name) override;
	void BufferData(uint32_t target, int size, const void *data, uint32_t usage) override;
	void BufferSubData(uint32_t target, int offset, int size, const void *data) override;
};

extern axVertexBufferGL vertexBufferGL;

#endif
