// Reading a LightWave object's forms and chunks layer by layer.
#include <cstring>
#include <memory>

#include "framework/Common.h"
#include "framework/filesystem/FileSystem.h"
#include "lib/core/Heap.h"
#include "renderer/models/import/LwoObject.h"

namespace {

// Identifiers are compared as whole 32-bit values with what LWO_ReadU4 returns. That reader puts
// the first byte of the file in the top bits, and Refuse unpacks an identifier in the same order.
const uint32_t ID_FORM = LWO_ID('F', 'O', 'R', 'M');
const uint32_t ID_LWO2 = LWO_ID('L', 'W', 'O', '2');
const uint32_t ID_LWOB = LWO_ID('L', 'W', 'O', 'B');
const uint32_t ID_LAYR = LWO_ID('L', 'A', 'Y', 'R');
const uint32_t ID_PNTS = LWO_ID('P', 'N', 'T', 'S');
const uint32_t ID_POLS = LWO_ID('P', 'O', 'L', 'S');
const uint32_t ID_VMAP = LWO_ID('V', 'M', 'A', 'P');
const uint32_t ID_VMAD = LWO_ID('V', 'M', 'A', 'D');
const uint32_t ID_PTAG = LWO_ID('P', 'T', 'A', 'G');
const uint32_t ID_BBOX = LWO_ID('B', 'B', 'O', 'X');
const uint32_t ID_TAGS = LWO_ID('T', 'A', 'G', 'S');
const uint32_t ID_ENVL = LWO_ID('E', 'N', 'V', 'L');
const uint32_t ID_CLIP = LWO_ID('C', 'L', 'I', 'P');
const uint32_t ID_SURF = LWO_ID('S', 'U', 'R', 'F');
const uint32_t ID_SRFS = LWO_ID('S', 'R', 'F', 'S');

// Frees a half-built object on an early return, with everything already linked to it. Only
// release() at the end of a read hands the object to the caller.
struct objectDeleter_t {
	void operator()(axLwoObject *object) const { LWO_FreeObject(object); }
};
using objectHolder_t = std::unique_ptr<axLwoObject, objectDeleter_t>;

// The open file, closed when the read ends either way.
struct openFile_t {
	axFile *fp;
	~openFile_t() { Close(); }
	// Clears fp, so the destructor does not close the file a second time after an explicit Close.
	void Close() {
		if (fp) {
			axLib::fileSystem->CloseFile(fp);
			fp = nullptr;
		}
	}
};

// Where a refused read stopped; printed, and handed to the caller.
struct failure_t {
	const char *fileName;
	unsigned int *failId;
	int *failPos;

	// Returns std::nullptr_t so that functions with different pointer results can return the
	// refusal directly. The fifth byte of the text stays 0 and ends it; an id of 0 therefore
	// prints as nothing between the quotes.
	std::nullptr_t Refuse(unsigned int id, int pos) const {
		char text[5] = {0, 0, 0, 0, 0};
		for (int i = 0; i < 4; i++) {
			text[i] = static_cast<char>((id >> (24 - 8 * i)) & 0xFF);
		}
		axLib::common->Printf("LWO_ReadObject: '%s' refused in chunk '%s' at byte %d\n", fileName, text, pos);
		return nullptr;
	}
	// Takes the position from the file as it stands, so it has to be called while the file is open
	// and before anything seeks away from the failure. Either out pointer may be null.
	std::nullptr_t At(axFile *fp, unsigned int id) const {
		const int pos = fp->Tell();
		if (failId) {
			*failId = id;
		}
		if (failPos) {
			*failPos = pos;
		}
		return Refuse(id, pos);
	}
	// The form header is three 4-byte fields, so a wrong type is reported at byte 12, just behind
	// it. failId is not written, as no chunk has been reached.
	std::nullptr_t AtHeader() const {
		if (failPos) {
			*failPos = 12;
		}
		return Refuse(0, 12);
	}
	// For failures in the steps that follow the file's closing, when there is no position left to
	// ask for. The id is that of the last chunk read, and failPos is not written.
	std::nullptr_t AfterClose(unsigned int id) const {
		if (failId) {
			*failId = id;
		}
		return Refuse(id, failPos ? *failPos : 0);
	}
};

// The memory is zeroed, so lists start out null and a field whose chunk or optional part is
// absent, such as parent, reads as 0.
axLwoLayer *NewLayer() {
	return static_cast<axLwoLayer *>(Mem_AllocZeroed(sizeof(axLwoLayer)));
}

// LAYR and BBOX: fields read from the file, then the chunk's rest skipped.
bool SkipRestOfChunk(axFile *fp, int size) {
	const int count = LWO_GetReadCount();
	if (count < 0 || count > size) {
		return false;
	}
	return count == size || fp->Seek(size - count, FS_FROM_CURRENT) == 0;
}

bool ReadLayer(axFile *fp, int size, axLwoLayer *layer) {
	LWO_SetReadCount(0);
	layer->index = LWO_ReadU2(fp);
	layer->flags = LWO_ReadU2(fp);
	for (int k = 0; k < 3; k++) {
		layer->pivot[k] = LWO_ReadF4(fp);
	}
	layer->name = LWO_ReadString(fp);
	const int count = LWO_GetReadCount();
	// The parent is optional. Index, flags and pivot take 16 bytes and an empty name 2, so a chunk
	// of 18 bytes has no parent and one of 20 has.
	if (count >= 0 && size - count >= 2) {
		layer->parent = LWO_ReadU2(fp);
	}
	return SkipRestOfChunk(fp, size);
}

bool ReadBounds(axFile *fp, int size, axLwoLayer *layer) {
	LWO_SetReadCount(0);
	for (int k = 0; k < 6; k++) {
		layer->bounds[k] = LWO_ReadF4(fp);
	}
	return SkipRestOfChunk(fp, size);
}

// The form header: FORM, its size and its type; false when not read whole.
bool ReadFormHeader(axFile *fp, uint32_t &id, uint32_t &formSize, uint32_t &type) {
	LWO_SetReadCount(0);
	id = LWO_ReadU4(fp);
	formSize = LWO_ReadU4(fp);
	type = LWO_ReadU4(fp);
	// A failed read leaves the negative error value in the count, and later reads do not change
	// it, so this one test covers all three fields.
	return LWO_GetReadCount() == 12;
}

// The chunks of a form: read(id, size) handles one; every chunk ends where
// its size says, whatever its reader took. False with the failure noted.
template <class handler_t>
bool ReadChunks(axFile *fp, uint32_t formSize, const failure_t &failure, uint32_t &id, handler_t read) {
	LWO_SetReadCount(0);
	id = LWO_ReadU4(fp);
	int size = LWO_ReadI4(fp);
	if (LWO_GetReadCount() < 0) {
		failure.At(fp, id);
		return false;
	}
	for (;;) {
		// The size is held against the rest of the file before a handler sees it, so handlers get
		// neither a negative size nor one far beyond the data.
		if (size < 0 || size > LWO_BytesLeft(fp)) {
			failure.At(fp, id);
			return false;
		}
		// Chunks start at even offsets and the stored size leaves out the pad byte: 7 becomes 8,
		// and 8 stays.
		size += size & 1;
		const int start = fp->Tell();
		// The seek is absolute, from the chunk's start, so a handler may read less than its chunk
		// or nothing at all, as happens with unknown identifiers.
		if (!read(id, size) || fp->Seek(start + size, FS_FROM_START) != 0) {
			failure.At(fp, id);
			return false;
		}
		// The form's size does not count its own identifier and size field, hence the 8. For a
		// form size of 100 the loop ends once the file stands at byte 108 or later.
		if (formSize <= static_cast<uint32_t>(fp->Tell() - 8)) {
			return true;
		}
		// Handlers leave their own counts behind, even an error, so the count starts afresh for
		// each header; 8 then means that both fields arrived.
		LWO_SetReadCount(0);
		id = LWO_ReadU4(fp);
		size = LWO_ReadI4(fp);
		if (LWO_GetReadCount() != 8) {
			failure.At(fp, 0);
			return false;
		}
	}
}

// The file opened and its form header read; null, the refusal printed,
// when the header is not whole or the file is no IFF form.
axFile *OpenForm(openFile_t &file, const char *fileName, const failure_t &failure, uint32_t &formSize,
	uint32_t &type) {
	file.fp = axLib::fileSystem->OpenFileRead(fileName, true, nullptr);
	// A file that cannot be opened gives null without a printed line, and failId and failPos stay
	// untouched.
	if (!file.fp) {
		return nullptr;
	}
	uint32_t id;
	if (!ReadFormHeader(file.fp, id, formSize, type)) {
		return failure.Refuse(0, 0);
	}
	if (id != ID_FORM) {
		return failure.AtHeader();
	}
	return file.fp;
}

// What a layer's geometry gives once its chunks are read: bounds, normals,
// the polygons of each point, surfaces and, for the new form, the points'
// and corners' vertex maps.
bool FinishLayer(axLwoLayer *layer, axLwoObject *object, bool withVMaps) {
	LWO_PointBounds(layer->points, layer->bounds);
	LWO_PolygonNormals(layer->points, layer->polygons);
	if (!LWO_PointPolygons(layer->points, layer->polygons) ||
		!LWO_ResolvePolySurfaces(layer->polygons, object->tags, &object->surfaces, &object->numSurfaces)) {
		return false;
	}
	LWO_VertexNormals(layer->points, layer->polygons);
	return !withVMaps || (LWO_PointVMaps(layer->points, layer->vmaps) && LWO_PolyVMaps(layer->polygons, layer->vmaps));
}

}  // namespace

axLwoObject *LWO_ReadObject(const char *fileName, unsigned int *failId, int *failPos) {
	openFile_t file{nullptr};
	const failure_t failure{fileName, failId, failPos};
	uint32_t id = 0, formSize, type;
	if (!OpenForm(file, fileName, failure, formSize, type)) {
		return nullptr;
	}
	if (type != ID_LWO2) {
		if (type == ID_LWOB) {
			// The older reader opens the file again by name, so this handle is given up first. No
			// object has been allocated yet.
			file.Close();
			return LWO_ReadOldObject(fileName, failId, failPos);
		}
		return failure.AtHeader();
	}
	objectHolder_t object(static_cast<axLwoObject *>(Mem_AllocZeroed(sizeof(axLwoObject))));
	// One layer exists before any chunk is read, so geometry that comes ahead of a LAYR chunk, or
	// in a file without one, has a place to go.
	axLwoLayer *layer = NewLayer();
	object->layers = layer;
	object->timeStamp = file.fp->Timestamp();
	axFile *fp = file.fp;
	axLwoObject *obj = object.get();
	const bool read = ReadChunks(fp, formSize, failure, id, [&](uint32_t chunk, int size) -> bool {
		if (chunk == ID_LAYR) {
			// The first LAYR fills the layer made above and only later ones add their own: after
			// two LAYR chunks there are two layers, not three. The captured layer variable moves
			// on, so the chunks that follow go to the newest layer.
			if (obj->numLayers > 0) {
				axLwoLayer *next = NewLayer();
				LWO_ListAdd(obj->layers, next);
				layer = next;
			}
			obj->numLayers++;
			return ReadLayer(fp, size, layer);
		}
		if (chunk == ID_PNTS) {
			return LWO_ReadPoints(fp, size, layer->points);
		}
		if (chunk == ID_POLS) {
			// An empty polygon chunk is accepted without calling its reader; TAGS is treated
			// alike.
			return size == 0 || LWO_ReadPolygons(fp, size, layer->polygons, layer->points);
		}
		if (chunk == ID_VMAP || chunk == ID_VMAD) {
			axLwoVMap *map = LWO_ReadVMap(fp, size, chunk == ID_VMAD, *layer);
			if (!map) {
				return false;
			}
			// A map is linked only after it was read whole, so the list never holds a null entry.
			// Envelopes, clips and surfaces follow the same pattern.
			LWO_ListAdd(layer->vmaps, map);
			layer->numVMaps++;
			return true;
		}
		if (chunk == ID_PTAG) {
			return LWO_ReadPolygonTags(fp, size, obj->tags, layer->polygons);
		}
		if (chunk == ID_BBOX) {
			return ReadBounds(fp, size, layer);
		}
		if (chunk == ID_TAGS) {
			return size == 0 || LWO_ReadTags(fp, size, obj->tags);
		}
		if (chunk == ID_ENVL) {
			axLwoEnvelope *envelope = LWO_ReadEnvelope(fp, size);
			if (!envelope) {
				return false;
			}
			LWO_ListAdd(obj->envelopes, envelope);
			obj->numEnvelopes++;
			return true;
		}
		if (chunk == ID_CLIP) {
			axLwoClip *clip = LWO_ReadClip(fp, size);
			if (!clip) {
				return false;
			}
			LWO_ListAdd(obj->clips, clip);
			obj->numClips++;
			return true;
		}
		if (chunk == ID_SURF) {
			axLwoSurface *surface = LWO_ReadSurface(fp, size);
			if (!surface) {
				return false;
			}
			LWO_ListAdd(obj->surfaces, surface);
			obj->numSurfaces++;
		}
		// Unknown chunks count as handled, and ReadChunks seeks past them.
		return true;
	});
	if (!read) {
		return nullptr;
	}
	file.Close();
	// Without any LAYR chunk the count is still 0 although the first layer is in the list.
	if (obj->numLayers == 0) {
		obj->numLayers = 1;
	}
	for (axLwoLayer *l = obj->layers; l; l = l->next) {
		if (!FinishLayer(l, obj, true)) {
			return failure.AfterClose(id);
		}
	}
	return object.release();
}

// The older form has a single layer, its surface names come from SRFS, and it has no vertex maps,
// so FinishLayer is told to leave them out.
axLwoObject *LWO_ReadOldObject(const char *fileName, unsigned int *failId, int *failPos) {
	openFile_t file{nullptr};
	const failure_t failure{fileName, failId, failPos};
	uint32_t id = 0, formSize, type;
	if (!OpenForm(file, fileName, failure, formSize, type)) {
		return nullptr;
	}
	if (type != ID_LWOB) {
		return failure.AtHeader();
	}
	objectHolder_t object(static_cast<axLwoObject *>(Mem_AllocZeroed(sizeof(axLwoObject))));
	axLwoLayer *layer = NewLayer();
	object->layers = layer;
	object->numLayers = 1;
	axFile *fp = file.fp;
	axLwoObject *obj = object.get();
	const bool read = ReadChunks(fp, formSize, failure, id, [&](uint32_t chunk, int size) -> bool {
		if (chunk == ID_PNTS) {
			return LWO_ReadPoints(fp, size, layer->points);
		}
		if (chunk == ID_POLS) {
			return size == 0 || LWO_ReadOldPolygons(fp, size, layer->polygons, layer->points);
		}
		if (chunk == ID_SRFS) {
			return size == 0 || LWO_ReadTags(fp, size, obj->tags);
		}
		if (chunk == ID_SURF) {
			// The object is passed along because old surfaces name their images and velocities
			// inline; the reader turns these into clips and envelopes on the object.
			axLwoSurface *surface = LWO_ReadOldSurface(fp, size, obj);
			if (!surface) {
				return false;
			}
			LWO_ListAdd(obj->surfaces, surface);
			obj->numSurfaces++;
		}
		return true;
	});
	if (!read) {
		return nullptr;
	}
	file.Close();
	if (!FinishLayer(layer, obj, false)) {
		return failure.AfterClose(id);
	}
	return object.release();
}

// Also serves as the holder's deleter, so it has to cope with objects whose reading stopped
// halfway. A list added to axLwoObject needs its own line here.
void LWO_FreeObject(axLwoObject *object) {
	if (!object) {
		return;
	}
	LWO_ListFree(object->layers, LWO_FreeLayer);
	LWO_ListFree(object->envelopes, LWO_FreeEnvelope);
	LWO_ListFree(object->clips, LWO_FreeClip);
	LWO_ListFree(object->surfaces, LWO_FreeSurface);
	LWO_FreeTags(object->tags);
	Mem_Free(object);
}

// std::strcmp must not be given null, so a missing ordinal is compared as an empty text.
int LWO_CompareOrdinals(const char *a, const char *b) {
	return std::strcmp(a ? a : "", b ? b : "");
}
