// The JSON scanner: blanks, words, strings with their escapes, numbers
// rounded as strtof rounds them, and containers sized once.
#include "lib/text/JsonScan.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>

#include "lib/core/Swap.h"
#include "lib/math/Math.h"
#include "lib/text/JsonArena.h"
#include "lib/text/Utf8.h"

namespace {

// The powers of ten a double holds exactly.
const double exactPowers[] = { 1e0,	 1e1,  1e2,	 1e3,  1e4,	 1e5,  1e6,	 1e7,  1e8,	 1e9,  1e10, 1e11,
							   1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22 };
const int MAX_EXACT_POWER = 22;

// mantissa × 10^power rounded to a float as strtof rounds it, when one
// double operation on exact operands gives it: the double is then the
// correctly rounded value, and rounding it again to a float gives the
// float nearest the decimal unless the double lies exactly halfway between
// two floats, or outside the normal floats. False for those.
bool ExactFloat(uint64_t mantissa, int power, bool negative, float &out) {
	if (mantissa > (uint64_t(1) << 53) || power < -MAX_EXACT_POWER || power > MAX_EXACT_POWER) {
		return false;
	}
	double d = static_cast<double>(mantissa);
	if (mantissa != 0) {
		d = power < 0 ? d / exactPowers[-power] : d * exactPowers[power];
		if (d < 1.1754943508222875e-38 || d > 3.4028234663852886e38) {
			return false;
		}
		uint64_t bits;
		std::memcpy(&bits, &d, sizeof(bits));
		// The 29 bits a float's significand lacks: exactly a half is a tie.
		if ((bits & ((uint64_t(1) << 29) - 1)) == uint64_t(1) << 28) {
			return false;
		}
	}
	out = static_cast<float>(negative ? -d : d);
	return true;
}

// The run of digits at a cursor before the scanner's digitsLimit onto the
// mantissa, two a step: a digit there is never the text's last byte.
const char *ReadDigits(const char *at, uint64_t &mantissa) {
	uint64_t digit;
	uint64_t value = mantissa;
	while ((digit = static_cast<uint64_t>(static_cast<unsigned char>(*at)) - '0') <= 9) {
		const uint64_t next = static_cast<uint64_t>(static_cast<unsigned char>(at[1])) - '0';
		if (next > 9) {
			value = value * 10 + digit;
			at++;
			break;
		}
		value = value * 100 + digit * 10 + next;
		at += 2;
	}
	mantissa = value;
	return at;
}

// The scanner leaves longer numbers to the lexer.
const int MAX_NUMBER_LENGTH = 63;

// The number's text with a terminator, for the library's readers.
bool Terminated(const char *start, const char *end, char (&number)[MAX_NUMBER_LENGTH + 1]) {
	const size_t length = static_cast<size_t>(end - start);
	if (length > static_cast<size_t>(MAX_NUMBER_LENGTH)) {
		return false;
	}
	std::memcpy(number, start, length);
	number[length] = '\0';
	return true;
}

// Whether the first and the last sizeof(T) of n bytes agree (they may overlap).
template <class T> bool SameEnds(const char *a, const char *b, size_t n) {
	T a0, a1, b0, b1;
	std::memcpy(&a0, a, sizeof(T));
	std::memcpy(&b0, b, sizeof(T));
	std::memcpy(&a1, a + n - sizeof(T), sizeof(T));
	std::memcpy(&b1, b + n - sizeof(T), sizeof(T));
	return ((a0 ^ b0) | (a1 ^ b1)) == 0;
}

// Whether n bytes agree; names are short, so up to 16 bytes take two loads
// of each side instead of a call.
bool SameBytes(const char *a, const char *b, size_t n) {
	if (n >= 8 && n <= 16) {
		return SameEnds<uint64_t>(a, b, n);
	}
	if (n >= 4 && n < 8) {
		return SameEnds<uint32_t>(a, b, n);
	}
	return std::memcmp(a, b, n) == 0;
}

// The bytes that end a number or a word as the lexer reads them.
struct byteSet_t {
	bool of[256];
};
constexpr byteSet_t ByteSet(const char *bytes, int count) {
	byteSet_t set = {};
	for (int i = 0; i < count; i++) {
		set.of[static_cast<unsigned char>(bytes[i])] = true;
	}
	return set;
}
constexpr byteSet_t delimiters = ByteSet(",]} \n\t\r", 7);

bool IsDigit(unsigned char c) {
	return c >= '0' && c <= '9';
}

bool IsBlank(unsigned char c) {
	return c == ' ' || c == '\n' || c == '\t' || c == '\r';
}

// A byte of a string's plain run: not one that ends or interrupts it.
bool IsPlain(unsigned char c) {
	return c != '"' && c != '\\' && c != '\n' && c != '\0';
}

// The high bit of each byte of the word that ends a string's plain run,
// exactly: ((x & 0x7f..) + 0x7f..) | x has a byte's high bit set when the
// byte is not zero, and no carry crosses into the next byte.
uint64_t StopBytes(uint64_t word) {
	const uint64_t low7 = 0x7f7f7f7f7f7f7f7full;
	const uint64_t ones = 0x0101010101010101ull;
	const auto nonzero = [low7](uint64_t x) { return ((x & low7) + low7) | x; };
	return ~(nonzero(word ^ (ones * '"')) & nonzero(word ^ (ones * '\\')) & nonzero(word ^ (ones * '\n')) &
			 nonzero(word)) &
		   ~low7;
}

// The index in memory order of the first byte StopBytes marked.
int FirstStopByte(uint64_t stops) {
#if VORN3_BIG_ENDIAN
	return __builtin_clzll(stops) >> 3;
#else
	return __builtin_ctzll(stops) >> 3;
#endif
}

// Just past the last byte of the text that is not of the kind: a run of
// the kind that starts before there ends before there.
const char *PastLast(const char *start, const char *end, bool (*ofKind)(unsigned char)) {
	while (end > start && ofKind(static_cast<unsigned char>(end[-1]))) {
		end--;
	}
	return end;
}

int HexDigit(char c) {
	if (c >= '0' && c <= '9') {
		return c - '0';
	}
	c = static_cast<char>(c | 0x20);
	return c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
}

// Four hexadecimal digits at p, before end.
bool HexUnit(const char *p, const char *end, uint32_t &unit) {
	if (end - p < 4) {
		return false;
	}
	unit = 0;
	for (int i = 0; i < 4; i++) {
		const int digit = HexDigit(p[i]);
		if (digit < 0) {
			return false;
		}
		unit = unit * 16 + static_cast<uint32_t>(digit);
	}
	return true;
}

}

axJsonScanner::axJsonScanner(const char *start, const char *end)
	: p(start), end(end), digitsLimit(PastLast(start, end, IsDigit)), blanksLimit(PastLast(start, end, IsBlank)),
	  plainLimit(PastLast(start, end, IsPlain)), lines(0), arena(nullptr) {}

axJsonScanner::~axJsonScanner() {
	// Whatever a declined scan left pending.
	for (JSONValue &value : elements) {
		value.Free();
	}
	for (Member &member : members) {
		member.value.Free();
	}
	delete arena;
}

bool axJsonScanner::SkipBlanks() {
	if (p >= blanksLimit) {
		// Only blanks are left.
		for (; p < end; p++) {
			lines += *p == '\n';
		}
		return false;
	}
	for (;; p++) {
		const unsigned char c = static_cast<unsigned char>(*p);
		if (c == ' ') {
			continue;
		}
		if (c > ' ') {
			return c != '/';
		}
		if (c == '\n') {
			lines++;
		} else if (c != '\t' && c != '\r') {
			return false;
		}
	}
}

bool axJsonScanner::AtDelimiter() const {
	return p >= end || delimiters.of[static_cast<unsigned char>(*p)];
}

bool axJsonScanner::ReadRoot(JSONValue &value) {
	if (!SkipBlanks() || (*p != '{' && *p != '[')) {
		return false;
	}
	arena = new JSONArena;
	JSONValue built;
	if (!ReadValue(built, 0)) {
		return false;
	}
	// The root's payload holds the arena now.
	arena = nullptr;
	value = built;
	return true;
}

bool axJsonScanner::ReadValue(JSONValue &out, int depth) {
	switch (*p) {
	case '{': return ReadObject(out, depth);
	case '[': return ReadArray(out, depth);
	case '"': {
		const char *start;
		int length;
		if (!ReadString(start, length)) {
			return false;
		}
		out.type = JSON_STRING;
		out.stringValue = new (arena->Alloc(sizeof(axStr))) axStr;
		out.payloadHome = JSON_PAYLOAD_ARENA;
		out.stringValue->Append(start, length);
		return true;
	}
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

bool axJsonScanner::ReadScalar(JSONValue &out, int depth) {
	return *p == '-' || (*p >= '0' && *p <= '9') ? ReadNumber(out) : ReadValue(out, depth);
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
	if (!SkipBlanks()) {
		return false;
	}
	// A bit of each name's hash: names that set none twice all differ.
	uint64_t hashBits = 0;
	bool mayRepeat = false;
	for (bool closed = *p == '}'; !closed;) {
		const char *name;
		int length;
		if (*p != '"' || !ReadString(name, length)) {
			return false;
		}
		const size_t index = members.size();
		members.emplace_back();
		Member &member = members.back();
		member.name = Intern(name, length, member.hash);
		const uint64_t bit = uint64_t(1) << (static_cast<unsigned>(member.hash) & 63u);
		mayRepeat |= (hashBits & bit) != 0;
		hashBits |= bit;
		if (*p != ':') {
			return false;
		}
		p++;
		if (!SkipBlanks()) {
			return false;
		}
		if (IsContainer()) {
			JSONValue value;
			if (!ReadValue(value, depth + 1)) {
				return false;
			}
			members[index].value = value;
		} else if (!ReadScalar(members.back().value, depth + 1)) {
			return false;
		}
		if (!NextItem('}', closed)) {
			return false;
		}
	}
	p++;

	const int count = static_cast<int>(members.size() - first);
	JSONObject *object = new (AllocPayload(sizeof(JSONObject), depth)) JSONObject;
	object->Reserve(*arena, count);
	const Member *const read = members.data() + first;
	for (int i = 0; i < count; i++) {
		object->AddReserved(read[i].name, read[i].hash, read[i].value, mayRepeat);
	}
	members.resize(first);
	out.type = JSON_OBJECT;
	out.objectValue = object;
	out.payloadHome = depth == 0 ? JSON_PAYLOAD_ARENA_ROOT : JSON_PAYLOAD_ARENA;
	return true;
}

const char *axJsonScanner::Intern(const char *name, int length, int &hash) {
	// Objects of a document mostly repeat a few names: a name met before
	// in a slot of its length and end bytes is taken with its hash.
	const unsigned char last = length > 0 ? static_cast<unsigned char>(name[length - 1]) : 0;
	const unsigned char firstByte = length > 0 ? static_cast<unsigned char>(name[0]) : 0;
	knownName_t &known = knownNames[(static_cast<unsigned>(length) * 31u + firstByte * 7u + last) % NUM_KNOWN_NAMES];
	if (known.text && known.length == length && SameBytes(known.text, name, static_cast<size_t>(length))) {
		hash = known.hash;
		return known.text;
	}
	return InternNew(known, name, length, hash);
}

const char *axJsonScanner::InternNew(knownName_t &known, const char *name, int length, int &hash) {
	char *copy = arena->AllocText(static_cast<size_t>(length) + 1);
	std::memcpy(copy, name, static_cast<size_t>(length));
	copy[length] = '\0';
	hash = JSONObject::Hash(copy);
	known.text = copy;
	known.length = length;
	known.hash = hash;
	return copy;
}

void *axJsonScanner::AllocPayload(size_t bytes, int depth) {
	return depth == 0 ? arena->AllocRoot(bytes) : arena->Alloc(bytes);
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
		if (IsContainer()) {
			JSONValue element;
			if (!ReadValue(element, depth + 1)) {
				return false;
			}
			elements.push_back(element);
		} else {
			elements.emplace_back();
			if (!ReadScalar(elements.back(), depth + 1)) {
				return false;
			}
		}
		if (!NextItem(']', closed)) {
			return false;
		}
	}
	p++;

	const int count = static_cast<int>(elements.size() - first);
	JSONArray *array = new (AllocPayload(sizeof(JSONArray), depth)) JSONArray;
	if (count > 0) {
		JSONValue *storage = arena->AllocArray<JSONValue>(count);
		const JSONValue *const read = elements.data() + first;
		bool noPayloads = true;
		for (int i = 0; i < count; i++) {
			noPayloads &= !read[i].HoldsPayload();
		}
		std::memcpy(static_cast<void *>(storage), read, sizeof(JSONValue) * static_cast<size_t>(count));
		array->Borrow(storage, count, noPayloads);
	}
	elements.resize(first);
	out.type = JSON_ARRAY;
	out.arrayValue = array;
	out.payloadHome = depth == 0 ? JSON_PAYLOAD_ARENA_ROOT : JSON_PAYLOAD_ARENA;
	return true;
}

bool axJsonScanner::ReadString(const char *&start, int &length) {
	p++;
	start = p;
	bool escaped = false;
	for (;;) {
		const char *run = p;
		if (p >= plainLimit) {
			// The text ends inside the string.
			return false;
		}
		// Eight bytes at a time while they are there, then one by one.
		while (end - p >= 8) {
			uint64_t word;
			std::memcpy(&word, p, sizeof(word));
			const uint64_t stops = StopBytes(word);
			if (stops != 0) {
				p += FirstStopByte(stops);
				break;
			}
			p += 8;
		}
		while (IsPlain(static_cast<unsigned char>(*p))) {
			p++;
		}
		if (*p == '\n' || *p == '\0') {
			return false;
		}
		if (escaped) {
			text.insert(text.end(), run, p);
		}
		if (*p == '"') {
			break;
		}
		if (!escaped) {
			// From the first escape on the text is decoded apart.
			escaped = true;
			text.assign(start, p);
		}
		if (!ReadEscape()) {
			return false;
		}
	}
	if (escaped) {
		start = text.data();
		length = static_cast<int>(text.size());
	} else {
		length = static_cast<int>(p - start);
	}
	p++;
	// What follows a string comes after blanks, which the lexer would join
	// to another string.
	return SkipBlanks() && *p != '"';
}

bool axJsonScanner::ReadEscape() {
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
	case 'u': {
		// UTF-8 of a code point, a surrogate pair joined; a zero byte, a
		// broken pair and the other escapes are the lexer's.
		uint32_t code;
		if (!HexUnit(p + 2, end, code) || code == 0 || (code >= 0xDC00 && code <= 0xDFFF)) {
			return false;
		}
		p += 6;
		if (code >= 0xD800 && code <= 0xDBFF) {
			uint32_t low;
			if (end - p < 2 || p[0] != '\\' || p[1] != 'u' || !HexUnit(p + 2, end, low) || low < 0xDC00 ||
				low > 0xDFFF) {
				return false;
			}
			p += 6;
			code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
		}
		char bytes[4];
		text.insert(text.end(), bytes, bytes + axUtf8::Encode(code, bytes));
		return true;
	}
	default: return false;
	}
	text.push_back(c);
	p += 2;
	return true;
}

bool axJsonScanner::ReadNumber(JSONValue &out) {
	// The same reading as ReadNumberInFull's for these numbers: every
	// digit fits the mantissa, so none is dropped and the power is minus
	// the fraction's length.
	const char *at = p;
	const bool negative = *at == '-';
	at += negative;
	if (at >= digitsLimit) {
		return ReadNumberInFull(out);
	}
	const char *const digits = at;
	uint64_t mantissa = 0;
	at = ReadDigits(at, mantissa);
	const size_t intDigits = static_cast<size_t>(at - digits);
	if (intDigits - 1 >= 18 || (*digits == '0' && intDigits > 1)) {
		return ReadNumberInFull(out);
	}
	size_t fractionDigits = 0;
	if (*at == '.') {
		const char *const fraction = ++at;
		if (fraction >= digitsLimit) {
			return ReadNumberInFull(out);
		}
		at = ReadDigits(at, mantissa);
		fractionDigits = static_cast<size_t>(at - fraction);
		if (fractionDigits - 1 >= 18 - intDigits) {
			return ReadNumberInFull(out);
		}
	}
	if ((*at | 0x20) == 'e') {
		return ReadNumberInFull(out);
	}
	const char *const start = p;
	p = at;
	if (!AtDelimiter()) {
		return false;
	}
	out.type = JSON_NUMBER;
	if (fractionDigits == 0) {
		const long long value = negative ? -static_cast<long long>(mantissa) : static_cast<long long>(mantissa);
		out.intValue = value > INT32_MAX ? INT32_MAX : value < INT32_MIN ? INT32_MIN : static_cast<int32_t>(value);
		out.floatValue = static_cast<float>(out.intValue);
		out.numberFormat = JSON_NUMBER_INT;
		return true;
	}
	float value;
	if (!ExactFloat(mantissa, -static_cast<int>(fractionDigits), negative, value)) {
		p = start;
		return ReadNumberInFull(out);
	}
	out.floatValue = value;
	out.intValue = axMath::TruncateToInt(value);
	out.numberFormat = JSON_NUMBER_FLOAT;
	return true;
}

bool axJsonScanner::ReadNumberInFull(JSONValue &out) {
	// The lexer's reading of "-?digits(.digits)?(E-digits|e[+-]?digits)?":
	// a leading zero before digits or a suffix take other routes there.
	// A cursor of its own, which the compiler keeps in a register.
	const char *at = p;
	const char *start = at;
	const bool negative = at < end && *at == '-';
	if (negative) {
		at++;
	}
	// The significant digits as far as 19 of them fit, and the power of ten
	// that scales them.
	uint64_t mantissa = 0;
	int numDigits = 0;
	int power = 0;
	const char *digits = at;
	while (at < end && *at >= '0' && *at <= '9') {
		if (numDigits < 19) {
			mantissa = mantissa * 10 + static_cast<uint64_t>(*at - '0');
			numDigits += mantissa != 0;
		} else {
			power++;
		}
		at++;
	}
	const char *digitsEnd = at;
	if (at == digits || (*digits == '0' && at - digits > 1)) {
		return false;
	}
	bool integer = true;
	if (at < end && *at == '.') {
		at++;
		const char *fraction = at;
		while (at < end && *at >= '0' && *at <= '9') {
			if (numDigits < 19) {
				mantissa = mantissa * 10 + static_cast<uint64_t>(*at - '0');
				numDigits += mantissa != 0;
				power--;
			}
			at++;
		}
		if (at == fraction) {
			return false;
		}
		integer = false;
	}
	// The lexer reads an upper-case E apart from the number, and only as
	// "E-digits"; a lower-case e belongs to the number, with an optional
	// sign, except after a lone zero, which it reads as an octal number.
	bool exponent = false;
	if (at < end && (*at == 'E' || *at == 'e')) {
		const bool upper = *at == 'E';
		if (!upper && integer && digitsEnd - digits == 1 && *digits == '0') {
			return false;
		}
		at++;
		bool negativePower = false;
		if (at < end && (*at == '-' || (*at == '+' && !upper))) {
			negativePower = *at == '-';
			at++;
		} else if (upper) {
			return false;
		}
		const char *powerDigits = at;
		int exponentValue = 0;
		while (at < end && *at >= '0' && *at <= '9') {
			exponentValue = exponentValue < 10000 ? exponentValue * 10 + (*at - '0') : exponentValue;
			at++;
		}
		if (at == powerDigits) {
			return false;
		}
		power += negativePower ? -exponentValue : exponentValue;
		exponent = upper;
		integer = false;
	}
	p = at;
	if (!AtDelimiter()) {
		return false;
	}

	out.type = JSON_NUMBER;
	if (integer && !exponent) {
		// As a "%d" scan reads it, saturated at the 32-bit range; past
		// eighteen digits the sum could overflow, so strtoll takes those.
		long long value = 0;
		if (digitsEnd - digits <= 18) {
			value = static_cast<long long>(mantissa);
			value = negative ? -value : value;
		} else {
			char number[MAX_NUMBER_LENGTH + 1];
			if (!Terminated(start, at, number)) {
				return false;
			}
			value = std::strtoll(number, nullptr, 10);
		}
		out.intValue = value > INT32_MAX ? INT32_MAX : value < INT32_MIN ? INT32_MIN : static_cast<int32_t>(value);
		out.floatValue = static_cast<float>(out.intValue);
		out.numberFormat = JSON_NUMBER_INT;
		return true;
	}
	// Past 19 significant digits the dropped ones could still round, so
	// only strtof reads those exactly.
	float value;
	if (numDigits >= 19 || !ExactFloat(mantissa, power, negative, value)) {
		char number[MAX_NUMBER_LENGTH + 1];
		if (!Terminated(start, at, number)) {
			return false;
		}
		value = std::strtof(number, nullptr);
	}
	out.floatValue = value;
	out.intValue = axMath::TruncateToInt(out.floatValue);
	out.numberFormat = exponent ? JSON_NUMBER_EXP : JSON_NUMBER_FLOAT;
	return true;
}
