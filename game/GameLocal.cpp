#include "game/GameLocal.h"

#include "framework/DeclManager.h"
#include "game/DeclModelDef.h"

axGameLocal gameLocal;

void axGameLocal::Init() {
	// The declaration types and folders that only the game reads.
	declManager->RegisterDeclType("model", DECL_MODELDEF, axDeclAllocatorOf<axDeclModelDef>);
	declManager->RegisterDeclType("export", DECL_MODELEXPORT, axDeclAllocatorOf<axDecl>);
	declManager->RegisterDeclFolder("def", ".def", DECL_ENTITYDEF);
	declManager->RegisterDeclFolder("fx", ".fx", DECL_FX);
	declManager->RegisterDeclFolder("particles", ".prt", DECL_PARTICLE);
	declManager->RegisterDeclFolder("af", ".af", DECL_AF);
	declManager->RegisterDeclFolder("newpdas", ".pda", DECL_PDA);
}
