// Loading a glTF model: the document parsed and every index in it checked
// against the list it names.
#include <memory>

#include "framework/Common.h"
#include "framework/filesystem/FileSystem.h"
#include "lib/text/JsonValue.h"
#include "lib/text/Lexer.h"
#include "renderer/formats/FormatReads.h"
#include "renderer/formats/GltfModel.h"

namespace {

// Loads a model in two stages: section readers fill the lists from the JSON document, then
// CheckIndexes compares the indexes with the finished lists. Load picks the text or binary loader
// by extension, and both clear old contents and go through Parse. A failed load clears the model
// again, so no half-read lists remain. The JSON document exists only during Parse, while the
// lists, the part bits and the open file belong to the model until Clear.
bool InRange(const char *name, const char *what, int index, int count) {
	if (index < 0 || index >= count) {
		axLib::common->Printf("%s: %s index %d out of range\n", name, what, index);
		return false;
	}
	return true;
}

// -1 stands for none.
bool NoneOrInRange(const char *name, const char *what, int index, int count) {
	return index == -1 || InRange(name, what, index, count);
}

// An empty list passes; the first bad index is reported and ends the test.
bool AllInRange(const char *name, const char *what, const axList<int> &indexes, int count) {
	for (int i = 0; i < indexes.Num(); i++) {
		if (!InRange(name, what, indexes[i], count)) {
			return false;
		}
	}
	return true;
}

}

// document and file must start as null, because Clear frees or closes whatever they point to, and
// the destructor calls it.
axGltfModel::axGltfModel()
	: version(0.0f), versionMajor(-1), versionMinor(-1), scene(-1), document(nullptr), file(nullptr), partsRead(0) {}

axGltfModel::~axGltfModel() {
	Clear();
}

void axGltfModel::FreeDocument() {
	if (document) {
		document->Free();
		delete document;
		// The null makes a second call harmless, which matters as both Parse's guard and Clear
		// come through here.
		document = nullptr;
	}
}

void axGltfModel::Clear() {
	versionText.FreeData();
	version = 0.0f;
	versionMajor = -1;
	versionMinor = -1;
	scenes.Clear();
	scene = -1;
	nodes.Clear();
	bufferViews.Clear();
	buffers.Clear();
	accessors.Clear();
	materials.Clear();
	meshes.Clear();
	skins.Clear();
	animations.Clear();
	FreeDocument();
	// Only a binary load that stopped early still has its file open here; a successful one has
	// closed it and nulled the pointer.
	if (file) {
		axLib::fileSystem->CloseFile(file);
		file = nullptr;
	}
	partsRead = 0;
}

bool axGltfModel::Load(const char *fileName, int readLevel) {
	axStr extension;
	axStr(fileName).ExtractFileExtension(extension);
	// The comparison ignores case, so "hero.GLB" is read as binary; any other extension, or none,
	// is read as JSON text.
	return extension.CompareNoCase("glb") == 0 ? LoadGLB(fileName, readLevel) : LoadGLTF(fileName, readLevel);
}

bool axGltfModel::LoadGLTF(const char *fileName, int readLevel) {
	Clear();
	axLexer lexer;
	if (!R_LoadFormatText(lexer, fileName)) {
		axLib::common->Warning("Load GLTF json fail: %s", fileName);
		return false;
	}
	if (!Parse(lexer, readLevel, fileName)) {
		Clear();
		return false;
	}
	return true;
}

bool axGltfModel::Parse(axLexer &lexer, int readLevel, const char *name) {
	if (!name) {
		// The replacement also reaches ReadBuffers as its path, so relative URIs are then resolved
		// against this text.
		name = "<implicit GLTF file>";
	}
	// The document lives while the readers run, also when an error leaves them.
	struct documentHold_t {
		explicit documentHold_t(axGltfModel &model) : model(model) {}
		~documentHold_t() { model.FreeDocument(); }
		documentHold_t(const documentHold_t &) = delete;
		documentHold_t &operator=(const documentHold_t &) = delete;
		axGltfModel &model;
	} hold(*this);
	// Frees a document left from before, since the next line overwrites the only pointer to it.
	FreeDocument();
	document = new JSONValue;
	if (!document->Parse(lexer)) {
		axLib::common->Warning("Parse GLTF json file error: %s", name);
		return false;
	}
	if (readLevel == 0) {
		// From here the tests below need only compare levels: 1 stops after meshes, 2 adds skins,
		// 3 adds animations.
		readLevel = GLTF_READ_ALL;
	}
	const struct {
		int bit;
		const char *warning;
	} steps[] = {
		{GLTF_PART_ASSET, "Read GLTF assets error in '%s'"},
		{GLTF_PART_SCENES, "Read GLTF scenes error in '%s'"},
		{GLTF_PART_SCENE, nullptr},
		{GLTF_PART_NODES, "Read GLTF nodes error in '%s'"},
		{GLTF_PART_BUFFER_VIEWS, "Read GLTF bufferViews error in '%s'"},
		{GLTF_PART_BUFFERS, "Read GLTF buffers error in '%s'"},
		{GLTF_PART_ACCESSORS, "Read GLTF accessors error in '%s'"},
		{GLTF_PART_MATERIALS, "Read GLTF materials error in '%s'"},
		{GLTF_PART_MESHES, "Read GLTF meshes error in '%s'"},
	};
	// Each part's bit is set only after its reader succeeds, so after a failure in the nodes step
	// only the asset, scenes and scene bits are set.
	for (const auto &step : steps) {
		int result = 0;
		switch (step.bit) {
		case GLTF_PART_ASSET: result = ReadAsset(); break;
		case GLTF_PART_SCENES: result = ReadScenes(); break;
		case GLTF_PART_SCENE: result = ReadScene(); break;
		case GLTF_PART_NODES: result = ReadNodes(); break;
		case GLTF_PART_BUFFER_VIEWS: result = ReadBufferViews(); break;
		case GLTF_PART_BUFFERS: result = ReadBuffers(name); break;
		case GLTF_PART_ACCESSORS: result = ReadAccessors(); break;
		case GLTF_PART_MATERIALS: result = ReadMaterials(); break;
		default: result = ReadMeshes(); break;
		}
		// An empty section can fail like a missing one: ReadBuffers gives 0 for the first and -1
		// for the second.
		if (result < 1) {
			axLib::common->Warning(step.warning, name);
			return false;
		}
		SetPartRead(step.bit);
	}
	// Skins and animations are optional: a result below 1 leaves the part's bit clear and the load
	// goes on.
	if (readLevel > 1 && ReadSkins() > 0) {
		SetPartRead(GLTF_PART_SKINS);
	}
	if (readLevel > 2 && ReadAnimations() > 0) {
		SetPartRead(GLTF_PART_ANIMATIONS);
	}
	// The check waits until the lists are complete because records name later ones; nodes, for
	// example, name meshes that are read five steps after them.
	return CheckIndexes(name, readLevel);
}

// Every index the document gives names an element of its list, so that no
// consumer reads outside one; skins are named only by loads that read them.
bool axGltfModel::CheckIndexes(const char *name, int readLevel) const {
	// Here -1 is refused too, so a loaded model has a default scene.
	if (!InRange(name, "default scene", scene, scenes.Num())) {
		return false;
	}
	for (int i = 0; i < scenes.Num(); i++) {
		if (!AllInRange(name, "scene node", scenes[i].nodes, nodes.Num())) {
			return false;
		}
	}
	for (int i = 0; i < nodes.Num(); i++) {
		const gltfNode_t &node = nodes[i];
		// A node may lack a mesh or a skin. At level 1 the skins list is empty, so testing
		// node.skin would refuse every skinned model.
		if (!AllInRange(name, "node child", node.children, nodes.Num()) ||
			!NoneOrInRange(name, "node mesh", node.mesh, meshes.Num()) ||
			(readLevel > 1 && !NoneOrInRange(name, "node skin", node.skin, skins.Num()))) {
			return false;
		}
	}
	// This loop and the next establish what gltfAccessorView_t::Bind relies on when it follows an
	// accessor to its buffer.
	for (int i = 0; i < accessors.Num(); i++) {
		if (!InRange(name, "buffer view", accessors[i].bufferView, bufferViews.Num())) {
			return false;
		}
	}
	for (int i = 0; i < bufferViews.Num(); i++) {
		if (!InRange(name, "buffer", bufferViews[i].buffer, buffers.Num())) {
			return false;
		}
	}
	const int numAccessors = accessors.Num();
	for (int m = 0; m < meshes.Num(); m++) {
		for (int p = 0; p < meshes[m].primitives.Num(); p++) {
			const gltfPrimitive_t &prim = meshes[m].primitives[p];
			// With 5 accessors, index 4 passes, 5 is refused and -1 means the attribute is absent.
			// The set lists take no -1, since an absent set is an empty list.
			if (!NoneOrInRange(name, "accessor", prim.position, numAccessors) ||
				!NoneOrInRange(name, "accessor", prim.normal, numAccessors) ||
				!NoneOrInRange(name, "accessor", prim.tangent, numAccessors) ||
				!NoneOrInRange(name, "accessor", prim.indices, numAccessors) ||
				!AllInRange(name, "accessor", prim.texcoords, numAccessors) ||
				!AllInRange(name, "accessor", prim.colors, numAccessors) ||
				!AllInRange(name, "accessor", prim.joints, numAccessors) ||
				!AllInRange(name, "accessor", prim.weights, numAccessors)) {
				return false;
			}
		}
	}
	for (int i = 0; i < skins.Num(); i++) {
		// Unlike a primitive's attributes, the inverse bind matrices cannot be -1, so each skin
		// that was read must name an accessor.
		if (!AllInRange(name, "skin joint", skins[i].joints, nodes.Num()) ||
			!InRange(name, "accessor", skins[i].inverseBindMatrices, numAccessors)) {
			return false;
		}
	}
	// When the load level left animations unread, the list is empty and this loop passes.
	for (int i = 0; i < animations.Num(); i++) {
		const axList<gltfSampler_t> &samplers = animations[i].samplers;
		for (int s = 0; s < samplers.Num(); s++) {
			if (!InRange(name, "accessor", samplers[s].input, numAccessors) ||
				!InRange(name, "accessor", samplers[s].output, numAccessors)) {
				return false;
			}
		}
	}
	return true;
}
