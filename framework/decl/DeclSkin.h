// The skin declaration.
#ifndef VORN3_FRAMEWORK_DECL_DECLSKIN_H
#define VORN3_FRAMEWORK_DECL_DECLSKIN_H

#include "framework/decl/DeclManager.h"
#include "lib/core/List.h"
#include "lib/core/Str.h"

// Materials drawn in place of others on a model, and the models the skin is for.
class axDeclSkin : public axDecl {
public:
	size_t Size() const override { return sizeof(axDeclSkin); }
	bool SetDefaultText() override;
	const char *DefaultDefinition() const override { return "{\n\t\"*\"\t\"_default\"\n}"; }
	bool Parse(const char *text, int textLength) override;
	void FreeData() override { mappings.Clear(); }

	// The material to draw in place of the given one.
	const axMaterial *RemapMaterial(const axMaterial *shader) const;
	int NumModelAssociations() const { return associatedModels.Num(); }
	const char *AssociatedModel(int index) const;

private:
	struct skinMapping_t {
		// Null stands for every material.
		const axMaterial *from;
		const axMaterial *to;
	};
	axList<skinMapping_t> mappings;
	axList<axStr> associatedModels;
};

#endif
