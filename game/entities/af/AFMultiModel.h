// axMultiModelAF and the chain built on it, separate from axAF because they
// have no animator and no figure declaration.
#ifndef VORN3_GAME_ENTITIES_AF_AFMULTIMODEL_H
#define VORN3_GAME_ENTITIES_AF_AFMULTIMODEL_H

#include "game/entities/entity/Entity.h"
#include "game/physics/Physics_AF.h"

class axRenderModel;

// Rigid bodies of its own figure, each drawn with a render model of its own
// rather than one skinned mesh: no animator and no figure declaration.
class axMultiModelAF : public axEntity {
	CLASS_PROTOTYPE(axMultiModelAF);

public:
	~axMultiModelAF() override;

	void Spawn();
	void Save(axSaveGame *savefile) const;
	void Restore(axRestoreGame *savefile);

	void Think() override;
	void Present() override;

	// Draws the body with the named model of the model manager.
	void SetModelForId(int id, const char *modelName);
	axPhysics_AF &GetAFPhysics() { return physicsObj; }
	const axRenderModel *GetModelForId(int id) const { return id >= 0 && id < modelHandles.Num() ? modelHandles[id] : nullptr; }
	int GetModelDefHandle(int id) const { return id >= 0 && id < modelDefHandles.Num() ? modelDefHandles[id] : -1; }

protected:
	axPhysics_AF physicsObj;

private:
	axList<axRenderModel *> modelHandles;
	axList<int> modelDefHandles;

	void FreeBodyDefs();
};

// A string of identical links from its spawn arguments, hanging from the
// world at its top or, with "drop", a free string that falls.
class axChain : public axMultiModelAF {
	CLASS_PROTOTYPE(axChain);

public:
	void Spawn();
	void Save(axSaveGame *savefile) const;
	void Restore(axRestoreGame *savefile);

	void BuildChain(const axStr &name, const axVec3 &origin, float linkLength, float linkWidth, float density,
		int numLinks, bool bindToWorld);

private:
	// What the links were built from, so that a restore builds them again.
	axVec3 buildOrigin = axVec3(0.0f, 0.0f, 0.0f);
	float linkLength = 0.0f;
	float linkWidth = 0.0f;
	float linkDensity = 0.0f;
	int numLinks = 0;
	bool boundToWorld = false;

	// The figure's physics with the gravity, mask and owner of a chain.
	void SetupPhysics();
};

#endif
