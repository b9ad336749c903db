// Shader objects and programs from source texts, with their logs.
#include "port/vitreo/Shaders.h"

#include "port/system/Gles2Values.h"
#include "port/vitreo/LibPrint.h"
#include "port/vitreo/LibState.h"

namespace vitreo {

namespace {

using getLogLength_t = void (*)(aos::glUint_t object, aos::glEnum_t name, aos::glInt_t *value);
using getLog_t = void (*)(aos::glUint_t object, aos::glSize_t size, aos::glSize_t *length, aos::glChar_t *log);

// A log of more than its terminator is printed under the heading.
void PrintLog(aos::glUint_t object, getLogLength_t getLength, getLog_t getLog, const char *heading) {
	aos::glInt_t length = 0;
	getLength(object, aos::GL_INFO_LOG_LENGTH, &length);
	if (length <= 1) {
		return;
	}
	char *log = static_cast<char *>(aos::IExec->AllocVecTags(static_cast<uint64_t>(length), nullptr));
	if (!log) {
		return;
	}
	getLog(object, length, nullptr, log);
	// Keeps the print within the block whatever the driver stored; length is at least 2 here.
	log[length - 1] = '\0';
	printAndFlush(heading, log);
	aos::IExec->FreeVec(log);
}

}

aos::glUint_t loadShader(aos::glEnum_t type, const char *source) {
	// loadProgram depends on this check: it calls loadShader first and uses IOGLES2 itself only
	// after a shader came back, so it needs no test of its own.
	if (!IOGLES2) {
		return 0;
	}
	const aos::glUint_t shader = IOGLES2->glCreateShader(type);
	if (shader == 0) {
		return 0;
	}
	const char *text = textOrEmpty(source);
	IOGLES2->glShaderSource(shader, 1, &text, nullptr);
	IOGLES2->glCompileShader(shader);
	aos::glInt_t compiled = 0;
	IOGLES2->glGetShaderiv(shader, aos::GL_COMPILE_STATUS, &compiled);
	if (compiled) {
		printDebugValue(" compiled=", compiled);
		return shader;
	}
	// The log belongs to the shader object and has to be fetched before the delete below.
	PrintLog(shader, IOGLES2->glGetShaderiv, IOGLES2->glGetShaderInfoLog, "Error compiling shader:\n%s\n");
	IOGLES2->glDeleteShader(shader);
	return 0;
}

aos::glUint_t loadProgram(const char *vertexSource, const char *fragmentSource) {
	const aos::glUint_t vertex = loadShader(aos::GL_VERTEX_SHADER, vertexSource);
	if (vertex == 0) {
		return 0;
	}
	const aos::glUint_t fragment = loadShader(aos::GL_FRAGMENT_SHADER, fragmentSource);
	if (fragment == 0) {
		// From here on, each failure path releases what was created before it, so a return of 0
		// leaves the caller nothing to free.
		IOGLES2->glDeleteShader(vertex);
		return 0;
	}
	const aos::glUint_t program = IOGLES2->glCreateProgram();
	if (program == 0) {
		IOGLES2->glDeleteShader(vertex);
		IOGLES2->glDeleteShader(fragment);
		return 0;
	}
	IOGLES2->glAttachShader(program, vertex);
	IOGLES2->glAttachShader(program, fragment);
	IOGLES2->glLinkProgram(program);
	aos::glInt_t linked = 0;
	IOGLES2->glGetProgramiv(program, aos::GL_LINK_STATUS, &linked);
	if (!linked) {
		// As with a shader, the log must be read while the program still exists.
		PrintLog(program, IOGLES2->glGetProgramiv, IOGLES2->glGetProgramInfoLog, "Error linking program:\n%s\n");
		IOGLES2->glDeleteProgram(program);
		printAndFlush("Shit linked shader error\n");
		IOGLES2->glDeleteShader(vertex);
		IOGLES2->glDeleteShader(fragment);
		return 0;
	}
	// The shaders are still attached, so GL only marks them and frees them together with the
	// program. The caller has just the program to delete.
	IOGLES2->glDeleteShader(vertex);
	IOGLES2->glDeleteShader(fragment);
	printDebugValue(" linked=", linked);
	return program;
}

}
