// The recording OpenGL ES 2 driver: contexts, swaps and every GL call noted,
// with the answers a test sets.
#include <cmath>
#include <cstring>
#include <set>

#include "port/system/Gles2Values.h"
#include "port/system/record/RecordState.h"

namespace aos {

// Both pointers are borrowed: deleting a context leaves the bitmap and the window alone.
struct glContext_t {
	bitMap_t *bitMap;
	window_t *window;
};

namespace record {

namespace {

// The script is keyed by shader type, but GL queries pass a shader name; shaderTypes leads from
// one to the other. The set holds the live contexts, which ResetDriver deletes if a test leaves
// them behind.
struct driverState_t {
	driverScript_t script;
	std::map<glUint_t, glEnum_t> shaderTypes;
	std::set<glContext_t *> contexts;
};

driverState_t &State() {
	static driverState_t state;
	return state;
}

// Recorded arguments are integers, so floats are kept as rounded thousandths: 0.25 becomes 250 and
// -1.5 becomes -1500. Differences below a thousandth can vanish in the record.
int64_t Milli(float value) {
	return static_cast<int64_t>(std::lround(value * 1000.0f));
}

glContext_t *CreateContextTags(const tag_t *tags) {
	if (Note("CreateContextTags", {}, tags)) {
		return nullptr;
	}
	glContext_t *context = new glContext_t{};
	context->bitMap = reinterpret_cast<bitMap_t *>(TagValue(tags, GLES_BITMAP, 0));
	context->window = reinterpret_cast<window_t *>(TagValue(tags, GLES_WINDOW, 0));
	// The size comes from the bitmap if there is one, else from the window's inner area, else from
	// the script. A context with both reports the bitmap's size.
	int32_t width = State().script.windowWidth, height = State().script.windowHeight;
	if (context->bitMap) {
		width = context->bitMap->width;
		height = context->bitMap->height;
	} else if (context->window) {
		width = context->window->innerWidth;
		height = context->window->innerHeight;
	}
	// The tag's data is the address to write to; without the tag it is 0 and nothing is written.
	if (int32_t *out = reinterpret_cast<int32_t *>(TagValue(tags, GLES_WIDTH_OUT, 0))) {
		*out = width;
	}
	if (int32_t *out = reinterpret_cast<int32_t *>(TagValue(tags, GLES_HEIGHT_OUT, 0))) {
		*out = height;
	}
	State().contexts.insert(context);
	Opened("GL context", 1);
	return context;
}

void DestroyContext(glContext_t *context) {
	Note("DestroyContext", {Address(context)});
	// erase returns how many entries it removed, so a null, foreign or already destroyed context
	// is noted but neither counted nor deleted.
	if (State().contexts.erase(context)) {
		Opened("GL context", -1);
		delete context;
	}
}

void MakeCurrent(glContext_t *context) {
	Note("MakeCurrent", {Address(context)});
}

void SetBitmap(glContext_t *context, bitMap_t *map) {
	Note("SetBitmap", {Address(context), Address(map)});
	if (context) {
		context->bitMap = map;
	}
}

void SwapBuffers() {
	Note("SwapBuffers");
}

void *GetProcAddress(const char *name) {
	// Every name gets the address of this one int, which is enough for a test against null. It is
	// data, not a function that could be called.
	static int entry;
	Note("GetProcAddress", {}, nullptr, name ? name : "");
	return name ? &entry : nullptr;
}

void glAttachShader(glUint_t program, glUint_t shader) {
	Note("glAttachShader", {program, shader});
}

void glBindBuffer(glEnum_t target, glUint_t buffer) {
	Note("glBindBuffer", {target, buffer});
}

// The data pointer is ignored: the record has the size, not the contents.
void glBufferData(glEnum_t target, glSizeiPtr_t size, const void *, glEnum_t usage) {
	Note("glBufferData", {target, static_cast<int64_t>(size), usage});
}

void glClear(glBitfield_t mask) {
	Note("glClear", {mask});
}

void glClearColor(glFloat_t red, glFloat_t green, glFloat_t blue, glFloat_t alpha) {
	Note("glClearColor", {Milli(red), Milli(green), Milli(blue), Milli(alpha)});
}

// Nothing is compiled or decided here; glGetShaderiv reads the outcome from the script when asked,
// so a test can still set it after this call.
void glCompileShader(glUint_t shader) {
	Note("glCompileShader", {shader});
}

glUint_t glCreateProgram() {
	if (Note("glCreateProgram")) {
		return 0;
	}
	// Programs, shaders and buffers draw on one counter. From a reset, a program, a shader and two
	// buffers get 1, 2, 3 and 4. Zero is left for failure, as in GL.
	return State().script.nextName++;
}

glUint_t glCreateShader(glEnum_t type) {
	if (Note("glCreateShader", {type})) {
		return 0;
	}
	const glUint_t name = State().script.nextName++;
	State().shaderTypes[name] = type;
	return name;
}

void glDeleteProgram(glUint_t program) {
	Note("glDeleteProgram", {program});
}

// The type entry stays, so queries on a deleted shader are still answered by its type.
void glDeleteShader(glUint_t shader) {
	Note("glDeleteShader", {shader});
}

void glDrawArrays(glEnum_t mode, glInt_t first, glSize_t count) {
	Note("glDrawArrays", {mode, first, count});
}

void glEnableVertexAttribArray(glUint_t index) {
	Note("glEnableVertexAttribArray", {index});
}

void glFinish() {
	Note("glFinish");
}

void glGenBuffers(glSize_t count, glUint_t *buffers) {
	const bool fails = Note("glGenBuffers", {count});
	// A scripted failure zeroes the whole array and leaves the counter where it was.
	for (glSize_t i = 0; i < count; i++) {
		buffers[i] = fails ? 0 : State().script.nextName++;
	}
}

// Every name is found, at location 0; GL's -1 for an unknown name does not occur.
// glGetUniformLocation answers the same way.
glInt_t glGetAttribLocation(glUint_t program, const glChar_t *name) {
	Note("glGetAttribLocation", {program}, nullptr, name ? name : "");
	return 0;
}

glEnum_t glGetError() {
	driverScript_t &script = State().script;
	// Queued errors go first and the sticky one takes over when the queue is empty. With a sticky
	// error set, a loop that reads until GL_NO_ERROR never gets there, so it needs a limit of its
	// own to end.
	glEnum_t error = script.stickyError;
	if (!script.errors.empty()) {
		error = script.errors.front();
		script.errors.pop_front();
	}
	Note("glGetError", {error});
	return error;
}

void CopyLog(const std::string &text, glSize_t size, glSize_t *length, glChar_t *log) {
	// In this case the length is left unwritten as well.
	if (size <= 0 || !log) {
		return;
	}
	// One place is kept for the terminator: a 12-character log read with size 6 yields 5
	// characters, and the length reported is 5.
	const size_t copied = std::min(text.size(), size_t(size - 1));
	std::memcpy(log, text.data(), copied);
	log[copied] = '\0';
	if (length) {
		*length = static_cast<glSize_t>(copied);
	}
}

glInt_t LogLength(const std::string &text, glInt_t scripted) {
	// A scripted length wins even when it does not match the text, so a test can report a length
	// that disagrees with the log. Otherwise 12 characters give 13, and an empty log gives 0
	// rather than 1.
	if (scripted >= 0) {
		return scripted;
	}
	return text.empty() ? 0 : static_cast<glInt_t>(text.size() + 1);
}

void glGetProgramInfoLog(glUint_t program, glSize_t size, glSize_t *length, glChar_t *log) {
	Note("glGetProgramInfoLog", {program, size});
	CopyLog(State().script.programLog, size, length, log);
}

void glGetProgramiv(glUint_t program, glEnum_t name, glInt_t *value) {
	const driverScript_t &script = State().script;
	if (name == GL_LINK_STATUS) {
		*value = script.linkStatus;
	} else if (name == GL_INFO_LOG_LENGTH) {
		*value = LogLength(script.programLog, script.programLogLength);
	}
	// Noted last, so that the record holds the answer the caller receives.
	Note("glGetProgramiv", {program, name, *value});
}

void glGetShaderInfoLog(glUint_t shader, glSize_t size, glSize_t *length, glChar_t *log) {
	Note("glGetShaderInfoLog", {shader, size});
	// An unknown shader name maps to type 0 here, so its log is empty unless the script has one
	// under 0.
	CopyLog(State().script.shaderLog[State().shaderTypes[shader]], size, length, log);
}

void glGetShaderiv(glUint_t shader, glEnum_t name, glInt_t *value) {
	driverScript_t &script = State().script;
	const glEnum_t type = State().shaderTypes[shader];
	if (name == GL_COMPILE_STATUS) {
		// find is used because a missing entry means success; indexing the map would insert a 0
		// and report a failed compile.
		const auto it = script.compileStatus.find(type);
		*value = it == script.compileStatus.end() ? 1 : it->second;
	} else if (name == GL_INFO_LOG_LENGTH) {
		const auto it = script.shaderLogLength.find(type);
		*value = LogLength(script.shaderLog[type], it == script.shaderLogLength.end() ? -1 : it->second);
	}
	Note("glGetShaderiv", {shader, name, *value});
}

const uint8_t *glGetString(glEnum_t name) {
	const driverScript_t &script = State().script;
	const auto it = script.strings.find(name);
	Note("glGetString", {name});
	// The pointer leads into the script's own string, so it lasts until that entry is changed or
	// the driver is reset. A name without an entry gives null.
	return it == script.strings.end() ? nullptr : reinterpret_cast<const uint8_t *>(it->second.c_str());
}

glInt_t glGetUniformLocation(glUint_t program, const glChar_t *name) {
	Note("glGetUniformLocation", {program}, nullptr, name ? name : "");
	return 0;
}

void glLinkProgram(glUint_t program) {
	Note("glLinkProgram", {program});
}

void glShaderSource(glUint_t shader, glSize_t count, const glChar_t *const *sources, const glInt_t *lengths) {
	std::string text;
	for (glSize_t i = 0; i < count; i++) {
		// As in GL, a null length array or a negative length means the piece ends at its
		// terminator. Pieces "ab" and "cdef" with lengths -1 and 2 are recorded as "abcd".
		text += lengths && lengths[i] >= 0 ? std::string(sources[i], lengths[i]) : std::string(sources[i]);
	}
	Note("glShaderSource", {shader, count, lengths ? 1 : 0}, nullptr, text);
}

void glUniform4f(glInt_t location, glFloat_t x, glFloat_t y, glFloat_t z, glFloat_t w) {
	Note("glUniform4f", {location, Milli(x), Milli(y), Milli(z), Milli(w)});
}

void glUniformMatrix4fv(glInt_t location, glSize_t count, glBoolean_t transpose, const glFloat_t *value) {
	std::vector<int64_t> args = {location, count, transpose};
	// Only the first matrix is recorded, as 16 values after the three leading arguments; a count
	// of 0 reads nothing from value.
	for (int i = 0; i < 16 && count > 0; i++) {
		args.push_back(Milli(value[i]));
	}
	Note("glUniformMatrix4fv", args);
}

void glUseProgram(glUint_t program) {
	Note("glUseProgram", {program});
}

void glVertexAttribPointer(glUint_t index, glInt_t size, glEnum_t type, glBoolean_t normalized, glSize_t stride,
	const void *pointer) {
	Note("glVertexAttribPointer", {index, size, type, normalized, stride, Address(pointer)});
}

void glViewport(glInt_t x, glInt_t y, glSize_t width, glSize_t height) {
	Note("glViewport", {x, y, width, height});
}

}

gles2IFace_t gles2Interface = AOS_INTERFACE(gles2IFace_t, AOS_GLES2_ENTRIES);

driverScript_t &Driver() {
	return State().script;
}

void ResetDriver() {
	driverState_t &state = State();
	// This sets nextName back to 1, so the types are cleared with it; otherwise names handed out
	// again could meet types from before the reset.
	state.script = driverScript_t();
	state.shaderTypes.clear();
	for (glContext_t *context : state.contexts) {
		delete context;
	}
	state.contexts.clear();
}

}

}
