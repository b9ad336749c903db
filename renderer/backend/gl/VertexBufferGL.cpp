// The vertex cache's buffer calls on the current GL context.
#define GL_GLEXT_PROTOTYPES
#include "renderer/backend/gl/VertexBufferGL.h"

#include <GL/gl.h>
#include <GL/glext.h>

axVertexBufferGL vertexBufferGL;

uint32_t axVertexBufferGL::GenBuffer() {
	GLuint name = 0;
	glGenBuffersARB(1, &name);
	return name;
}

void axVertexBufferGL::DeleteBuffer(uint32_t name) {
	const GLuint buffer = name;
	glDeleteBuffersARB(1, &buffer);
}

void axVertexBufferGL::BindBuffer(uint32_t target, uint32_t name) {
	glBindBufferARB(target, name);
}

void axVertexBufferGL::BufferData(uint32_t target, int size, const void *data, uint32_t usage) {
	glBufferDataARB(target, size, data, usage);
}

void axVertexBufferGL::BufferSubData(uint32_t target, int offset, int size, const void *data) {
	glBufferSubDataARB(target, offset, size, data);
}
