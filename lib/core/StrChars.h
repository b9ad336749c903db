// The character helpers the string files share.
#ifndef VORN3_LIB_CORE_STRCHARS_H
#define VORN3_LIB_CORE_STRCHARS_H

// Character helpers shared by the string files. Characters are unsigned
// bytes, case folding touches only 'A' to 'Z', and paths take the backslash
// for the slash.
namespace axStrChars {

inline int Byte(const char *p) { return static_cast<unsigned char>(*p); }
inline bool IsAsciiUpper(int c) { return c >= 'A' && c <= 'Z'; }
inline int LowerAscii(int c) { return IsAsciiUpper(c) ? c + ('a' - 'A') : c; }
inline bool IsSeparator(int c) { return c == '/' || c == '\\'; }
inline int FoldPath(int c) { return c == '\\' ? '/' : LowerAscii(c); }

}

#endif
