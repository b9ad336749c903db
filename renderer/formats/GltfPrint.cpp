// The console listing of a glTF model.
#include "platform/Sys.h"
#include "renderer/formats/GltfModel.h"

// Writes the model's lists to the debug output in a fixed order and changes nothing. Each list
// gives its count and then one line per element, led by the element's index, which is the number
// other records use to refer to it: mesh=2 on a node line means the line that starts with 2 under
// meshes. An empty list prints its count alone. Skins and animations are not listed.
void axGltfModel::Print() const {
	const char *const separator = "\n------------------------------------------------------\n";
	axSys *out = axLib::sys;
	out->DebugPrintf("asset: version=%d.%d\n", versionMajor, versionMinor);
	out->DebugPrintf("scene: %d\n", scene);
	out->DebugPrintf("scenes num: %d\n", scenes.Num());
	for (int i = 0; i < scenes.Num(); i++) {
		// nodes counts the entries in the scene's own list, not the children below them.
		out->DebugPrintf("%d: name=%s nodes=%d   \n", i, scenes[i].name.Text(), scenes[i].nodes.Num());
	}
	// Passed as an argument and not as the format, so the text is printed as it stands.
	out->DebugPrintf("%s", separator);
	out->DebugPrintf("nodes num: %d\n", nodes.Num());
	for (int i = 0; i < nodes.Num(); i++) {
		out->DebugPrintf("%d: name=%s mesh=%d   \n", i, nodes[i].name.Text(), nodes[i].mesh);
	}
	out->DebugPrintf("%s", separator);
	out->DebugPrintf("bufferViews num: %d\n", bufferViews.Num());
	for (int i = 0; i < bufferViews.Num(); i++) {
		const gltfBufferView_t &v = bufferViews[i];
		out->DebugPrintf("%d: name=%s buffer=%d byteOffset=%d byteLength=%d byteStride=%d target=%d   \n", i,
			v.name.Text(), v.buffer, v.byteOffset, v.byteLength, v.byteStride, v.target);
	}
	out->DebugPrintf("%s", separator);
	out->DebugPrintf("buffers num: %d\n", buffers.Num());
	for (int i = 0; i < buffers.Num(); i++) {
		const gltfBuffer_t &b = buffers[i];
		// The uri column is the size of the buffer's data list, not a text, so a buffer holding no
		// data shows uri=0 beside its declared byteLength.
		out->DebugPrintf("%d: name=%s byteLength=%d uri=%d   \n", i, b.name.Text(), b.byteLength, b.data.Num());
	}
	out->DebugPrintf("%s", separator);
	out->DebugPrintf("accessor num: %d\n", accessors.Num());
	for (int i = 0; i < accessors.Num(); i++) {
		const gltfAccessor_t &a = accessors[i];
		out->DebugPrintf("%d: name=%s bufferView=%d byteOffset=%d componentType=%d normalized=%d count=%d type=%s   \n",
			i, a.name.Text(), a.bufferView, a.byteOffset, a.componentType, a.normalized ? 1 : 0, a.count,
			a.type.Text());
	}
	out->DebugPrintf("%s", separator);
	out->DebugPrintf("material num: %d\n", materials.Num());
	for (int i = 0; i < materials.Num(); i++) {
		// A material is stored as its name alone.
		out->DebugPrintf("%d: name=%s   \n", i, materials[i].Text());
	}
	out->DebugPrintf("%s", separator);
	out->DebugPrintf("meshes num: %d\n", meshes.Num());
	for (int i = 0; i < meshes.Num(); i++) {
		out->DebugPrintf("%d: name=%s primitives=%d weights=%d   \n", i, meshes[i].name.Text(),
			meshes[i].primitives.Num(), meshes[i].weights.Num());
	}
	out->DebugPrintf("%s", separator);
}
