// The skinned figure's MD5 forms, poses and bounds, and the vorn and pipe figures.
#include "tests/support/SkeletalFigure.h"

#include <cmath>

#include "lib/math/Mat3.h"

namespace {

const float PI = 3.14159265358979f;

// A rotation by the angle about a unit axis, in the engine's convention;
// w kept non-negative as the md5 formats store it.
axQuat AxisAngle(float x, float y, float z, float degrees) {
	// Half the angle in radians, as a quaternion needs it: 90 degrees give 0.785, so both s and w
	// are about 0.707.
	const float half = degrees * PI / 360.0f;
	const float s = std::sin(half);
	axQuat q(x * s, y * s, z * s, std::cos(half));
	return q.w < 0.0f ? -q : q;
}

// q and -q are the same rotation, so the flip loses nothing. It matters because the MD5 records
// get x, y and z without w, and a reader can rebuild w from the unit length but not its sign.
axQuat Positive(axQuat q) {
	return q.w < 0.0f ? -q : q;
}

// Adds boxes to one mesh of a figure. Both members are references: figure.meshes must not be
// resized while a builder is in use, or mesh would dangle. Joints may still be added, since they
// are reached through figure, but a joint has to be there before a box names it.
struct boxBuilder_t {
	axSkeletalFigure &figure;
	axSkeletalFigure::mesh_t &mesh;

	void AddWeights(axSkeletalFigure::vert_t &vert, const axVec3 &p, int joint, int blend) {
		const int joints[2] = {joint, blend};
		// A negative blend means one joint with the full weight. Otherwise the two joints get 0.5
		// each, so the biases of a vertex add up to 1.
		const int count = blend >= 0 ? 2 : 1;
		for (int k = 0; k < count; k++) {
			const axSkeletalFigure::joint_t &j = figure.joints[joints[k]];
			// This undoes what Positions does with a weight. A rotation's transpose is its
			// inverse, so origin + offset * matrix gives p again. Both weights of a blended vertex
			// lead to the same p in the bind pose and part only when the joints move.
			const axVec3 offset = (p - j.origin) * j.orientation.ToMat3().Transpose();
			vert.weights.push_back({joints[k], count == 2 ? 0.5f : 1.0f, offset});
		}
	}

	// Four vertexes per face, wound so that the md5 normal points out; the
	// corners at the box's bottom blend with the second joint when one is given.
	void Box(const axVec3 &mins, const axVec3 &maxs, int joint, int blend = -1) {
		// Corners 0 to 3 go round the bottom and 4 to 7 stand above them in the same order; the
		// face table relies on this numbering.
		const axVec3 c[8] = {
			{mins.x, mins.y, mins.z}, {maxs.x, mins.y, mins.z}, {maxs.x, maxs.y, mins.z}, {mins.x, maxs.y, mins.z},
			{mins.x, mins.y, maxs.z}, {maxs.x, mins.y, maxs.z}, {maxs.x, maxs.y, maxs.z}, {mins.x, maxs.y, maxs.z}};
		const int faces[6][4] = {{0, 1, 2, 3}, {4, 5, 6, 7}, {0, 1, 5, 4}, {1, 2, 6, 5}, {2, 3, 7, 6}, {3, 0, 4, 7}};
		const axVec3 center = (mins + maxs) * 0.5f;
		const axVec2 st[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
		for (const auto &face : faces) {
			// Faces don't share vertexes, so a box adds 24 vertexes and 12 triangles, and
			// BindNormals gives each face its own direction instead of rounding the edges.
			const int first = static_cast<int>(mesh.verts.size());
			axVec3 faceCenter(0, 0, 0);
			for (int k = 0; k < 4; k++) {
				axSkeletalFigure::vert_t vert;
				vert.st = st[k];
				const axVec3 &p = c[face[k]];
				// The corner's z is a copy of mins.z, so the exact comparison of floats holds for
				// the four bottom corners.
				AddWeights(vert, p, joint, blend >= 0 && p.z == mins.z ? blend : -1);
				mesh.verts.push_back(vert);
				faceCenter += p * 0.25f;
			}
			const axVec3 &a = c[face[0]], &b = c[face[1]], &d = c[face[2]];
			// The same product as in BindNormals, tested against the direction from the box's
			// center. For a unit box's bottom, d - a is (1, 1, 0) and b - a is (1, 0, 0), giving
			// (0, 0, -1), which points out, so the order stays. The top's corners run the same way
			// and give (0, 0, -1) again, which points in there, so its triangles are flipped.
			const axVec3 normal = (d - a).Cross(b - a);
			const bool out = normal * (faceCenter - center) > 0.0f;
			const int order[6] = {0, 1, 2, 0, 2, 3};
			const int flipped[6] = {0, 2, 1, 0, 3, 2};
			for (int k = 0; k < 6; k++) {
				mesh.tris.push_back(first + (out ? order[k] : flipped[k]));
			}
		}
	}
};

}

axMd5Desc axSkeletalFigure::ToMd5() const {
	axMd5Desc desc;
	for (const joint_t &j : joints) {
		const axQuat q = Positive(j.orientation);
		desc.joints.push_back({j.name, j.parent, {j.origin.x, j.origin.y, j.origin.z}, {q.x, q.y, q.z}});
	}
	for (const mesh_t &m : meshes) {
		axMd5Desc::mesh_t out;
		out.shader = m.shader;
		out.tris = m.tris;
		for (const vert_t &v : m.verts) {
			// A vertex names its weights by first index and count. It has to be added before its
			// weights, while the size of out.weights is still the index of the first one.
			out.verts.push_back({{v.st.x, v.st.y}, static_cast<int>(out.weights.size()), static_cast<int>(v.weights.size())});
			for (const weight_t &w : v.weights) {
				out.weights.push_back({w.joint, w.bias, {w.offset.x, w.offset.y, w.offset.z}});
			}
		}
		desc.meshes.push_back(out);
	}
	return desc;
}

axMd5AnimDesc axSkeletalFigure::ToMd5Anim(const std::vector<int> &animBits) const {
	axMd5AnimDesc desc;
	desc.frameRate = frameRate;
	const std::vector<pose_t> bind = LocalBind();
	for (size_t j = 0; j < joints.size(); j++) {
		const pose_t &p = bind[j];
		// 63 sets six bits: x, y and z of the translation, then x, y and z of the quaternion. A
		// list that isn't empty is indexed by joint and needs an entry for each.
		desc.joints.push_back({joints[j].name, joints[j].parent, animBits.empty() ? 63 : animBits[j], 0,
			{p.t.x, p.t.y, p.t.z}, {p.q.x, p.q.y, p.q.z}});
	}
	AssignMd5AnimComponents(desc);
	for (size_t f = 0; f < frames.size(); f++) {
		std::vector<float> values;
		for (size_t j = 0; j < joints.size(); j++) {
			const pose_t &p = frames[f][j];
			const axQuat q = Positive(p.q);
			const float v[6] = {p.t.x, p.t.y, p.t.z, q.x, q.y, q.z};
			for (int c = 0; c < 6; c++) {
				// The values go out joint by joint, lowest bit first. A joint with bits 5 adds its
				// x and z translation and nothing else, so a frame is as long as the number of
				// these bits set over the joints.
				if (desc.joints[j].animBits & (1 << c)) {
					values.push_back(v[c]);
				}
			}
		}
		desc.frames.push_back(values);
		axMd5AnimDesc::bounds_t b;
		axVec3 mins, maxs;
		// The bounds come from the full pose, so values left out by animBits still count in them.
		FrameBounds(static_cast<int>(f), mins, maxs);
		for (int c = 0; c < 3; c++) {
			b.mins[c] = mins[c];
			b.maxs[c] = maxs[c];
		}
		desc.bounds.push_back(b);
	}
	return desc;
}

std::vector<axSkeletalFigure::joint_t> axSkeletalFigure::Posed(const std::vector<pose_t> &local) const {
	std::vector<joint_t> posed = joints;
	// Parents stand before their children, so posed[p] is already in model space when a child
	// reads it. The copy of joints supplies names and parents, and both transforms are replaced
	// for each joint. local needs one pose per joint.
	for (size_t i = 0; i < joints.size(); i++) {
		const int p = joints[i].parent;
		if (p < 0) {
			posed[i].origin = local[i].t;
			posed[i].orientation = local[i].q;
		} else {
			// The local translation is turned by the parent's posed orientation, so a moved parent
			// carries its children along. With an unturned parent at z 36, a local z of 6 puts the
			// joint at 42.
			posed[i].origin = posed[p].origin + local[i].t * posed[p].orientation.ToMat3();
			posed[i].orientation = local[i].q * posed[p].orientation;
		}
	}
	return posed;
}

// The inverse of Posed: feeding the result back gives the figure's joints again, up to rounding
// and the quaternions' signs.
std::vector<axSkeletalFigure::pose_t> axSkeletalFigure::LocalBind() const {
	std::vector<pose_t> local(joints.size());
	for (size_t i = 0; i < joints.size(); i++) {
		const int p = joints[i].parent;
		if (p < 0) {
			local[i] = {joints[i].origin, joints[i].orientation};
			continue;
		}
		const joint_t &parent = joints[p];
		local[i].t = (joints[i].origin - parent.origin) * parent.orientation.ToMat3().Transpose();
		// Posed makes the model orientation as local * parent, so the parent's inverse has to be
		// multiplied on the right to leave the local part.
		local[i].q = Positive(joints[i].orientation * parent.orientation.Inverse());
	}
	return local;
}

// The weights index posed by joint number, so it has to hold the whole joint list, either joints
// itself or a result of Posed. Positions come back in vertex order.
std::vector<axVec3> axSkeletalFigure::Positions(int mesh, const std::vector<joint_t> &posed) const {
	std::vector<axVec3> out;
	for (const vert_t &v : meshes[mesh].verts) {
		axVec3 p(0, 0, 0);
		for (const weight_t &w : v.weights) {
			const joint_t &j = posed[w.joint];
			// The joints' results are blended by bias: two weights of 0.5 that place a vertex at z
			// 45 and z 47 leave it at 46.
			p += w.bias * (j.origin + w.offset * j.orientation.ToMat3());
		}
		out.push_back(p);
	}
	return out;
}

std::vector<axVec3> axSkeletalFigure::BindNormals(int mesh) const {
	const std::vector<axVec3> p = BindPositions(mesh);
	std::vector<axVec3> n(p.size(), axVec3(0, 0, 0));
	const std::vector<int> &t = meshes[mesh].tris;
	// Adding 2 to i, rather than subtracting from the unsigned size, keeps an empty list from
	// wrapping round and skips an incomplete last triple.
	for (size_t i = 0; i + 2 < t.size(); i += 3) {
		axVec3 normal = (p[t[i + 2]] - p[t[i]]).Cross(p[t[i + 1]] - p[t[i]]);
		const float length = normal.Length();
		// A triangle without area has no direction; its zero normal is added as it is, which
		// avoids a division by zero.
		if (length > 0.0f) {
			normal *= 1.0f / length;
		}
		for (int k = 0; k < 3; k++) {
			// Unit normals are added, so large and small triangles count alike. The sum isn't
			// scaled back: a box vertex shared by both triangles of its face gets a normal of
			// length 2.
			n[t[i + k]] += normal;
		}
	}
	return n;
}

void axSkeletalFigure::FrameBounds(int frame, axVec3 &mins, axVec3 &maxs) const {
	const std::vector<joint_t> posed = Posed(frames[frame]);
	// The limits start inside out so that the first position replaces them. Without vertexes they
	// stay so, with mins above maxs.
	mins.Set(1e30f, 1e30f, 1e30f);
	maxs.Set(-1e30f, -1e30f, -1e30f);
	for (size_t m = 0; m < meshes.size(); m++) {
		for (const axVec3 &p : Positions(static_cast<int>(m), posed)) {
			for (int k = 0; k < 3; k++) {
				mins[k] = std::min(mins[k], p[k]);
				maxs[k] = std::max(maxs[k], p[k]);
			}
		}
	}
}

int axSkeletalFigure::NumTriangles() const {
	int count = 0;
	for (const mesh_t &m : meshes) {
		count += static_cast<int>(m.tris.size() / 3);
	}
	return count;
}

axSkeletalFigure VornFigure() {
	axSkeletalFigure figure;
	struct jointSpec_t {
		const char *name;
		const char *parent;
		axVec3 origin;
	};
	const jointSpec_t specs[] = {
		{"origin", nullptr, {0, 0, 0}},
		{"hips", "origin", {0, 0, 36}},
		{"spine", "hips", {0, 0, 42}},
		{"chest", "spine", {0, 0, 52}},
		{"neck", "chest", {0, 0, 60}},
		{"head", "neck", {0, 0, 64}},
		{"eye_left", "head", {4, 1.5f, 67}},
		{"eye_right", "head", {4, -1.5f, 67}},
		{"eyelid_left", "head", {4.2f, 1.5f, 68}},
		{"eyelid_right", "head", {4.2f, -1.5f, 68}},
		{"shoulder_left", "chest", {0, 9, 57}},
		{"elbow_left", "shoulder_left", {0, 9, 46}},
		{"hand_left", "elbow_left", {0, 9, 37}},
		{"shoulder_right", "chest", {0, -9, 57}},
		{"elbow_right", "shoulder_right", {0, -9, 46}},
		{"hand_right", "elbow_right", {0, -9, 37}},
		{"thigh_left", "hips", {0, 4, 34}},
		{"knee_left", "thigh_left", {0, 4, 19}},
		{"foot_left", "knee_left", {0, 4, 4}},
		{"thigh_right", "hips", {0, -4, 34}},
		{"knee_right", "thigh_right", {0, -4, 19}},
		{"foot_right", "knee_right", {0, -4, 4}},
	};
	// Searches the joints added so far, so a joint's parent has to come earlier in specs. The -1
	// for a name not found is also the mark of a root.
	const auto find = [&figure](const char *name) {
		for (size_t i = 0; i < figure.joints.size(); i++) {
			if (figure.joints[i].name == name) {
				return static_cast<int>(i);
			}
		}
		return -1;
	};
	for (size_t i = 0; i < sizeof(specs) / sizeof(specs[0]); i++) {
		// Turned joints, so that every format's convention for orientations shows.
		const axQuat turn = AxisAngle(0, 0, 1, 15.0f * static_cast<float>(i)) *
							AxisAngle(1, 0, 0, 7.0f * static_cast<float>(i % 5));
		// The turns leave the bind shape alone, since origins are in model space and AddWeights
		// takes the turn out of each offset. Joint 6, for example, is turned by 90 degrees about z
		// and 7 about x.
		figure.joints.push_back({specs[i].name, specs[i].parent ? find(specs[i].parent) : -1, specs[i].origin,
			Positive(turn)});
	}
	figure.meshes.resize(2);
	figure.meshes[0].shader = "models/monsters/vorn/vorn";
	figure.meshes[1].shader = "models/monsters/vorn/vorn_eyes";
	boxBuilder_t body{figure, figure.meshes[0]};
	boxBuilder_t eyes{figure, figure.meshes[1]};
	body.Box({-3, -3, 0}, {3, 3, 0.5f}, find("origin"));
	body.Box({-4, -6, 33}, {4, 6, 39}, find("hips"));
	body.Box({-3.5f, -5, 39}, {3.5f, 5, 46}, find("spine"));
	body.Box({-4, -7.5f, 46}, {4, 7.5f, 58}, find("chest"));
	body.Box({-1.5f, -1.5f, 58}, {1.5f, 1.5f, 61}, find("neck"));
	body.Box({-4, -3.5f, 61}, {4, 3.5f, 70}, find("head"));
	for (const char *side : {"left", "right"}) {
		const float y = side[0] == 'l' ? 1.0f : -1.0f;
		const auto joint = [&](const char *part) { return find((std::string(part) + "_" + side).c_str()); };
		const auto box = [y](boxBuilder_t &b, float x0, float y0, float z0, float x1, float y1, float z1, int j,
							 int blend = -1) {
			// On the right side the factor -1 makes 7.5 to 10.5 into -7.5 to -10.5; min and max
			// put the ends back in order, as -10.5 to -7.5.
			b.Box({x0, std::min(y * y0, y * y1), z0}, {x1, std::max(y * y0, y * y1), z1}, j, blend);
		};
		box(eyes, 3.8f, 1.0f, 66.5f, 4.6f, 2.0f, 67.5f, joint("eye"));
		box(eyes, 3.8f, 1.0f, 67.5f, 4.8f, 2.0f, 68.0f, joint("eyelid"));
		// The box ends at z 46, the height of the elbow, where its lower corners follow shoulder
		// and elbow by half each. The thigh does the same with the knee at z 19.
		box(body, -1.5f, 7.5f, 46.0f, 1.5f, 10.5f, 57.0f, joint("shoulder"), joint("elbow"));
		box(body, -1.5f, 7.5f, 37.0f, 1.5f, 10.5f, 46.0f, joint("elbow"));
		box(body, -1.5f, 8.0f, 33.0f, 1.5f, 10.0f, 37.0f, joint("hand"));
		box(body, -2.0f, 1.5f, 19.0f, 2.0f, 6.5f, 33.0f, joint("thigh"), joint("knee"));
		box(body, -2.0f, 1.5f, 4.0f, 2.0f, 6.5f, 19.0f, joint("knee"));
		box(body, -2.0f, 1.5f, 0.0f, 6.0f, 6.5f, 4.0f, joint("foot"));
	}

	const std::vector<axSkeletalFigure::pose_t> bind = figure.LocalBind();
	const int numFrames = 25;
	for (int f = 0; f < numFrames; f++) {
		// Frame 6 is a quarter of the loop and frame 24 the full turn, so the last frame repeats
		// the first pose except for the root's 64 units along x.
		const float phase = 2.0f * PI * static_cast<float>(f) / 24.0f;
		std::vector<axSkeletalFigure::pose_t> pose = bind;
		pose[find("origin")].t.x += 64.0f * static_cast<float>(f) / 24.0f;
		// The bob is meant along model z, but the hips' translation is stored in the frame of
		// "origin", so it is turned into that frame first. The cosine of twice the phase makes two
		// bobs per loop: 1.5 up at frames 0, 12 and 24, 1.5 down at 6 and 18.
		pose[find("hips")].t += axVec3(0, 0, 1.5f * std::cos(2.0f * phase)) *
								figure.joints[find("origin")].orientation.ToMat3().Transpose();
		// Thighs swing against each other, and each arm against the leg on its side. The knee
		// angles stay between 0 and 40 degrees, so a knee bends to one side only; at frame 0 the
		// left has 0 and the right 40.
		const struct {
			const char *joint;
			float degrees;
		} swings[] = {{"thigh_left", 25.0f * std::sin(phase)}, {"thigh_right", -25.0f * std::sin(phase)},
			{"knee_left", 20.0f * (1.0f - std::cos(phase))}, {"knee_right", 20.0f * (1.0f + std::cos(phase))},
			{"shoulder_left", -20.0f * std::sin(phase)}, {"shoulder_right", 20.0f * std::sin(phase)},
			{"elbow_left", 10.0f}, {"elbow_right", 10.0f}};
		// Each swing turns the joint about the figure's lateral axis, seen
		// from its parent's bind frame, so the limbs swing forward and back
		// whatever the joints' own turns.
		for (const auto &swing : swings) {
			const int j = find(swing.joint);
			const axQuat &parent = figure.joints[figure.joints[j].parent].orientation;
			axSkeletalFigure::pose_t &p = pose[j];
			// Read from left to right: the joint's local turn, the parent's turn into model space,
			// the swing about y, and the way back into the parent's frame. When Posed multiplies
			// by a parent still in its bind pose, the inverse cancels and the bind orientation
			// followed by the swing remains. A swing of 0 degrees changes nothing.
			p.q = Positive(p.q * parent * AxisAngle(0, 1, 0, swing.degrees) * parent.Inverse());
		}
		figure.frames.push_back(pose);
	}
	return figure;
}

axSkeletalFigure PipeFigure() {
	axSkeletalFigure figure;
	const char *names[] = {"origin", "section1", "section2", "end", "tip"};
	const float heights[] = {0.0f, 0.0f, -32.0f, -64.0f, -96.0f};
	for (int i = 0; i < 5; i++) {
		// The parent i - 1 makes a chain and gives joint 0 the -1 of a root.
		figure.joints.push_back({names[i], i - 1, axVec3(0, 0, heights[i]), axQuat(0, 0, 0, 1)});
	}
	figure.meshes.resize(1);
	figure.meshes[0].shader = "textures/vorn/cube";
	boxBuilder_t pipe{figure, figure.meshes[0]};
	for (int i = 1; i <= 3; i++) {
		// A section reaches from its own joint down to the next one, from 0 to -32 for i = 1. The
		// loop ends at 3 because it reads heights[i + 1], which is the "tip" there, and the tip
		// has no box of its own.
		pipe.Box({-3, -3, heights[i + 1]}, {3, 3, heights[i]}, i);
	}
	figure.animName = "af_pose";
	// The one frame is the bind pose, so playing the animation leaves the figure as modelled.
	figure.frames.push_back(figure.LocalBind());
	return figure;
}

axSkeletalFigure ClawFigure() {
	axSkeletalFigure figure;
	figure.joints.push_back({"origin", -1, axVec3(0, 0, 0), axQuat(0, 0, 0, 1)});
	figure.joints.push_back({"palm", 0, axVec3(0, 0, -12), axQuat(0, 0, 0, 1)});
	figure.meshes.resize(1);
	figure.meshes[0].shader = "textures/vorn/cube";
	boxBuilder_t claw{figure, figure.meshes[0]};
	// The rod belongs to "origin" and the palm to joint 1, so the palm can turn without the rod.
	claw.Box({-2, -2, -12}, {2, 2, 0}, 0);
	claw.Box({-8, -8, -18}, {8, 8, -12}, 1);
	const axVec2 sides[4] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};
	for (int i = 0; i < 4; i++) {
		const std::string n = std::to_string(i + 1);
		const axVec3 knuckle(7 * sides[i].x, 7 * sides[i].y, -18);
		// Taken before the joint is added, this is the finger's own index and the parent of its
		// tip: 2, 4, 6 and 8 for the four fingers.
		const int finger = static_cast<int>(figure.joints.size());
		figure.joints.push_back({"finger" + n, 1, knuckle, axQuat(0, 0, 0, 1)});
		figure.joints.push_back({"tip" + n, finger, knuckle + axVec3(0, 0, -24), axQuat(0, 0, 0, 1)});
		// The box hangs from the knuckle at z -18 to the tip at -42 and follows the finger joint;
		// the tip joints carry no vertexes.
		claw.Box(knuckle + axVec3(-1.5f, -1.5f, -24), knuckle + axVec3(1.5f, 1.5f, 0), finger);
	}
	figure.animName = "af_pose";
	figure.frames.push_back(figure.LocalBind());
	return figure;
}

axSkeletalFigure BuggyFigure() {
	axSkeletalFigure figure;
	const axQuat identity(0, 0, 0, 1);
	// The order matters: the boxes below name joints by number, 2 for the steering wheel and 3 to
	// 6 for the wheels. "eyes" marks a place and has no box.
	figure.joints = {
		{"origin", -1, {0, 0, 0}, identity},
		{"eyes", 0, {-12, 0, 56}, identity},
		{"steeringWheel", 0, {4, 0, 48}, identity},
		{"wheel_fl", 0, {40, 32, 16}, identity},
		{"wheel_fr", 0, {40, -32, 16}, identity},
		{"wheel_rl", 0, {-40, 32, 16}, identity},
		{"wheel_rr", 0, {-40, -32, 16}, identity},
	};
	figure.meshes.resize(1);
	figure.meshes[0].shader = "textures/vorn/cube";
	boxBuilder_t buggy{figure, figure.meshes[0]};
	// The floor pan, the seat's back, the dash and the column with its wheel.
	buggy.Box({-48, -26, 20}, {48, 26, 28}, 0);
	buggy.Box({-28, -20, 28}, {-22, 20, 52}, 0);
	buggy.Box({14, -26, 28}, {20, 26, 40}, 0);
	buggy.Box({4, -1, 28}, {14, 1, 46}, 0);
	buggy.Box({2, -8, 46}, {6, 8, 50}, 2);
	for (int i = 3; i < 7; i++) {
		const axVec3 &c = figure.joints[i].origin;
		// With its joint 16 over the origin, a wheel's box spans z 0 to 32 and so stands on the
		// ground plane. It follows its own joint, so each wheel can turn alone.
		buggy.Box({c.x - 16, c.y - 4, c.z - 16}, {c.x + 16, c.y + 4, c.z + 16}, i);
	}
	figure.animName = "af_pose";
	figure.frames.push_back(figure.LocalBind());
	return figure;
}

axSkeletalFigure WheeledFigure(int numWheels) {
	axSkeletalFigure figure;
	const axQuat identity(0, 0, 0, 1);
	figure.joints = {
		{"origin", -1, {0, 0, 0}, identity},
		{"eyes", 0, {-12, 0, 60}, identity},
		{"steeringWheel", 0, {4, 0, 52}, identity},
	};
	// Front, (middle,) rear; left before right.
	const char *const rows[3][2] = {{"wheel_fl", "wheel_fr"}, {"wheel_ml", "wheel_mr"}, {"wheel_rl", "wheel_rr"}};
	const float spacing = numWheels == 6 ? 48.0f : 80.0f;
	for (int r = 0; r < 3; r++) {
		// Leaving out the middle row makes the wheels joints 3 to 6; with six they are 3 to 8.
		if (numWheels == 4 && r == 1) {
			continue;
		}
		// Rows run from front to rear, so x falls as r grows: 48, 0 and -48 for six wheels.
		const float x = numWheels == 6 ? spacing * static_cast<float>(1 - r) : (r == 0 ? 40.0f : -40.0f);
		figure.joints.push_back({rows[r][0], 0, {x, 32, 16}, identity});
		figure.joints.push_back({rows[r][1], 0, {x, -32, 16}, identity});
	}
	figure.meshes.resize(1);
	figure.meshes[0].shader = "textures/vorn/cube";
	boxBuilder_t body{figure, figure.meshes[0]};
	// The bed reaches past the outer axles, by 24 units with six wheels and by 8 with four.
	const float half = numWheels == 6 ? 72.0f : 48.0f;
	// The bed, the seat's back, the dash and the column with its wheel.
	body.Box({-half, -26, 24}, {half, 26, 32}, 0);
	body.Box({-28, -20, 32}, {-22, 20, 56}, 0);
	body.Box({14, -26, 32}, {20, 26, 44}, 0);
	body.Box({4, -1, 32}, {14, 1, 50}, 0);
	body.Box({2, -8, 50}, {6, 8, 54}, 2);
	// Wheels begin at 3, after the fixed joints, and the loop runs to the end of the list, so it
	// suits both counts.
	for (size_t i = 3; i < figure.joints.size(); i++) {
		const axVec3 &c = figure.joints[i].origin;
		body.Box({c.x - 16, c.y - 4, c.z - 16}, {c.x + 16, c.y + 4, c.z + 16}, static_cast<int>(i));
	}
	figure.animName = "af_pose";
	figure.frames.push_back(figure.LocalBind());
	return figure;
}

axSkeletalFigure GeneratedFigure(int numTriangles, int numJoints, int numFrames) {
	axSkeletalFigure figure;
	const float segment = 4.0f;
	for (int i = 0; i < numJoints; i++) {
		figure.joints.push_back({"joint" + std::to_string(i), i - 1, axVec3(0, 0, segment * static_cast<float>(i)),
			AxisAngle(0, 0, 1, 3.0f * static_cast<float>(i))});
	}
	const int sides = 25;
	// One ring of a joint's tube takes 50 triangles, so the total is rounded down to whole rings:
	// 3000 triangles over 10 joints make 6 rings each and exactly 3000, while 100 over 10 would
	// make none and are raised to one ring each, 500 in all. numJoints is a divisor here and must
	// not be zero.
	const int rings = std::max(1, numTriangles / (numJoints * 2 * sides));
	figure.meshes.resize(1);
	axSkeletalFigure::mesh_t &mesh = figure.meshes[0];
	mesh.shader = "models/bench/tube";
	for (int j = 0; j < numJoints; j++) {
		const axSkeletalFigure::joint_t &joint = figure.joints[j];
		const int first = static_cast<int>(mesh.verts.size());
		// r runs up to rings itself, because that many bands need one more circle of vertexes. A
		// joint's last circle lies at the height of the next joint's first but follows this joint,
		// so neighbouring tubes share no vertexes.
		for (int r = 0; r <= rings; r++) {
			for (int s = 0; s < sides; s++) {
				const float a = 2.0f * PI * static_cast<float>(s) / sides;
				// segment is a float and is multiplied first, so r / rings is never an integer
				// division: with 6 rings, r = 3 lies 2 units above the joint.
				const axVec3 p(3.0f * std::cos(a), 3.0f * std::sin(a), joint.origin.z + segment * r / rings);
				axSkeletalFigure::vert_t vert;
				vert.st.Set(static_cast<float>(s) / sides, static_cast<float>(r) / rings);
				vert.weights.push_back({j, 1.0f, (p - joint.origin) * joint.orientation.ToMat3().Transpose()});
				mesh.verts.push_back(vert);
			}
		}
		for (int r = 0; r < rings; r++) {
			for (int s = 0; s < sides; s++) {
				const int a = first + r * sides + s;
				// The modulo closes the tube by joining side 24 to side 0.
				const int b = first + r * sides + (s + 1) % sides;
				const int c = a + sides;
				const int d = b + sides;
				// Two triangles fill the patch between a circle and the one above it. By the
				// product in BindNormals their normals point away from the tube: at side 0 the
				// step to b goes roughly along +y and the step to c along +z, which gives about
				// +x.
				for (int v : {a, c, b, b, c, d}) {
					mesh.tris.push_back(v);
				}
			}
		}
	}
	const std::vector<axSkeletalFigure::pose_t> bind = figure.LocalBind();
	for (int f = 0; f < numFrames; f++) {
		std::vector<axSkeletalFigure::pose_t> pose = bind;
		// Joint 0 keeps its bind pose. The angle depends on f + j, so joint j takes in the next
		// frame the angle joint j + 1 has now, and a wave of at most 5 degrees per joint runs
		// towards the root.
		for (int j = 1; j < numJoints; j++) {
			pose[j].q = Positive(AxisAngle(1, 0, 0, 5.0f * std::sin(0.2f * static_cast<float>(f + j))) * pose[j].q);
		}
		figure.frames.push_back(pose);
	}
	return figure;
}
