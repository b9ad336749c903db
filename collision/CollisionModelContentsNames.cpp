// Content flags to and from their names in model files.
#include "collision/CollisionModelManagerLocal.h"
#include <cstring>

#include "lib/text/Lexer.h"

const char *cm_contentsNameByIndex[] = { "none",		  "solid",		  "opaque",		"water",		"playerclip",
											   "monsterclip", "moveableclip", "ikclip",		"blood",		"body",
											   "corpse",	  "trigger",	  "aas_solid",	"aas_obstacle", "flashlight_trigger",
											   nullptr };

const int cm_contentsFlagByIndex[] = { -1,	   0x1,	   0x2,	   0x4,	   0x8,	   0x10,   0x20,   0x40,
									   0x80,   0x100,  0x400,  0x1000, 0x2000, 0x4000, 0x8000, 0 };

int ContentsFromString(const char *string) {
	// Text from a file: a character no name holds ends the names, as
	// unknown names are ignored, instead of failing the file's load.
	axLexer src(string, static_cast<int>(std::strlen(string)), "ContentsFromString", LEXER_QUIET_ERRORS);
	axToken token;
	int contents = 0;
	while (src.ReadToken(&token)) {
		if (token == ",") {
			continue;
		}
		for (int i = 1; cm_contentsNameByIndex[i]; i++) {
			if (token.CompareNoCase(cm_contentsNameByIndex[i]) == 0) {
				contents |= cm_contentsFlagByIndex[i];
				break;
			}
		}
	}
	return contents;
}

const char *ContentsToString(int contents) {
	static char contentsString[1024];
	int length = 0;
	contentsString[0] = '\0';
	for (int i = 1; cm_contentsFlagByIndex[i] != 0; i++) {
		if (!(contents & cm_contentsFlagByIndex[i])) {
			continue;
		}
		const char *name = cm_contentsNameByIndex[i];
		const int nameLength = static_cast<int>(std::strlen(name));
		const int needed = (length ? 1 : 0) + nameLength;
		if (length + needed >= static_cast<int>(sizeof(contentsString))) {
			break;
		}
		if (length) {
			contentsString[length++] = ',';
		}
		std::memcpy(contentsString + length, name, nameLength + 1);
		length += nameLength;
	}
	return contentsString;
}
