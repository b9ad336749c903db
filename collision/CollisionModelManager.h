// axCollisionModelManager, the collision queries against the map's models.
#ifndef VORN3_COLLISION_COLLISIONMODELMANAGER_H
#define VORN3_COLLISION_COLLISIONMODELMANAGER_H

#include "collision/CollisionModel.h"

class axBounds;
class axFixedWinding;
class axMapEntity;
class axMapFile;
class axRotation;
class axTraceModel;

// The collision models of the running map and of models loaded by name,
// and the translation, rotation, contents and contact queries against them.
// Main thread only; no query is re-entrant.
class axCollisionModelManager {
public:
	virtual ~axCollisionModelManager() = default;

	// Keeps the models of an unchanged map loaded again, else frees them and
	// reads the map's "cm" file or builds the models and writes that file.
	virtual void LoadMap(const axMapFile *mapFile) = 0;
	virtual void FreeMap() = 0;
	// The handle of a model by name, loaded from its "cm" file or converted
	// from its render model; 0 when nothing could be loaded.
	virtual cmHandle_t LoadModel(const char *modelName, bool precache) = 0;
	// Loads the trace model into the reusable slot; the handle stays valid
	// until the next call.
	virtual cmHandle_t SetupTrmModel(const axTraceModel &trm, const axMaterial *material) = 0;
	virtual bool TrmFromModel(const char *modelName, axTraceModel &trm) = 0;

	virtual const char *GetModelName(cmHandle_t model) const = 0;
	virtual bool GetModelBounds(cmHandle_t model, axBounds &bounds) const = 0;
	virtual bool GetModelContents(cmHandle_t model, int &contents) const = 0;
	virtual bool GetModelVertex(cmHandle_t model, int vertexNum, axVec3 &vertex) const = 0;
	virtual bool GetModelEdge(cmHandle_t model, int edgeNum, axVec3 &start, axVec3 &end) const = 0;
	// The polygon a kind-3 contact names in its model feature.
	virtual bool GetModelPolygon(cmHandle_t model, int polygonNum, axFixedWinding &winding) const = 0;

	virtual void Translation(axTraceResult *results, const axVec3 &start, const axVec3 &end, const axTraceModel *trm,
							 const axMat3 &trmAxis, int contentMask, cmHandle_t model, const axVec3 &modelOrigin,
							 const axMat3 &modelAxis) = 0;
	virtual void Rotation(axTraceResult *results, const axVec3 &start, const axRotation &rotation,
						  const axTraceModel *trm, const axMat3 &trmAxis, int contentMask, cmHandle_t model,
						  const axVec3 &modelOrigin, const axMat3 &modelAxis) = 0;
	virtual int Contents(const axVec3 &start, const axTraceModel *trm, const axMat3 &trmAxis, int contentMask,
						 cmHandle_t model, const axVec3 &modelOrigin, const axMat3 &modelAxis) = 0;
	virtual int Contacts(axContactInfo *contacts, int maxContacts, const axVec3 &start, const axVec3 &dir,
						 float depth, const axTraceModel *trm, const axMat3 &trmAxis, int contentMask,
						 cmHandle_t model, const axVec3 &modelOrigin, const axMat3 &modelAxis) = 0;
	// Whether no feature of the model with the contents meets the bounds, in
	// the model's own space; with brushes, no brush either. A shape that is
	// not a point and stays inside such bounds through a translation, and
	// for the start test with brushes a convex one, or through a turn of
	// less than 180 degrees, is answered untouched by Translation, Contacts
	// and Rotation: the whole way and no contact.
	virtual bool BoundsMeetNothing(const axBounds &bounds, int contentMask, cmHandle_t model, bool brushes) const = 0;

	// The timed query test of cm_testCollision, once a frame.
	virtual void DebugOutput(const axVec3 &viewOrigin) = 0;
	virtual void DrawModel(cmHandle_t model, const axVec3 &modelOrigin, const axMat3 &modelAxis,
						   const axVec3 &viewOrigin, float radius) = 0;
	// Statistics of one model, or of all with -1.
	virtual void ModelInfo(cmHandle_t model) = 0;
	virtual void ListModels() = 0;
	virtual bool WriteCollisionModelForMapEntity(const axMapEntity *mapEnt, const char *filename,
												 bool testTraceModel = true) = 0;
};

extern axCollisionModelManager *collisionModelManager;

#endif
