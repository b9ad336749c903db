// Breakable glass: the pane, the cut of its surface into shards, their
// neighbours, the think that steps and removes fallen shards, and saves.
#include "game/entities/moveable/BrittleFracture.h"

#include <cmath>

#include "framework/decl/DeclManager.h"
#include "game/GameWorld.h"
#include "game/framework/SaveGame.h"
#include "game/physics/ClipModel.h"
#include "lib/geometry/TraceModel.h"
#include "lib/math/Math.h"
#include "renderer/material/Material.h"
#include "framework/services/ModelManager.h"
#include "renderer/RenderWorld.h"
#include "renderer/models/Model.h"
#include "renderer/trisurf/TriSurf.h"

// Cuts the first surface of a pane's model into polygon shards and carries them from spawn to
// removal. Spawn reads the settings, BuildShards cuts the triangles through SplitRecursive,
// LinkAdjacentShards finds which shards share edges, and SetUpSnapshotModel swaps in a model of
// the pane's own. A shard's place in shardList is also its slot in staticShards, so both must
// shrink together. Think steps the bodies of fallen shards, deletes them after their life time and
// posts the entity's removal once none are left. Saves follow the same list order.
CLASS_DECLARATION(axEntity, axBrittleFracture)
	EVENT(EV_Activate, axBrittleFracture::Event_Activate)
	EVENT(EV_Touch, axBrittleFracture::Event_Touch)
END_CLASS

namespace {

const char *const SNAPSHOT_MODEL_NAME = "_BrittleFracture_Snapshot_";
// Fallen shards go this long after they fell.
constexpr int SHARD_LIFE_TIME = 5000;
// Shards are drawn and placed this far in from their outline.
constexpr float SHARD_SHRINK = 0.25f;
// Points of a shard's outline closer than this to the one before go.
constexpr float SHARD_POINT_EPSILON = 0.1f;
// How far apart two edges that meet may lie.
constexpr float EDGE_EPSILON = 0.1f;
// Points this near a cut count as lying on it.
constexpr float SPLIT_EPSILON = 0.1f;

// The upper bound is tested first, then the lower.
float Limited(float value, float low, float high) {
	if (value > high) {
		value = high;
	}
	if (value < low) {
		value = low;
	}
	return value;
}

}

glassShard_t::glassShard_t() {
	decalPolys.SetGranularity(16);
	edgeShared.SetGranularity(16);
	adjacent.SetGranularity(16);
}

// A shard owns its decals but not its collision shape.
glassShard_t::~glassShard_t() {
	FreeDecals();
}

void glassShard_t::FreeDecals() {
	for (axFixedWinding *decal : decalPolys) {
		delete decal;
	}
	decalPolys.Clear();
}

axBrittleFracture::axBrittleFracture() {
	shardList.SetGranularity(16);
	// Cleared bounds make the first Think build them from the shards.
	visualBounds.Clear();
	flags.networkSync = true;
}

axBrittleFracture::~axBrittleFracture() {
	FreeShards();
	// The definition refers to the model, so it goes first.
	FreeModelDef();
	if (renderEntity.hModel) {
		renderModelManager->FreeModel(renderEntity.hModel);
		renderEntity.hModel = nullptr;
	}
	// staticShards is a member and ends before the base class does; the entity must not keep
	// pointing at it.
	if (GetPhysics() == &staticShards) {
		SetPhysics(nullptr);
	}
}

void axBrittleFracture::FreeShards() {
	// An attached shard's collision shape is the static physics's to free,
	// a fallen one's its rigid body's.
	for (glassShard_t *shard : shardList) {
		delete shard;
	}
	shardList.Clear();
}

void axBrittleFracture::Spawn() {
	decalMaterial = declManager->FindMaterial(spawnArgs.GetString("mtr_decal"));
	decalSize = spawnArgs.GetFloat("decalSize", "40");
	// A value outside the range is moved to its nearer end: a maxShardArea of 50 becomes 100.
	maxShardArea = Limited(spawnArgs.GetFloat("maxShardArea", "200"), 100.0f, 10000.0f);
	maxShatterRadius = spawnArgs.GetFloat("maxShatterRadius", "40");
	minShatterRadius = spawnArgs.GetFloat("minShatterRadius", "10");
	linearVelocityScale = spawnArgs.GetFloat("linearVelocityScale", "0.1");
	angularVelocityScale = spawnArgs.GetFloat("angularVelocityScale", "40");
	fxName = spawnArgs.GetString("fx");
	// The lower limits keep mass and density above zero.
	shardMass = Limited(spawnArgs.GetFloat("shardMass", "20"), 0.001f, 1000.0f);
	density = Limited(spawnArgs.GetFloat("density", "0.1"), 0.001f, 1000.0f);
	friction = Limited(spawnArgs.GetFloat("friction", "0.4"), 0.0f, 1.0f);
	bouncyness = Limited(spawnArgs.GetFloat("bouncyness", "0.01"), 0.0f, 1.0f);
	disableFracture = spawnArgs.GetBool("disableFracture", "0");
	health = spawnArgs.GetInt("health", "40");

	// Weapons that hit the pane ask it for their marks.
	flags.takedamage = true;
	spawnArgs.SetInt("bleed", 1);

	// The order matters: the cut reads the level's model, linking needs the shards in place, and
	// the last step replaces the model pointer.
	BuildShards(renderEntity.hModel);
	LinkAdjacentShards();
	SetUpSnapshotModel();
}

void axBrittleFracture::SetUpSnapshotModel() {
	// This model is allocated for the pane alone, which is why the destructor frees it.
	renderEntity.hModel = renderModelManager->AllocModel();
	renderEntity.hModel->InitEmpty(SNAPSHOT_MODEL_NAME);
	renderEntity.noSelfShadow = true;
	renderEntity.noShadow = true;
	renderEntity.noDynamicInteractions = false;
	renderEntity.callback = ModelCallback;
}

void axBrittleFracture::BuildShards(const axRenderModel *model) {
	// The pane's pose is copied from its present physics, which stays in use until the cut has
	// succeeded.
	staticShards.SetSelf(this);
	staticShards.SetOrigin(GetPhysics()->GetOrigin(), 0);
	staticShards.SetAxis(GetPhysics()->GetAxis(), 0);
	// Without geometry there are no shards and the physics stays as it was.
	if (!model || model->NumSurfaces() < 1 || !model->Surface(0)->geometry) {
		return;
	}
	const modelSurface_t *surface = model->Surface(0);
	surfaceMaterial = surface->material;
	const srfTriangles_t *tri = surface->geometry;
	axFixedWinding winding;
	for (int t = 0; t + 2 < tri->numIndexes; t += 3) {
		winding.Clear();
		// The corners are taken in reverse, which turns the winding's facing round from the index
		// order.
		for (int corner = 2; corner >= 0; corner--) {
			const axDrawVert &v = tri->verts[tri->indexes[t + corner]];
			// Texture coordinates travel with the points, so the shard outlines carry them as
			// well.
			winding.AddPoint(axVec5(v.xyz.x, v.xyz.y, v.xyz.z, v.st.x, v.st.y));
		}
		if (!SplitRecursive(&winding)) {
			// Never a pane of more bodies than one entity's clip models fill.
			gameLocal.Printf("axBrittleFracture '%s': cut into more than %d shards (maxShardArea %g), the pane "
							 "is refused\n",
				GetName(), MAX_SHARDS, maxShardArea);
			// From the end, so no shard left needs a new number. Shards of earlier triangles go
			// too.
			for (int i = shardList.Num() - 1; i >= 0; i--) {
				DeleteShard(i);
			}
			return;
		}
	}
	if (surfaceMaterial) {
		staticShards.SetContents(surfaceMaterial->GetContentFlags());
	}
	// Switched last: SplitRecursive reads the pose through GetPhysics.
	SetPhysics(&staticShards);
}

// Cuts a winding until its pieces are small enough and makes a shard of each. The loop goes on
// with the front piece in place and recurses for the back one. False means the shard limit was
// hit; it passes up through all levels, and BuildShards then drops what was made.
bool axBrittleFracture::SplitRecursive(axFixedWinding *winding) {
	axVec3 center;
	axPlane windingPlane;
	for (;;) {
		center = winding->GetCenter();
		winding->GetPlane(windingPlane);
		// An area equal to the limit is cut again: if each cut halved it, 800 with a limit of 200
		// would go to 400, 200 and 100.
		if (winding->GetArea() < maxShardArea) {
			break;
		}
		// Two cuts through the centre across the plane, square to each
		// other, turned by a random angle about the normal: the pane breaks
		// up otherwise at each spawn, as the generator's draws decide.
		const float angle = gameLocal.random.RandomFloat() * axMath::TWO_PI;
		const axVec3 normal = windingPlane.Normal();
		axVec3 side[2];
		normal.OrthogonalBasis(side[0], side[1]);
		const float c = std::cos(angle);
		const float s = std::sin(angle);
		axPlane cuts[2];
		float extent[2];
		for (int i = 0; i < 2; i++) {
			// A turn about the normal. Both sides are square to it, so the cosine and sine terms
			// are enough.
			const axVec3 turned = side[i] * c + normal.Cross(side[i]) * s;
			cuts[i].SetNormal(turned);
			cuts[i].FitThroughPoint(center);
			// Measured in front of the cut only: the largest distance of a point from the plane
			// through the centre.
			extent[i] = -axMath::INFINITY_VALUE;
			for (int j = 0; j < winding->GetNumPoints(); j++) {
				const float d = cuts[i].Distance((*winding)[j].ToVec3());
				if (d > extent[i]) {
					extent[i] = d;
				}
			}
		}
		// Across the longer extent; the first on a tie or with nothing in front.
		const int best = extent[1] > extent[0] && extent[1] > 0.0f ? 1 : 0;
		axFixedWinding back;
		// Only a cut with something on both sides goes on: one that leaves
		// nothing behind, or gives up on too many points, ends here.
		if (winding->Split(&back, cuts[best], SPLIT_EPSILON) != axPlane::SIDE_CROSS) {
			break;
		}
		if (!SplitRecursive(&back)) {
			return false;
		}
	}
	// Checked before anything is allocated, so a refusal leaves nothing to free at this level.
	if (shardList.Num() >= MAX_SHARDS) {
		return false;
	}

	// The outline becomes relative to its centre, which is the origin of the shard's collision
	// shape.
	for (int i = 0; i < winding->GetNumPoints(); i++) {
		(*winding)[i].x -= center.x;
		(*winding)[i].y -= center.y;
		(*winding)[i].z -= center.z;
	}
	// Near-equal points go before the shape is made, so that shape and outline come from the same
	// points.
	winding->RemoveEqualPoints(SHARD_POINT_EPSILON);
	axTraceModel trm;
	trm.SetupPolygon(*winding);
	// Just the collision shape shrinks. The outline keeps its full size, so the edges of
	// neighbours still meet when they are linked.
	trm.Shrink(SHARD_SHRINK);
	axClipModel *clipModel = new axClipModel(trm);
	// The slot is the index that AppendShard will give this shard.
	const int body = shardList.Num();
	staticShards.SetClipModel(clipModel, body, true, 1.0f);
	// The centre turns with the pane, as its outline does.
	const axVec3 &origin = GetPhysics()->GetOrigin();
	const axMat3 &axis = GetPhysics()->GetAxis();
	staticShards.SetOrigin(origin + center * axis, body);
	staticShards.SetAxis(axis, body);
	AppendShard(clipModel, *winding);
	return true;
}

void axBrittleFracture::AppendShard(axClipModel *clipModel, const axFixedWinding &winding) {
	glassShard_t *shard = new glassShard_t;
	shard->collision = clipModel;
	shard->outline = winding;
	// One flag per point: flag k stands for the edge from point k to the next, the last one
	// wrapping round to point 0.
	shard->edgeShared.SetNum(winding.GetNumPoints());
	for (bool &shared : shard->edgeShared) {
		shared = false;
	}
	shardList.Append(shard);
}

namespace {

axVec3 WorldPoint(const glassShard_t *shard, int index) {
	// The outline is local to the shard, so its collision shape's pose places it in the world.
	return shard->collision->GetOrigin() + shard->outline[index].ToVec3() * shard->collision->GetAxis();
}

// The bounds of the outline in the world, grown by the edge epsilon.
axBounds EdgeBounds(const glassShard_t *shard) {
	axBounds bounds;
	bounds.Clear();
	for (int i = 0; i < shard->outline.GetNumPoints(); i++) {
		bounds.AddPoint(WorldPoint(shard, i));
	}
	// Each side grows by 0.2. Edges that pass the test below lie at most about 0.14 apart, so no
	// such pair is lost to the bounds check.
	const axVec3 grow(2.0f * EDGE_EPSILON, 2.0f * EDGE_EPSILON, 2.0f * EDGE_EPSILON);
	bounds[0] -= grow;
	bounds[1] += grow;
	return bounds;
}

bool Within(float value) {
	return value >= -EDGE_EPSILON && value <= EDGE_EPSILON;
}

}

// Compares the edges of each shard with those of the others and records a match on both sides:
// each shard lists the other, and both edges are flagged as shared. It works on world positions,
// so all shapes must be placed first.
void axBrittleFracture::LinkAdjacentShards() {
	// Edges can only meet where the shards' bounds do: the bounds keep the
	// pairs to test few, and the order of the links that of the whole search.
	axList<axBounds> bounds;
	bounds.SetNum(shardList.Num());
	for (int i = 0; i < shardList.Num(); i++) {
		bounds[i] = EdgeBounds(shardList[i]);
	}
	for (int a = 0; a < shardList.Num(); a++) {
		glassShard_t *shard1 = shardList[a];
		const int numPoints1 = shard1->outline.GetNumPoints();
		for (int k = 0; k < numPoints1; k++) {
			const axVec3 p1 = WorldPoint(shard1, k);
			const axVec3 p2 = WorldPoint(shard1, (k + 1) % numPoints1);
			axVec3 dir = p2 - p1;
			dir.Normalize();
			// The first row runs along the edge; the other two are square to it and measure how
			// far another edge lies beside it.
			const axMat3 axis = dir.ToMat3();
			const axVec3 &side1 = axis[1];
			const axVec3 &side2 = axis[2];
			for (int b = 0; b < shardList.Num(); b++) {
				glassShard_t *shard2 = shardList[b];
				// A pair already linked, from either side, is skipped, so a shard is not listed
				// twice.
				if (b == a || !bounds[a].IntersectsBounds(bounds[b]) || shard1->adjacent.FindIndex(shard2) != -1) {
					continue;
				}
				const int numPoints2 = shard2->outline.GetNumPoints();
				for (int m = numPoints2 - 1; m >= 0; m--) {
					// The edge is named by its first point, as the flags are.
					const int before = (m + numPoints2 - 1) % numPoints2;
					const axVec3 q1 = WorldPoint(shard2, before);
					const axVec3 q2 = WorldPoint(shard2, m);
					// Neighbours facing the same way run along a common edge in opposite
					// directions, so q1 belongs near p2 and q2 near p1. The two must overlap by
					// more than 0.1: on an edge from 0 to 10, q1 at 12 and q2 at 4 pass, while q2
					// at 10 merely touches the end and fails. Both points must also lie within 0.1
					// of the line.
					if ((q1 - p1) * dir <= EDGE_EPSILON || (p2 - q2) * dir <= EDGE_EPSILON ||
						!Within((q2 - p1) * side1) || !Within((q2 - p1) * side2) || !Within((q1 - p1) * side1) ||
						!Within((q1 - p1) * side2)) {
						continue;
					}
					shard1->adjacent.Append(shard2);
					shard1->edgeShared[k] = true;
					shard2->adjacent.Append(shard1);
					shard2->edgeShared[before] = true;
					break;
				}
			}
		}
		// All edges of this shard have been tried by now, so its flags are final. One edge without
		// a neighbour is enough for the shard to count as touching the frame.
		bool open = false;
		for (bool shared : shard1->edgeShared) {
			open |= !shared;
		}
		shard1->touchesFrame = open;
	}
}

// Takes the shard out of the list and its slot out of staticShards, then renumbers those behind
// it: deleting 3 of six makes 4 and 5 into 3 and 4. An index out of range does nothing.
void axBrittleFracture::DeleteShard(int index) {
	if (index < 0 || index >= shardList.Num()) {
		return;
	}
	delete shardList[index];
	shardList.RemoveIndex(index);
	staticShards.RemoveClipModel(index, true);
	for (int i = index; i < shardList.Num(); i++) {
		shardList[i]->collision->SetId(i);
	}
}

void axBrittleFracture::RebuildVisualBounds() {
	visualBounds.Clear();
	for (const glassShard_t *shard : shardList) {
		visualBounds.AddBounds(shard->collision->GetAbsBounds());
	}
}

void axBrittleFracture::Think() {
	bool fallen = false;
	for (int i = 0; i < shardList.Num(); i++) {
		if (!shardList[i]->HasFallen()) {
			continue;
		}
		fallen = true;
		// Strictly later: a shard that fell at 12000 is still there at 17000 and goes at the first
		// think after that.
		if (gameLocal.time - shardList[i]->fallTime > SHARD_LIFE_TIME) {
			DeleteShard(i);
			// The next shard has moved into this place.
			i--;
		}
	}
	if (shardList.Num() == 0) {
		// Removal is posted as an event, since the entity is still inside its own Think.
		PostEventMS(&EV_Remove, 0);
		return;
	}
	if (thinkFlags & THINK_PHYSICS) {
		bool atRest = true;
		// Only fallen shards have a moving body. Physics thinking stops when all of them rest, or
		// when none has fallen.
		for (glassShard_t *shard : shardList) {
			if (shard->HasFallen()) {
				shard->body.Evaluate(gameLocal.time - gameLocal.previousTime, gameLocal.time);
				atRest &= shard->body.IsAtRest();
			}
		}
		if (atRest) {
			BecomeInactive(THINK_PHYSICS);
		} else {
			BecomeActive(THINK_PHYSICS);
			// The bounds need to follow only while something moves.
			RebuildVisualBounds();
		}
	}
	if (visualBounds.IsCleared()) {
		RebuildVisualBounds();
	}
	if (fallen) {
		// Resting shards still have to be timed out, so THINK_RUN stays on for as long as a fallen
		// one is listed.
		BecomeActive(THINK_VISUALS | THINK_RUN);
	} else {
		BecomeInactive(THINK_RUN);
	}
	RunPhysics();
	Present();
}

void axBrittleFracture::ClientPredictionThink() {
	// Frames predicted again would otherwise step the bodies twice.
	if (gameLocal.isNewFrame) {
		Think();
	}
}

void axBrittleFracture::Present() {
	if (!(thinkFlags & THINK_VISUALS)) {
		return;
	}
	BecomeInactive(THINK_VISUALS);
	// The shards are drawn where they are in the world.
	renderEntity.origin.Zero();
	// The visual bounds are in world space too, so the render entity must not be moved or turned.
	renderEntity.axis.Identity();
	renderEntity.bounds = visualBounds;
	// Origin and axis stay the same from frame to frame, so a change in the shards has to be
	// forced through.
	renderEntity.forceUpdate = 1;
	if (gameLocal.gameRenderWorld) {
		if (modelDefHandle == -1) {
			modelDefHandle = gameLocal.gameRenderWorld->AddEntityDef(&renderEntity);
		} else {
			gameLocal.gameRenderWorld->UpdateEntityDef(modelDefHandle, &renderEntity);
		}
	}
	modelDirty = true;
}

void axBrittleFracture::EnterBrokenState() {
	flags.takedamage = false;
	// With trigger contents, entities that look for triggers about them find the pane, which
	// brings its touch event into play.
	staticShards.SetContents(CONTENTS_RENDERMODEL | CONTENTS_TRIGGER);
}

// Activation lifts the block on breaking. A pane whose health had already run out goes into the
// broken state at once.
void axBrittleFracture::Event_Activate(axEntity *) {
	disableFracture = false;
	if (health <= 0) {
		EnterBrokenState();
	}
}

// Restore reads in exactly this order. staticShards comes before the shards, because attached ones
// take their shapes from it.
void axBrittleFracture::Save(axSaveGame *savefile) const {
	savefile->WriteInt(health);
	WriteFlags(savefile);
	savefile->WriteMaterial(surfaceMaterial);
	savefile->WriteMaterial(decalMaterial);
	savefile->WriteFloat(decalSize);
	savefile->WriteFloat(maxShardArea);
	savefile->WriteFloat(maxShatterRadius);
	savefile->WriteFloat(minShatterRadius);
	savefile->WriteFloat(linearVelocityScale);
	savefile->WriteFloat(angularVelocityScale);
	savefile->WriteFloat(shardMass);
	savefile->WriteFloat(density);
	savefile->WriteFloat(friction);
	savefile->WriteFloat(bouncyness);
	savefile->WriteString(fxName.Text());
	savefile->WriteBounds(visualBounds);
	savefile->WriteBool(disableFracture);
	savefile->WriteInt(lastModelUpdate);
	savefile->WriteBool(modelDirty);
	savefile->WriteStaticObject(staticShards);
	savefile->WriteInt(shardList.Num());
	for (const glassShard_t *shard : shardList) {
		savefile->WriteWinding(shard->outline);
		savefile->WriteInt(shard->decalPolys.Num());
		for (const axFixedWinding *decal : shard->decalPolys) {
			savefile->WriteWinding(*decal);
		}
		savefile->WriteInt(shard->adjacent.Num());
		for (const glassShard_t *neighbour : shard->adjacent) {
			// Pointers mean nothing in a save, so a neighbour is written as its place in the list.
			savefile->WriteInt(ShardIndex(neighbour));
		}
		savefile->WriteInt(shard->edgeShared.Num());
		for (bool shared : shard->edgeShared) {
			savefile->WriteBool(shared);
		}
		savefile->WriteInt(shard->fallTime);
		savefile->WriteInt(shard->groupNum);
		savefile->WriteBool(shard->touchesFrame);
		// Written for attached shards as well, so the record has the same layout for all.
		savefile->WriteStaticObject(shard->body);
	}
}

void axBrittleFracture::Restore(axRestoreGame *savefile) {
	// The entity's own restore gave the render world the saved model's
	// name; the pane draws its shards into a model of its own again.
	SetUpSnapshotModel();
	if (modelDefHandle != -1 && gameLocal.gameRenderWorld) {
		// The definition may still hold the model from before, so it is given the new one.
		gameLocal.gameRenderWorld->UpdateEntityDef(modelDefHandle, &renderEntity);
	}
	savefile->ReadInt(health);
	ReadFlags(savefile);
	savefile->ReadMaterial(surfaceMaterial);
	savefile->ReadMaterial(decalMaterial);
	savefile->ReadFloat(decalSize);
	savefile->ReadFloat(maxShardArea);
	savefile->ReadFloat(maxShatterRadius);
	savefile->ReadFloat(minShatterRadius);
	savefile->ReadFloat(linearVelocityScale);
	savefile->ReadFloat(angularVelocityScale);
	savefile->ReadFloat(shardMass);
	savefile->ReadFloat(density);
	savefile->ReadFloat(friction);
	savefile->ReadFloat(bouncyness);
	savefile->ReadString(fxName);
	savefile->ReadBounds(visualBounds);
	savefile->ReadBool(disableFracture);
	savefile->ReadInt(lastModelUpdate);
	savefile->ReadBool(modelDirty);
	savefile->ReadStaticObject(staticShards);
	SetPhysicsPointer(&staticShards);

	int num;
	savefile->ReadInt(num);
	// A shard takes at least its counts and flags.
	savefile->CheckCount(num, 21, "axBrittleFracture::Restore: shards");
	if (num > MAX_SHARDS) {
		savefile->Error("axBrittleFracture::Restore: %d shards", num);
	}
	FreeShards();
	shardList.SetNum(num);
	// All places are filled before anything is read into them, so a read error leaves no unset
	// pointer in the list.
	for (int i = 0; i < num; i++) {
		shardList[i] = new glassShard_t;
	}
	// Neighbours are read as indexes and resolved once every shard exists.
	axList<int> neighbours;
	axList<int> firstNeighbour;
	// The neighbours of all shards lie in one list, and these are the starts. Counts of 2, 0 and 3
	// give 0, 2, 2 and 5; the extra entry closes the last range.
	firstNeighbour.SetNum(num + 1);
	for (int i = 0; i < num; i++) {
		glassShard_t *shard = shardList[i];
		savefile->ReadWinding(shard->outline);
		int count;
		savefile->ReadInt(count);
		savefile->CheckCount(count, 4, "axBrittleFracture::Restore: decals");
		for (int j = 0; j < count; j++) {
			axFixedWinding *decal = new axFixedWinding;
			// Handed to the shard before the read, so it has an owner if the read fails.
			shard->decalPolys.Append(decal);
			savefile->ReadWinding(*decal);
		}
		savefile->ReadInt(count);
		savefile->CheckCount(count, 4, "axBrittleFracture::Restore: neighbours");
		firstNeighbour[i] = neighbours.Num();
		for (int j = 0; j < count; j++) {
			int index;
			savefile->ReadInt(index);
			// -1 is allowed for a neighbour that is gone; a shard cannot be its own neighbour.
			if (index < -1 || index >= num || index == i) {
				savefile->Error("axBrittleFracture::Restore: shard %d has neighbour %d of %d shards", i, index, num);
			}
			neighbours.Append(index);
		}
		savefile->ReadInt(count);
		savefile->CheckCount(count, 1, "axBrittleFracture::Restore: edges");
		// Edge flags are looked up by outline point, so the two counts must agree.
		if (count != shard->outline.GetNumPoints()) {
			savefile->Error("axBrittleFracture::Restore: shard %d has %d edge flags for %d points", i, count,
				shard->outline.GetNumPoints());
		}
		shard->edgeShared.SetNum(count);
		for (bool &shared : shard->edgeShared) {
			savefile->ReadBool(shared);
		}
		savefile->ReadInt(shard->fallTime);
		savefile->ReadInt(shard->groupNum);
		// The shard count itself is allowed here, unlike for an index into the list.
		if (shard->groupNum < 0 || shard->groupNum > num) {
			savefile->Error("axBrittleFracture::Restore: shard %d in island %d of %d shards", i, shard->groupNum, num);
		}
		savefile->ReadBool(shard->touchesFrame);
		savefile->ReadStaticObject(shard->body);
	}
	firstNeighbour[num] = neighbours.Num();
	for (int i = 0; i < num; i++) {
		glassShard_t *shard = shardList[i];
		for (int j = firstNeighbour[i]; j < firstNeighbour[i + 1]; j++) {
			// A neighbour no longer listed was written as -1: it is gone.
			if (neighbours[j] >= 0) {
				shard->adjacent.Append(shardList[neighbours[j]]);
			}
		}
		// An attached shard's shape is its slot of the static physics, a
		// fallen one's its body's.
		if (shard->fallTime < 0) {
			if (i >= staticShards.GetNumClipModels() || !staticShards.GetClipModel(i) ||
				staticShards.GetClipModel(i) == gameLocal.clip.DefaultClipModel()) {
				savefile->Error("axBrittleFracture::Restore: attached shard %d has no collision shape", i);
			}
			shard->collision = staticShards.GetClipModel(i);
		} else {
			// The body was read in place with the shard, so its shape exists by now.
			shard->collision = shard->body.GetClipModel();
			if (!shard->collision) {
				savefile->Error("axBrittleFracture::Restore: fallen shard %d has no collision shape", i);
			}
		}
	}
}
