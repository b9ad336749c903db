// The table declaration.
#ifndef VORN3_FRAMEWORK_DECL_DECLTABLE_H
#define VORN3_FRAMEWORK_DECL_DECLTABLE_H

#include "framework/decl/DeclManager.h"
#include "lib/core/List.h"

// A list of numbers sampled at a fractional position, wrapping or clamped,
// interpolated or snapped.
class axDeclTable : public axDecl {
public:
	size_t Size() const override;
	const char *DefaultDefinition() const override { return "{ { 0 } }"; }
	bool Parse(const char *text, int textLength) override;
	void FreeData() override;

	float Lookup(float position) const;

private:
	bool clamp = false;
	bool snap = false;
	// The written values and a copy of the first, so wrapping blends back into it.
	axList<float> values;
};

#endif
