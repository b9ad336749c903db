#include "lib/text/JsonScan.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "lib/math/Math.h"

axJsonScanner::axJsonScanner(const char *start, const char *end) : p(start), end(end), lines(0) {}

axJsonScanner::~axJsonScanner() {
	// Whatever a declined scan left pending.
	for (JSONValue &value : elements) {
		value.Free();
	}
	for (Member &member : members) {
		member.value.Free();
	}
}

bool axJsonScanner::SkipBlanks() {
	for (; p < end; p++) {
		const unsigned char c = static_cast<unsigned char>(*p);
		if (c > ' ') {
			return c != '/';
		}
		if (c == '\n') {
			lines++;
		} else if (c != ' ' && c != '\t' && c != '\r') {
			return false;
		}
	}
	return false;
}

bool axJsonScanner::AtDelimiter() const {
	if (p >= end) {
		return true;
	}
	const char c = *p;
	return c == ',' || c == ']' || c == '}' || c == ' ' || c == '\n' || c == '\t' || c == '\r';
}

bool axJsonScanner::ReadRoot(JSONValue &value) {
	if (!SkipBlanks() || (*p != '{' && *p != '[')) {
		return false;
	}
	JSONValue built;
	if (!ReadValue(built, 0)) {
		return false;
	}
	value = built;
	return true;
}

bool axJsonScanner::ReadValue(JSONValue &out, int depth) {
	switch (*p) {
	case '{': return ReadObject(out, depth);
	case '[': return ReadArray(out, depth);
	case '"':
		if (!ReadString()) {
			return false;
		}
		out.type = JSON_STRING;
		out.stringValue = new axStr;
		if (!text.empty()) {
			out.stringValue->Append(text.data(), static_cast<int>(text.size()));
		}
		return true;
	case 't':
		if (!ReadWord("true", 4)) {
			return false;
		}
		out.type = JSON_BOOL;
		out.boolValue = true;
		return true;
	case 'f':
		if (!ReadWord("false", 5)) {
			return false;
		}
		out.type = JSON_BOOL;
		out.boolValue = false;
		return true;
	case 'n': return ReadWord("null", 4);
	default: return ReadNumber(out);
	}
}

bool axJsonScanner::ReadWord(const char *word, int length) {
	if (end - p < length || std::memcmp(p, word, static_cast<size_t>(length)) != 0) {
		return false;
	}
	p += length;
	return AtDelimiter();
}

bool axJsonScanner::NextItem(char close, bool &closed) {
	if (!SkipBlanks()) {
		return false;
	}
	closed = *p == close;
	if (closed) {
		return true;
	}
	if (*p != ',') {
		return false;
	}
	p++;
	return SkipBlanks();
}

bool axJsonScanner::ReadObject(JSONValue &out, int depth) {
	if (depth >= JSONValue::MAX_DEPTH) {
		return false;
	}
	p++;
	const size_t first = members.size();
	const size_t firstName = names.size();
	if (!SkipBlanks()) {
		return false;
	}
	for (bool closed = *p == '}'; !closed;) {
		if (*p != '"' || !ReadString()) {
			return false;
		}
		Member member;
		member.nameOffset = static_cast<int>(names.size());
		names.insert(names.end(), text.begin(), text.end());
		names.push_back('\0');
		if (!SkipBlanks() || *p != ':') {
			return false;
		}
		p++;
		if (!SkipBlanks()) {
			return false;
		}
		// Read apart: nested containers grow the pending lists.
		if (!ReadValue(member.value, depth + 1)) {
			return false;
		}
		members.push_back(member);
		if (!NextItem('}', closed)) {
			return false;
		}
	}
	p++;

	const int count = static_cast<int>(members.size() - first);
	JSONObject &object = out.ObjectRef();
	if (count > 0) {
		object.Reserve(count);
		for (size_t i = first; i < members.size(); i++) {
			// A repeated name keeps its place and takes the last value.
			JSONValue &member = object.Member(&names[static_cast<size_t>(members[i].nameOffset)]);
			member.Free();
			member = members[i].value;
		}
	}
	members.resize(first);
	names.resize(firstName);
	return true;
}

bool axJsonScanner::ReadArray(JSONValue &out, int depth) {
	if (depth >= JSONValue::MAX_DEPTH) {
		return false;
	}
	p++;
	const size_t first = elements.size();
	if (!SkipBlanks()) {
		return false;
	}
	for (bool closed = *p == ']'; !closed;) {
		JSONValue element;
		if (!ReadValue(element, depth + 1)) {
			return false;
		}
		elements.push_back(element);
		if (!NextItem(']', closed)) {
			return false;
		}
	}
	p++;

	const int count = static_cast<int>(elements.size() - first);
	JSONArray &array = out.ArrayRef();
	if (count > 0) {
		array.Resize(count < 4 ? 4 : count);
		for (size_t i = first; i < elements.size(); i++) {
			array.Append(elements[i]);
		}
	}
	elements.resize(first);
	return true;
}

bool axJsonScanner::ReadString() {
	text.clear();
	p++;
	for (;;) {
		const char *start = p;
		while (p < end && *p != '"' && *p != '\\' && *p != '\n' && *p != '\0') {
			p++;
		}
		text.insert(text.end(), start, p);
		if (p >= end || *p == '\n' || *p == '\0') {
			return false;
		}
		if (*p == '"') {
			p++;
			break;
		}
		// The escapes of single characters; the lexer reads the others.
		if (end - p < 2) {
			return false;
		}
		char c;
		switch (p[1]) {
		case '\\': c = '\\'; break;
		case '"': c = '"'; break;
		case '\'': c = '\''; break;
		case '?': c = '?'; break;
		case 'a': c = '\a'; break;
		case 'b': c = '\b'; break;
		case 'f': c = '\f'; break;
		case 'n': c = '\n'; break;
		case 'r': c = '\r'; break;
		case 't': c = '\t'; break;
		case 'v': c = '\v'; break;
		default: return false;
		}
		text.push_back(c);
		p += 2;
	}
	// The lexer joins a string that follows after blanks.
	const char *after = p;
	const int savedLines = lines;
	if (SkipBlanks() && *p == '"') {
		return false;
	}
	p = after;
	lines = savedLines;
	return true;
}

bool axJsonScanner::ReadNumber(JSONValue &out) {
	// The lexer's reading of "-?digits(.digits)?(E-digits)?": a lower-case
	// exponent, a plus sign, a leading zero before digits or a suffix take
	// other routes there.
	const char *start = p;
	if (p < end && *p == '-') {
		p++;
	}
	const char *digits = p;
	while (p < end && *p >= '0' && *p <= '9') {
		p++;
	}
	if (p == digits || (*digits == '0' && p - digits > 1)) {
		return false;
	}
	bool integer = true;
	if (p < end && *p == '.') {
		p++;
		const char *fraction = p;
		while (p < end && *p >= '0' && *p <= '9') {
			p++;
		}
		if (p == fraction) {
			return false;
		}
		integer = false;
	}
	bool exponent = false;
	if (p < end && *p == 'E') {
		if (end - p < 3 || p[1] != '-') {
			return false;
		}
		p += 2;
		const char *power = p;
		while (p < end && *p >= '0' && *p <= '9') {
			p++;
		}
		if (p == power) {
			return false;
		}
		exponent = true;
	}
	if (!AtDelimiter()) {
		return false;
	}

	const size_t length = static_cast<size_t>(p - start);
	char number[64];
	if (length >= sizeof(number)) {
		return false;
	}
	std::memcpy(number, start, length);
	number[length] = '\0';
	out.type = JSON_NUMBER;
	if (integer && !exponent) {
		// As a "%d" scan reads it, saturated at the 32-bit range; past
		// eighteen digits the sum could overflow, so strtoll takes those.
		long long value = 0;
		if (p - digits <= 18) {
			for (const char *d = digits; d < p; d++) {
				value = value * 10 + (*d - '0');
			}
			value = *start == '-' ? -value : value;
		} else {
			value = std::strtoll(number, nullptr, 10);
		}
		out.intValue = value > INT32_MAX ? INT32_MAX : value < INT32_MIN ? INT32_MIN : static_cast<int32_t>(value);
		out.floatValue = static_cast<float>(out.intValue);
		out.numberFormat = JSON_NUMBER_INT;
	} else {
		out.floatValue = std::strtof(number, nullptr);
		out.intValue = axMath::TruncateToInt(out.floatValue);
		out.numberFormat = exponent ? JSON_NUMBER_EXP : JSON_NUMBER_FLOAT;
	}
	return true;
}
