// The vertex cache's buffer calls on the current GL context.
#include "renderer/backend/gl/VertexBufferGL.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include "renderer/backend/gl/GLExtensions.h"

// Hands the vertex cache's buffer work to the ARB buffer functions held in glExtensions, which
// must be filled in before the first call, with two switch functions turning targets and usages
// into the GL's numbers.
axVertexBufferGL vertexBufferGL;

uint32_t GL_BufferTarget(bufferTarget_t target) {
	switch (target) {
	case BT_VERTICES:
		return GL_ARRAY_BUFFER_ARB;
	case BT_INDICES:
		return GL_ELEMENT_ARRAY_BUFFER_ARB;
	default:
		// GL_NONE is no buffer target, so the GL rejects a call made with it.
		return GL_NONE;
	}
}

uint32_t GL_BufferUsage(bufferUsage_t usage) {
	switch (usage) {
	case BU_STATIC:
		return GL_STATIC_DRAW_ARB;
	case BU_STREAM:
		return GL_STREAM_DRAW_ARB;
	case BU_DYNAMIC:
		return GL_DYNAMIC_DRAW_ARB;
	default:
		return GL_NONE;
	}
}

uint32_t axVertexBufferGL::GenBuffer() {
	GLuint name = 0;
	glExtensions.glGenBuffersARB(1, &name);
	return name;
}

void axVertexBufferGL::DeleteBuffer(uint32_t name) {
	const GLuint buffer = name;
	glExtensions.glDeleteBuffersARB(1, &buffer);
}

// The data calls below name no buffer: they act on the one last bound here to the same target.
void axVertexBufferGL::BindBuffer(bufferTarget_t target, uint32_t name) {
	glExtensions.glBindBufferARB(GL_BufferTarget(target), name);
}

// Replaces the buffer's whole store; null data reserves size bytes with undefined contents.
void axVertexBufferGL::BufferData(bufferTarget_t target, int size, const void *data, bufferUsage_t usage) {
	glExtensions.glBufferDataARB(GL_BufferTarget(target), size, data, GL_BufferUsage(usage));
}

void axVertexBufferGL::BufferSubData(bufferTarget_t target, int offset, int size, const void *data) {
	glExtensions.glBufferSubDataARB(GL_BufferTarget(target), offset, size, data);
}
