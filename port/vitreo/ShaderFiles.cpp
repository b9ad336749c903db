// Shader programs from source files, with their logs.
#include "port/vitreo/ShaderFiles.h"

#include <cstdio>

#include "port/system/Gles2Values.h"
#include "port/vitreo/LibPrint.h"
#include "port/vitreo/LibState.h"

namespace vitreo {

namespace {

// Logs of more than two bytes, their terminator included, are printed.
template <typename GetLength, typename GetLog>
void PrintLog(aos::glUint_t object, GetLength getLength, GetLog getLog, const char *heading, const char *first,
	const char *second) {
	aos::glInt_t length = 0;
	// GL counts the terminator in this length, and a query that fails leaves the zero set above,
	// so nothing is printed.
	getLength(object, aos::GL_INFO_LOG_LENGTH, &length);
	if (length <= 2) {
		return;
	}
	if (second) {
		std::fprintf(stderr, heading, textOrEmpty(first), textOrEmpty(second));
	} else {
		std::fprintf(stderr, heading, textOrEmpty(first));
	}
	// The heading is already out by now, so a failed allocation here leaves the heading without
	// its log.
	char *log = static_cast<char *>(aos::IExec->AllocVecTags(static_cast<uint64_t>(length), nullptr));
	if (!log) {
		return;
	}
	getLog(object, length, nullptr, log);
	// Ends the text inside the block even if the driver stored less than it announced; the length
	// check above keeps the index valid.
	log[length - 1] = '\0';
	std::fprintf(stderr, "%s\n", log);
	aos::IExec->FreeVec(log);
}

}

char *readShaderFile(const char *path) {
	FILE *file = path ? std::fopen(path, "rb") : nullptr;
	if (!file) {
		return nullptr;
	}
	char *text = nullptr;
	long size = -1;
	if (std::fseek(file, 0, SEEK_END) == 0) {
		// ftell returns -1 on failure, which leaves size negative and skips the read.
		size = std::ftell(file);
	}
	// A file without a size, one that reads short or longer, and one that
	// cannot be read at all (a directory) give none.
	if (size >= 0 && std::fseek(file, 0, SEEK_SET) == 0) {
		// One byte more than the file holds, for the NUL. An empty file therefore gives a one-byte
		// block with an empty string, not null.
		text = static_cast<char *>(aos::IExec->AllocVecTags(static_cast<uint64_t>(size) + 1, nullptr));
		// For a size of 10, fread must deliver 10 bytes and the fgetc after it must meet the end
		// of the file. Since fgetc returns EOF on a read error too, ferror tells the two apart.
		if (text && (std::fread(text, 1, static_cast<size_t>(size), file) != static_cast<size_t>(size) ||
						std::fgetc(file) != EOF || std::ferror(file))) {
			aos::IExec->FreeVec(text);
			text = nullptr;
		}
		if (text) {
			text[size] = '\0';
		}
	}
	std::fclose(file);
	return text;
}

void printShaderInfoLog(aos::glUint_t shader, const char *name) {
	PrintLog(shader, IOGLES2->glGetShaderiv, IOGLES2->glGetShaderInfoLog, "[From %s:]\n", name, nullptr);
}

void printProgramInfoLog(aos::glUint_t program, const char *vertexName, const char *fragmentName) {
	PrintLog(program, IOGLES2->glGetProgramiv, IOGLES2->glGetProgramInfoLog, "[From %s+%s:]\n", vertexName,
		fragmentName);
}

aos::glUint_t buildShaderProgram(const char *vertexSource, const char *fragmentSource, const char *vertexName,
	const char *fragmentName) {
	const aos::glUint_t vertex = IOGLES2->glCreateShader(aos::GL_VERTEX_SHADER);
	const aos::glUint_t fragment = IOGLES2->glCreateShader(aos::GL_FRAGMENT_SHADER);
	// glShaderSource takes the address of a string pointer, hence the locals; its null length
	// argument means that each string ends at its NUL.
	const char *vertexText = textOrEmpty(vertexSource);
	const char *fragmentText = textOrEmpty(fragmentSource);
	IOGLES2->glShaderSource(vertex, 1, &vertexText, nullptr);
	IOGLES2->glShaderSource(fragment, 1, &fragmentText, nullptr);
	IOGLES2->glCompileShader(vertex);
	IOGLES2->glCompileShader(fragment);
	const aos::glUint_t program = IOGLES2->glCreateProgram();
	IOGLES2->glAttachShader(program, vertex);
	IOGLES2->glAttachShader(program, fragment);
	IOGLES2->glLinkProgram(program);
	IOGLES2->glUseProgram(program);
	// No status is queried: a failed compile or link shows only in these logs, and the caller gets
	// the program's number either way.
	printShaderInfoLog(vertex, vertexName);
	printShaderInfoLog(fragment, fragmentName);
	printProgramInfoLog(program, vertexName, fragmentName);
	return program;
}

aos::glUint_t loadShaderProgramFiles(const char *vertexPath, const char *fragmentPath) {
	char *vertex = readShaderFile(vertexPath);
	char *fragment = readShaderFile(fragmentPath);
	aos::glUint_t program = 0;
	if (vertex && fragment) {
		program = buildShaderProgram(vertex, fragment, vertexPath, fragmentPath);
	} else {
		// Names the first file that failed: the fragment path only if the vertex file was read, so
		// with both missing the vertex path is printed.
		std::fprintf(stderr, "Failed to read %s from disk.\n", textOrEmpty(vertex ? fragmentPath : vertexPath));
	}
	// GL took its own copy of the text in glShaderSource, so the blocks can go once the program is
	// built. Separate checks also free the one file that was read when the other failed.
	if (vertex) {
		aos::IExec->FreeVec(vertex);
	}
	if (fragment) {
		aos::IExec->FreeVec(fragment);
	}
	return program;
}

}
