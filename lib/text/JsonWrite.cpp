// Writing a JSON tree as text, into a string, a character list or a callback.
#include <cmath>
#include <cstdio>
#include <cstring>

#include "lib/text/JsonValue.h"

namespace {

// The three places text can go; the writer is the same for all of them.
// Both containers grow by a fixed step, which makes a long document cost
// its length squared; the sinks grow them by half their size instead.
struct axStrSink {
	axStr &out;
	void Add(const char *text, int length) {
		const int needed = out.Length() + length + 1;
		if (needed > out.Allocated()) {
			out.EnsureAlloced(needed + out.Allocated() / 2);
		}
		out.Append(text, length);
	}
};

struct axCharListSink {
	axList<char> &out;
	void Add(const char *text, int length) {
		const int needed = out.Num() + length;
		if (needed > out.NumAllocated()) {
			out.Resize(needed + out.NumAllocated() / 2);
		}
		for (int i = 0; i < length; i++) {
			out.Append(text[i]);
		}
	}
};

struct axCallbackSink {
	JSONWriteFunc func;
	void *context;
	void Add(const char *text, int length) { func(context, text, length); }
};

// Removes every trailing '0' of text[0 .. n) and returns the new length.
int TrimZeros(const char *text, int n) {
	while (n > 0 && text[n - 1] == '0') {
		n--;
	}
	return n;
}

// The text of a number: integers as "%d"; fixed floats as "%f" without
// trailing zeros but with one digit after the point; exponent floats as
// "%E" with the mantissa's trailing zeros removed (1.E+00 keeps its bare
// point and its exponent digits); every other format as "%G". An infinity
// or not-a-number has no JSON text, so it is written as null. Returns the
// length.
int NumberText(const JSONValue &value, char (&text)[64]) {
	if (value.numberFormat == JSON_NUMBER_INT) {
		return std::snprintf(text, sizeof(text), "%d", value.intValue);
	}
	const double f = value.floatValue;
	if (!std::isfinite(f)) {
		std::strcpy(text, "null");
		return 4;
	}
	if (value.numberFormat == JSON_NUMBER_FLOAT) {
		int n = TrimZeros(text, std::snprintf(text, sizeof(text), "%f", f));
		if (text[n - 1] == '.') {
			text[n++] = '0';
		}
		text[n] = '\0';
		return n;
	}
	if (value.numberFormat == JSON_NUMBER_EXP) {
		// A finite value's "%E" is always a digit, a point, six digits and
		// the exponent: only the six digits lose their trailing zeros.
		char formatted[64];
		std::snprintf(formatted, sizeof(formatted), "%E", f);
		const char *e = std::strchr(formatted, 'E');
		const int mantissa = TrimZeros(formatted, static_cast<int>(e - formatted));
		return std::snprintf(text, sizeof(text), "%.*s%s", mantissa, formatted, e);
	}
	return std::snprintf(text, sizeof(text), "%G", f);
}

template <class Sink> class axJsonWriter {
public:
	explicit axJsonWriter(Sink sink) : sink(sink) {}

	void WriteValue(const JSONValue &value, int indent) {
		switch (value.type) {
		case JSON_STRING:
			WriteString(value.stringValue->Text(), value.stringValue->Length(), "\"", 1);
			break;
		case JSON_BOOL:
			if (value.boolValue) {
				Add("true", 4);
			} else {
				Add("false", 5);
			}
			break;
		case JSON_NUMBER: {
			char text[64];
			Add(text, NumberText(value, text));
			break;
		}
		case JSON_OBJECT:
			WriteObject(*value.objectValue, indent);
			break;
		case JSON_ARRAY:
			WriteArray(*value.arrayValue, indent);
			break;
		default:
			Add("null", 4);
			break;
		}
	}

	void WriteObject(const JSONObject &object, int indent) {
		WriteContainer("{", "}", object.keys.Num(), indent, [&](int i, int child) {
			const char *name = object.keys[i].Text();
			// A name ends at its first zero byte, as the table holds names.
			WriteString(name, static_cast<int>(std::strlen(name)), "\":", 2);
			WriteValue(object.keys.NodeAt(i).value, child);
		});
	}

	void WriteArray(const JSONArray &array, int indent) {
		WriteContainer("[", "]", array.Num(), indent, [&](int i, int child) { WriteValue(array[i], child); });
	}

private:
	Sink sink;

	void Add(const char *text, int length) { sink.Add(text, length); }

	void Indent(int levels) {
		for (int i = 0; i < levels; i++) {
			Add("  ", 2);
		}
	}

	// Empty, a container is its two brackets; otherwise each item stands on
	// a line of its own in the indented layout.
	template <class WriteItem>
	void WriteContainer(const char *open, const char *close, int count, int indent, WriteItem writeItem) {
		Add(open, 1);
		if (count == 0) {
			Add(close, 1);
			return;
		}
		const int child = indent >= 0 ? indent + 1 : -1;
		if (indent >= 0) {
			Add("\n", 1);
		}
		for (int i = 0; i < count; i++) {
			Indent(child);
			writeItem(i, child);
			if (i + 1 < count) {
				Add(",", 1);
				if (indent >= 0) {
					Add("\n", 1);
				}
			}
		}
		if (indent >= 0) {
			Add("\n", 1);
			Indent(indent);
		}
		Add(close, 1);
	}

	// Quoted, with the quote, the backslash and every control character
	// escaped: the five the reader knows by their letters, the rest (zero
	// bytes included) in the four-digit form. The closing quote comes with
	// what follows it (a name's colon) as one piece.
	void WriteString(const char *text, int length, const char *close, int closeLength) {
		Add("\"", 1);
		int run = 0;
		for (int i = 0; i < length; i++) {
			const unsigned char c = static_cast<unsigned char>(text[i]);
			const char *escape = nullptr;
			char code[8];
			switch (c) {
			case '"': escape = "\\\""; break;
			case '\\': escape = "\\\\"; break;
			case '\b': escape = "\\b"; break;
			case '\f': escape = "\\f"; break;
			case '\n': escape = "\\n"; break;
			case '\r': escape = "\\r"; break;
			case '\t': escape = "\\t"; break;
			default:
				if (c < 0x20) {
					std::snprintf(code, sizeof(code), "\\u%04x", c);
					escape = code;
				}
				break;
			}
			if (!escape) {
				continue;
			}
			if (i > run) {
				Add(text + run, i - run);
			}
			Add(escape, static_cast<int>(std::strlen(escape)));
			run = i + 1;
		}
		// A text without escapes is one piece, even an empty one.
		if (length > run || run == 0) {
			Add(text + run, length - run);
		}
		Add(close, closeLength);
	}
};

template <class Sink> void WriteRoot(Sink sink, const JSONValue &value, int indent) {
	axJsonWriter<Sink> writer(sink);
	writer.WriteValue(value, indent < 0 ? -1 : indent);
}

}

void JSONValue::Write(axStr &out, const JSONValue &value, int indent) {
	WriteRoot(axStrSink{ out }, value, indent);
}

void JSONValue::Write(axList<char> &out, const JSONValue &value, int indent) {
	WriteRoot(axCharListSink{ out }, value, indent);
}

void JSONValue::Write(JSONWriteFunc func, void *context, const JSONValue &value, int indent) {
	WriteRoot(axCallbackSink{ func, context }, value, indent);
}
