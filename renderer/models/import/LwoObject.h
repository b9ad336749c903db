// A LightWave object in memory, and the readers that build it.
#ifndef VORN3_RENDERER_MODELS_IMPORT_LWOOBJECT_H
#define VORN3_RENDERER_MODELS_IMPORT_LWOOBJECT_H

#include <cstdint>

class axFile;

// A LightWave object (the chunked "LWO2" form and the older "LWOB" form) in
// memory. Every record comes cleared from the engine heap and belongs to the
// object; list nodes begin with their next and previous links.

constexpr uint32_t LWO_ID(char a, char b, char c, char d) {
	return (static_cast<uint32_t>(static_cast<uint8_t>(a)) << 24) |
		   (static_cast<uint32_t>(static_cast<uint8_t>(b)) << 16) |
		   (static_cast<uint32_t>(static_cast<uint8_t>(c)) << 8) | static_cast<uint32_t>(static_cast<uint8_t>(d));
}

// The running count's mark of a failed read.
const int LWO_READ_ERROR = -9999;

struct axLwoPlugin {
	axLwoPlugin *next, *prev;
	char *ord;
	char *name;
	int flags;
	void *data;
};

struct axLwoKey {
	axLwoKey *next, *prev;
	float value;
	float time;
	uint32_t shape;
	float tension, continuity, bias;
	float param[4];
};

struct axLwoEnvelope {
	axLwoEnvelope *next, *prev;
	int index;
	int type;
	char *name;
	axLwoKey *keys;
	int numKeys;
	int behavior[2];
	axLwoPlugin *channelFilters;
	int numChannelFilters;
};

enum lwoBehavior_t {
	LWO_BEH_RESET = 0,
	LWO_BEH_CONSTANT = 1,
	LWO_BEH_REPEAT = 2,
	LWO_BEH_OSCILLATE = 3,
	LWO_BEH_OFFSET = 4,
	LWO_BEH_LINEAR = 5
};

struct axLwoEParam {
	float value;
	int envelope;
};

struct axLwoVParam {
	float value[3];
	int envelope;
};

struct axLwoTexture;

struct axLwoTParam {
	float value;
	int envelope;
	axLwoTexture *textures;
};

struct axLwoCParam {
	float rgb[3];
	int envelope;
	axLwoTexture *textures;
};

struct axLwoTexMap {
	axLwoVParam size, center, rotate, falloff;
	int fallType;
	char *refObject;
	int coordSys;
};

struct axLwoImageMap {
	int clip;
	int projection;
	char *vmapName;
	int axis;
	int wrapWType, wrapHType;
	axLwoEParam wrapW, wrapH;
	float aaStrength;
	int aasFlags;
	int pixelBlend;
	axLwoEParam sticky;
	axLwoEParam amplitude;
};

struct axLwoProcedural {
	int axis;
	float value[3];
	char *name;
	void *data;
};

struct axLwoGradKey {
	float value;
	float rgba[4];
};

struct axLwoGradient {
	char *paramName;
	char *itemName;
	float start, end;
	int repeat;
	axLwoGradKey *keys;
	short *interpolations;
	// Not in the file: how many keys and interpolations were read.
	int numKeys;
	int numInterpolations;
};

struct axLwoTexture {
	axLwoTexture *next, *prev;
	char *ord;
	uint32_t type;
	uint32_t channel;
	axLwoEParam opacity;
	short opacityType;
	short enabled;
	short negative;
	short axis;
	union {
		axLwoImageMap imageMap;
		axLwoProcedural procedural;
		axLwoGradient gradient;
	} param;
	axLwoTexMap mapping;
};

struct axLwoRMap {
	axLwoTParam value;
	int options;
	int clip;
	float seamAngle;
};

struct axLwoLine {
	short enabled;
	unsigned short flags;
	axLwoEParam size;
};

struct axLwoSurface {
	axLwoSurface *next, *prev;
	char *name;
	char *sourceName;
	axLwoCParam color;
	axLwoTParam luminosity, diffuse, specularity, glossiness;
	axLwoRMap reflection, transparency;
	axLwoTParam eta, translucency, bump;
	float smooth;
	int sideFlags;
	float alpha;
	int alphaMode;
	axLwoEParam colorHilite, colorFilter, addTrans, difSharp, glow;
	axLwoLine line;
	axLwoPlugin *shaders;
	int numShaders;
};

struct axLwoClipStill {
	char *name;
};
struct axLwoClipSeq {
	char *prefix;
	char *suffix;
	int digits, flags, offset, start, end;
};
struct axLwoClipAnim {
	char *name;
	char *server;
	void *data;
};
struct axLwoClipXRef {
	char *string;
	int index;
};
struct axLwoClipCycle {
	char *name;
	int lo, hi;
};

struct axLwoClip {
	axLwoClip *next, *prev;
	int index;
	uint32_t type;
	union {
		axLwoClipStill still;
		axLwoClipSeq seq;
		axLwoClipAnim anim;
		axLwoClipXRef xref;
		axLwoClipCycle cycle;
	} source;
	float startTime, duration, frameRate;
	axLwoEParam contrast, brightness, saturation, hue, gamma;
	int negative;
	axLwoPlugin *imageFilters;
	int numImageFilters;
	axLwoPlugin *pixelFilters;
	int numPixelFilters;
};

struct axLwoVMap {
	axLwoVMap *next, *prev;
	char *name;
	uint32_t type;
	int dim;
	int numValues;
	int perPoly;
	int *pointIndices;
	int *polygonIndices;
	float **values;
	// The first index of this map's values in a converter's combined table.
	int offset;
};

struct axLwoVMapRef {
	axLwoVMap *vmap;
	int index;
};

struct axLwoPoint {
	float pos[3];
	int numPolygons;
	int *polygons;
	int numVMaps;
	axLwoVMapRef *vmaps;
};

struct axLwoPolVert {
	int index;
	float normal[3];
	int numVMaps;
	axLwoVMapRef *vmaps;
};

struct axLwoPolygon {
	// The tag index (an integer) until the surfaces are resolved.
	axLwoSurface *surface;
	intptr_t surfaceTag;
	int part;
	int smoothGroup;
	int flags;
	uint32_t type;
	float normal[3];
	int numVerts;
	axLwoPolVert *verts;
};

struct axLwoPointList {
	int count;
	int offset;
	axLwoPoint *points;
};

struct axLwoPolygonList {
	int count;
	int offset;
	int vertexCount;
	int vertexOffset;
	axLwoPolygon *polygons;
};

struct axLwoTagList {
	int count;
	int offset;
	char **tags;
};

struct axLwoLayer {
	axLwoLayer *next, *prev;
	char *name;
	int index;
	int parent;
	int flags;
	float pivot[3];
	float bounds[6];
	axLwoPointList points;
	axLwoPolygonList polygons;
	int numVMaps;
	axLwoVMap *vmaps;
};

struct axLwoObject {
	int timeStamp;
	axLwoLayer *layers;
	axLwoEnvelope *envelopes;
	axLwoClip *clips;
	axLwoSurface *surfaces;
	axLwoTagList tags;
	int numLayers;
	int numEnvelopes;
	int numClips;
	int numSurfaces;
};

// The object, or null: a file that is not found, or one refused (failId and
// failPos, when given, then receive the chunk being read and the position).
axLwoObject *LWO_ReadObject(const char *fileName, unsigned int *failId, int *failPos);
axLwoObject *LWO_ReadOldObject(const char *fileName, unsigned int *failId, int *failPos);
void LWO_FreeObject(axLwoObject *object);

// The running byte count of the primitive reads; LWO_READ_ERROR once one failed.
int LWO_GetReadCount();
void LWO_SetReadCount(int count);

// Primitive reads over a file; 0 or null once the count holds the error.
void *LWO_ReadBytes(axFile *fp, int size);
int LWO_SkipBytes(axFile *fp, int n);
int LWO_ReadI1(axFile *fp);
int LWO_ReadI2(axFile *fp);
int LWO_ReadI4(axFile *fp);
int LWO_ReadU1(axFile *fp);
int LWO_ReadU2(axFile *fp);
unsigned int LWO_ReadU4(axFile *fp);
int LWO_ReadIndex(axFile *fp);
float LWO_ReadF4(axFile *fp);
char *LWO_ReadString(axFile *fp);
// The bytes left in the file after its position.
int LWO_BytesLeft(axFile *fp);

// Reads over a chunk in memory; a read past the chunk's end reads zeros and
// sets the error.
struct lwoCursor_t {
	const uint8_t *pos;
	const uint8_t *end;
};
int LWO_BufReadI1(lwoCursor_t &cursor);
int LWO_BufReadI2(lwoCursor_t &cursor);
int LWO_BufReadI4(lwoCursor_t &cursor);
int LWO_BufReadU1(lwoCursor_t &cursor);
int LWO_BufReadU2(lwoCursor_t &cursor);
unsigned int LWO_BufReadU4(lwoCursor_t &cursor);
int LWO_BufReadIndex(lwoCursor_t &cursor);
float LWO_BufReadF4(lwoCursor_t &cursor);
char *LWO_BufReadString(lwoCursor_t &cursor);

// Geometry.
int LWO_ReadPoints(axFile *fp, int size, axLwoPointList &points);
int LWO_ReadPolygons(axFile *fp, int size, axLwoPolygonList &polygons, const axLwoPointList &points);
int LWO_ReadOldPolygons(axFile *fp, int size, axLwoPolygonList &polygons, const axLwoPointList &points);
int LWO_ReadTags(axFile *fp, int size, axLwoTagList &tags);
int LWO_ReadPolygonTags(axFile *fp, int size, const axLwoTagList &tags, axLwoPolygonList &polygons);
axLwoVMap *LWO_ReadVMap(axFile *fp, int size, int perPoly, const axLwoLayer &layer);
int LWO_AllocPolygons(axLwoPolygonList &polygons, int numPolygons, int numCorners);
void LWO_PointBounds(const axLwoPointList &points, float bounds[6]);
void LWO_PolygonNormals(const axLwoPointList &points, axLwoPolygonList &polygons);
int LWO_PointPolygons(axLwoPointList &points, const axLwoPolygonList &polygons);
int LWO_ResolvePolySurfaces(axLwoPolygonList &polygons, const axLwoTagList &tags, axLwoSurface **surfaces,
	int *numSurfaces);
void LWO_VertexNormals(const axLwoPointList &points, axLwoPolygonList &polygons);
int LWO_PointVMaps(axLwoPointList &points, axLwoVMap *vmaps);
int LWO_PolyVMaps(axLwoPolygonList &polygons, axLwoVMap *vmaps);

// Surfaces, textures and clips.
axLwoSurface *LWO_DefaultSurface();
axLwoSurface *LWO_ReadSurface(axFile *fp, int size);
axLwoSurface *LWO_ReadOldSurface(axFile *fp, int size, axLwoObject *object);
axLwoTexture *LWO_ReadTexture(axFile *fp, int blockSize, uint32_t type);
axLwoPlugin *LWO_ReadShader(axFile *fp, int blockSize);
axLwoTexture *LWO_OldTextureFromName(char *typeName);
axLwoClip *LWO_ReadClip(axFile *fp, int size);

// Envelopes.
axLwoEnvelope *LWO_ReadEnvelope(axFile *fp, int size);
float LWO_EvalEnvelope(const axLwoEnvelope *envelope, float time);
float LWO_OutgoingTangent(const axLwoKey *key0, const axLwoKey *key1);
float LWO_IncomingTangent(const axLwoKey *key0, const axLwoKey *key1);

// Freeing; each accepts null.
void LWO_FreeLayer(axLwoLayer *layer);
void LWO_FreePoints(axLwoPointList &points);
void LWO_FreePolygons(axLwoPolygonList &polygons);
void LWO_FreeVMap(axLwoVMap *vmap);
void LWO_FreeTags(axLwoTagList &tags);
void LWO_FreePlugin(axLwoPlugin *plugin);
void LWO_FreeSurface(axLwoSurface *surface);
void LWO_FreeTexture(axLwoTexture *texture);
void LWO_FreeClip(axLwoClip *clip);
void LWO_FreeEnvelope(axLwoEnvelope *envelope);

// Appends a node to a doubly linked list.
template <class node_t> void LWO_ListAdd(node_t *&list, node_t *node) {
	if (!list) {
		list = node;
		return;
	}
	node_t *tail = list;
	while (tail->next) {
		tail = tail->next;
	}
	tail->next = node;
	node->prev = tail;
}

// Ordinals compare by their bytes; a missing one is empty.
int LWO_CompareOrdinals(const char *a, const char *b);

// Inserts a node before the first whose ordinal compares greater.
template <class node_t> void LWO_ListInsertByOrdinal(node_t *&list, node_t *node) {
	node_t *before = list;
	node_t *last = nullptr;
	while (before && LWO_CompareOrdinals(before->ord, node->ord) <= 0) {
		last = before;
		before = before->next;
	}
	node->prev = last;
	node->next = before;
	if (before) {
		before->prev = node;
	}
	if (last) {
		last->next = node;
	} else {
		list = node;
	}
}

// Frees a whole list with its nodes' free function.
template <class node_t> void LWO_ListFree(node_t *list, void (*freeNode)(node_t *)) {
	while (list) {
		node_t *next = list->next;
		freeNode(list);
		list = next;
	}
}

#endif
