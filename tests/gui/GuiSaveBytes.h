// The GUI save stream's values and texts written by hand for the fixtures.
#ifndef VORN3_TESTS_GUI_GUISAVEBYTES_H
#define VORN3_TESTS_GUI_GUISAVEBYTES_H

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string>

// The GUI save stream's forms written by hand, for the fixtures that the
// saves are compared with: 4-byte values big-endian, texts with a 4-byte
// length before their characters.
inline void PutInt(std::string &out, int32_t v) {
	const uint32_t u = static_cast<uint32_t>(v);
	const char b[4] = {static_cast<char>(u >> 24), static_cast<char>(u >> 16), static_cast<char>(u >> 8),
		static_cast<char>(u)};
	out.append(b, 4);
}

inline void PutFloat(std::string &out, float f) {
	int32_t v;
	std::memcpy(&v, &f, 4);
	PutInt(out, v);
}

inline void PutFloats(std::string &out, std::initializer_list<float> fs) {
	for (float f : fs) {
		PutFloat(out, f);
	}
}

inline void PutText(std::string &out, const char *text) {
	PutInt(out, static_cast<int32_t>(std::strlen(text)));
	out += text;
}

#endif
