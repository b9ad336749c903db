// Searches of a glTF model's nodes: the mesh node, a parent, an animation's
// name.
#include "renderer/formats/GltfModel.h"

// Depth first, parents before children and siblings in list order, with a
// stack of its own: a chain of any length keeps the call stack flat, and a
// node met again is not searched twice, so a child cycle ends.
int axGltfModel::FindMeshNode(const axList<int> &list) const {
	axList<bool> visited;
	visited.SetNum(nodes.Num());
	for (int i = 0; i < visited.Num(); i++) {
		visited[i] = false;
	}
	axList<int> stack;
	for (int i = list.Num() - 1; i >= 0; i--) {
		axGrowForAppend(stack, 1024);
		stack.Append(list[i]);
	}
	while (stack.Num() > 0) {
		const int node = stack[stack.Num() - 1];
		stack.SetNum(stack.Num() - 1, false);
		if (node < 0 || node >= nodes.Num() || visited[node]) {
			continue;
		}
		visited[node] = true;
		if (nodes[node].mesh >= 0) {
			return node;
		}
		const axList<int> &children = nodes[node].children;
		for (int i = children.Num() - 1; i >= 0; i--) {
			axGrowForAppend(stack, 1024);
			stack.Append(children[i]);
		}
	}
	return -1;
}

int axGltfModel::FindMeshNodeInScene() const {
	if (scene < 0 || scene >= scenes.Num()) {
		return -1;
	}
	return FindMeshNode(scenes[scene].nodes);
}

const char *axGltfModel::FindParentName(int node) const {
	for (int i = 0; i < nodes.Num(); i++) {
		if (nodes[i].children.FindIndex(node) >= 0) {
			return nodes[i].name.Text();
		}
	}
	return nullptr;
}

const char *axGltfModel::GetAnimationName(int index) const {
	return index >= 0 && index < animations.Num() ? animations[index].name.Text() : nullptr;
}
