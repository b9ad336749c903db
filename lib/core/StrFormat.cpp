// Formatted texts: bounded copies and prints, the rotating buffers, float
// lists, sizes in their best unit and numbers with thousands separators.
#include "lib/core/Str.h"

#include <cstdio>
#include <cstring>

#include "framework/Common.h"

namespace {

// Room for any one formatted text; longer ones are an error of the caller.
constexpr int FORMAT_SCRATCH_SIZE = 32000;
constexpr int ROTATING_BUFFERS = 4;
constexpr int ROTATING_BUFFER_SIZE = 16384;

const char *const axStrUnitNames[2][4] = {
	{ "B", "KB", "MB", "GB" },
	{ "B/s", "KB/s", "MB/s", "GB/s" },
};

// Removes trailing zeros and then a trailing point from the first n
// characters of text; returns the new length.
int StripTrailingZeros(char *text, int n) {
	while (n > 0 && text[n - 1] == '0') {
		n--;
	}
	while (n > 0 && text[n - 1] == '.') {
		n--;
	}
	text[n] = '\0';
	return n;
}

}

void axStr::Copynz(char *dest, const char *src, int destSize) {
	if (!src) {
		axLib::common->Warning("axStr::Copynz: NULL src");
		return;
	}
	if (destSize < 1) {
		axLib::common->Warning("axStr::Copynz: destsize < 1");
		return;
	}
	std::strncpy(dest, src, static_cast<size_t>(destSize) - 1);
	dest[destSize - 1] = '\0';
}

void axStr::Append(char *dest, int size, const char *src) {
	// Never look past size for the terminator of what dest holds.
	const int l = size > 0 ? static_cast<int>(strnlen(dest, static_cast<size_t>(size))) : 0;
	if (l >= size) {
		axLib::common->Error("axStr::Append: already overflowed");
	}
	Copynz(dest + l, src, size - l);
}

int axStr::vsnPrintf(char *dest, int size, const char *format, va_list args) {
	if (size < 1) {
		return -1;
	}
	const int n = std::vsnprintf(dest, static_cast<size_t>(size), format, args);
	dest[size - 1] = '\0';
	return n < 0 || n >= size ? -1 : n;
}

int axStr::snPrintf(char *dest, int size, const char *format, ...) {
	char scratch[FORMAT_SCRATCH_SIZE];
	va_list args;
	va_start(args, format);
	int n = std::vsnprintf(scratch, sizeof(scratch), format, args);
	va_end(args);
	if (n < 0) {
		n = 0;
		scratch[0] = '\0';
	}
	if (n >= FORMAT_SCRATCH_SIZE) {
		axLib::common->Error("axStr::snPrintf: overflowed buffer");
	}
	if (n >= size) {
		axLib::common->Warning("axStr::snPrintf: overflow of %i in %i\n", n, size);
		n = size > 0 ? size - 1 : 0;
	}
	Copynz(dest, scratch, size);
	return n;
}

int axStr::FormatArgs(axStr &dest, const char *format, va_list args) {
	char scratch[FORMAT_SCRATCH_SIZE];
	const int n = vsnPrintf(scratch, FORMAT_SCRATCH_SIZE - 1, format, args);
	scratch[FORMAT_SCRATCH_SIZE - 2] = '\0';
	scratch[FORMAT_SCRATCH_SIZE - 1] = '\0';
	dest = scratch;
	return n;
}

int axStr::Format(axStr &dest, const char *format, ...) {
	va_list args;
	va_start(args, format);
	const int n = FormatArgs(dest, format, args);
	va_end(args);
	return n;
}

char *axStr::FormatRotating(const char *format, ...) {
	static char buffers[ROTATING_BUFFERS][ROTATING_BUFFER_SIZE];
	static int index;
	char *buffer = buffers[index];
	index = (index + 1) % ROTATING_BUFFERS;
	va_list args;
	va_start(args, format);
	vsnPrintf(buffer, ROTATING_BUFFER_SIZE, format, args);
	va_end(args);
	return buffer;
}

const char *axStr::FloatsToText(const float *values, int count, int precision) {
	static char buffers[ROTATING_BUFFERS][ROTATING_BUFFER_SIZE];
	static int index;
	char *s = buffers[index];
	index = (index + 1) % ROTATING_BUFFERS;
	s[0] = '\0';
	if (count < 1) {
		return s;
	}

	char format[16];
	snPrintf(format, sizeof(format), "%%.%df", precision);
	int n = snPrintf(s, ROTATING_BUFFER_SIZE, format, values[0]);
	if (precision > 0) {
		n = StripTrailingZeros(s, n);
	}
	snPrintf(format, sizeof(format), " %%.%df", precision);
	for (int i = 1; i < count; i++) {
		n += snPrintf(s + n, ROTATING_BUFFER_SIZE - n, format, values[i]);
		if (precision > 0) {
			n = StripTrailingZeros(s, n);
		}
	}
	return s;
}

void axStr::FormatInUnit(const char *format, float value, int unit, int measure) {
	Format(*this, format, value / static_cast<float>(1 << (10 * unit)));
	Append(" ");
	Append(axStrUnitNames[measure][unit]);
}

int axStr::FormatBestUnit(const char *format, float value, int measure) {
	int unit = 0;
	while (unit < 3 && value > static_cast<float>(1 << (10 * (unit + 1)))) {
		unit++;
	}
	FormatInUnit(format, value, unit, measure);
	return unit;
}

axStr axStr::FormatNumber(int number) {
	static const int groups[3] = { 1000000000, 1000000, 1000 };
	int counts[3] = { 0, 0, 0 };
	for (int g = 0; g < 3; g++) {
		if (number >= groups[g]) {
			counts[g] = number / groups[g];
			number -= counts[g] * groups[g];
		}
	}

	axStr text;
	char piece[16];
	bool written = false;
	for (int g = 0; g < 3; g++) {
		if (counts[g] != 0 || written) {
			snPrintf(piece, sizeof(piece), written ? "%3.3i," : "%i,", counts[g]);
			text.Append(piece);
			written = true;
		}
	}
	snPrintf(piece, sizeof(piece), written ? "%3.3i" : "%i", number);
	text.Append(piece);
	while (text.Length() < 11) {
		text.Insert(' ', 0);
	}
	return text;
}

int PlainVsnprintf(char *dest, int size, const char *format, va_list args) {
	return std::vsnprintf(dest, size > 0 ? static_cast<size_t>(size) : 0, format, args);
}

int PlainSnprintf(char *dest, int size, const char *format, ...) {
	va_list args;
	va_start(args, format);
	const int n = PlainVsnprintf(dest, size, format, args);
	va_end(args);
	return n;
}
