// The program-wide cache of trace models: clip models with equal trace
// models share one entry and its mass properties. Entries stay when their
// count falls to 0, to be found again; only a clear empties the cache.
#include "game/physics/ClipModel.h"

#include <cstring>
#include <memory>

#include "game/GameWorld.h"
#include "game/framework/SaveGame.h"
#include "lib/core/HashIndex.h"
#include "lib/core/List.h"

namespace {

axList<traceModelCacheEntry_t *> traceModelCache(16);
axHashIndex traceModelHash(1024, 1024);

int FloatBits(float f) {
	int bits;
	std::memcpy(&bits, &f, sizeof(bits));
	return bits;
}

traceModelBall_t VertexBall(const axTraceModel &trm) {
	axBounds b;
	b.Clear();
	for (int i = 0; i < trm.numVerts; i++) {
		b.AddPoint(trm.verts[i]);
	}
	const axVec3 centre = b.GetCenter();
	return { centre, (b[1] - centre).Length() };
}

}

traceModelCacheEntry_t *axClipModel::CachedEntry(int traceModelCacheIndex) {
	return traceModelCache[traceModelCacheIndex];
}

int axClipModel::GetTraceModelHashKey(const axTraceModel &trm) {
	const axVec3 &v = trm.bounds[0];
	return (trm.type << 8) ^ (trm.numVerts << 4) ^ (trm.numEdges << 2) ^ (trm.numPolys << 0) ^ FloatBits(v.x) ^
		FloatBits(v.y) ^ FloatBits(v.z);
}

int axClipModel::AllocTraceModel(const axTraceModel &trm) {
	const int hashKey = GetTraceModelHashKey(trm);
	for (int i = traceModelHash.First(hashKey); i >= 0; i = traceModelHash.Next(i)) {
		if (traceModelCache[i]->trm.Get() == trm) {
			traceModelCache[i]->refCount++;
			return i;
		}
	}
	traceModelCacheEntry_t *entry = new traceModelCacheEntry_t(trm);
	entry->trm.Get().GetMassProperties(1.0f, entry->volume, entry->centerOfMass, entry->inertiaTensor);
	entry->ball = VertexBall(entry->trm.Get());
	entry->refCount = 1;
	const int traceModelCacheIndex = traceModelCache.Append(entry);
	traceModelHash.Add(hashKey, traceModelCacheIndex);
	return traceModelCacheIndex;
}

void axClipModel::FreeTraceModel(int traceModelCacheIndex) {
	if (traceModelCacheIndex < 0 || traceModelCacheIndex >= traceModelCache.Num() ||
		traceModelCache[traceModelCacheIndex]->refCount <= 0) {
		gameLocal.Warning("axClipModel::FreeTraceModel: tried to free uncached trace model");
		return;
	}
	traceModelCache[traceModelCacheIndex]->refCount--;
}

const axTraceModel *axClipModel::GetCachedTraceModel(int traceModelCacheIndex) {
	return &traceModelCache[traceModelCacheIndex]->trm.Get();
}

int axClipModel::TraceModelRefCount(int traceModelCacheIndex) {
	if (traceModelCacheIndex < 0 || traceModelCacheIndex >= traceModelCache.Num()) {
		return -1;
	}
	return traceModelCache[traceModelCacheIndex]->refCount;
}

void axClipModel::ClearTraceModelCache() {
	for (int i = 0; i < traceModelCache.Num(); i++) {
		delete traceModelCache[i];
	}
	traceModelCache.Clear();
	traceModelHash.Free();
}

int axClipModel::TraceModelCacheSize() {
	return traceModelCache.Num() * static_cast<int>(sizeof(axTraceModel));
}

int axClipModel::NumCachedTraceModels() {
	return traceModelCache.Num();
}

void axClipModel::SaveTraceModels(axSaveGame *savefile) {
	savefile->WriteInt(traceModelCache.Num());
	for (int i = 0; i < traceModelCache.Num(); i++) {
		const traceModelCacheEntry_t *entry = traceModelCache[i];
		savefile->WriteTraceModel(entry->trm.Get());
		savefile->WriteFloat(entry->volume);
		savefile->WriteVec3(entry->centerOfMass);
		savefile->WriteMat3(entry->inertiaTensor);
	}
}

// Counts start at 0: each restored clip model adds its reference. The clip
// world's own boxes give theirs back first and take them again in the
// restored cache, also when the load is refused.
void axClipModel::RestoreTraceModels(axRestoreGame *savefile) {
	struct ownBoxes_t {
		const bool hadDefault = gameLocal.clip.DefaultClipModel()->IsTraceModel();
		ownBoxes_t() { gameLocal.clip.FreeOwnedClipModels(); }
		~ownBoxes_t() {
			if (hadDefault) {
				gameLocal.clip.LoadDefaultClipModel();
			}
		}
	} ownBoxes;
	ClearTraceModelCache();
	int num;
	savefile->ReadInt(num);
	// Each entry is its trace model, the volume, the centre of mass and the tensor.
	savefile->CheckCount(num, SAVEGAME_TRACEMODEL_SIZE + 4 + 12 + 36, "axClipModel::RestoreTraceModels");
	traceModelCache.Resize(num);
	for (int i = 0; i < num; i++) {
		// Appended once whole, so a damaged record leaves a cache of sound entries.
		axTraceModel trm;
		savefile->ReadTraceModel(trm);
		std::unique_ptr<traceModelCacheEntry_t> entry(new traceModelCacheEntry_t(trm));
		entry->refCount = 0;
		savefile->ReadFloat(entry->volume);
		savefile->ReadVec3(entry->centerOfMass);
		savefile->ReadMat3(entry->inertiaTensor);
		entry->ball = VertexBall(entry->trm.Get());
		const int hashKey = GetTraceModelHashKey(entry->trm.Get());
		traceModelHash.Add(hashKey, traceModelCache.Append(entry.release()));
	}
}
