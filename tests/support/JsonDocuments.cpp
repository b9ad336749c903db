// The generator of random JSON documents for the reader's and writer's tests.
#include "tests/support/JsonDocuments.h"

#include <cstdio>
#include <cstring>

#include "lib/math/Math.h"

namespace {

// Produces random JSON text and turns parsed trees back into text that tests can compare or print.
// The generator appends to one string while Value, Object and Array call each other, with a depth
// count that ends the nesting. Dump and Show walk a JSONValue tree recursively: Dump writes a line
// per node with exact values, Show a compact single-line form. The functions at the end are the
// entry points to all three.
class axJsonGenerator {
public:
	// The engine is held by reference, so each draw advances the caller's engine, and it must
	// outlive the generator.
	axJsonGenerator(std::mt19937 &random, bool writerExact) : random(random), writerExact(writerExact) {}

	// The root is an object or an array, never a bare value; blanks may follow it but do not come
	// before it.
	std::string Document() {
		std::string out;
		if (Below(2)) {
			Object(out, 0);
		} else {
			Array(out, 0);
		}
		Blank(out);
		return out;
	}

private:
	std::mt19937 &random;
	bool writerExact;

	// The result lies in 0 to n - 1; n must not be 0, as it is the divisor.
	uint32_t Below(uint32_t n) { return static_cast<uint32_t>(random()) % n; }

	void Blank(std::string &out) {
		static const char *const blanks[] = { "", "", " ", "\n", "\t", "  ", "\r\n" };
		// The bound must match the number of table entries.
		out += blanks[Below(7)];
	}

	void Value(std::string &out, int depth) {
		// From depth 5 on, only kinds 0 to 5 can be drawn, which leaves out objects and arrays and
		// so ends the recursion. Strings own two of the kinds and come up twice as often as any
		// other scalar.
		const uint32_t kind = Below(depth >= 5 ? 6 : 8);
		switch (kind) {
		case 0: out += "null"; break;
		case 1: out += Below(2) ? "true" : "false"; break;
		case 2: Integer(out); break;
		case 3: Float(out); break;
		case 4:
		case 5: String(out); break;
		case 6: Object(out, depth + 1); break;
		default: Array(out, depth + 1); break;
		}
	}

	void Integer(std::string &out) {
		char text[32];
		int64_t value;
		switch (Below(3)) {
		case 0: value = static_cast<int64_t>(Below(10)); break;
		// Widening to 64 bits before subtracting lets the result go negative instead of wrapping;
		// the range is -50000 to 49999.
		case 1: value = static_cast<int64_t>(Below(100000)) - 50000; break;
		default: value = static_cast<int64_t>(static_cast<int32_t>(random())); break;
		}
		std::snprintf(text, sizeof(text), "%lld", static_cast<long long>(value));
		out += text;
	}

	// Significant digits that never start with 0 (the lexer reads "0x" and
	// "05" otherwise), up to count of them.
	std::string Digits(int count) {
		std::string d(1, static_cast<char>('1' + Below(9)));
		// Between 0 and count - 1 digits are added to the first, so count must be at least 1.
		const int more = static_cast<int>(Below(static_cast<uint32_t>(count)));
		for (int i = 0; i < more; i++) {
			d += static_cast<char>('0' + Below(10));
		}
		return d;
	}

	void Float(std::string &out) {
		char text[64];
		const char *sign = Below(3) == 0 ? "-" : "";
		if (writerExact) {
			if (Below(2)) {
				// A multiple of 1/64 prints exactly with six decimals.
				const int k = static_cast<int>(Below(1 << 20));
				// Six decimals are enough because 1/64 is 0.015625; k = 65 prints as 1.015625.
				std::snprintf(text, sizeof(text), "%s%.6f", sign, k / 64.0);
			} else {
				std::string m = Digits(5);
				if (m.size() > 1) {
					// The point goes after the first digit, so "125" with exponent 7 becomes
					// "1.25E-7".
					m.insert(1, ".");
				}
				// The reader takes an exponent written "08" or "09" as octal
				// cut short: the writer's exponents keep clear of them.
				unsigned exponent = 1 + Below(28);
				// Draws of 1 to 7 stay as they are and 8 to 28 move up to 10 to 30, so 8 and 9
				// never occur.
				exponent += exponent >= 8 ? 2 : 0;
				std::snprintf(text, sizeof(text), "%s%sE-%u", sign, m.c_str(), exponent);
			}
			out += text;
			return;
		}
		std::string m = Digits(9);
		switch (Below(5)) {
		case 0: // 12.5
			// The point can land anywhere after the first digit, even at the very end; "125." then
			// gets a zero and becomes "125.0".
			m.insert(1 + Below(static_cast<uint32_t>(m.size())), ".");
			if (m.back() == '.') {
				m += '0';
			}
			std::snprintf(text, sizeof(text), "%s%s", sign, m.c_str());
			break;
		case 1: // 0.00125
			std::snprintf(text, sizeof(text), "%s0.%s%s", sign, std::string(Below(4), '0').c_str(), m.c_str());
			break;
		case 2: // 1.25e-3, 125e+7
			if (m.size() > 1 && Below(2)) {
				m.insert(1, ".");
			}
			std::snprintf(text, sizeof(text), "%s%se%s%u", sign, m.c_str(), Below(2) ? "-" : Below(2) ? "+" : "",
						  Below(25));
			break;
		case 3: // 2E-7
			std::snprintf(text, sizeof(text), "%s%sE-%u", sign, m.c_str(), Below(25));
			break;
		default: // 0.5e2
			std::snprintf(text, sizeof(text), "%s0.%se%u", sign, m.c_str(), Below(20));
			break;
		}
		out += text;
	}

	void String(std::string &out) {
		static const char *const escapes[] = { "\\n", "\\t", "\\r", "\\b", "\\f", "\\\"", "\\\\" };
		static const char *const wide[] = { "\xc3\xa9", "\xe2\x82\xac", "\xf0\x9f\x99\x82" };
		// The same letters as exporters escape them, and control bytes as the writer does.
		static const char *const unicode[] = { "\\u00e9", "\\u20AC", "\\ud83d\\ude42", "\\u0007", "\\u0041" };
		out += '"';
		// The length counts picks, not bytes: one pick may add a multi-byte character or a whole
		// escape sequence.
		const uint32_t length = Below(12);
		for (uint32_t i = 0; i < length; i++) {
			// Three of the eleven outcomes give special text; the other eight give a plain
			// character.
			const uint32_t pick = Below(11);
			if (pick == 0) {
				out += escapes[Below(7)];
			} else if (pick == 1) {
				out += wide[Below(3)];
			} else if (pick == 2) {
				out += unicode[Below(5)];
			} else {
				// Printable ASCII but the quote and the backslash.
				char c;
				do {
					c = static_cast<char>(' ' + Below(95));
				} while (c == '"' || c == '\\');
				out += c;
			}
		}
		out += '"';
	}

	void Object(std::string &out, int depth) {
		out += '{';
		const uint32_t count = depth >= 5 ? Below(2) : Below(6);
		// Six slots cover the largest count, which is 5.
		std::string names[6];
		for (uint32_t i = 0; i < count; i++) {
			Blank(out);
			// Now and then a name again: its first place and its last value count.
			if (i > 0 && Below(6) == 0) {
				// The stored name includes its quotes and escapes, so the repeat is spelled
				// exactly alike. Testing i > 0 first also keeps Below from being called with 0.
				names[i] = names[Below(i)];
			} else {
				std::string name;
				String(name);
				names[i] = name;
			}
			out += names[i];
			Blank(out);
			out += ':';
			Blank(out);
			Value(out, depth);
			Blank(out);
			if (i + 1 < count) {
				out += ',';
			}
		}
		out += '}';
	}

	void Array(std::string &out, int depth) {
		out += '[';
		// At the depth limit an array has at most one element, as an object has at most one
		// member.
		const uint32_t count = depth >= 5 ? Below(2) : Below(6);
		for (uint32_t i = 0; i < count; i++) {
			Blank(out);
			Value(out, depth);
			Blank(out);
			if (i + 1 < count) {
				out += ',';
			}
		}
		out += ']';
	}
};

std::string Hex(const char *bytes, int length) {
	std::string out;
	char pair[3];
	for (int i = 0; i < length; i++) {
		// Without the unsigned cast, a byte such as 0xe9 would be sign-extended where char is
		// signed, print as ffffffe9 and be cut to "ff" by the three-byte buffer.
		std::snprintf(pair, sizeof(pair), "%02x", static_cast<unsigned char>(bytes[i]));
		out += pair;
	}
	return out;
}

// Nodes are written parent first. Containers state their size up front, so the nesting can be told
// from the lines without closing marks.
void Dump(const JSONValue &value, bool formats, std::string &out) {
	char text[96];
	switch (value.type) {
	case JSON_NULL:
		out += "null\n";
		break;
	case JSON_BOOL:
		out += value.boolValue ? "bool 1\n" : "bool 0\n";
		break;
	case JSON_NUMBER:
		if (formats) {
			// Printing the float's bits exposes differences that rounded decimals could hide; the
			// format appears as its enum's number.
			std::snprintf(text, sizeof(text), "number%d %d %08x\n", value.numberFormat, value.intValue,
						  axMath::FloatBits(value.floatValue));
		} else if (value.numberFormat == JSON_NUMBER_INT) {
			std::snprintf(text, sizeof(text), "int %d\n", value.intValue);
		} else {
			// Seventeen significant digits keep distinct float values distinct in the text.
			std::snprintf(text, sizeof(text), "float %.17g\n", static_cast<double>(value.floatValue));
		}
		out += text;
		break;
	case JSON_STRING:
		// Strings go out as hex, so line breaks and control bytes in them cannot disturb the line
		// structure.
		out += "str " + Hex(value.stringValue->Text(), value.stringValue->Length()) + "\n";
		break;
	case JSON_ARRAY:
		std::snprintf(text, sizeof(text), "array %d\n", value.Size());
		out += text;
		for (int i = 0; i < value.Size(); i++) {
			Dump(value.GetElement(i), formats, out);
		}
		break;
	case JSON_OBJECT:
		std::snprintf(text, sizeof(text), "object %d\n", value.Size());
		out += text;
		for (int i = 0; i < value.objectValue->keys.Num(); i++) {
			const axStr &key = value.objectValue->keys[i];
			out += "key " + Hex(key.Text(), key.Length()) + "\n";
			Dump(value.GetMember(key.Text()), formats, out);
		}
		break;
	default:
		out += "bad\n";
		break;
	}
}

// The result is for reading and is not always valid JSON: quotes and backslashes inside strings
// are not escaped, and numbers carry their kind and both stored values. An unknown type adds
// nothing, where Dump writes "bad".
void Show(const JSONValue &v, std::string &out) {
	char text[64];
	switch (v.type) {
	case JSON_NULL: out += "null"; break;
	case JSON_BOOL: out += v.boolValue ? "true" : "false"; break;
	case JSON_NUMBER: {
		const char *kind = v.numberFormat == JSON_NUMBER_INT     ? "int"
						   : v.numberFormat == JSON_NUMBER_FLOAT ? "float"
						   : v.numberFormat == JSON_NUMBER_EXP   ? "exp"
																 : "general";
		// %g rounds to six significant digits, so 0.1234567 shows as 0.123457 and close floats may
		// look equal.
		std::snprintf(text, sizeof(text), "%s(%g|%d)", kind, static_cast<double>(v.floatValue), v.intValue);
		out += text;
		break;
	}
	case JSON_STRING:
		out += '"';
		for (int i = 0; i < v.Size(); i++) {
			// As a signed char, a UTF-8 byte from 0x80 up would be negative and fall into the
			// control-byte branch.
			const unsigned char c = static_cast<unsigned char>(v.GetChar(i));
			if (c < 0x20) {
				std::snprintf(text, sizeof(text), "\\u%04x", c);
				out += text;
			} else {
				out += static_cast<char>(c);
			}
		}
		out += '"';
		break;
	case JSON_ARRAY:
		out += '[';
		for (int i = 0; i < v.Size(); i++) {
			out += i ? "," : "";
			Show(v.GetElement(i), out);
		}
		out += ']';
		break;
	case JSON_OBJECT:
		out += '{';
		for (int i = 0; i < v.Size(); i++) {
			const char *key = v.objectValue->keys[i].Text();
			out += std::string(i ? "," : "") + "\"" + key + "\":";
			Show(v.GetMember(key), out);
		}
		out += '}';
		break;
	}
}

}

std::string RandomJsonDocument(std::mt19937 &random, bool writerExact) {
	// The generator lives for this one call, but the engine's state carries on, so repeated calls
	// continue the same random sequence.
	return axJsonGenerator(random, writerExact).Document();
}

std::string DumpJsonTree(const JSONValue &value, bool formats) {
	std::string out;
	Dump(value, formats, out);
	return out;
}

std::string ShowJsonTree(const JSONValue &value) {
	std::string out;
	Show(value, out);
	return out;
}
