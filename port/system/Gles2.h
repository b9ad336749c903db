// The stand-in's OpenGL ES 2 driver: contexts, their targets and the GL
// functions the wrapper library calls.
#ifndef VORN3_PORT_SYSTEM_GLES2_H
#define VORN3_PORT_SYSTEM_GLES2_H

#include "port/system/Graphics.h"
#include "port/system/Intuition.h"

// The OpenGL ES 2 driver: contexts made from tags, drawing into a window or
// into a bitmap, and the OpenGL ES 2.0 functions the library and its
// programs call. The values of the GL names are in Gles2Values.h.

namespace aos {

using glEnum_t = uint32_t;
using glUint_t = uint32_t;
using glInt_t = int32_t;
using glSize_t = int32_t;
using glFloat_t = float;
using glBitfield_t = uint32_t;
using glBoolean_t = uint8_t;
using glChar_t = char;
using glSizeiPtr_t = intptr_t;

struct glContext_t;

// Context tags, counted from the driver's tag base.
constexpr uint32_t GLES_TAG_BASE = 0x80000000u;
constexpr uint32_t GLES_WINDOW = GLES_TAG_BASE + 1;
constexpr uint32_t GLES_DEPTH_BITS = GLES_TAG_BASE + 3;
constexpr uint32_t GLES_STENCIL_BITS = GLES_TAG_BASE + 4;
constexpr uint32_t GLES_VSYNC = GLES_TAG_BASE + 5;
constexpr uint32_t GLES_OPTION_6 = GLES_TAG_BASE + 6;
// These two take the address of a 32-bit word that receives the size drawn.
constexpr uint32_t GLES_WIDTH_OUT = GLES_TAG_BASE + 7;
constexpr uint32_t GLES_HEIGHT_OUT = GLES_TAG_BASE + 8;
constexpr uint32_t GLES_BITMAP = GLES_TAG_BASE + 9;
constexpr uint32_t GLES_OPTION_10 = GLES_TAG_BASE + 10;
constexpr uint32_t GLES_OPTION_11 = GLES_TAG_BASE + 11;
constexpr uint32_t GLES_OPTION_12 = GLES_TAG_BASE + 12;

struct gles2IFace_t : interface_t {
	glContext_t *(*CreateContextTags)(const tag_t *tags);
	void (*DestroyContext)(glContext_t *context);
	void (*MakeCurrent)(glContext_t *context);
	// A context that draws into a bitmap takes a new one after a resize.
	void (*SetBitmap)(glContext_t *context, bitMap_t *map);
	// Presents the current context's frame: into its window, or read back
	// into its bitmap.
	void (*SwapBuffers)();
	void *(*GetProcAddress)(const char *name);

	void (*glAttachShader)(glUint_t program, glUint_t shader);
	void (*glBindBuffer)(glEnum_t target, glUint_t buffer);
	void (*glBufferData)(glEnum_t target, glSizeiPtr_t size, const void *data, glEnum_t usage);
	void (*glClear)(glBitfield_t mask);
	void (*glClearColor)(glFloat_t red, glFloat_t green, glFloat_t blue, glFloat_t alpha);
	void (*glCompileShader)(glUint_t shader);
	glUint_t (*glCreateProgram)();
	glUint_t (*glCreateShader)(glEnum_t type);
	void (*glDeleteProgram)(glUint_t program);
	void (*glDeleteShader)(glUint_t shader);
	void (*glDrawArrays)(glEnum_t mode, glInt_t first, glSize_t count);
	void (*glEnableVertexAttribArray)(glUint_t index);
	void (*glFinish)();
	void (*glGenBuffers)(glSize_t count, glUint_t *buffers);
	glInt_t (*glGetAttribLocation)(glUint_t program, const glChar_t *name);
	glEnum_t (*glGetError)();
	void (*glGetProgramInfoLog)(glUint_t program, glSize_t size, glSize_t *length, glChar_t *log);
	void (*glGetProgramiv)(glUint_t program, glEnum_t name, glInt_t *value);
	void (*glGetShaderInfoLog)(glUint_t shader, glSize_t size, glSize_t *length, glChar_t *log);
	void (*glGetShaderiv)(glUint_t shader, glEnum_t name, glInt_t *value);
	const uint8_t *(*glGetString)(glEnum_t name);
	glInt_t (*glGetUniformLocation)(glUint_t program, const glChar_t *name);
	void (*glLinkProgram)(glUint_t program);
	void (*glShaderSource)(glUint_t shader, glSize_t count, const glChar_t *const *sources, const glInt_t *lengths);
	void (*glUniform4f)(glInt_t location, glFloat_t x, glFloat_t y, glFloat_t z, glFloat_t w);
	void (*glUniformMatrix4fv)(glInt_t location, glSize_t count, glBoolean_t transpose, const glFloat_t *value);
	void (*glUseProgram)(glUint_t program);
	void (*glVertexAttribPointer)(glUint_t index, glInt_t size, glEnum_t type, glBoolean_t normalized,
		glSize_t stride, const void *pointer);
	void (*glViewport)(glInt_t x, glInt_t y, glSize_t width, glSize_t height);
};

// The entries, for a back end filling a record with its functions of the
// same names (AOS_INTERFACE).
#define AOS_GLES2_ENTRIES(ENTRY) ENTRY(CreateContextTags) ENTRY(DestroyContext) ENTRY(MakeCurrent) ENTRY(SetBitmap) \
	ENTRY(SwapBuffers) ENTRY(GetProcAddress) ENTRY(glAttachShader) ENTRY(glBindBuffer) ENTRY(glBufferData) \
	ENTRY(glClear) ENTRY(glClearColor) ENTRY(glCompileShader) ENTRY(glCreateProgram) ENTRY(glCreateShader) \
	ENTRY(glDeleteProgram) ENTRY(glDeleteShader) ENTRY(glDrawArrays) ENTRY(glEnableVertexAttribArray) ENTRY(glFinish) \
	ENTRY(glGenBuffers) ENTRY(glGetAttribLocation) ENTRY(glGetError) ENTRY(glGetProgramInfoLog) ENTRY(glGetProgramiv) \
	ENTRY(glGetShaderInfoLog) ENTRY(glGetShaderiv) ENTRY(glGetString) ENTRY(glGetUniformLocation) ENTRY(glLinkProgram) \
	ENTRY(glShaderSource) ENTRY(glUniform4f) ENTRY(glUniformMatrix4fv) ENTRY(glUseProgram) ENTRY(glVertexAttribPointer) \
	ENTRY(glViewport)

}

#endif
