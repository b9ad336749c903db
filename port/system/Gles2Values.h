// The OpenGL ES 2.0 names and their values, apart from the driver's calls.
#ifndef VORN3_PORT_SYSTEM_GLES2VALUES_H
#define VORN3_PORT_SYSTEM_GLES2VALUES_H

#include "port/system/Gles2.h"

// The OpenGL ES 2.0 names the library and its programs use, with the
// standard's values. Kept apart from the driver's declarations, so that a
// back end over a GL of the host can include its own headers beside those.

namespace aos {

constexpr glEnum_t GL_NO_ERROR = 0;
constexpr glEnum_t GL_TRIANGLES = 0x0004;
constexpr glEnum_t GL_INVALID_ENUM = 0x0500;
constexpr glEnum_t GL_INVALID_VALUE = 0x0501;
constexpr glEnum_t GL_INVALID_OPERATION = 0x0502;
constexpr glEnum_t GL_OUT_OF_MEMORY = 0x0505;
constexpr glEnum_t GL_FLOAT = 0x1406;
constexpr glEnum_t GL_VENDOR = 0x1F00;
constexpr glEnum_t GL_RENDERER = 0x1F01;
constexpr glEnum_t GL_VERSION = 0x1F02;
constexpr glEnum_t GL_EXTENSIONS = 0x1F03;
constexpr glEnum_t GL_ARRAY_BUFFER = 0x8892;
constexpr glEnum_t GL_STATIC_DRAW = 0x88E4;
constexpr glEnum_t GL_FRAGMENT_SHADER = 0x8B30;
constexpr glEnum_t GL_VERTEX_SHADER = 0x8B31;
constexpr glEnum_t GL_COMPILE_STATUS = 0x8B81;
constexpr glEnum_t GL_LINK_STATUS = 0x8B82;
constexpr glEnum_t GL_INFO_LOG_LENGTH = 0x8B84;
constexpr glEnum_t GL_SHADING_LANGUAGE_VERSION = 0x8B8C;
constexpr glBitfield_t GL_COLOR_BUFFER_BIT = 0x00004000;
constexpr glBoolean_t GL_FALSE = 0;

}

#endif
