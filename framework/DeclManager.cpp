#include "framework/DeclManager.h"

// The declaration manager's least form: no declaration files are read yet,
// so every kind is empty and materials are the renderer's default (none).
class axDeclManagerLocal : public axDeclManager {
public:
	void Init() override {}
	void Shutdown() override {}
	const axMaterial *FindMaterial(const char *, bool) override { return nullptr; }
	int GetNumDecls(axDeclType) override { return 0; }
	const axDecl *DeclByIndex(axDeclType, int, bool) override { return nullptr; }
};

static axDeclManagerLocal declManagerLocal;
axDeclManager *declManager = &declManagerLocal;
