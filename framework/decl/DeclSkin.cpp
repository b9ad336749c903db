// Skins: material remaps parsed, looked up, and the models they are for.
#include "framework/decl/DeclSkin.h"

bool axDeclSkin::SetDefaultText() {
	// A skin named after a material maps "_default" to that material.
	if (!declManager->FindType(DECL_MATERIAL, GetName(), false)) {
		return false;
	}
	char generated[2048];
	axStr::snPrintf(generated, sizeof(generated), "skin %s // IMPLICITLY GENERATED\n{\n_default %s\n}\n", GetName(),
		GetName());
	SetText(generated);
	return true;
}

bool axDeclSkin::Parse(const char *text, int textLength) {
	axLexer src;
	OpenBody(src, text, textLength);
	associatedModels.Clear();

	axToken token;
	axToken token2;
	while (src.ReadToken(&token) && token.CompareNoCase("}")) {
		if (!src.ReadToken(&token2)) {
			src.Warning("Unexpected end of file");
			MakeDefault();
			return false;
		}
		if (!token.CompareNoCase("model")) {
			associatedModels.Append(token2);
			continue;
		}
		skinMapping_t mapping;
		mapping.from = token == "*" ? nullptr : declManager->FindMaterial(token.Text());
		mapping.to = declManager->FindMaterial(token2.Text());
		mappings.Append(mapping);
	}
	return true;
}

const char *axDeclSkin::AssociatedModel(int index) const {
	return index >= 0 && index < associatedModels.Num() ? associatedModels[index].Text() : "";
}
