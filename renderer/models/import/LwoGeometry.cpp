// LightWave geometry: points, polygons, tags and vertex maps read, and the
// normals, bounds and cross references derived from them.
#include <cmath>
#include <cstring>
#include <memory>

#include "framework/filesystem/File.h"
#include "lib/core/Heap.h"
#include "renderer/models/import/LwoObject.h"

namespace {

// A chunk's bytes read whole, freed when the reader is done.
struct chunkBuffer_t {
	// The struct owns data and frees it at every return of a reader, so early error returns need
	// no cleanup of their own. Pass it by reference, since a copy would free the same block twice.
	uint8_t *data = nullptr;
	int size = 0;
	~chunkBuffer_t() { Mem_Free(data); }
	// The range is half open: end is one past the last byte, so reading stops when pos reaches
	// end. The cursor points into data and must not outlive the buffer.
	lwoCursor_t Cursor() const { return {data, data + size}; }
};

// Cleared memory for count elements; null for none or on failure.
template <class T> T *AllocCleared(int count) {
	if (count <= 0) {
		return nullptr;
	}
	return static_cast<T *>(Mem_AllocZeroed(static_cast<int>(sizeof(T)) * count));
}

// Grows an array from oldCount to newCount elements, the tail cleared; an
// array of no elements stays null.
template <class T> bool Grow(T *&array, int oldCount, int newCount) {
	// Array and old contents stay untouched both here and when the allocation fails. Callers
	// therefore raise their count after success and not before.
	if (newCount <= 0) {
		return true;
	}
	T *grown = AllocCleared<T>(newCount);
	if (!grown) {
		return false;
	}
	if (array && oldCount > 0) {
		// The copy is bytewise, so pointers held by the elements move along and keep their
		// targets. Pointers into the old block itself go stale once it is freed below.
		std::memcpy(static_cast<void *>(grown), array, sizeof(T) * oldCount);
	}
	Mem_Free(array);
	array = grown;
	return true;
}

void Normalize(float v[3]) {
	const float length = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
	// A zero vector stays zero instead of being divided by zero, so a degenerate polygon ends with
	// a zero normal.
	if (length > 0.0f) {
		v[0] /= length;
		v[1] /= length;
		v[2] /= length;
	}
}

void Cross(const float a[3], const float b[3], float out[3]) {
	out[0] = a[1] * b[2] - a[2] * b[1];
	out[1] = a[2] * b[0] - a[0] * b[2];
	out[2] = a[0] * b[1] - a[1] * b[0];
}

float Dot(const float a[3], const float b[3]) {
	return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

}  // namespace

int LWO_ReadPoints(axFile *fp, int size, axLwoPointList &list) {
	// A point is three 4-byte floats, so a chunk of 36 bytes adds 3 points.
	const int added = size / 12;
	// A chunk that leaves the list without a single point counts as a failure. The array grows
	// before the bytes are read, but count stays as it was until the read has succeeded.
	if (list.count + added == 0 || !Grow(list.points, list.count, list.count + added)) {
		return 0;
	}
	LWO_SetReadCount(0);
	chunkBuffer_t buffer;
	buffer.data = static_cast<uint8_t *>(LWO_ReadBytes(fp, size));
	buffer.size = size;
	if (!buffer.data) {
		return 0;
	}
	// offset marks where this chunk's points begin. The polygon reader adds it to the indices of
	// the file, which count from the start of the latest point chunk.
	list.offset = list.count;
	list.count += added;
	lwoCursor_t cursor = buffer.Cursor();
	for (int i = 0; i < added; i++) {
		for (int k = 0; k < 3; k++) {
			list.points[list.offset + i].pos[k] = LWO_BufReadF4(cursor);
		}
	}
	return 1;
}

// Makes room for the polygons and corners of one chunk. All corners of the list live in one block
// whose base is held by polygons[0].verts, and the other polygons point into it. New entries come
// out cleared, and the caller sets their numVerts and, past the first polygon, their verts.
int LWO_AllocPolygons(axLwoPolygonList &list, int numPolygons, int numCorners) {
	axLwoPolVert *corners = list.polygons ? list.polygons[0].verts : nullptr;
	if (!Grow(list.polygons, list.count, list.count + numPolygons)) {
		return 0;
	}
	if (!Grow(corners, list.vertexCount, list.vertexCount + numCorners)) {
		return 0;
	}
	// Both offsets take the old totals before these are raised, so they mark the first new polygon
	// and the first new corner.
	list.offset = list.count;
	list.vertexOffset = list.vertexCount;
	list.count += numPolygons;
	list.vertexCount += numCorners;
	// The shared corner array moved: every old polygon points into it anew.
	list.polygons[0].verts = corners;
	// Corners lie in polygon order without gaps, so each start follows from the one before: with
	// 4, 3 and 4 corners the starts are 0, 4 and 7. The loop ends at offset because the new
	// polygons have no numVerts yet.
	for (int i = 1; i < list.offset; i++) {
		list.polygons[i].verts = list.polygons[i - 1].verts + list.polygons[i - 1].numVerts;
	}
	return 1;
}

namespace {

// The two passes over a polygon chunk in memory: counts, then fills.
// oldFormat: U2 point indices and a surface number per polygon.
int ReadPolygonBuffer(const chunkBuffer_t &buffer, uint32_t type, bool oldFormat, axLwoPolygonList &list,
	const axLwoPointList &points) {
	int numPolygons = 0;
	int numCorners = 0;
	lwoCursor_t cursor = buffer.Cursor();
	while (cursor.pos < cursor.end) {
		const int word = LWO_BufReadU2(cursor);
		// In the newer format the low ten bits hold the corner count and the high six bits hold
		// flags: 0x0403 means 3 corners and flags 0x0400.
		const int nv = oldFormat ? word : word & 0x3FF;
		for (int i = 0; i < nv; i++) {
			oldFormat ? LWO_BufReadU2(cursor) : LWO_BufReadIndex(cursor);
		}
		// A negative surface number is followed by one more U2, which is read and dropped. The
		// fill pass has to skip it in the same way, or the two passes would lose step.
		if (oldFormat && LWO_BufReadI2(cursor) < 0) {
			LWO_BufReadU2(cursor);
		}
		// Reads past the end yield zeros and set the error, so one check per polygon is enough to
		// refuse a truncated chunk before memory is allocated for it.
		if (LWO_GetReadCount() == LWO_READ_ERROR) {
			return 0;
		}
		numPolygons++;
		numCorners += nv;
	}
	if (!LWO_AllocPolygons(list, numPolygons, numCorners)) {
		return 0;
	}
	// Taken after the allocation, because growing may have moved the corner block.
	axLwoPolVert *corner = list.polygons[0].verts + list.vertexOffset;
	cursor = buffer.Cursor();
	for (int p = 0; p < numPolygons; p++) {
		axLwoPolygon &polygon = list.polygons[list.offset + p];
		const int word = LWO_BufReadU2(cursor);
		polygon.numVerts = oldFormat ? word : word & 0x3FF;
		polygon.flags = oldFormat ? 0 : word & 0xFC00;
		polygon.type = type;
		// The very first polygon of the list already holds the block's base from
		// LWO_AllocPolygons. Each later one is still null here and takes the running corner
		// position.
		if (!polygon.verts) {
			polygon.verts = corner;
		}
		for (int i = 0; i < polygon.numVerts; i++) {
			// With points.offset at 8, a file index of 3 becomes point 11 of the whole list. The
			// check below lets later passes index the points without testing again.
			const int index = (oldFormat ? LWO_BufReadU2(cursor) : LWO_BufReadIndex(cursor)) + points.offset;
			if (index >= points.count) {
				return 0;
			}
			polygon.verts[i].index = index;
		}
		if (oldFormat) {
			const int surface = LWO_BufReadI2(cursor);
			// Surface numbers count from one and tags from zero, so both 3 and -3 give tag 2. A
			// surface number of 0 gives -1, which LWO_ResolvePolySurfaces refuses when there are
			// tags.
			polygon.surfaceTag = (surface < 0 ? -surface : surface) - 1;
			if (surface < 0) {
				LWO_BufReadU2(cursor);
			}
		}
		corner += polygon.numVerts;
	}
	return 1;
}

}  // namespace

int LWO_ReadPolygons(axFile *fp, int size, axLwoPolygonList &list, const axLwoPointList &points) {
	LWO_SetReadCount(0);
	const uint32_t type = LWO_ReadU4(fp);
	chunkBuffer_t buffer;
	// The type id read above takes 4 bytes of the chunk. The count test below covers both reads
	// together, hence the comparison with the full size.
	buffer.size = size - 4;
	buffer.data = static_cast<uint8_t *>(LWO_ReadBytes(fp, buffer.size));
	if (!buffer.data || LWO_GetReadCount() != size) {
		return 0;
	}
	return ReadPolygonBuffer(buffer, type, false, list, points);
}

int LWO_ReadOldPolygons(axFile *fp, int size, axLwoPolygonList &list, const axLwoPointList &points) {
	LWO_SetReadCount(0);
	chunkBuffer_t buffer;
	buffer.size = size;
	buffer.data = static_cast<uint8_t *>(LWO_ReadBytes(fp, size));
	if (!buffer.data) {
		return 0;
	}
	// The old chunk carries no type id of its own, so its polygons are all marked as FACE.
	return ReadPolygonBuffer(buffer, LWO_ID('F', 'A', 'C', 'E'), true, list, points);
}

int LWO_ReadTags(axFile *fp, int size, axLwoTagList &tags) {
	LWO_SetReadCount(0);
	chunkBuffer_t buffer;
	buffer.size = size;
	buffer.data = static_cast<uint8_t *>(LWO_ReadBytes(fp, size));
	if (!buffer.data) {
		return 0;
	}
	int added = 0;
	// The first pass counts the strings so that the tag array grows once. Its stepping must match
	// the second pass exactly.
	for (int i = 0; i < size;) {
		const void *zero = std::memchr(buffer.data + i, 0, size - i);
		const int length = zero ? static_cast<int>(static_cast<const uint8_t *>(zero) - buffer.data) - i : size - i;
		// Each string takes its length plus the terminator, rounded up to an even number: length 3
		// advances 4 bytes and length 4 advances 6. An empty string still advances 2, so the loop
		// moves on.
		i += (length + 2) & ~1;
		added++;
	}
	if (!Grow(tags.tags, tags.count, tags.count + added)) {
		return 0;
	}
	tags.offset = tags.count;
	tags.count += added;
	int tag = tags.offset;
	for (int i = 0; i < size; tag++) {
		const void *zero = std::memchr(buffer.data + i, 0, size - i);
		const int length = zero ? static_cast<int>(static_cast<const uint8_t *>(zero) - buffer.data) - i : size - i;
		// An empty string keeps its slot as a null tag, so the numbering of later tags does not
		// shift. Code that uses tags has to expect null entries.
		if (length > 0) {
			char *text = AllocCleared<char>((length + 2) & ~1);
			std::memcpy(text, buffer.data + i, length);
			tags.tags[tag] = text;
		}
		i += (length + 2) & ~1;
	}
	return 1;
}

int LWO_ReadPolygonTags(axFile *fp, int size, const axLwoTagList &tags, axLwoPolygonList &polygons) {
	LWO_SetReadCount(0);
	const uint32_t type = LWO_ReadU4(fp);
	if (LWO_GetReadCount() != 4) {
		return 0;
	}
	if (type != LWO_ID('S', 'U', 'R', 'F') && type != LWO_ID('P', 'A', 'R', 'T') && type != LWO_ID('S', 'M', 'G', 'P')) {
		// Other tag types are skipped as a success. Four bytes of the chunk were already read, so
		// size - 4 remain.
		return fp->Seek(size - 4, FS_FROM_CURRENT) == 0;
	}
	while (LWO_GetReadCount() < size) {
		// Both indices count from the latest polygon and tag chunks, so the offsets turn them into
		// positions in the whole lists.
		const int polygon = LWO_ReadIndex(fp) + polygons.offset;
		const int tag = LWO_ReadIndex(fp) + tags.offset;
		const int count = LWO_GetReadCount();
		// A failed read makes the count negative, and an entry that runs over the chunk makes it
		// exceed size. Both are caught before anything is stored. The tag is not checked here; for
		// surfaces, LWO_ResolvePolySurfaces does that.
		if (count < 0 || count > size || polygon >= polygons.count) {
			return 0;
		}
		axLwoPolygon &p = polygons.polygons[polygon];
		if (type == LWO_ID('S', 'U', 'R', 'F')) {
			p.surfaceTag = tag;
		} else if (type == LWO_ID('P', 'A', 'R', 'T')) {
			p.part = tag;
		} else {
			p.smoothGroup = tag;
		}
	}
	return 1;
}

axLwoVMap *LWO_ReadVMap(axFile *fp, int size, int perPoly, const axLwoLayer &layer) {
	LWO_SetReadCount(0);
	chunkBuffer_t buffer;
	buffer.size = size;
	buffer.data = static_cast<uint8_t *>(LWO_ReadBytes(fp, size));
	if (!buffer.data || LWO_GetReadCount() != size) {
		return nullptr;
	}
	// From here on, each early return frees the partly built map through LWO_FreeVMap, which
	// relies on unfilled members being null.
	std::unique_ptr<axLwoVMap, void (*)(axLwoVMap *)> map(AllocCleared<axLwoVMap>(1), LWO_FreeVMap);
	map->perPoly = perPoly;
	// The count still holds the bytes of the file read, so it starts afresh for the reads from
	// memory.
	LWO_SetReadCount(0);
	lwoCursor_t cursor = buffer.Cursor();
	map->type = LWO_BufReadU4(cursor);
	map->dim = LWO_BufReadU2(cursor);
	map->name = LWO_BufReadString(cursor);
	if (LWO_GetReadCount() == LWO_READ_ERROR) {
		return nullptr;
	}
	// Entries vary in length because of their indices, so they are walked once to count them and
	// again from this position to store them.
	const uint8_t *entries = cursor.pos;
	while (cursor.pos < cursor.end) {
		LWO_BufReadIndex(cursor);
		if (perPoly) {
			LWO_BufReadIndex(cursor);
		}
		for (int k = 0; k < map->dim; k++) {
			LWO_BufReadF4(cursor);
		}
		if (LWO_GetReadCount() == LWO_READ_ERROR) {
			return nullptr;
		}
		map->numValues++;
	}
	const int n = map->numValues;
	map->pointIndices = AllocCleared<int>(n);
	if (perPoly) {
		map->polygonIndices = AllocCleared<int>(n);
	}
	// A map of dimension 0 lists points without values, and its values pointer stays null.
	if (map->dim > 0) {
		map->values = AllocCleared<float *>(n);
		// All values share one block, with values[i] pointing at row i: for dimension 2, entry 3
		// starts at float 6. LWO_FreeVMap frees the block through values[0].
		float *block = AllocCleared<float>(n * map->dim);
		for (int i = 0; i < n; i++) {
			map->values[i] = block + i * map->dim;
		}
	}
	cursor.pos = entries;
	for (int i = 0; i < n; i++) {
		map->pointIndices[i] = LWO_BufReadIndex(cursor);
		if (map->pointIndices[i] >= layer.points.count) {
			return nullptr;
		}
		if (perPoly) {
			map->polygonIndices[i] = LWO_BufReadIndex(cursor);
			if (map->polygonIndices[i] >= layer.polygons.count) {
				return nullptr;
			}
		}
		for (int k = 0; k < map->dim; k++) {
			map->values[i][k] = LWO_BufReadF4(cursor);
		}
	}
	return map.release();
}

void LWO_PointBounds(const axLwoPointList &list, float bounds[6]) {
	if (list.count == 0) {
		return;
	}
	for (int i = 0; i < 6; i++) {
		// Any nonzero bound means the box is already set, and it is kept. Only six zeros lead to a
		// computed box.
		if (bounds[i] != 0.0f) {
			return;
		}
	}
	for (int k = 0; k < 3; k++) {
		// The box starts inverted, so the first point replaces both ends: minima sit in elements 0
		// to 2 and maxima in 3 to 5.
		bounds[k] = 1e20f;
		bounds[k + 3] = -1e20f;
	}
	for (int i = 0; i < list.count; i++) {
		for (int k = 0; k < 3; k++) {
			const float v = list.points[i].pos[k];
			bounds[k] = v < bounds[k] ? v : bounds[k];
			bounds[k + 3] = v > bounds[k + 3] ? v : bounds[k + 3];
		}
	}
}

void LWO_PolygonNormals(const axLwoPointList &points, axLwoPolygonList &list) {
	for (int i = 0; i < list.count; i++) {
		axLwoPolygon &p = list.polygons[i];
		// Points and lines keep the zero normal of their cleared record.
		if (p.numVerts < 3) {
			continue;
		}
		// The normal comes from the two edges at the first corner, towards the second and the last
		// corner. Corners (0,0,0), (1,0,0), (0,1,0) give (0,0,1), and the reverse winding flips
		// the sign.
		const float *p0 = points.points[p.verts[0].index].pos;
		const float *p1 = points.points[p.verts[1].index].pos;
		const float *pn = points.points[p.verts[p.numVerts - 1].index].pos;
		const float v1[3] = {p1[0] - p0[0], p1[1] - p0[1], p1[2] - p0[2]};
		const float v2[3] = {pn[0] - p0[0], pn[1] - p0[1], pn[2] - p0[2]};
		Cross(v1, v2, p.normal);
		Normalize(p.normal);
	}
}

// Builds for each point the list of polygons that use it, in three steps: count, allocate, fill.
// The counts must be zero on entry, so this runs once per list. A polygon that uses a point twice
// appears twice in that point's list.
int LWO_PointPolygons(axLwoPointList &points, const axLwoPolygonList &list) {
	for (int i = 0; i < list.count; i++) {
		for (int j = 0; j < list.polygons[i].numVerts; j++) {
			points.points[list.polygons[i].verts[j].index].numPolygons++;
		}
	}
	for (int i = 0; i < points.count; i++) {
		axLwoPoint &point = points.points[i];
		if (point.numPolygons > 0) {
			point.polygons = AllocCleared<int>(point.numPolygons);
			if (!point.polygons) {
				return 0;
			}
			// The count becomes the fill position for the last loop, which brings it back to the
			// same number.
			point.numPolygons = 0;
		}
	}
	for (int i = 0; i < list.count; i++) {
		for (int j = 0; j < list.polygons[i].numVerts; j++) {
			axLwoPoint &point = points.points[list.polygons[i].verts[j].index];
			point.polygons[point.numPolygons++] = i;
		}
	}
	return 1;
}

int LWO_ResolvePolySurfaces(axLwoPolygonList &list, const axLwoTagList &tags, axLwoSurface **surfaces,
	int *numSurfaces) {
	if (list.count == 0) {
		return 1;
	}
	// Polygons that never got a tag list share one default surface of no name.
	const int numTags = tags.count > 0 ? tags.count : 1;
	std::unique_ptr<axLwoSurface *[]> table(new axLwoSurface *[numTags]());
	for (int t = 0; t < tags.count; t++) {
		// The first surface of a matching name wins. A tag without a match keeps a null slot, and
		// a default surface is made for it once a polygon needs it.
		for (axLwoSurface *s = *surfaces; s; s = s->next) {
			if (tags.tags[t] && s->name && !std::strcmp(s->name, tags.tags[t])) {
				table[t] = s;
				break;
			}
		}
	}
	for (int i = 0; i < list.count; i++) {
		axLwoPolygon &p = list.polygons[i];
		// Without tags the polygon's own number is ignored and slot 0 serves them all.
		const intptr_t tag = tags.count > 0 ? p.surfaceTag : 0;
		if (tag < 0 || tag >= numTags) {
			return 0;
		}
		if (!table[tag]) {
			axLwoSurface *s = LWO_DefaultSurface();
			const char *name = tags.count > 0 && tags.tags[tag] ? tags.tags[tag] : "";
			s->name = AllocCleared<char>(static_cast<int>(std::strlen(name)) + 1);
			std::strcpy(s->name, name);
			// The new surface joins the object's list, which owns it; the table is just a lookup.
			// Storing it in its slot lets later polygons with the same tag share it.
			LWO_ListAdd(*surfaces, s);
			(*numSurfaces)++;
			table[tag] = s;
		}
		p.surface = table[tag];
	}
	return 1;
}

// Needs the polygon normals, the point to polygon lists and the resolved surfaces, so
// LWO_PolygonNormals, LWO_PointPolygons and LWO_ResolvePolySurfaces must have run before.
void LWO_VertexNormals(const axLwoPointList &points, axLwoPolygonList &list) {
	for (int j = 0; j < list.count; j++) {
		axLwoPolygon &p = list.polygons[j];
		for (int n = 0; n < p.numVerts; n++) {
			axLwoPolVert &corner = p.verts[n];
			for (int k = 0; k < 3; k++) {
				corner.normal[k] = p.normal[k];
			}
			// A smoothing angle of zero or less gives flat shading: the corner keeps the polygon's
			// normal.
			if (p.surface->smooth <= 0.0f) {
				continue;
			}
			const axLwoPoint &point = points.points[corner.index];
			for (int g = 0; g < point.numPolygons; g++) {
				const int h = point.polygons[g];
				// The polygon's own normal is already in the sum, and neighbours of another
				// smoothing group do not contribute.
				if (h == j || list.polygons[h].smoothGroup != p.smoothGroup) {
					continue;
				}
				const float dot = Dot(p.normal, list.polygons[h].normal);
				// Rounding can push the dot product of unit vectors slightly beyond 1 or -1, where
				// acos gives no number.
				const float angle = dot >= 1.0f ? 0.0f : dot <= -1.0f ? 3.14159265f : std::acos(dot);
				// The limit is in radians: at 0.5, a neighbour tilted by 28 degrees (0.489) blends
				// in and one at 30 degrees (0.524) does not. It comes from this polygon's surface
				// alone, so two neighbours with different surfaces can smooth differently along
				// their shared edge.
				if (angle <= p.surface->smooth) {
					for (int k = 0; k < 3; k++) {
						corner.normal[k] += list.polygons[h].normal[k];
					}
				}
			}
			Normalize(corner.normal);
		}
	}
}

// Gives each point references to its entries in the per-point maps, by the same count, allocate
// and fill steps as LWO_PointPolygons. Per-polygon maps are left to LWO_PolyVMaps.
int LWO_PointVMaps(axLwoPointList &points, axLwoVMap *vmaps) {
	for (axLwoVMap *map = vmaps; map; map = map->next) {
		if (!map->perPoly) {
			for (int i = 0; i < map->numValues; i++) {
				points.points[map->pointIndices[i]].numVMaps++;
			}
		}
	}
	for (int i = 0; i < points.count; i++) {
		axLwoPoint &point = points.points[i];
		if (point.numVMaps > 0) {
			point.vmaps = AllocCleared<axLwoVMapRef>(point.numVMaps);
			if (!point.vmaps) {
				return 0;
			}
			point.numVMaps = 0;
		}
	}
	for (axLwoVMap *map = vmaps; map; map = map->next) {
		if (!map->perPoly) {
			for (int i = 0; i < map->numValues; i++) {
				axLwoPoint &point = points.points[map->pointIndices[i]];
				// The reference holds the map and the entry number, so the values are found at
				// map->values[i]. The map must outlive the points' use of it.
				point.vmaps[point.numVMaps++] = {map, i};
			}
		}
	}
	return 1;
}

namespace {

// The corner of a per-polygon map entry, or null when its polygon has no
// corner at the entry's point.
axLwoPolVert *EntryCorner(axLwoPolygonList &list, const axLwoVMap *map, int i) {
	axLwoPolygon &p = list.polygons[map->polygonIndices[i]];
	for (int j = 0; j < p.numVerts; j++) {
		// If a polygon has the same point at several corners, the first one gets the entry.
		if (p.verts[j].index == map->pointIndices[i]) {
			return &p.verts[j];
		}
	}
	return nullptr;
}

}  // namespace

int LWO_PolyVMaps(axLwoPolygonList &list, axLwoVMap *vmaps) {
	for (axLwoVMap *map = vmaps; map; map = map->next) {
		if (map->perPoly) {
			for (int i = 0; i < map->numValues; i++) {
				// Entries without a corner are skipped. The fill pass repeats this same lookup, so
				// it stores exactly as many references as were counted here.
				if (axLwoPolVert *corner = EntryCorner(list, map, i)) {
					corner->numVMaps++;
				}
			}
		}
	}
	for (int i = 0; i < list.vertexCount; i++) {
		// The shared block lets one loop visit the corners of every polygon, starting from the
		// first polygon's pointer.
		axLwoPolVert &corner = list.polygons[0].verts[i];
		if (corner.numVMaps > 0) {
			corner.vmaps = AllocCleared<axLwoVMapRef>(corner.numVMaps);
			if (!corner.vmaps) {
				return 0;
			}
			corner.numVMaps = 0;
		}
	}
	for (axLwoVMap *map = vmaps; map; map = map->next) {
		if (map->perPoly) {
			for (int i = 0; i < map->numValues; i++) {
				if (axLwoPolVert *corner = EntryCorner(list, map, i)) {
					corner->vmaps[corner->numVMaps++] = {map, i};
				}
			}
		}
	}
	return 1;
}

void LWO_FreePoints(axLwoPointList &list) {
	for (int i = 0; i < list.count; i++) {
		// Both arrays belong to the point, but the maps that the references name belong to the
		// layer and are freed there.
		Mem_Free(list.points[i].polygons);
		Mem_Free(list.points[i].vmaps);
	}
	Mem_Free(list.points);
	list = axLwoPointList();
}

void LWO_FreePolygons(axLwoPolygonList &list) {
	if (list.polygons) {
		for (int i = 0; i < list.vertexCount; i++) {
			Mem_Free(list.polygons[0].verts[i].vmaps);
		}
		// This one call frees the corners of all polygons. Freeing another polygon's verts would
		// hand the heap a pointer into the middle of the block.
		Mem_Free(list.polygons[0].verts);
	}
	Mem_Free(list.polygons);
	// Clearing the list leaves no stale pointers or counts, so it can be filled or freed again.
	list = axLwoPolygonList();
}

void LWO_FreeVMap(axLwoVMap *map) {
	if (!map) {
		return;
	}
	Mem_Free(map->name);
	Mem_Free(map->pointIndices);
	Mem_Free(map->polygonIndices);
	if (map->values) {
		// The first row is the start of the shared value block, so it must be freed before the row
		// table that holds it.
		Mem_Free(map->values[0]);
	}
	Mem_Free(map->values);
	Mem_Free(map);
}

void LWO_FreeTags(axLwoTagList &tags) {
	for (int i = 0; i < tags.count; i++) {
		Mem_Free(tags.tags[i]);
	}
	Mem_Free(tags.tags);
	tags = axLwoTagList();
}

void LWO_FreeLayer(axLwoLayer *layer) {
	if (!layer) {
		return;
	}
	Mem_Free(layer->name);
	LWO_FreePoints(layer->points);
	LWO_FreePolygons(layer->polygons);
	// The points and corners with their references are gone by now, so nothing in the layer still
	// names a map when the maps are freed.
	LWO_ListFree(layer->vmaps, LWO_FreeVMap);
	Mem_Free(layer);
}
