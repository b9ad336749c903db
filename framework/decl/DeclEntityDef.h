// The entity definition declaration.
#ifndef VORN3_FRAMEWORK_DECL_DECLENTITYDEF_H
#define VORN3_FRAMEWORK_DECL_DECLENTITYDEF_H

#include "framework/decl/DeclManager.h"
#include "lib/core/Dict.h"

// An entity or map definition: key/value pairs, with the pairs of the
// definitions it inherits from filled in.
class axDeclEntityDef : public axDecl {
public:
	size_t Size() const override;
	const char *DefaultDefinition() const override;
	bool Parse(const char *text, int textLength) override;
	void FreeData() override { dict.Clear(); }
	void Print() const override { dict.Print(); }

	axDict dict;

private:
	// While its parents are looked up: one that reaches it again is a loop.
	bool parsing = false;
};

#endif
