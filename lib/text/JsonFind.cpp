// JSONValue::Find, the path query over a JSON tree.
#include <cstdio>
#include <cstdlib>

#include "lib/text/JsonValue.h"

// The path query reports on the process's standard output, not the console:
// it is a tool for clients, not part of the engine's own loading.

const JSONValue *JSONValue::Find(const char *path, char separator) const {
	enum { KEY, AFTERSEP, AFTERINDEX } state = KEY;
	const JSONValue *cursor = this;
	axStr step;
	const char *p = path;
	while (*p) {
		const char c = *p;
		if (c == separator) {
			if (state == AFTERSEP) {
				std::printf("[JSON]: require key, but found separator '%c'\n", separator);
				return nullptr;
			}
			if (state == KEY) {
				if (step.Length() == 0) {
					std::printf("[JSON]: current key is empty when find '%c'\n", separator);
					return nullptr;
				}
				if (!FindStep(&cursor, step.Text())) {
					return nullptr;
				}
			}
			step.Empty();
			state = AFTERSEP;
			p++;
		} else if (c == '[') {
			if (state == AFTERSEP) {
				std::puts("[JSON]: require key, but found '['");
				return nullptr;
			}
			if (step.Length() > 0) {
				if (!FindStep(&cursor, step.Text())) {
					return nullptr;
				}
				step.Empty();
			}
			// Everything up to the bracket is the index, the separator included.
			for (p++; *p && *p != ']'; p++) {
				step.Append(*p);
			}
			if (!*p) {
				std::puts("[JSON]: missing ']'");
				return nullptr;
			}
			p++;
			if (step.Length() == 0) {
				std::puts("[JSON]: index is empty in []");
				return nullptr;
			}
			if (!FindStep(&cursor, step.Text())) {
				return nullptr;
			}
			step.Empty();
			state = AFTERINDEX;
		} else {
			if (state == AFTERINDEX) {
				std::printf("[JSON]: require . or [, but found '%c'\n", c);
				return nullptr;
			}
			step.Append(c);
			state = KEY;
			p++;
		}
	}
	if (state == AFTERSEP) {
		std::puts("[JSON]: require key, but read EOL");
		return nullptr;
	}
	if (step.Length() > 0 && !FindStep(&cursor, step.Text())) {
		return nullptr;
	}
	return cursor;
}

bool JSONValue::FindStep(const JSONValue **cursor, const char *step) {
	const JSONValue *value = *cursor;
	*cursor = nullptr;
	if (value->type == JSON_OBJECT) {
		// A name of digits is still a name here.
		const JSONValue *member = value->objectValue->Find(step);
		if (!member) {
			std::printf("[JSON]: not found key '%s' in object\n", step);
			return false;
		}
		*cursor = member;
		return true;
	}
	if (value->type == JSON_ARRAY) {
		for (const char *d = step; *d; d++) {
			if (*d < '0' || *d > '9') {
				std::printf("[JSON]: index '%s' not number in array\n", step);
				return false;
			}
		}
		// Digits only, so the index is never negative; one too large for
		// 32 bits is past every array.
		const unsigned long long index = std::strtoull(step, nullptr, 10);
		if (index >= static_cast<unsigned long long>(value->arrayValue->Num())) {
			std::printf("[JSON]: not found index '%s' in array\n", step);
			return false;
		}
		*cursor = &(*value->arrayValue)[static_cast<int>(index)];
		return true;
	}
	std::puts("[JSON]: not object or array");
	return false;
}
