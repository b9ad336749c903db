// The pulse rifle's boxes and texture regions, its figure in view and lying, and its animations.
#include "tests/support/PulseRifle.h"

#include <algorithm>
#include <cmath>

namespace {

const char *const MATERIAL = "models/weapons/pulse/pulse";

// The rifle's boxes along +x (forward), +y to its left, +z up, each with
// its region of the texture.
const struct {
	float mins[3], maxs[3];
	rifleRegion_t region;
} PARTS[] = {
	{{0.0f, -1.6f, -2.2f}, {8.0f, 1.6f, 1.8f}, RIFLE_BODY},  // receiver
	{{8.0f, -1.3f, -1.7f}, {17.0f, 1.3f, 1.1f}, RIFLE_COILS},  // coil shroud
	{{17.0f, -0.6f, -0.9f}, {23.0f, 0.6f, 0.3f}, RIFLE_STEEL},  // barrel
	{{23.0f, -0.9f, -1.2f}, {25.0f, 0.9f, 0.6f}, RIFLE_BODY},  // muzzle
	{{1.0f, -0.6f, 1.8f}, {9.0f, 0.6f, 2.4f}, RIFLE_STEEL},  // rail
	{{1.0f, -0.8f, 2.4f}, {2.5f, 0.8f, 3.2f}, RIFLE_BODY},  // rear sight
	{{14.0f, -0.3f, 1.1f}, {15.0f, 0.3f, 2.4f}, RIFLE_BODY},  // front sight
	{{3.0f, -1.0f, -5.5f}, {6.0f, 1.0f, -2.2f}, RIFLE_GRIP},  // clip
	{{1.0f, -0.9f, -5.0f}, {3.5f, 0.9f, -2.2f}, RIFLE_GRIP},  // grip
	{{1.0f, 1.6f, -1.2f}, {7.0f, 2.2f, 0.8f}, RIFLE_CELL},  // energy cell
};

// Where the view model holds the barrel from the eye: ahead, to the right
// and below, so that it shows at the view's lower right.
const float VIEW_HOLD[3] = {8.0f, -5.0f, -7.0f};

// The corners of a box, bit 0 of the index the x side, bit 1 y, bit 2 z,
// and its faces, each wound to face outward: -x, +x, -y, +y, -z, +z.
const int FACES[6][4] = {{0, 2, 6, 4}, {1, 5, 7, 3}, {0, 4, 5, 1}, {2, 3, 7, 6}, {0, 1, 3, 2}, {4, 6, 7, 5}};

// The face's texture axes: along the rifle where the face runs along it,
// across it on the ends; down the rifle's sides.
void FaceAxes(int face, int &u, int &v) {
	const int normal = face / 2;
	u = normal == 0 ? 1 : 0;
	v = normal == 2 ? 1 : 2;
}

// The box round the rifle about its barrel joint.
void PulseRifleBounds(float mins[3], float maxs[3]) {
	for (int k = 0; k < 3; k++) {
		mins[k] = PARTS[0].mins[k];
		maxs[k] = PARTS[0].maxs[k];
		for (const auto &part : PARTS) {
			mins[k] = std::min(mins[k], part.mins[k]);
			maxs[k] = std::max(maxs[k], part.maxs[k]);
		}
	}
}

}  // namespace

axRifleRegion PulseRifleRegion(rifleRegion_t region) {
	const axRifleRegion regions[RIFLE_REGIONS] = {
		{0.0f, 0.0f, 0.5f, 0.5f}, {0.5f, 0.0f, 1.0f, 0.5f}, {0.0f, 0.5f, 0.5f, 1.0f}, {0.5f, 0.5f, 1.0f, 0.75f},
		{0.5f, 0.75f, 1.0f, 1.0f}};
	return regions[region];
}

axMd5Desc PulseRifle(bool inView) {
	axMd5Desc desc;
	const float hold[3] = {inView ? VIEW_HOLD[0] : 0.0f, inView ? VIEW_HOLD[1] : 0.0f, inView ? VIEW_HOLD[2] : 0.0f};
	float mins[3], maxs[3];
	PulseRifleBounds(mins, maxs);
	desc.joints = {
		{"origin", -1, {0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}},
		{"barrel", 0, {hold[0], hold[1], hold[2]}, {0.0f, 0.0f, 0.0f}},
		{"flash", 1, {hold[0] + maxs[0] + 1.0f, hold[1], hold[2]}, {0.0f, 0.0f, 0.0f}},
		{"eject", 1, {hold[0] + 4.0f, hold[1] + mins[1], hold[2] + 1.0f}, {0.0f, 0.0f, 0.0f}},
	};
	if (!inView) {
		// Where the shot leaves the rifle in another player's hand.
		desc.joints.push_back({"muzzle", 1, {maxs[0], 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}});
	}
	axMd5Desc::mesh_t body;
	body.shader = MATERIAL;
	const float density = 0.5f / RIFLE_REGION_UNITS;
	for (const auto &part : PARTS) {
		const axRifleRegion region = PulseRifleRegion(part.region);
		for (int face = 0; face < 6; face++) {
			int u, v;
			FaceAxes(face, u, v);
			const float width = part.maxs[u] - part.mins[u], height = part.maxs[v] - part.mins[v];
			const float scale = std::min(
				{density, (region.s1 - region.s0) / width, (region.t1 - region.t0) / height});
			const int first = static_cast<int>(body.verts.size());
			// Four corners a face, each held wholly by the barrel; the texture
			// runs down from the face's top.
			for (int corner : FACES[face]) {
				const float pos[3] = {(corner & 1) ? part.maxs[0] : part.mins[0], (corner & 2) ? part.maxs[1] : part.mins[1],
					(corner & 4) ? part.maxs[2] : part.mins[2]};
				const float s = region.s0 + (pos[u] - part.mins[u]) * scale;
				const float t = region.t0 + (v == 2 ? part.maxs[v] - pos[v] : pos[v] - part.mins[v]) * scale;
				body.verts.push_back({{s, t}, static_cast<int>(body.weights.size()), 1});
				body.weights.push_back({1, 1.0f, {pos[0], pos[1], pos[2]}});
			}
			body.tris.insert(body.tris.end(), {first, first + 1, first + 2, first, first + 2, first + 3});
		}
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
	float mins[3], maxs[3];
	PulseRifleBounds(mins, maxs);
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
		anim.bounds.push_back({{mins[0] + hold[0] + offset[0], mins[1] + hold[1] + offset[1], mins[2] + hold[2] + offset[2]},
			{maxs[0] + hold[0] + offset[0], maxs[1] + hold[1] + offset[1], maxs[2] + hold[2] + offset[2]}});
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
