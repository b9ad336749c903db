// The vertex cache's buffers over the current GL context.
#ifndef VORN3_RENDERER_BACKEND_GL_VERTEXBUFFERGL_H
#define VORN3_RENDERER_BACKEND_GL_VERTEXBUFFERGL_H

#include "renderer/VertexCache.h"

// The GL's numbers for the renderer's buffer targets and usages.
uint32_t GL_BufferTarget(bufferTarget_t target);
uint32_t GL_BufferUsage(bufferUsage_t usage);

// The vertex cache's buffers as ARB buffer objects of the current context.
class axVertexBufferGL : public axVertexBufferCalls {
public:
	uint32_t GenBuffer() override;
	void DeleteBuffer(uint32_t name) override;
	void BindBuffer(bufferTarget_t target, uint32_t name) override;
	void BufferData(bufferTarget_t target, int size, const void *data, bufferUsage_t usage) override;
	void BufferSubData(bufferTarget_t target, int offset, int size, const void *data) override;
};

extern axVertexBufferGL vertexBufferGL;

#endif
