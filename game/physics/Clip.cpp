/*
 * Shares trace models between clip models through one cache: a clip model keeps only an index, and
 * equal shapes get the same counted entry. An entry whose count falls to 0 stays in place, so
 * indices hold until the whole cache is cleared. Savegames rest on this: the cache is written in
 * index order and has to be read back before the clip models that refer to it.
 */
#include "game/physics/Clip.h"

#include "game/GameLocal.h"
#include "game/framework/SaveGame.h"

#include <cstring>

namespace {

struct trmCache_t {
	axTraceModel trm;
	int refCount;
};

// Holds pointers, so the address GetTraceModel returns stays good when the list grows.
axList<trmCache_t *> traceModelCache;

int AllocTraceModel(const axTraceModel &trm) {
	for (int i = 0; i < traceModelCache.Num(); i++) {
		if (traceModelCache[i]->trm == trm) {
			traceModelCache[i]->refCount++;
			return i;
		}
	}
	trmCache_t *entry = new trmCache_t;
	entry->trm = trm;
	entry->refCount = 1;
	return traceModelCache.Append(entry);
}

void FreeTraceModel(int index) {
	// Passes by -1, the index of a clip model without a shape, and indices past the end of a
	// cleared cache.
	if (index >= 0 && index < traceModelCache.Num() && traceModelCache[index]->refCount > 0) {
		traceModelCache[index]->refCount--;
	}
}

}

axClipModel::~axClipModel() {
	FreeTraceModel(traceModelIndex);
}

void axClipModel::LoadModel(const axTraceModel &trm) {
	// Loading the shape already held is fine: its count goes from 1 to 0, then the search finds
	// the same entry and makes it 1 again.
	FreeTraceModel(traceModelIndex);
	traceModelIndex = AllocTraceModel(trm);
	bounds = trm.bounds;
}

const axTraceModel *axClipModel::GetTraceModel() const {
	return traceModelIndex >= 0 ? &traceModelCache[traceModelIndex]->trm : nullptr;
}

void axClipModel::Save(axSaveGame *savefile) const {
	savefile->WriteBool(enabled);
	savefile->WriteInt(contents);
	savefile->WriteBounds(bounds);
	savefile->WriteInt(traceModelIndex);
}

void axClipModel::Restore(axRestoreGame *savefile) {
	savefile->ReadBool(enabled);
	savefile->ReadInt(contents);
	savefile->ReadBounds(bounds);
	int index;
	savefile->ReadInt(index);
	// With 3 cached models, -1 (none) to 2 pass.
	if (index < -1 || index >= traceModelCache.Num()) {
		savefile->Error("axClipModel::Restore: invalid trace model index %d", index);
	}
	traceModelIndex = index;
	if (index >= 0) {
		traceModelCache[index]->refCount++;
	}
}

void axClipModel::SaveTraceModels(axSaveGame *savefile) {
	savefile->WriteInt(traceModelCache.Num());
	for (int i = 0; i < traceModelCache.Num(); i++) {
		savefile->WriteTraceModel(traceModelCache[i]->trm);
	}
}

// The restored clip models count their references again.
void axClipModel::RestoreTraceModels(axRestoreGame *savefile) {
	ClearTraceModelCache();
	int num;
	savefile->ReadInt(num);
	savefile->CheckCount(num, SAVEGAME_TRACEMODEL_SIZE, "axClipModel::RestoreTraceModels");
	for (int i = 0; i < num; i++) {
		trmCache_t *entry = new trmCache_t;
		entry->refCount = 0;
		// Appended before the read, so the cache already owns the entry if reading does not
		// return.
		traceModelCache.Append(entry);
		savefile->ReadTraceModel(entry->trm);
	}
}

void axClipModel::ClearTraceModelCache() {
	for (int i = 0; i < traceModelCache.Num(); i++) {
		delete traceModelCache[i];
	}
	traceModelCache.Clear();
}

int axClipModel::NumCachedTraceModels() {
	return traceModelCache.Num();
}

bool axClip::Translation(axTraceResult &results, const axVec3 &, const axVec3 &end, const axClipModel *,
	const axMat3 &trmAxis, int, const axEntity *) {
	std::memset(&results, 0, sizeof(results));
	results.fraction = 1.0f;
	results.endpos = end;
	results.endAxis = trmAxis;
	results.c.entityNum = MAX_GENTITIES - 1;
	return false;
}
