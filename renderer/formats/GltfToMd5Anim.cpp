// A glTF animation sampled into an md5anim.
#include "framework/Common.h"
#include "lib/core/HashTable.h"
#include "renderer/formats/GltfModel.h"
#include "renderer/formats/GltfToMd5.h"
#include "renderer/formats/Md5ConvertCommon.h"

namespace {

// The outputs animating one node; an unbound view is one no channel set.
struct gltfNodeChannels_t {
	gltfAccessorView_t translation;
	gltfAccessorView_t rotation;
	// These tell that a channel exists, even when its view did not bind. In that case the node's
	// own value is not used either, and the value handed to the frame callback stays.
	bool translated = false;
	bool rotated = false;
};

// Element f of a bound view, or the value for a view without it.
void Sample(const gltfAccessorView_t &view, int f, float *out, int count) {
	// Frames count from 0, so frame 5 needs at least 6 elements. A channel shorter than the
	// animation leaves out unchanged for the frames past its end.
	if (!view.data || view.accessor->count < f + 1) {
		return;
	}
	view.ReadFloats(f, out, count);
}

}

bool GLTF_ConvertMd5Anim(const axGltfModel &model, axMd5AnimFile &anim, const axMd5MeshFile &mesh, int animIndex,
	int flags, const axVec3 *offset, const axMat3 *rotation, float scale) {
	if (animIndex < 0 || animIndex >= model.animations.Num()) {
		return false;
	}
	const gltfAnimation_t &source = model.animations[animIndex];
	const char *name = source.name.Text();
	if (source.samplers.Num() < 1) {
		axLib::common->Printf("Animation '%s' has no sampler\n", name);
		return false;
	}
	// The times are not read, but their accessor must lie inside its buffer:
	// its count alone would size the frames.
	gltfAccessorView_t times;
	times.Bind(&model, source.samplers[0].input, 4);
	// The first sampler's key count sets the number of frames for the whole animation; the other
	// samplers are read by the same frame index, whatever their own times are.
	const int numFrames = times.accessor ? times.accessor->count : 0;
	if (!R_Md5AnimHasFrames(name, numFrames)) {
		return false;
	}
	if (!times.data) {
		axLib::common->Printf("Animation '%s' has no key times\n", name);
		return false;
	}
	const axMd5ConvertRules options(flags, offset, rotation, scale);
	// The renamed root is looked up by its node's name.
	axStr rootName;
	// The mesh conversion stored this joint as "origin", a name its node does not carry, so the
	// node's name is fetched again from the skin's first joint.
	if (options.RenameOrigin() && options.FirstJoint() < mesh.joints.Num()) {
		const int skin = GLTF_MeshNodeSkin(model);
		if (skin < 0 || model.skins[skin].joints.Num() < 1) {
			return false;
		}
		rootName = model.nodes[model.skins[skin].joints[0]].name;
	}
	// All the checks that can fail come before this call, so a rejected animation leaves anim
	// untouched.
	R_Md5AnimStart(anim, mesh, options.CommandLine("Convert from gltf/glb file: "), MD5CONVERT_DEFAULT_FRAME_RATE,
		numFrames);
	axHashTable<const gltfNode_t *> nodes;
	for (int i = 0; i < model.nodes.Num(); i++) {
		// Nodes that carry a mesh are left out, so a mesh node that shares a bone's name cannot
		// supply that bone's rest pose.
		if (model.nodes[i].name.Length() > 0 && model.nodes[i].mesh < 0) {
			nodes.Set(model.nodes[i].name.Text(), &model.nodes[i]);
		}
	}
	axHashTable<gltfNodeChannels_t> channels;
	for (int c = 0; c < source.channels.Num(); c++) {
		const gltfChannel_t &channel = source.channels[c];
		const bool translation = channel.path.CompareNoCase("translation") == 0;
		// Other paths, such as scale, are skipped without a message.
		if (!translation && channel.path.CompareNoCase("rotation") != 0) {
			continue;
		}
		if (channel.sampler < 0 || channel.sampler >= source.samplers.Num() || channel.node < 0 ||
			channel.node >= model.nodes.Num()) {
			axLib::common->Printf("Channel %d of animation '%s' is out of range\n", c, name);
			continue;
		}
		const char *key = model.nodes[channel.node].name.Text();
		// The entry is created once per node name, so a translation channel and a rotation channel
		// of the same node fill the same entry.
		if (!channels.Get(key)) {
			channels.Set(key, gltfNodeChannels_t());
		}
		gltfNodeChannels_t &entry = *channels.Get(key);
		const int output = source.samplers[channel.sampler].output;
		if (translation) {
			entry.translation.Bind(&model, output, 12);
			entry.translated = true;
		} else {
			entry.rotation.Bind(&model, output, 16);
			entry.rotated = true;
		}
	}
	// Called with a frame f and a joint j. Translation and rotation are settled separately: a
	// channel's sample if there is one, otherwise the node's own value. A joint with a rotation
	// channel alone thus turns while keeping its rest translation.
	R_Md5AnimConvertFrames(anim, mesh, options, [&](int f, int j, axVec3 &t, axQuat &q) {
		const char *lookup = j == options.FirstJoint() && options.RenameOrigin() ? rootName.Text()
																				: mesh.joints[j].name.Text();
		const gltfNode_t *const *node = nodes.Get(lookup);
		const gltfNodeChannels_t *entry = channels.Get(lookup);
		// Tested on frame 0 only, so a joint without channels is reported once and not once per
		// frame.
		if (!entry && f == 0) {
			axLib::common->Warning("Bone not found: %s", lookup);
		}
		if (node && !(entry && entry->translated)) {
			t.Set((*node)->translation[0], (*node)->translation[1], (*node)->translation[2]);
		}
		if (node && !(entry && entry->rotated)) {
			q.Set((*node)->rotation[0], (*node)->rotation[1], (*node)->rotation[2], (*node)->rotation[3]);
		}
		if (entry && entry->translated) {
			Sample(entry->translation, f, t.ToFloatPtr(), 3);
		}
		if (entry && entry->rotated) {
			Sample(entry->rotation, f, q.ToFloatPtr(), 4);
		}
	});
	return true;
}

bool GLTF_ConvertMd5AnimByName(const axGltfModel &model, axMd5AnimFile &anim, const axMd5MeshFile &mesh,
	const char *animName, int flags, const axVec3 *offset, const axMat3 *rotation, float scale) {
	for (int i = 0; i < model.animations.Num(); i++) {
		if (model.animations[i].name.CompareNoCase(animName) == 0) {
			// The first match decides: if its conversion fails, a later animation of the same name
			// is not tried.
			return GLTF_ConvertMd5Anim(model, anim, mesh, i, flags, offset, rotation, scale);
		}
	}
	axLib::common->Warning("Animation '%s' not found in gltf/glb", animName);
	return false;
}
