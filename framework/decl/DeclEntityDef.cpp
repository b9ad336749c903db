// Entity definitions: their pairs with those inherited from their parents.
#include "framework/decl/DeclEntityDef.h"

#include "framework/Common.h"
#include "framework/decl/DeclManagerLocal.h"
#include "framework/services/Game.h"
#include "lib/core/List.h"

size_t axDeclEntityDef::Size() const {
	return sizeof(axDeclEntityDef) + dict.Allocated();
}

const char *axDeclEntityDef::DefaultDefinition() const {
	return "{\n\t\"DEFAULTED\"\t\"1\"\n}";
}

bool axDeclEntityDef::Parse(const char *text, int textLength) {
	axLexer src;
	OpenBody(src, text, textLength, DECL_LEXER_FLAGS | LEXER_QUIET_ERRORS);

	axToken token;
	axToken value;
	while (src.ReadToken(&token) && token.CompareNoCase("}")) {
		if (token.type != TOKEN_STRING) {
			DeclRefused(src, "Expected quoted string, but found '%s' in entityDef '%s'", token.Text(), GetName());
			MakeDefault();
			return false;
		}
		if (!src.ReadToken(&value)) {
			DeclRefused(src, "%s in entityDef '%s'", src.HadError() ? src.GetLastError() : "Unexpected end of file",
				GetName());
			MakeDefault();
			return false;
		}
		if (dict.FindKey(token.Text())) {
			src.Warning("'%s' already defined", token.Text());
		}
		dict.Set(token.Text(), value.Text());
	}
	// A string the lexer could not end loses the whole definition, not
	// only the pairs after it.
	if (src.HadError()) {
		DeclRefused(src, "%s in entityDef '%s'", src.GetLastError(), GetName());
		MakeDefault();
		return false;
	}
	dict.Set("classname", GetName());

	// Own pairs win over inherited ones, an earlier parent over a later one.
	// A parent still being parsed is this definition itself, or inherits
	// it: its pairs are not whole yet, and a loop has no end to take them from.
	parsing = true;
	axList<const axDeclEntityDef *> parents;
	while (const axKeyValue *kv = dict.MatchPrefix("inherit")) {
		const axDeclEntityDef *parent =
			static_cast<const axDeclEntityDef *>(declManager->FindType(DECL_ENTITYDEF, kv->GetValue().Text(), false));
		if (!parent) {
			DeclRefused(src, "Unknown entityDef '%s' inherited by '%s'", kv->GetValue().Text(), GetName());
		} else if (parent->parsing) {
			DeclRefused(src, "entityDef '%s' inherits '%s', which inherits it: the loop is not followed",
				GetName(), kv->GetValue().Text());
		} else {
			parents.Append(parent);
		}
		const axStr key = kv->GetKey();
		dict.Delete(key.Text());
	}
	parsing = false;
	for (int i = 0; i < parents.Num(); i++) {
		dict.SetDefaults(parents[i]->dict);
	}

	if (!(com_toolFlags & (EDITOR_RADIANT | EDITOR_AAS)) && game) {
		game->CacheDictionaryMedia(&dict);
	}
	return true;
}

bool axDeclManagerLocal::SetEntityDefKey(const char *name, const char *key, const char *value) {
	axDeclLocal *decl = FindTypeWithoutParsing(DECL_ENTITYDEF, name, false);
	if (!decl || !decl->declObject || decl->declState == DS_UNPARSED) {
		return false;
	}
	axDict &dict = static_cast<axDeclEntityDef *>(decl->declObject)->dict;
	if (value) {
		dict.Set(key, value);
	} else if (key) {
		dict.Delete(key);
	}
	return true;
}
