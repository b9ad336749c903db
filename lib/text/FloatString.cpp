// FormatFloatString, printf with floats written short.
#include "lib/text/FloatString.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <cwchar>

#include "framework/Common.h"

namespace {

// Appends one conversion formatted by the system, however long it is.
template <class T> void AppendConversion(axStr &out, const char *pattern, T value) {
	char small[64];
	const int n = std::snprintf(small, sizeof(small), pattern, value);
	if (n < 0) {
		return;
	}
	if (n < static_cast<int>(sizeof(small))) {
		out.Append(small, n);
		return;
	}
	char *big = new char[static_cast<size_t>(n) + 1];
	std::snprintf(big, static_cast<size_t>(n) + 1, pattern, value);
	out.Append(big, n);
	delete[] big;
}

// "%1.10f" without trailing zeros and then without a trailing point.
void AppendPlainFloat(axStr &out, double value) {
	axStr text;
	AppendConversion(text, "%1.10f", value);
	if (text.FindChar('.') >= 0) {
		int end = text.Length();
		while (end > 0 && text[end - 1] == '0') {
			end--;
		}
		if (end > 0 && text[end - 1] == '.') {
			end--;
		}
		text.CapLength(end);
	}
	out.Append(text);
}

bool IsFlag(char c) { return c == '-' || c == '+' || c == ' ' || c == '#' || c == '0'; }

// Formats the conversion that begins at *format (just after the '%') and
// moves *format past it. The pattern is rebuilt with any '*' replaced
// by its argument, so the system formats one typed value at a time. A
// conversion letter printf does not know leaves its text in bad and
// returns false.
bool AppendConversionAt(axStr &out, const char *&format, va_list &args, axStr &bad) {
	const char *start = format;
	axStr pattern("%");
	const char *p = format;
	while (IsFlag(*p)) {
		pattern.Append(*p++);
	}
	bool plain = p == format;
	if (*p == '*') {
		char digits[16];
		std::snprintf(digits, sizeof(digits), "%d", va_arg(args, int));
		pattern.Append(digits);
		p++;
		plain = false;
	} else {
		while (*p >= '0' && *p <= '9') {
			pattern.Append(*p++);
			plain = false;
		}
	}
	if (*p == '.') {
		plain = false;
		p++;
		if (*p == '*') {
			const int precision = va_arg(args, int);
			p++;
			// A negative precision counts as none.
			if (precision >= 0) {
				char digits[16];
				std::snprintf(digits, sizeof(digits), ".%d", precision);
				pattern.Append(digits);
			}
		} else {
			pattern.Append('.');
			while (*p >= '0' && *p <= '9') {
				pattern.Append(*p++);
			}
		}
	}
	// Length modifiers: the number of 'l' decides the argument's type ('h'
	// arguments arrive promoted to int).
	int longs = 0;
	bool longDouble = false;
	char sizeModifier = 0;
	for (;; p++) {
		if (*p == 'l') {
			longs++;
		} else if (*p == 'L') {
			longDouble = true;
		} else if (*p == 'z' || *p == 'j' || *p == 't') {
			sizeModifier = *p;
		} else if (*p != 'h') {
			break;
		}
		pattern.Append(*p);
		plain = false;
	}
	const char conversion = *p;
	if (conversion == '\0') {
		// A cut pattern is written as it stands.
		out.Append('%');
		out.Append(start, static_cast<int>(p - start));
		format = p;
		return true;
	}
	format = p + 1;
	pattern.Append(conversion);
	switch (conversion) {
	case 'f':
	case 'F':
	case 'e':
	case 'E':
	case 'g':
	case 'G':
	case 'a':
	case 'A':
		if (longDouble) {
			AppendConversion(out, pattern.Text(), va_arg(args, long double));
		} else if (plain && conversion != 'a' && conversion != 'A' && conversion != 'F') {
			// A bare "%e" or "%g" is written as the bare "%f": never with an exponent.
			AppendPlainFloat(out, va_arg(args, double));
		} else {
			AppendConversion(out, pattern.Text(), va_arg(args, double));
		}
		break;
	case 'd':
	case 'i':
		if (sizeModifier == 'j') {
			AppendConversion(out, pattern.Text(), va_arg(args, intmax_t));
		} else if (sizeModifier) {
			AppendConversion(out, pattern.Text(), va_arg(args, ptrdiff_t));
		} else if (longs >= 2) {
			AppendConversion(out, pattern.Text(), va_arg(args, long long));
		} else if (longs == 1) {
			AppendConversion(out, pattern.Text(), va_arg(args, long));
		} else {
			AppendConversion(out, pattern.Text(), va_arg(args, int));
		}
		break;
	case 'u':
	case 'o':
	case 'x':
	case 'X':
		if (sizeModifier == 'j') {
			AppendConversion(out, pattern.Text(), va_arg(args, uintmax_t));
		} else if (sizeModifier) {
			AppendConversion(out, pattern.Text(), va_arg(args, size_t));
		} else if (longs >= 2) {
			AppendConversion(out, pattern.Text(), va_arg(args, unsigned long long));
		} else if (longs == 1) {
			AppendConversion(out, pattern.Text(), va_arg(args, unsigned long));
		} else {
			AppendConversion(out, pattern.Text(), va_arg(args, unsigned int));
		}
		break;
	case 'c':
		if (longs) {
			AppendConversion(out, pattern.Text(), va_arg(args, wint_t));
		} else {
			AppendConversion(out, pattern.Text(), va_arg(args, int));
		}
		break;
	case 's':
		if (longs) {
			AppendConversion(out, pattern.Text(), va_arg(args, const wchar_t *));
		} else {
			const char *text = va_arg(args, const char *);
			AppendConversion(out, pattern.Text(), text ? text : "(null)");
		}
		break;
	case 'p':
		AppendConversion(out, pattern.Text(), va_arg(args, void *));
		break;
	case 'n':
		// Nothing is stored through the pointer: the count is of no use here.
		(void)va_arg(args, void *);
		break;
	case '%':
		out.Append('%');
		break;
	default:
		bad = "%";
		bad.Append(start, static_cast<int>(format - start));
		return false;
	}
	return true;
}

}

int FormatFloatString(axStr &out, const char *format, va_list args) {
	out.Empty();
	va_list rest;
	va_copy(rest, args);
	// A bad conversion or escape abandons the whole text: the caller's
	// Error stops the write, so nothing half-formatted reaches a file.
	axStr badConversion;
	char badEscape = 0;
	const char *p = format;
	while (*p) {
		// Runs of plain text at once.
		const char *run = p;
		while (*p && *p != '%' && *p != '\\') {
			p++;
		}
		if (p > run) {
			out.Append(run, static_cast<int>(p - run));
		}
		if (*p == '%') {
			p++;
			if (!AppendConversionAt(out, p, rest, badConversion)) {
				break;
			}
		} else if (*p == '\\') {
			const char c = p[1];
			if (c == '\0') {
				// A backslash that ends the format is kept as it is.
				out.Append('\\');
				break;
			}
			if (c == 't') {
				out.Append('\t');
			} else if (c == 'v') {
				out.Append('\v');
			} else if (c == 'n') {
				out.Append('\n');
			} else if (c == '\\') {
				out.Append('\\');
			} else {
				badEscape = c;
				break;
			}
			p += 2;
		}
	}
	va_end(rest);
	if (badConversion.Length() > 0) {
		out.Empty();
		axLib::common->Error("FS_WriteFloatString: invalid format %s", badConversion.Text());
	}
	if (badEscape) {
		out.Empty();
		axLib::common->Error("FS_WriteFloatString: unknown escape character '%c'", badEscape);
	}
	return out.Length();
}
