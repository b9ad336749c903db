// The glTF document's JSON members read into the model's lists.
#include <cstdio>
#include <cstdlib>

#include "lib/text/JsonValue.h"
#include "renderer/formats/GltfModel.h"

namespace {

// The list rule: -1 for a member that is not present, 0 and an empty list
// for an empty one, otherwise one record per element.
template <class T, class Fill> int ReadList(const JSONValue &member, axList<T> &list, Fill fill) {
	// The list is not touched on this path, so what it held before the call stays.
	if (!member.GetBool()) {
		return -1;
	}
	const int n = member.Size();
	if (n < 1) {
		list.Clear();
		return n;
	}
	list.SetNum(n);
	for (int i = 0; i < n; i++) {
		// Back to the defaults first, because a fill may set only what it finds: a node without a
		// proper matrix must show the default one, not values left from an earlier read.
		list[i] = T();
		fill(member.GetElement(i), list[i]);
	}
	return n;
}

// The result of ReadList is dropped, so a missing member and an empty one look the same to the
// caller when the list starts out empty.
void ReadIntList(const JSONValue &member, axList<int> &list) {
	ReadList(member, list, [](const JSONValue &element, int &value) { value = element.GetInt(); });
}

axStr Text(const JSONValue &value) {
	// A null text becomes an empty one, so the string built here never starts from a null pointer.
	// A missing name and an empty name cannot be told apart afterwards.
	const char *text = value.GetString();
	return text ? text : "";
}

// Present: the member exists and is not null.
bool Present(const JSONValue &value) {
	return !value.IsNull();
}

// Taken only from an array of exactly count numbers.
void ReadFloatArray(const JSONValue &member, float *out, int count) {
	// Any other type or length leaves out as it was. A rotation of three numbers is ignored whole,
	// and the node keeps its default rotation.
	if (member.type != JSON_ARRAY || member.Size() != count) {
		return;
	}
	for (int i = 0; i < count; i++) {
		out[i] = member.GetElement(i).GetFloat();
	}
}

// The accessor of a set 0 attribute as the single element of its list.
void ReadSetAttribute(const JSONValue &attributes, const char *name, axList<int> &list) {
	// The list ends up empty or with one entry. Presence is tested and not the value, since 0 is a
	// valid accessor index.
	list.Clear();
	const JSONValue &member = attributes.GetMember(name);
	if (Present(member)) {
		list.Append(member.GetInt());
	}
}

}

int axGltfModel::ReadAsset() {
	const JSONValue &asset = document->GetMember("asset");
	if (!asset.GetBool()) {
		return -1;
	}
	const char *text = asset.GetMember("version").GetString();
	int major = 0, minor = 0;
	// Both numbers are required: "2.0" gives major 2 and minor 0, while "2" converts only one
	// number and fails. The fields are set after this test, so a failed read leaves them
	// unchanged.
	if (!text || std::sscanf(text, "%d.%d", &major, &minor) != 2) {
		return -1;
	}
	versionText = text;
	version = static_cast<float>(std::atof(text));
	versionMajor = major;
	versionMinor = minor;
	return 1;
}

int axGltfModel::ReadScene() {
	// The index is not checked against the scene list here; FindMeshNodeInScene does that when it
	// uses it. The result is 1 in every case.
	scene = document->GetMember("scene").GetInt();
	return 1;
}

int axGltfModel::ReadScenes() {
	return ReadList(document->GetMember("scenes"), scenes, [](const JSONValue &element, gltfScene_t &s) {
		ReadIntList(element.GetMember("nodes"), s.nodes);
		s.name = Text(element.GetMember("name"));
	});
}

int axGltfModel::ReadNodes() {
	return ReadList(document->GetMember("nodes"), nodes, [](const JSONValue &element, gltfNode_t &n) {
		ReadIntList(element.GetMember("children"), n.children);
		const JSONValue &skin = element.GetMember("skin");
		// Index 0 names the first skin, so a node without the member needs -1 to mean none. The
		// same holds for mesh below, whose sign decides whether FindMeshNode stops at the node.
		n.skin = Present(skin) ? skin.GetInt() : -1;
		ReadFloatArray(element.GetMember("matrix"), n.matrix, 16);
		const JSONValue &mesh = element.GetMember("mesh");
		n.mesh = Present(mesh) ? mesh.GetInt() : -1;
		ReadFloatArray(element.GetMember("rotation"), n.rotation, 4);
		ReadFloatArray(element.GetMember("scale"), n.scale, 3);
		ReadFloatArray(element.GetMember("translation"), n.translation, 3);
		n.name = Text(element.GetMember("name"));
	});
}

int axGltfModel::ReadBufferViews() {
	return ReadList(document->GetMember("bufferViews"), bufferViews, [](const JSONValue &element, gltfBufferView_t &v) {
		v.buffer = element.GetMember("buffer").GetInt();
		v.byteOffset = element.GetMember("byteOffset").GetInt();
		v.byteLength = element.GetMember("byteLength").GetInt();
		v.byteStride = element.GetMember("byteStride").GetInt();
		v.target = element.GetMember("target").GetInt();
		v.name = Text(element.GetMember("name"));
	});
}

int axGltfModel::ReadAccessors() {
	return ReadList(document->GetMember("accessors"), accessors, [](const JSONValue &element, gltfAccessor_t &a) {
		a.bufferView = element.GetMember("bufferView").GetInt();
		a.byteOffset = element.GetMember("byteOffset").GetInt();
		a.componentType = element.GetMember("componentType").GetInt();
		a.normalized = element.GetMember("normalized").GetBool();
		a.count = element.GetMember("count").GetInt();
		a.type = Text(element.GetMember("type"));
		a.name = Text(element.GetMember("name"));
	});
}

int axGltfModel::ReadMaterials() {
	// An unnamed material still takes its place in the list with an empty name, which keeps the
	// indices held by primitives valid.
	return ReadList(document->GetMember("materials"), materials,
		[](const JSONValue &element, axStr &name) { name = Text(element.GetMember("name")); });
}

int axGltfModel::ReadSkins() {
	return ReadList(document->GetMember("skins"), skins, [](const JSONValue &element, gltfSkin_t &s) {
		s.inverseBindMatrices = element.GetMember("inverseBindMatrices").GetInt();
		s.skeleton = element.GetMember("skeleton").GetInt();
		ReadIntList(element.GetMember("joints"), s.joints);
		s.name = Text(element.GetMember("name"));
	});
}

int axGltfModel::ReadMeshes() {
	return ReadList(document->GetMember("meshes"), meshes, [](const JSONValue &element, gltfMesh_t &m) {
		const JSONValue &primitives = element.GetMember("primitives");
		const int n = primitives.Size();
		// A size below zero counts as no primitives, so SetNum never gets a negative number and
		// the loop does not run.
		m.primitives.SetNum(n > 0 ? n : 0);
		for (int j = 0; j < m.primitives.Num(); j++) {
			ReadPrimitive(primitives.GetElement(j), m.primitives[j]);
		}
	});
}

int axGltfModel::ReadAnimations() {
	return ReadList(document->GetMember("animations"), animations, [](const JSONValue &element, gltfAnimation_t &a) {
		// The results of both reads are ignored: an animation without channels or samplers keeps
		// its place, so animation indices match the document. The converter rejects one without
		// samplers later.
		ReadChannels(element.GetMember("channels"), a.channels);
		ReadSamplers(element.GetMember("samplers"), a.samplers);
		a.name = Text(element.GetMember("name"));
	});
}

void axGltfModel::ReadPrimitive(const JSONValue &value, gltfPrimitive_t &primitive) {
	// The mode and the three single accessors are written only when their members are present, so
	// they must hold defaults before the reading starts.
	primitive = gltfPrimitive_t();
	const JSONValue &mode = value.GetMember("mode");
	if (Present(mode)) {
		primitive.mode = mode.GetInt();
	}
	const JSONValue &attributes = value.GetMember("attributes");
	// Pairs each attribute name with the field that receives its accessor index; another single
	// attribute needs just one more row.
	const struct {
		const char *name;
		int *accessor;
	} singles[] = {
		{"POSITION", &primitive.position}, {"NORMAL", &primitive.normal}, {"TANGENT", &primitive.tangent}};
	for (const auto &single : singles) {
		const JSONValue &member = attributes.GetMember(single.name);
		if (Present(member)) {
			*single.accessor = member.GetInt();
		}
	}
	// Only set 0 of each attribute is read. A primitive that also has TEXCOORD_1 gets the same
	// one-entry list as one without it.
	ReadSetAttribute(attributes, "TEXCOORD_0", primitive.texcoords);
	ReadSetAttribute(attributes, "COLOR_0", primitive.colors);
	ReadSetAttribute(attributes, "JOINTS_0", primitive.joints);
	ReadSetAttribute(attributes, "WEIGHTS_0", primitive.weights);
	const JSONValue &indices = value.GetMember("indices");
	// -1 marks a primitive without indices, which the md5mesh conversion skips with a warning.
	primitive.indices = Present(indices) ? indices.GetInt() : -1;
	primitive.material = value.GetMember("material").GetInt();
}

int axGltfModel::ReadChannels(const JSONValue &value, axList<gltfChannel_t> &channels) {
	return ReadList(value, channels, [](const JSONValue &element, gltfChannel_t &c) {
		c.sampler = element.GetMember("sampler").GetInt();
		// The node and the path sit one level down, inside the channel's target object.
		const JSONValue &target = element.GetMember("target");
		c.node = target.GetMember("node").GetInt();
		c.path = Text(target.GetMember("path"));
	});
}

int axGltfModel::ReadSamplers(const JSONValue &value, axList<gltfSampler_t> &samplers) {
	return ReadList(value, samplers, [](const JSONValue &element, gltfSampler_t &s) {
		// Input and output are accessor indices, the key times and the values that go with them.
		s.input = element.GetMember("input").GetInt();
		s.interpolation = Text(element.GetMember("interpolation"));
		s.output = element.GetMember("output").GetInt();
	});
}
