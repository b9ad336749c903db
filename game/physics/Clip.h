// axClip, the clip world, with its sector tree and link records.
#ifndef VORN3_GAME_PHYSICS_CLIP_H
#define VORN3_GAME_PHYSICS_CLIP_H

#include <cstdint>

#include "game/physics/ClipModel.h"
#include "lib/geometry/Winding.h"
#include "lib/math/Rotation.h"

class axEntity;

// The clip models near one body's step, gathered once over bounds that hold
// every query of the step and handed to each of them. A query takes those
// of its contents whose bounds touch its own, the pass entity's left out,
// in the order its own search of the tree would find them, and marks them
// as that search would. The gathering holds while no clip model links,
// unlinks or is switched on or off.
struct clipGathering_t {
	static const int MAX_GATHERED = 64;
	bool valid = false;
	axBounds bounds;
	uint64_t changes;
	int num;
	axClipModel *list[MAX_GATHERED];
};

struct clipLink_t;

// A node of the clip world's fixed sector tree; leaves have axis -1 and
// hold the clip models whose bounds reach into them.
struct clipSector_t {
	int axis;
	float dist;
	// [0] the side at or above dist, [1] the side at or below it.
	clipSector_t *children[2];
	clipSector_t *parent;
	// Enabled links in this sector and all below it: queries skip empty
	// subtrees.
	int numLinks;
	// A leaf's enabled clip models, the newest link first, through their
	// link records. Disabled ones leave it and go back in their place.
	clipLink_t *links;
};

// One clip model in one leaf, kept by the clip model while it is linked,
// enabled or not; in the leaf's list while the clip model is enabled.
struct clipLink_t {
	// The leaf's walk tests these first: copies of the clip model's,
	// refreshed wherever those change, so that the models it passes by are
	// never loaded.
	clipLink_t *nextInSector;
	int contents;
	axBounds absoluteBounds;
	axClipModel *clipModel;
	clipSector_t *sector;
	clipLink_t *prevInSector;
	// When it was linked: the leaf's list keeps this order.
	uint64_t sequence;
	clipLink_t *nextLink;
};

// The game's clip world: the level's world collision model and every linked
// clip model, found through a binary tree of sectors built over the world's
// bounds. Queries ask the world first, then the clip models the moving
// shape's bounds reach; the nearest hit wins, named by entity number
// (ENTITYNUM_WORLD for the world) and clip-model identifier.
class axClip {
	friend class axClipModel;

public:
	axClip();
	~axClip();

	axClip(const axClip &) = delete;
	axClip &operator=(const axClip &) = delete;

	// Builds the tree over the loaded world model; the level's collision map
	// must be loaded.
	void Init();
	// After every linked clip model is gone.
	void Shutdown();

	// The moving shape is the trace model of mdl, or a point without one.
	// True when something was hit.
	// With a gathering, the clip models are taken from it where it holds
	// the query's bounds.
	bool Translation(axTraceResult &results, const axVec3 &start, const axVec3 &end, const axClipModel *mdl,
		const axMat3 &trmAxis, int contentMask, const axEntity *passEntity, const clipGathering_t *near = nullptr);
	bool Rotation(axTraceResult &results, const axVec3 &start, const axRotation &rotation, const axClipModel *mdl,
		const axMat3 &trmAxis, int contentMask, const axEntity *passEntity, const clipGathering_t *near = nullptr);
	// A translation followed by a rotation about the translation's end. With
	// a gathering to fill, it gathers over the whole move, with room for a
	// contact query at its end, and searches that for its own queries.
	// Without missEnd the end axis of a move that hits nothing may be left
	// the start's: a caller that takes only a hit's answer spares the turn's
	// matrix of every body far from the world. A caller that knows the world
	// near, as a body touching it, spares the reach tests that answer a
	// query far from it: the world's own queries give the same answers.
	bool Motion(axTraceResult &results, const axVec3 &start, const axVec3 &end, const axRotation &rotation,
		const axClipModel *mdl, const axMat3 &trmAxis, int contentMask, const axEntity *passEntity,
		clipGathering_t *gathering = nullptr, bool missEnd = true, bool worldNear = false);
	int Contacts(axContactInfo *contacts, int maxContacts, const axVec3 &start, const axVec6 &dir, float depth,
		const axClipModel *mdl, const axMat3 &trmAxis, int contentMask, const axEntity *passEntity,
		const clipGathering_t *near = nullptr, bool worldNear = false);
	int Contents(const axVec3 &start, const axClipModel *mdl, const axMat3 &trmAxis, int contentMask,
		const axEntity *passEntity);
	// Against the clip models alone, without the world.
	void TranslationEntities(axTraceResult &results, const axVec3 &start, const axVec3 &end, const axClipModel *mdl,
		const axMat3 &trmAxis, int contentMask, const axEntity *passEntity);

	// The same questions against one collision model placed at an origin and axis.
	void TranslationModel(axTraceResult &results, const axVec3 &start, const axVec3 &end, const axClipModel *mdl,
		const axMat3 &trmAxis, int contentMask, cmHandle_t model, const axVec3 &modelOrigin, const axMat3 &modelAxis);
	void RotationModel(axTraceResult &results, const axVec3 &start, const axRotation &rotation,
		const axClipModel *mdl, const axMat3 &trmAxis, int contentMask, cmHandle_t model, const axVec3 &modelOrigin,
		const axMat3 &modelAxis);
	int ContactsModel(axContactInfo *contacts, int maxContacts, const axVec3 &start, const axVec6 &dir, float depth,
		const axClipModel *mdl, const axMat3 &trmAxis, int contentMask, cmHandle_t model, const axVec3 &modelOrigin,
		const axMat3 &modelAxis);
	int ContentsModel(const axVec3 &start, const axClipModel *mdl, const axMat3 &trmAxis, int contentMask,
		cmHandle_t model, const axVec3 &modelOrigin, const axMat3 &modelAxis);

	// The exact trace against a render-model clip model; it stores the hit
	// joint in the clip model's identifier as its one's complement.
	bool TraceRenderModel(axTraceResult &trace, const axVec3 &start, const axVec3 &end, float radius,
		const axMat3 &axis, axClipModel *touch) const;

	// Every enabled clip model of the contents whose bounds touch, once each.
	int ClipModelsTouchingBounds(const axBounds &bounds, int contentMask, axClipModel **clipModelList, int maxCount);
	// The clip models of any contents whose bounds touch, for the queries of
	// one step; left not valid where they would not keep a search's order.
	// The passed clip model, which every query of the step passes by, is
	// left out.
	void Gather(clipGathering_t &near, const axBounds &bounds, const axClipModel *passed = nullptr);
	// Whether the gathering still holds. Renew takes it on after the pass
	// entity's own clip model, which every query of the gathering passes,
	// unlinked or linked again (given as own, it joins the gathering).
	bool Holds(const clipGathering_t &near) const;
	void Renew(clipGathering_t &near, axClipModel *own) const;
	// The distinct entities owning them.
	int EntitiesTouchingBounds(const axBounds &bounds, int contentMask, axEntity **entityList, int maxCount);

	// The world-space points of the model feature a contact names.
	bool GetModelContactFeature(const axContactInfo &contact, const axClipModel *clipModel,
		axFixedWinding &winding) const;
	bool DrawModelContactFeature(const axContactInfo &contact, const axClipModel *clipModel, int lifetime) const;
	void DrawClipModels(const axVec3 &eye, float radius, const axEntity *passEntity);
	// Prints the query counters and sets them to 0.
	void PrintStatistics();

	const axBounds &GetWorldBounds() const { return worldBounds; }
	// Whether the level loaded a world collision model.
	bool HasWorld() const { return hasWorld; }
	// The 16-unit box handed out for static physics without a shape.
	axClipModel *DefaultClipModel() { return &defaultBoxModel; }

	// Where a caller loads a box of its own for a query.
	axClipModel scratchClipModel;

	// The default box is loaded, and both owned clip models give their
	// trace models back, around a rebuild of the trace-model cache.
	void LoadDefaultClipModel();
	void FreeOwnedClipModels();

	// Candidate lists and internal queries hold this many clip models.
	static const int MAX_CANDIDATES = 4096;

private:
	int numClipSectors;
	clipSector_t *clipSectors;
	// Each sector's open region, unbounded where no sector above splits the
	// axis: bounds strictly inside it reach the sector from the root without
	// the search splitting.
	axBounds *sectorRegions;
	axBounds worldBounds;
	bool hasWorld = false;
	axClipModel defaultBoxModel;
	unsigned int touchCount;

	int numTranslations;
	int numRotations;
	int numMotions;
	int numRenderModelTraces;
	int numContents;
	int numContacts;

	// Links a clip model whose absolute bounds are set into every leaf they reach.
	void LinkClipModel(axClipModel *clipModel);
	// Links a linked clip model again as an unlink and LinkClipModel would,
	// where its new absolute bounds reach the same leaves: its links stay,
	// each with the age and place of a new one. False, changing nothing,
	// where they may reach others.
	bool RelinkInPlace(axClipModel *clipModel);
	// Links an unlinked clip model again through the records its
	// UnlinkForRelink kept, as LinkClipModel would, where its new absolute
	// bounds reach the leaves they were in. False, changing nothing, elsewhere.
	bool RelinkLifted(axClipModel *clipModel);
	clipSector_t *CreateClipSectors_r(int depth, const axBounds &bounds, const axBounds &region, axVec3 &maxSector);
	// The deepest sector above the clip model's first leaf whose region holds
	// the bounds, where the root's search would first split or end; the root
	// without a linked clip model.
	const clipSector_t *SearchStart(const axClipModel *near, const axBounds &bounds) const;
	// A search's leaves where the bounds lie on the sides of every sector
	// plane the clip model's own links were made on: those leaves, in the
	// order the search would take them. False, doing nothing, elsewhere.
	bool GatherOwnLeaves(const axClipModel *near, struct clipModelQuery_t &parms) const;
	void ClipModelsTouchingBounds_r(const clipSector_t *node, struct clipModelQuery_t &parms) const;
	// The search's work in one leaf it reaches.
	static void CollectLeaf(const clipSector_t *leaf, clipModelQuery_t &parms);
	// The clip models the bounds touch, with the pass entity's own set to none.
	int GetTraceClipModels(const axBounds &bounds, int contentMask, const axEntity *passEntity,
		axClipModel **clipModelList);
	// The same from the gathering where it holds the bounds, without the
	// pass entity's in the list.
	int GetTraceClipModels(const axBounds &bounds, int contentMask, const axEntity *passEntity,
		axClipModel **clipModelList, const clipGathering_t *near);
	// A refused huge translation, true; false when the move is short enough.
	bool TestHugeTranslation(axTraceResult &results, const axClipModel *mdl, const axVec3 &start,
		const axVec3 &end, const axMat3 &trmAxis) const;
	// The translation of a point or shape against the candidates, the
	// nearest replacing the result; the world hit already shortened it.
	void TraceCandidates(axTraceResult &results, axClipModel **clipModelList, int num, const axVec3 &start,
		const axVec3 &end, const axTraceModel *trm, const axMat3 &trmAxis, int contentMask);
	void RotateCandidates(axTraceResult &results, axClipModel **clipModelList, int num, const axVec3 &start,
		const axRotation &rotation, const axTraceModel *trm, const axMat3 &trmAxis, int contentMask);
	// The world's answer to a translation or rotation, true when it stops the
	// move at once. Given the clip model whose trace model moves, a query far
	// from the world is answered as the world would without being set up;
	// without missEnd that answer keeps the start's axis.
	bool TranslateWorld(axTraceResult &results, const axVec3 &start, const axVec3 &end, const axTraceModel *trm,
		const axMat3 &trmAxis, int contentMask, const axClipModel *missModel = nullptr);
	bool RotateWorld(axTraceResult &results, const axVec3 &start, const axRotation &rotation,
		const axTraceModel *trm, const axMat3 &trmAxis, int contentMask, const axClipModel *missModel = nullptr,
		bool missEnd = true);
	// Whether the world certainly meets nothing of the clip model's trace
	// model's translation, with the start test's brushes, or of its turn: the
	// bounds of the shape's ball along the move meet no feature of the world.
	bool WorldMissesTranslation(const axVec3 &start, const axVec3 &end, const axClipModel *mdl,
		const axMat3 &trmAxis, int contentMask, bool startTest) const;
	bool WorldMissesTurn(const axVec3 &start, const axRotation &rotation, const axClipModel *mdl,
		const axMat3 &trmAxis, int contentMask) const;
};

// The cached trace model of a clip model; none for none. A clip model
// without one is a game error.
const axTraceModel *TraceModelForClipModel(const axClipModel *mdl);

#endif
