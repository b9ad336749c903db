// axBrittleFracture, a glass pane that cracks into shards, with the shard
// record each falling piece keeps.
#ifndef VORN3_GAME_ENTITIES_MOVEABLE_BRITTLEFRACTURE_H
#define VORN3_GAME_ENTITIES_MOVEABLE_BRITTLEFRACTURE_H

#include "game/entities/entity/Entity.h"
#include "game/physics/Physics_RigidBody.h"
#include "game/physics/Physics_StaticMulti.h"
#include "lib/geometry/Winding.h"

class axRenderModel;

// One piece of a pane: a small convex polygon held in the frame by the
// pane's static physics until it falls on a rigid body of its own.
struct glassShard_t {
	glassShard_t();
	~glassShard_t();

	// Held by the pane's static physics while attached (body number = the
	// shard's index), by `body` once fallen.
	axClipModel *collision = nullptr;
	// About the collision shape's origin, with the surface's texture
	// coordinates.
	axFixedWinding outline;
	// Owned: one polygon of the shard's points per decal that touches it.
	axList<axFixedWinding *> decalPolys;
	// Per outline edge k (point k to k + 1): whether a neighbour shares it.
	axList<bool> edgeShared;
	axList<glassShard_t *> adjacent;
	axPhysics_RigidBody body;
	int fallTime = -1;
	// Some edge has no neighbour: the shard holds the pane in its frame.
	bool touchesFrame = false;
	// The island of the last search for loose groups.
	int groupNum = 0;

	bool HasFallen() const { return fallTime != -1; }
	void FreeDecals();
};

// A breakable pane of glass: its model's first surface is cut into small
// shards at spawn, each with a collision shape of its own, and the pane
// stands as one static, damageable object. Once killed, what touches,
// pushes or hits it breaks out the shards near the impact; groups no longer
// held by the frame fall with them, hits leave decals, and fallen shards
// fade out and go.
class axBrittleFracture : public axEntity {
	CLASS_PROTOTYPE(axBrittleFracture);

public:
	// Network events of the pane.
	enum { EVENT_PROJECT_DECAL = axEntity::EVENT_MAXEVENTS, EVENT_SHATTER, EVENT_MAXEVENTS };
	// One entity's clip models, shards included, are held in one candidate
	// list of the clip world: a pane cut into more is refused.
	static const int MAX_SHARDS = 4096;

	axBrittleFracture();
	~axBrittleFracture() override;

	void Spawn();
	void Save(axSaveGame *savefile) const;
	void Restore(axRestoreGame *savefile);

	void Think() override;
	void Present() override;
	void ApplyImpulse(axEntity *ent, int id, const axVec3 &point, const axVec3 &impulse) override;
	void AddForce(axEntity *ent, int id, const axVec3 &point, const axVec3 &force) override;
	void AddDamageEffect(const axTraceResult &collision, const axVec3 &velocity, const char *damageDefName) override;
	void Killed(axEntity *inflictor, axEntity *attacker, int damage, const axVec3 &dir, int location) override;
	void ClientPredictionThink() override;
	bool ClientReceiveEvent(int event, int time, const axBitMsg &msg) override;

	bool IsShattered() const { return !flags.takedamage; }
	// No longer blocking movement, the pane reports what touches it.
	void EnterBrokenState();
	// Breaks out the shards within the shatter radius of the point, then
	// every group the frame no longer holds.
	void ShatterAt(const axVec3 &point, const axVec3 &impulse, int time);
	// A decal of the damage declaration (or none) on every shard it
	// reaches, facing along the direction.
	void AddImpactDecal(const axVec3 &point, const axVec3 &dir, int time, const char *damageDefName);

	int NumShards() const { return shardList.Num(); }
	const glassShard_t &Shard(int i) const { return *shardList[i]; }
	int ShardIndex(const glassShard_t *shard) const { return shardList.FindIndex(const_cast<glassShard_t *>(shard)); }
	const axBounds &GetVisualBounds() const { return visualBounds; }
	float GetMaxShardArea() const { return maxShardArea; }
	float GetShardMass() const { return shardMass; }
	float GetFriction() const { return friction; }

	// How much of the spin a falling shard the distance from the impact
	// gets: none up to the inner radius, growing as the root of the
	// distance beyond it to all at the outer radius and past it.
	static float SpinFactor(float dist, float minRadius, float maxRadius);

	// The render model callback of the pane: its shards and decals in world
	// coordinates, rebuilt at most once a game time while they changed.
	static bool ModelCallback(renderEntity_t *renderEntity, const renderView_t *renderView);

private:
	const axMaterial *surfaceMaterial = nullptr;
	const axMaterial *decalMaterial = nullptr;
	float decalSize = 0.0f;
	float maxShardArea = 0.0f;
	float maxShatterRadius = 0.0f;
	float minShatterRadius = 0.0f;
	float linearVelocityScale = 0.0f;
	float angularVelocityScale = 0.0f;
	float shardMass = 0.0f;
	float density = 0.0f;
	float friction = 0.0f;
	float bouncyness = 0.0f;
	axStr fxName;
	axPhysics_StaticMulti staticShards;
	axList<glassShard_t *> shardList;
	axBounds visualBounds;
	bool disableFracture = false;
	int lastModelUpdate = -1;
	bool modelDirty = false;

	// BrittleFracture.cpp: the pane and its shards.
	void BuildShards(const axRenderModel *model);
	// False once the pane's cut has given more than MAX_SHARDS shards.
	bool SplitRecursive(axFixedWinding *winding);
	void AppendShard(axClipModel *clipModel, const axFixedWinding &winding);
	void LinkAdjacentShards();
	void DeleteShard(int index);
	void FreeShards();
	void SetUpSnapshotModel();
	void RebuildVisualBounds();
	void Event_Activate(axEntity *activator);

	// BrittleFractureBreak.cpp: breaking and decals.
	void ReleaseShard(glassShard_t *shard, const axVec3 &point, const axVec3 &dir, int time, float impulseSize);
	// The shards of every island no longer held by the frame fall; returns
	// how many.
	int ReleaseLooseGroups(const axVec3 &point, const axVec3 &impulse, int time);
	void Event_Touch(axEntity *other, axTraceResult *trace);

	// BrittleFractureModel.cpp.
	bool BuildSnapshotModel(renderEntity_t *renderEntity, const renderView_t *renderView);
};

#endif
