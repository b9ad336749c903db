#include "tests/support/PulseRifle.h"

#include <cmath>

namespace {

const char *const MATERIAL = "models/weapons/pulse/pulse";

// The rifle's body: a bar along +x (forward), a little narrower than high.
const float BODY_MINS[3] = {-4.0f, -1.5f, -2.5f};
const float BODY_MAXS[3] = {20.0f, 1.5f, 2.0f};
// Where the view model holds the barrel from the eye: ahead, to the right
// and below, so that it shows at the view's lower right.
const float VIEW_HOLD[3] = {6.0f, -5.0f, -6.0f};

}  // namespace

axMd5Desc PulseRifle(bool inView) {
	axMd5Desc desc;
	const float hold[3] = {inView ? VIEW_HOLD[0] : 0.0f, inView ? VIEW_HOLD[1] : 0.0f, inView ? VIEW_HOLD[2] : 0.0f};
	desc.joints = {
		{"origin", -1, {0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}},
		{"barrel", 0, {hold[0], hold[1], hold[2]}, {0.0f, 0.0f, 0.0f}},
		{"flash", 1, {hold[0] + BODY_MAXS[0] + 1.0f, hold[1], hold[2]}, {0.0f, 0.0f, 0.0f}},
		{"eject", 1, {hold[0] + 4.0f, hold[1] + BODY_MINS[1], hold[2] + 1.0f}, {0.0f, 0.0f, 0.0f}},
	};
	axMd5Desc::mesh_t body;
	body.shader = MATERIAL;
	// The eight corners, each held wholly by the barrel.
	for (int i = 0; i < 8; i++) {
		const float pos[3] = {(i & 1) ? BODY_MAXS[0] : BODY_MINS[0], (i & 2) ? BODY_MAXS[1] : BODY_MINS[1],
			(i & 4) ? BODY_MAXS[2] : BODY_MINS[2]};
		body.verts.push_back({{(i & 1) ? 1.0f : 0.0f, (i & 4) ? 0.0f : 1.0f}, i, 1});
		body.weights.push_back({1, 1.0f, {pos[0], pos[1], pos[2]}});
	}
	// Two triangles a face, wound to face outward.
	const int faces[6][4] = {{0, 2, 6, 4}, {1, 5, 7, 3}, {0, 4, 5, 1}, {2, 3, 7, 6}, {0, 1, 3, 2}, {4, 6, 7, 5}};
	for (const auto &f : faces) {
		body.tris.insert(body.tris.end(), {f[0], f[1], f[2], f[0], f[2], f[3]});
	}
	desc.meshes.push_back(body);
	return desc;
}

meshDescription_t PulseRifleLying() {
	const axMd5Desc rifle = PulseRifle(false);
	const axMd5Desc::mesh_t &body = rifle.meshes[0];
	meshDescription_t mesh;
	mesh.materials.push_back(body.shader);
	// The world model's barrel rests at the origin unturned: each corner's
	// one weight is its place.
	for (const axMd5Desc::vert_t &v : body.verts) {
		const float *pos = body.weights[static_cast<size_t>(v.firstWeight)].pos;
		mesh.positions.push_back(axVec3(pos[0], pos[1], pos[2]));
		mesh.texCoords.push_back(axVec2(v.st[0], v.st[1]));
	}
	mesh.objects.push_back({0, body.tris});
	return mesh;
}

namespace {

// An animation that moves only the root, frame by frame: its offset from rest
// and the body's bounds about it, where the barrel holds it.
axMd5AnimDesc Anim(const axMd5Desc &mesh, const std::vector<std::vector<float>> &offsets) {
	const float *hold = mesh.joints[1].pos;
	axMd5AnimDesc anim;
	// The mesh places joints in the model's space, an animation each from its
	// parent (none of them turned).
	for (const axMd5Desc::joint_t &j : mesh.joints) {
		const float *from = j.parent >= 0 ? mesh.joints[static_cast<size_t>(j.parent)].pos : nullptr;
		anim.joints.push_back({j.name, j.parent, 0, 0,
			{j.pos[0] - (from ? from[0] : 0.0f), j.pos[1] - (from ? from[1] : 0.0f), j.pos[2] - (from ? from[2] : 0.0f)},
			{0.0f, 0.0f, 0.0f}});
	}
	// Position x, y and z of the root.
	anim.joints[0].animBits = 7;
	AssignMd5AnimComponents(anim);
	for (const std::vector<float> &offset : offsets) {
		anim.frames.push_back(offset);
		anim.bounds.push_back({{BODY_MINS[0] + hold[0] + offset[0], BODY_MINS[1] + hold[1] + offset[1],
								   BODY_MINS[2] + hold[2] + offset[2]},
			{BODY_MAXS[0] + hold[0] + offset[0], BODY_MAXS[1] + hold[1] + offset[1], BODY_MAXS[2] + hold[2] + offset[2]}});
	}
	return anim;
}

// Frames from a start to an end offset, eased, the last one the end.
std::vector<std::vector<float>> Move(const std::vector<float> &from, const std::vector<float> &to, int frames) {
	std::vector<std::vector<float>> out;
	for (int i = 0; i < frames; i++) {
		const float t = frames > 1 ? static_cast<float>(i) / static_cast<float>(frames - 1) : 1.0f;
		const float s = 0.5f - 0.5f * std::cos(t * 3.14159265f);
		out.push_back({from[0] + (to[0] - from[0]) * s, from[1] + (to[1] - from[1]) * s,
			from[2] + (to[2] - from[2]) * s});
	}
	return out;
}

std::vector<std::vector<float>> Then(std::vector<std::vector<float>> a, const std::vector<std::vector<float>> &b) {
	a.insert(a.end(), b.begin(), b.end());
	return a;
}

}  // namespace

std::vector<axPulseRifleAnim> PulseRifleAnims(const axMd5Desc &rifle) {
	const std::vector<float> rest = {0.0f, 0.0f, 0.0f};
	const std::vector<float> down = {0.0f, 0.0f, -12.0f};
	const struct {
		const char *name;
		std::vector<std::vector<float>> frames;
	} moves[] = {
		// A slow breath up and down.
		{"idle", Then(Move(rest, {0.0f, 0.0f, 0.3f}, 24), Move({0.0f, 0.0f, 0.3f}, rest, 24))},
		// A kick back, and forward again.
		{"fire", Then(Move(rest, {-2.0f, 0.0f, 0.4f}, 2), Move({-2.0f, 0.0f, 0.4f}, rest, 5))},
		{"raise", Move(down, rest, 8)},
		{"lower", Move(rest, down, 8)},
		// Dipped to the clip and back.
		{"reload", Then(Move(rest, {0.0f, 1.0f, -5.0f}, 12), Move({0.0f, 1.0f, -5.0f}, rest, 12))},
	};
	std::vector<axPulseRifleAnim> anims;
	for (const auto &move : moves) {
		anims.push_back({move.name, Anim(rifle, move.frames)});
	}
	return anims;
}
