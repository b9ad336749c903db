// The GLSL program build on the current GL context.
#define GL_GLEXT_PROTOTYPES
#include "renderer/backend/glsl/GLSLCallsGL.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <vector>

#include "renderer/backend/BackEnd.h"

// Carries out the GLSL program build by passing each call to the GL function of the same purpose
// on the current context. Compiling, linking and validating return nothing themselves: their
// results are asked for afterwards through the status calls and the info logs. Nothing is stored
// here, so the caller keeps the shader and program names and deletes them.
axGLSLCallsGL glslCallsGL;

namespace {

// Shaders and programs have separate log queries in the GL, so the flag must match the kind of
// object; maxLength must not be negative.
axStr InfoLog(uint32_t object, int maxLength, bool program) {
	std::vector<GLchar> text(static_cast<size_t>(maxLength) + 1, '\0');
	// The GL writes the character count without the terminator here; it stays 0, giving an empty
	// log, if the query fails.
	GLsizei length = 0;
	if (program) {
		glGetProgramInfoLog(object, maxLength, &length, text.data());
	} else {
		glGetShaderInfoLog(object, maxLength, &length, text.data());
	}
	axStr log;
	log.Append(text.data(), length);
	return log;
}

}  // namespace

uint32_t axGLSLCallsGL::CreateShader(uint32_t type) {
	return glCreateShader(type);
}

void axGLSLCallsGL::ShaderSource(uint32_t shader, const char *text) {
	// A null length array makes the GL read up to the terminating zero, so text must be a
	// null-terminated string; the GL copies it during the call.
	glShaderSource(shader, 1, &text, nullptr);
}

void axGLSLCallsGL::CompileShader(uint32_t shader) {
	glCompileShader(shader);
}

bool axGLSLCallsGL::CompileStatus(uint32_t shader) {
	// The GL leaves the variable alone when the query fails, so a bad name reads as not compiled.
	GLint status = GL_FALSE;
	glGetShaderiv(shader, GL_COMPILE_STATUS, &status);
	return status == GL_TRUE;
}

axStr axGLSLCallsGL::ShaderInfoLog(uint32_t shader, int maxLength) {
	return InfoLog(shader, maxLength, false);
}

bool axGLSLCallsGL::IsShader(uint32_t shader) {
	return glIsShader(shader) == GL_TRUE;
}

void axGLSLCallsGL::DeleteShader(uint32_t shader) {
	// A shader still attached to a program is only marked, and goes once it is detached or that
	// program is deleted.
	glDeleteShader(shader);
}

uint32_t axGLSLCallsGL::CreateProgram() {
	return glCreateProgram();
}

void axGLSLCallsGL::AttachShader(uint32_t program, uint32_t shader) {
	glAttachShader(program, shader);
}

void axGLSLCallsGL::BindAttribLocation(uint32_t program, uint32_t index, const char *name) {
	glBindAttribLocation(program, index, name);
}

void axGLSLCallsGL::LinkProgram(uint32_t program) {
	glLinkProgram(program);
}

bool axGLSLCallsGL::LinkStatus(uint32_t program) {
	GLint status = GL_FALSE;
	glGetProgramiv(program, GL_LINK_STATUS, &status);
	return status == GL_TRUE;
}

void axGLSLCallsGL::ValidateProgram(uint32_t program) {
	glValidateProgram(program);
}

bool axGLSLCallsGL::ValidateStatus(uint32_t program) {
	GLint status = GL_FALSE;
	glGetProgramiv(program, GL_VALIDATE_STATUS, &status);
	return status == GL_TRUE;
}

axStr axGLSLCallsGL::ProgramInfoLog(uint32_t program, int maxLength) {
	return InfoLog(program, maxLength, true);
}

bool axGLSLCallsGL::IsProgram(uint32_t program) {
	return glIsProgram(program) == GL_TRUE;
}

void axGLSLCallsGL::DeleteProgram(uint32_t program) {
	// A program in use lives on until it is no longer current; deletion also detaches its shaders.
	glDeleteProgram(program);
}

int32_t axGLSLCallsGL::UniformLocation(uint32_t program, const char *name) {
	return glGetUniformLocation(program, name);
}

int32_t axGLSLCallsGL::AttribLocation(uint32_t program, const char *name) {
	return glGetAttribLocation(program, name);
}

void axGLSLCallsGL::UseProgram(uint32_t program) {
	glUseProgram(program);
}

void axGLSLCallsGL::Uniform1i(int32_t location, int32_t value) {
	glUniform1i(location, value);
}

void axGLSLCallsGL::CheckErrors() {
	GL_CheckErrors();
}
