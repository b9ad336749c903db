// A Collada document read into the libraries the model import uses.
#ifndef VORN3_RENDERER_MODELS_IMPORT_COLLADAPARSER_H
#define VORN3_RENDERER_MODELS_IMPORT_COLLADAPARSER_H

#include <cstdint>
#include <memory>
#include <vector>

#include "lib/core/HashTable.h"
#include "lib/core/List.h"
#include "lib/core/Str.h"
#include "lib/math/Mat4.h"
#include "lib/math/Vector.h"

namespace irr {
namespace io {
class IXMLBase;
template <class char_type, class super_class> class IIrrXMLReader;
}
}
typedef irr::io::IIrrXMLReader<char, irr::io::IXMLBase> axColladaXmlReader;

// A Collada document ("dae") read whole into the libraries the model import
// uses: data arrays and accessors, meshes as per-corner streams, materials,
// nodes with their transforms and instances, the scene's root node and the
// asset settings. Element and attribute names compare case-sensitively.

enum ColladaFormat { V1_5 = 0, V1_4 = 1, V1_3 = 2 };

enum class ColladaInputType { Invalid = 0, Vertex, Position, Normal, Texcoord, Color, Tangent, Bitangent };

enum class ColladaPrimitiveType { Invalid = 0, Lines, LineStrip, Triangles, TriStrips, TriFans, PolyList, Polygon };

enum class ColladaTransformType { LookAt = 0, Rotate, Translate, Scale, Skew, Matrix };

struct ColladaDataArray {
	bool isStringArray = false;
	axList<float> values;
	axStrList strings;
};

struct ColladaAccessor {
	int count = 0;
	int size = 0;
	int offset = 0;
	int stride = 1;
	axStrList params;
	int componentOffset[4] = {0, 0, 0, 0};
	axStr source;
	ColladaDataArray *data = nullptr;
};

struct ColladaInput {
	ColladaInputType type = ColladaInputType::Invalid;
	int set = 0;
	int offset = 0;
	axStr accessorId;
	ColladaAccessor *accessor = nullptr;
};

struct ColladaSubMesh {
	axStr material;
	int numFaces = 0;
};

struct ColladaMesh {
	axStr vertexId;
	axList<ColladaInput> perVertexInputs;
	axList<axVec3> positions;
	axList<axVec3> normals;
	axList<axVec3> tangents;
	axList<axVec3> bitangents;
	axList<axVec2> texCoords;
	axList<uint32_t> colors;
	axList<int> faceSizes;
	axList<int> facePosIndices;
	axList<ColladaSubMesh> subMeshes;
};

struct ColladaTransform {
	axStr sid;
	ColladaTransformType type = ColladaTransformType::Translate;
	float f[16] = {};
};

struct ColladaMeshInstance {
	axStr meshId;
	axStrList materials;
};

struct ColladaNode {
	axStr name;
	axStr nodeId;
	axStr sid;
	ColladaNode *parent = nullptr;
	axList<ColladaNode *> children;
	axList<ColladaTransform> transforms;
	axList<ColladaMeshInstance> meshes;
	axStrList lights;
	axStrList cameras;
	axStrList nodeInstances;
	axStr primaryCamera;
};

class axColladaFileSource;

class ColladaParser {
public:
	// Reads the whole document; timestamp receives the file's (-1 when it
	// cannot be opened, which reads as an empty document).
	ColladaParser(const char *fileName, int32_t &timestamp);
	~ColladaParser();
	ColladaParser(const ColladaParser &) = delete;
	ColladaParser &operator=(const ColladaParser &) = delete;

	static axMat4 ComputeNodeTransform(const axList<ColladaTransform> &transforms);
	static ColladaInputType InputTypeForSemantic(const char *semantic);

	// The timestamp of the file the document was read from.
	int32_t FileTimestamp() const;

	axStr fileName;
	axHashTable<ColladaDataArray *> dataLibrary;
	axHashTable<ColladaAccessor *> accessorLibrary;
	axHashTable<ColladaMesh *> meshLibrary;
	axHashTable<ColladaNode *> nodeLibrary;
	axHashTable<axStr *> materialLibrary;
	ColladaNode *rootNode = nullptr;
	float unitSize = 1.0f;
	int upDirection = 2;
	ColladaFormat format = V1_5;

private:
	// The document's reading, element by element.
	void ReadRoot();
	void ReadLibraries();
	void ReadAsset();
	void ReadMaterialLibrary();
	void ReadMaterial(axStr &effect);
	void ReadGeometryLibrary();
	void ReadGeometry(ColladaMesh &mesh);
	void ReadSource();
	void ReadDataArray();
	void ReadAccessor(const char *sourceKey);
	void ReadVisualSceneLibrary();
	void ReadNode(ColladaNode *node, int depth);
	void ReadTransform(ColladaNode &node, ColladaTransformType type);
	void ReadInstanceGeometry(ColladaNode &node);
	void ReadInstanceMaterialBindings();
	void ReadScene();
	// The mesh of a geometry: sources, vertices and primitives as corner streams.
	void ReadMesh(ColladaMesh &mesh);
	void ReadVertices(ColladaMesh &mesh);
	void ReadInput(axList<ColladaInput> &inputs);
	void ReadIndexData(ColladaMesh &mesh);
	void ReadPrimitiveData(ColladaMesh &mesh, axList<ColladaInput> &perIndexInputs, int numPrimitives,
		const axList<int> &vcount, ColladaPrimitiveType type, const char *elementName);
	void ResolveInput(ColladaInput &input, const ColladaMesh &mesh);
	void ExtractVertexData(const ColladaInput &input, int index, ColladaMesh &mesh);

	// The element routines, on the reader's current node.
	bool Read();
	bool IsElement(const char *name) const;
	bool IsStartElement() const;
	bool IsEndElement() const;
	bool IsEmptyElement() const;
	const char *NodeName() const;
	int FindAttribute(const char *name) const;
	int RequireAttribute(const char *name) const;
	const char *AttributeText(int index) const;
	float AttributeFloat(int index) const;
	// An integer attribute: truncated; a negative value is refused.
	int AttributeCount(int index, const char *attribute) const;
	const char *TryGetTextContent();
	const char *GetTextContent();
	void SkipElement();
	void SkipElement(const char *name);
	void ExpectClosing(const char *name);
	template <class record_t> record_t *ResolveReference(const axHashTable<record_t *> &library, const char *key) const;
	[[noreturn]] void ReportFatal(const char *message) const;
	[[noreturn]] void ReportFatalf(const char *format, ...) const AX_PRINTF_LIKE(2, 3);

	// Records and the values they hold are the reader's until it ends, also
	// those a later one of the same name replaced in its library.
	template <class record_t> record_t *Keep(std::vector<std::unique_ptr<record_t>> &owned) {
		owned.emplace_back(new record_t);
		return owned.back().get();
	}
	std::vector<std::unique_ptr<ColladaDataArray>> ownedArrays;
	std::vector<std::unique_ptr<ColladaAccessor>> ownedAccessors;
	std::vector<std::unique_ptr<ColladaMesh>> ownedMeshes;
	std::vector<std::unique_ptr<ColladaNode>> ownedNodes;
	std::vector<std::unique_ptr<axStr>> ownedMaterials;

	std::unique_ptr<axColladaFileSource> source;
	std::unique_ptr<axColladaXmlReader> reader;
};

#endif
