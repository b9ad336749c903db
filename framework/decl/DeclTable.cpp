// Tables: their values parsed and looked up at a position.
#include <cmath>

#include "framework/decl/DeclTable.h"

// Turns a table's text into a list of floats and samples that list at a fractional position. Parse
// fills the values and the two flags and ends by appending a copy of the first value, so Lookup
// takes one less than the list's length as its domain and can read index + 1 without a bounds
// check. FreeData puts back the empty state from which Parse starts.
size_t axDeclTable::Size() const {
	return sizeof(axDeclTable) + values.Allocated();
}

void axDeclTable::FreeData() {
	clamp = false;
	snap = false;
	values.Clear();
}

bool axDeclTable::Parse(const char *text, int textLength) {
	axLexer src;
	OpenBody(src, text, textLength);
	clamp = false;
	snap = false;
	values.Clear();

	axToken token;
	while (src.ReadToken(&token) && token != "}") {
		if (!token.CompareNoCase("snap")) {
			snap = true;
		} else if (!token.CompareNoCase("clamp")) {
			clamp = true;
		} else if (token == "{") {
			while (true) {
				bool errorFlag = false;
				const float value = src.ParseFloat(&errorFlag);
				if (errorFlag) {
					MakeDefault();
					return false;
				}
				values.Append(value);
				src.ReadToken(&token);
				if (token == "}") {
					break;
				}
				if (token != ",") {
					src.Warning("expected comma or brace");
					MakeDefault();
					return false;
				}
			}
		} else {
			src.Warning("unknown token '%s'", token.Text());
			MakeDefault();
			return false;
		}
	}
	// A table without values has no first value to repeat.
	if (values.Num()) {
		values.Append(values[0]);
	}
	return true;
}

// Positions that are not finite, or too large to index with, answer a value
// of the table rather than an index outside it.
float axDeclTable::Lookup(float position) const {
	const int domain = values.Num() - 1;
	// A table with one written value, or none, answers 1 whatever that value is.
	if (domain <= 1) {
		return 1.0f;
	}
	if (!std::isfinite(position)) {
		position = 0.0f;
	}
	int index;
	float frac;
	if (clamp) {
		// With four values, position 0.5 gives 1.5, halfway between values[1] and values[2];
		// position 1 and beyond give the last written value, not the copy.
		const float fIndex = position * static_cast<float>(domain - 1);
		if (fIndex >= static_cast<float>(domain - 1)) {
			return values[domain - 1];
		}
		if (fIndex <= 0.0f) {
			return values[0];
		}
		index = static_cast<int>(fIndex);
		frac = fIndex - static_cast<float>(index);
	} else {
		const double d = static_cast<double>(domain);
		float scaled = position * static_cast<float>(domain);
		if (!std::isfinite(scaled)) {
			scaled = 0.0f;
		}
		double fIndex = static_cast<double>(scaled);
		// Subtracting the floor also wraps negative positions: with four values, -0.25 scales to
		// -1 and becomes 3.
		fIndex -= std::floor(fIndex / d) * d;
		double whole = std::floor(fIndex);
		frac = static_cast<float>(fIndex - whole);
		// A tiny negative position can round up to exactly d, which fmod turns back into 0.
		index = static_cast<int>(std::fmod(whole, d));
		if (index < 0 || index >= domain) {
			index = 0;
		}
		if (frac < 0.0f || frac >= 1.0f) {
			frac = 0.0f;
		}
	}
	if (snap) {
		return values[index];
	}
	return (1.0f - frac) * values[index] + frac * values[index + 1];
}
