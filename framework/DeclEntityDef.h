#ifndef VORN3_FRAMEWORK_DECLENTITYDEF_H
#define VORN3_FRAMEWORK_DECLENTITYDEF_H

#include "framework/DeclManager.h"
#include "lib/core/Dict.h"

// An entity definition: its key/value pairs. Map definitions are declared
// in the same form.
class axDeclEntityDef : public axDecl {
public:
	axDict dict;
};

#endif
