// A glTF model in memory: scenes, nodes, buffers, accessors, meshes,
// skins and animations.
#ifndef VORN3_RENDERER_FORMATS_GLTFMODEL_H
#define VORN3_RENDERER_FORMATS_GLTFMODEL_H

#include <cstdint>

#include "lib/core/List.h"
#include "lib/core/Str.h"

class axFile;
class axLexer;
class JSONValue;
class axGltfModel;

struct gltfScene_t {
	axList<int> nodes;
	axStr name;
};

struct gltfNode_t {
	axList<int> children;
	int skin = -1;
	// Column by column, as the file stores it.
	float matrix[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
	int mesh = -1;
	float rotation[4] = {0, 0, 0, 1};
	float scale[3] = {1, 1, 1};
	float translation[3] = {0, 0, 0};
	axStr name;
};

struct gltfBufferView_t {
	int buffer = 0;
	int byteOffset = 0;
	int byteLength = 0;
	int byteStride = 0;
	int target = 0;
	axStr name;
};

// The bytes found for the buffer, at most byteLength of them.
struct gltfBuffer_t {
	axList<uint8_t> data;
	int byteLength = 0;
	axStr name;
};

struct gltfAccessor_t {
	int bufferView = 0;
	int byteOffset = 0;
	int componentType = 0;
	bool normalized = false;
	int count = 0;
	axStr type;
	axStr name;
};

// Accessor indexes; each list holds at most the accessor of set 0.
struct gltfPrimitive_t {
	int position = -1;
	int normal = -1;
	int tangent = -1;
	axList<int> texcoords;
	axList<int> colors;
	axList<int> joints;
	axList<int> weights;
	int indices = -1;
	int material = 0;
	int mode = 4;
};

struct gltfMesh_t {
	axList<gltfPrimitive_t> primitives;
	axList<float> weights;
	axStr name;
};

struct gltfSkin_t {
	int inverseBindMatrices = 0;
	int skeleton = 0;
	axList<int> joints;
	axStr name;
};

struct gltfChannel_t {
	int sampler = 0;
	int node = 0;
	axStr path;
};

struct gltfSampler_t {
	int input = 0;
	axStr interpolation;
	int output = 0;
};

struct gltfAnimation_t {
	axList<gltfChannel_t> channels;
	axList<gltfSampler_t> samplers;
	axStr name;
};

struct glbHeader_t {
	uint32_t magic = 0;
	uint32_t version = 0;
	uint32_t length = 0;
};

struct glbChunk_t {
	uint32_t length = 0;
	uint32_t type = 0;
	axList<uint8_t> data;
};

const uint32_t GLB_MAGIC = 0x46546C67;
const uint32_t GLB_CHUNK_JSON = 0x4E4F534A;
const uint32_t GLB_CHUNK_BIN = 0x004E4942;

// Component types.
const int GLTF_BYTE = 5120;
const int GLTF_UNSIGNED_BYTE = 5121;
const int GLTF_SHORT = 5122;
const int GLTF_UNSIGNED_SHORT = 5123;
const int GLTF_INT = 5124;
const int GLTF_UNSIGNED_INT = 5125;
const int GLTF_FLOAT = 5126;

const int GLTF_MODE_TRIANGLES = 4;

// Bits of the parts read.
enum gltfPart_t {
	GLTF_PART_ASSET = 0,
	GLTF_PART_SCENES,
	GLTF_PART_SCENE,
	GLTF_PART_NODES,
	GLTF_PART_BUFFER_VIEWS,
	GLTF_PART_BUFFERS,
	GLTF_PART_ACCESSORS,
	GLTF_PART_MATERIALS,
	GLTF_PART_MESHES,
	GLTF_PART_SKINS,
	GLTF_PART_ANIMATIONS,
};

// What a load reads: 1 what meshes need, 2 skins too, 3 and above
// animations too; 0 counts as 3.
const int GLTF_READ_MESHES = 1;
const int GLTF_READ_SKINS = 2;
const int GLTF_READ_ALL = 3;

// A short-lived view of one accessor's elements. A bound view's elements,
// each at least the bytes its reader takes, lie inside the accessor's buffer
// view and the buffer's bytes: an accessor reaching outside is refused and
// leaves the view empty.
class gltfAccessorView_t {
public:
	// Binds the accessor (unbinds for a negative index); readSize is the
	// bytes the caller reads per element when more than the element's own.
	// The element size, 0 when unbound or refused.
	int Bind(int accessorIndex, int readSize = 0);
	int Bind(const axGltfModel *model, int accessorIndex, int readSize = 0);
	// The list's first accessor, or unbound for an empty list.
	int Bind(const axGltfModel *model, const axList<int> &accessors, int readSize = 0);

	int ComponentSize() const;
	int NumComponents() const;
	// Bytes from one element to the next.
	int Stride() const;
	// Elements index, index + 1 and index + 2 of the accessor's component
	// type as integers; nothing when the view has no data.
	void ReadIntTriple(int index, int out[3]) const;
	// count components of the element from its first, the same way.
	void ReadInts(int index, int *out, int count) const;
	// count little-endian floats of the element, whatever its component type.
	void ReadFloats(int index, float *out, int count) const;

	int index = -1;
	const axGltfModel *model = nullptr;
	const gltfAccessor_t *accessor = nullptr;
	const gltfBufferView_t *bufferView = nullptr;
	const gltfBuffer_t *buffer = nullptr;
	// Element 0, or null.
	const uint8_t *data = nullptr;
	int elementSize = 0;

private:
	void Unbind();
};

// A glTF 2.0 model from a JSON text (".gltf") or a binary container
// (".glb"). A loaded model's indexes lie inside their lists: a document
// that names a record it lacks is refused. JSON syntax errors are the
// lexer's, which raise the common object's Error.
class axGltfModel {
public:
	axGltfModel();
	~axGltfModel();
	axGltfModel(const axGltfModel &) = delete;
	axGltfModel &operator=(const axGltfModel &) = delete;

	bool Load(const char *fileName, int readLevel);
	bool LoadGLTF(const char *fileName, int readLevel);
	bool LoadGLB(const char *fileName, int readLevel);
	// The lexer's JSON text through the section readers; the name (or
	// "<implicit GLTF file>") is used in messages and for relative URIs.
	bool Parse(axLexer &lexer, int readLevel, const char *name);
	void Clear();

	void SetPartRead(int bit) { partsRead |= 1 << bit; }
	bool HasPartRead(int bit) const { return (partsRead & (1 << bit)) != 0; }

	int ReadAsset();
	int ReadScene();
	int ReadScenes();
	int ReadNodes();
	int ReadBufferViews();
	int ReadBuffers(const char *path);
	int ReadAccessors();
	int ReadMaterials();
	int ReadMeshes();
	int ReadSkins();
	int ReadAnimations();
	static void ReadPrimitive(const JSONValue &value, gltfPrimitive_t &primitive);
	static int ReadChannels(const JSONValue &value, axList<gltfChannel_t> &channels);
	static int ReadSamplers(const JSONValue &value, axList<gltfSampler_t> &samplers);

	// The bytes of a base64 data URI of the media type; -1 for another URI.
	static int DecodeDataUri(const char *uri, const char *mediaType, axList<uint8_t> &bytes);
	// The file read whole; -1 when it is missing or empty.
	static int LoadBufferFile(const char *path, axList<uint8_t> &bytes);

	int ReadGlbHeader(glbHeader_t &header);
	// parts: bit 0 the chunk's header, bit 1 its data; 0 or below both.
	int ReadGlbChunk(glbChunk_t &chunk, int parts);

	// The first node at or below the list that has a mesh, depth first;
	// every node is visited once, so child cycles end.
	int FindMeshNode(const axList<int> &list) const;
	int FindMeshNodeInScene() const;
	const char *FindParentName(int node) const;
	const char *GetAnimationName(int index) const;
	int NumAnimations() const { return animations.Num(); }
	void Print() const;

	axStr versionText;
	float version;
	int versionMajor;
	int versionMinor;
	axList<gltfScene_t> scenes;
	int scene;
	axList<gltfNode_t> nodes;
	axList<gltfBufferView_t> bufferViews;
	axList<gltfBuffer_t> buffers;
	axList<gltfAccessor_t> accessors;
	axList<axStr> materials;
	axList<gltfMesh_t> meshes;
	axList<gltfSkin_t> skins;
	axList<gltfAnimation_t> animations;
	JSONValue *document;
	axFile *file;
	int partsRead;

private:
	bool CheckIndexes(const char *name, int readLevel) const;
	void FreeDocument();
};

#endif
