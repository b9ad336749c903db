// Gamma correction spliced into the text of an ARB fragment program.
#include <string>

#include "renderer/ARBPrograms.h"

namespace {

const char TEMP_NAME[] = "palvextmpres";
const char RESULT_COLOR[] = "result.color";
static_assert(sizeof(TEMP_NAME) == sizeof(RESULT_COLOR), "the temporary overwrites result.color in place");

const char TEMP_LINE[] = "TEMP palvextmpres; # injected by palvex for gamma correction\n";
// MUL_SAT clamps to 0..1 before the power is taken, and POW works on a single scalar, hence one
// line per channel. With program.env[4] at (1, 1, 1, 0.5), a red of 0.25 comes out as 0.5.
const char GAMMA_BLOCK[] = "# gamma correction in shader, injected by palvex \n"
						   "MUL_SAT palvextmpres.xyz, program.env[4], palvextmpres;\n"
						   "POW result.color.x, palvextmpres.x, program.env[4].w;\n"
						   "POW result.color.y, palvextmpres.y, program.env[4].w;\n"
						   "POW result.color.z, palvextmpres.z, program.env[4].w;\n"
						   "MOV result.color.w, palvextmpres.w;\n"
						   "\n"
						   "END\n"
						   "\n";

bool IsBlank(char c) {
	return c == ' ' || c == '\t';
}

bool IsIdentifier(char c) {
	return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '$';
}

// Just past the line that starts at or before pos, with its run of line ends.
size_t EndOfLine(const std::string &text, size_t pos) {
	while (pos < text.size() && text[pos] != '\n' && text[pos] != '\r') {
		pos++;
	}
	// Taking the whole run treats "\r\n" as one line end and skips empty lines as well.
	while (pos < text.size() && (text[pos] == '\n' || text[pos] == '\r')) {
		pos++;
	}
	return pos;
}

// After the first line that begins with "OPTION", else after the first line.
size_t InsertionPoint(const std::string &text) {
	size_t lineStart = 0;
	while (lineStart < text.size()) {
		size_t p = lineStart;
		while (p < text.size() && IsBlank(text[p])) {
			p++;
		}
		if (text.compare(p, 6, "OPTION") == 0) {
			return EndOfLine(text, p);
		}
		const size_t next = EndOfLine(text, p);
		// EndOfLine fails to advance only at the end of the text, which happens when the last line
		// is nothing but blanks.
		if (next == p) {
			break;
		}
		lineStart = next;
	}
	// The first line is the "!!ARBfp" header, which has to stay in front of every statement.
	return EndOfLine(text, 0);
}

// The start of "OUTPUT" when the text before pos reads OUTPUT name =.
size_t OutputDeclarationBefore(const std::string &text, size_t pos) {
	// Walks backwards over blanks, "=", blanks, the name and at least one blank. For "OUTPUT
	// oColor = result.color" it ends at the "O" of OUTPUT; a line break in between gives npos.
	size_t p = pos;
	while (p > 0 && IsBlank(text[p - 1])) {
		p--;
	}
	if (p == 0 || text[p - 1] != '=') {
		return std::string::npos;
	}
	p--;
	while (p > 0 && IsBlank(text[p - 1])) {
		p--;
	}
	const size_t nameEnd = p;
	while (p > 0 && IsIdentifier(text[p - 1])) {
		p--;
	}
	if (p == nameEnd || p == 0 || !IsBlank(text[p - 1])) {
		return std::string::npos;
	}
	while (p > 0 && IsBlank(text[p - 1])) {
		p--;
	}
	// The character before the word is tested too, so that an identifier merely ending in OUTPUT
	// does not match.
	if (p < 6 || text.compare(p - 6, 6, "OUTPUT") != 0 || (p > 6 && IsIdentifier(text[p - 7]))) {
		return std::string::npos;
	}
	return p - 6;
}

} // namespace

axStr R_InjectGammaCorrection(const char *program) {
	const std::string old(program);
	const size_t insert = InsertionPoint(old);
	// The last "END" and everything after it are cut off, since GAMMA_BLOCK brings its own. One
	// found before the insertion point counts as none, which keeps the length below from going
	// negative.
	size_t end = old.rfind("END");
	if (end == std::string::npos || end < insert) {
		end = old.size();
	}
	std::string text = old.substr(0, insert) + TEMP_LINE + old.substr(insert, end - insert);

	const size_t nameLength = sizeof(RESULT_COLOR) - 1;
	for (size_t at = text.find(RESULT_COLOR); at != std::string::npos; at = text.find(RESULT_COLOR, at + nameLength)) {
		// Old and new names are both 12 characters long, so the text does not shift and the search
		// can go on right behind this one.
		text.replace(at, nameLength, TEMP_NAME);
		const size_t output = OutputDeclarationBefore(text, at);
		if (output != std::string::npos) {
			// An OUTPUT may name only a result register, and the name now stands for a temporary,
			// so it becomes an ALIAS. The added blank keeps the six characters.
			text.replace(output, 6, "ALIAS ");
		}
	}
	// Must come after the loop, which would otherwise rename the block's own writes to
	// result.color.
	text += GAMMA_BLOCK;
	return axStr(text.c_str());
}
