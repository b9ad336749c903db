// LightWave image clips and their filters.
#include <memory>

#include "framework/filesystem/File.h"
#include "lib/core/Heap.h"
#include "renderer/models/import/LwoObject.h"
#include "renderer/models/import/LwoSubChunks.h"

namespace {

// Reads an image clip chunk into a heap-allocated axLwoClip and frees it again. LWO_ReadClip takes
// the index, then has LWO_ReadSubChunks call back per sub-chunk: the first decides the source
// kind, later ones set timing, colour adjustments and filters. A holder owns the clip until the
// chunk has been read, so a failure on the way releases what was gathered. LWO_FreeClip must know
// the same source kinds as the reader, because the stored type tells it which strings to free.
constexpr uint32_t ID(const char *t) {
	return LWO_ID(t[0], t[1], t[2], t[3]);
}

void ReadEParam(axFile *fp, axLwoEParam &param) {
	param.value = LWO_ReadF4(fp);
	param.envelope = LWO_ReadIndex(fp);
}

// An image or pixel filter: a name, flags and the rest of its sub-chunk raw.
axLwoPlugin *ReadFilter(axFile *fp, int size) {
	axLwoPlugin *filter = static_cast<axLwoPlugin *>(Mem_AllocZeroed(sizeof(axLwoPlugin)));
	filter->name = LWO_ReadString(fp);
	filter->flags = LWO_ReadU2(fp);
	const int count = LWO_GetReadCount();
	// The raw data is whatever the name and flags left: of 20 bytes, an 8-byte name and 2 flag
	// bytes leave 10. This needs the read count to have started at zero for the sub-chunk; a
	// negative count means a read failed.
	filter->data = count < 0 ? nullptr : LWO_ReadBytes(fp, size - count);
	if (!filter->data) {
		// The filter is in no list yet, so it has to be freed here.
		LWO_FreePlugin(filter);
		return nullptr;
	}
	return filter;
}

struct clipDeleter_t {
	void operator()(axLwoClip *clip) const { LWO_FreeClip(clip); }
};

}  // namespace

axLwoClip *LWO_ReadClip(axFile *fp, int size) {
	std::unique_ptr<axLwoClip, clipDeleter_t> holder(static_cast<axLwoClip *>(Mem_AllocZeroed(sizeof(axLwoClip))));
	axLwoClip *clip = holder.get();
	// A clip without these sub-chunks keeps 1 for them; hue, the negative flag and the filter
	// lists stay zero from the allocation.
	clip->contrast.value = 1.0f;
	clip->brightness.value = 1.0f;
	clip->saturation.value = 1.0f;
	clip->gamma.value = 1.0f;
	const int start = fp->Tell();
	LWO_SetReadCount(0);
	clip->index = LWO_ReadI4(fp);
	if (LWO_GetReadCount() < 0) {
		return nullptr;
	}
	bool first = true;
	const bool read = LWO_ReadSubChunks(fp, start, size, true, [&](uint32_t id, int sz) -> bool {
		if (first) {
			// The first sub-chunk is the image's source and names the clip's kind.
			first = false;
			// Stored before the source is read, so that LWO_FreeClip picks the right fields if
			// reading then fails.
			clip->type = id;
			switch (id) {
			case ID("STIL"): clip->source.still.name = LWO_ReadString(fp); break;
			case ID("ISEQ"):
				clip->source.seq.digits = LWO_ReadU1(fp);
				clip->source.seq.flags = LWO_ReadU1(fp);
				clip->source.seq.offset = LWO_ReadI2(fp);
				clip->source.seq.start = LWO_ReadI2(fp);
				clip->source.seq.end = LWO_ReadI2(fp);
				clip->source.seq.prefix = LWO_ReadString(fp);
				clip->source.seq.suffix = LWO_ReadString(fp);
				break;
			case ID("ANIM"): {
				clip->source.anim.name = LWO_ReadString(fp);
				clip->source.anim.server = LWO_ReadString(fp);
				const int count = LWO_GetReadCount();
				clip->source.anim.data = count < 0 ? nullptr : LWO_ReadBytes(fp, sz - count);
				return clip->source.anim.data != nullptr;
			}
			case ID("XREF"):
				clip->source.xref.index = LWO_ReadI4(fp);
				clip->source.xref.string = LWO_ReadString(fp);
				break;
			case ID("STCC"):
				clip->source.cycle.lo = LWO_ReadI2(fp);
				clip->source.cycle.hi = LWO_ReadI2(fp);
				clip->source.cycle.name = LWO_ReadString(fp);
				break;
			// An unknown kind is accepted, with its type kept and no source data.
			default: break;
			}
			return true;
		}
		switch (id) {
		case ID("TIME"):
			clip->startTime = LWO_ReadF4(fp);
			clip->duration = LWO_ReadF4(fp);
			clip->frameRate = LWO_ReadF4(fp);
			break;
		case ID("CONT"): ReadEParam(fp, clip->contrast); break;
		case ID("BRIT"): ReadEParam(fp, clip->brightness); break;
		case ID("SATR"): ReadEParam(fp, clip->saturation); break;
		case ID("HUE "): ReadEParam(fp, clip->hue); break;
		case ID("GAMM"): ReadEParam(fp, clip->gamma); break;
		case ID("NEGA"): clip->negative = LWO_ReadU2(fp); break;
		case ID("IFLT"):
		case ID("PFLT"): {
			axLwoPlugin *filter = ReadFilter(fp, sz);
			if (!filter) {
				return false;
			}
			if (id == ID("IFLT")) {
				// From here the clip owns the filter.
				LWO_ListAdd(clip->imageFilters, filter);
				clip->numImageFilters++;
			} else {
				LWO_ListAdd(clip->pixelFilters, filter);
				clip->numPixelFilters++;
			}
			break;
		}
		default: break;
		}
		return true;
	});
	// Success passes ownership to the caller, who ends it with LWO_FreeClip; otherwise the holder
	// calls that.
	return read ? holder.release() : nullptr;
}

void LWO_FreeClip(axLwoClip *clip) {
	if (!clip) {
		return;
	}
	LWO_ListFree(clip->imageFilters, LWO_FreePlugin);
	LWO_ListFree(clip->pixelFilters, LWO_FreePlugin);
	switch (clip->type) {
	case ID("STIL"): Mem_Free(clip->source.still.name); break;
	case ID("ISEQ"):
		Mem_Free(clip->source.seq.prefix);
		Mem_Free(clip->source.seq.suffix);
		break;
	case ID("ANIM"):
		Mem_Free(clip->source.anim.name);
		Mem_Free(clip->source.anim.server);
		Mem_Free(clip->source.anim.data);
		break;
	case ID("XREF"): Mem_Free(clip->source.xref.string); break;
	case ID("STCC"): Mem_Free(clip->source.cycle.name); break;
	default: break;
	}
	Mem_Free(clip);
}
