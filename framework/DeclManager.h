#ifndef VORN3_FRAMEWORK_DECLMANAGER_H
#define VORN3_FRAMEWORK_DECLMANAGER_H

// The kinds of text declaration, numbered as everywhere in the engine.
enum axDeclType {
	DECL_TABLE = 0,
	DECL_MATERIAL,
	DECL_SKIN,
	DECL_SOUND,
	DECL_ENTITYDEF,
	DECL_MODELDEF,
	DECL_FX,
	DECL_PARTICLE,
	DECL_AF,
	DECL_PDA,
	DECL_VIDEO,
	DECL_AUDIO,
	DECL_EMAIL,
	DECL_MODELEXPORT,
	DECL_MAPDEF,
	DECL_MAX_TYPES = 32
};

// One text declaration.
class axDecl {
public:
	virtual ~axDecl() = default;
	virtual const char *GetName() const = 0;
};

class axMaterial;

// The declaration manager.
class axDeclManager {
public:
	virtual ~axDeclManager() = default;

	virtual void Init() = 0;
	virtual void Shutdown() = 0;
	// The material of the name; a default one when it is missing and makeDefault is set.
	virtual const axMaterial *FindMaterial(const char *name, bool makeDefault = true) = 0;

	virtual int GetNumDecls(axDeclType type) = 0;
	// The declaration at the index; parsed first only when forceParse is set.
	virtual const axDecl *DeclByIndex(axDeclType type, int index, bool forceParse = true) = 0;
};

extern axDeclManager *declManager;

#endif
