// The GLSL program calls over the current GL context.
#ifndef VORN3_RENDERER_BACKEND_GLSL_GLSLCALLSGL_H
#define VORN3_RENDERER_BACKEND_GLSL_GLSLCALLSGL_H

#include "renderer/backend/glsl/GLSLPrograms.h"

// The GLSL program build's shader and program objects on the current GL
// context.
class axGLSLCallsGL : public axGLSLCalls {
public:
	// The type is the GL's own number, such as GL_VERTEX_SHADER; 0 comes back on failure.
	uint32_t CreateShader(uint32_t type) override;
	void ShaderSource(uint32_t shader, const char *text) override;
	void CompileShader(uint32_t shader) override;
	bool CompileStatus(uint32_t shader) override;
	// The limit counts the terminating zero: 1024 yields at most 1023 characters.
	axStr ShaderInfoLog(uint32_t shader, int maxLength) override;
	bool IsShader(uint32_t shader) override;
	void DeleteShader(uint32_t shader) override;
	uint32_t CreateProgram() override;
	void AttachShader(uint32_t program, uint32_t shader) override;
	// Takes effect at the next LinkProgram, so it must come before linking.
	void BindAttribLocation(uint32_t program, uint32_t index, const char *name) override;
	void LinkProgram(uint32_t program) override;
	bool LinkStatus(uint32_t program) override;
	// Checks the program against the GL state of the moment, so the answer may change with that
	// state.
	void ValidateProgram(uint32_t program) override;
	bool ValidateStatus(uint32_t program) override;
	axStr ProgramInfoLog(uint32_t program, int maxLength) override;
	bool IsProgram(uint32_t program) override;
	void DeleteProgram(uint32_t program) override;
	// Needs a linked program; -1 means the name is not an active uniform.
	int32_t UniformLocation(uint32_t program, const char *name) override;
	int32_t AttribLocation(uint32_t program, const char *name) override;
	void UseProgram(uint32_t program) override;
	// Sets the uniform of the program in use, so UseProgram comes first; location -1 is ignored.
	void Uniform1i(int32_t location, int32_t value) override;
	void CheckErrors() override;
};

extern axGLSLCallsGL glslCallsGL;

#endif
