#include "tests/support/VornFigure.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "tests/support/ImageFileWriter.h"

namespace axVornFigure {

namespace {

const double PI = 3.14159265358979323846;

struct vec3 {
	double x, y, z;
	double operator[](int i) const { return i == 0 ? x : i == 1 ? y : z; }
};

vec3 operator+(const vec3 &a, const vec3 &b) {
	return {a.x + b.x, a.y + b.y, a.z + b.z};
}
vec3 operator-(const vec3 &a, const vec3 &b) {
	return {a.x - b.x, a.y - b.y, a.z - b.z};
}
vec3 operator*(const vec3 &a, double s) {
	return {a.x * s, a.y * s, a.z * s};
}

// Rows are a joint's axes in its parent's space, as the engine's joints
// hold them: a point p of the joint's space lies at p * m.
struct mat3 {
	double m[3][3];
};

const mat3 identity = {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};

vec3 operator*(const vec3 &v, const mat3 &a) {
	return {v.x * a.m[0][0] + v.y * a.m[1][0] + v.z * a.m[2][0], v.x * a.m[0][1] + v.y * a.m[1][1] + v.z * a.m[2][1],
		v.x * a.m[0][2] + v.y * a.m[1][2] + v.z * a.m[2][2]};
}

mat3 operator*(const mat3 &a, const mat3 &b) {
	mat3 r;
	for (int i = 0; i < 3; i++) {
		for (int j = 0; j < 3; j++) {
			r.m[i][j] = a.m[i][0] * b.m[0][j] + a.m[i][1] * b.m[1][j] + a.m[i][2] * b.m[2][j];
		}
	}
	return r;
}

// Turns points by the angle (degrees, right-handed) about a unit axis.
mat3 Turn(const vec3 &axis, double degrees) {
	const double a = degrees * PI / 180.0;
	const double c = std::cos(a), s = std::sin(a), t = 1.0 - c;
	// The rows are the turned unit axes.
	const mat3 column = {{{t * axis.x * axis.x + c, t * axis.x * axis.y - s * axis.z, t * axis.x * axis.z + s * axis.y},
		{t * axis.x * axis.y + s * axis.z, t * axis.y * axis.y + c, t * axis.y * axis.z - s * axis.x},
		{t * axis.x * axis.z - s * axis.y, t * axis.y * axis.z + s * axis.x, t * axis.z * axis.z + c}}};
	mat3 rows;
	for (int i = 0; i < 3; i++) {
		for (int j = 0; j < 3; j++) {
			rows.m[i][j] = column.m[j][i];
		}
	}
	return rows;
}

const vec3 LATERAL = {0, 1, 0};
const vec3 FORWARD = {1, 0, 0};
const vec3 UP = {0, 0, 1};

// The quaternion whose matrix, by the engine's formula, is m; w kept >= 0.
void ToQuat(const mat3 &a, float out[3]) {
	const double trace = a.m[0][0] + a.m[1][1] + a.m[2][2];
	double q[4];
	if (trace > 0.0) {
		const double s = std::sqrt(trace + 1.0) * 2.0;
		q[3] = 0.25 * s;
		q[0] = (a.m[2][1] - a.m[1][2]) / s;
		q[1] = (a.m[0][2] - a.m[2][0]) / s;
		q[2] = (a.m[1][0] - a.m[0][1]) / s;
	} else {
		int i = 0;
		if (a.m[1][1] > a.m[0][0]) {
			i = 1;
		}
		if (a.m[2][2] > a.m[i][i]) {
			i = 2;
		}
		const int j = (i + 1) % 3, k = (i + 2) % 3;
		const double s = std::sqrt(a.m[i][i] - a.m[j][j] - a.m[k][k] + 1.0) * 2.0;
		q[i] = 0.25 * s;
		q[3] = (a.m[k][j] - a.m[j][k]) / s;
		q[j] = (a.m[j][i] + a.m[i][j]) / s;
		q[k] = (a.m[k][i] + a.m[i][k]) / s;
	}
	const double sign = q[3] < 0.0 ? -1.0 : 1.0;
	for (int c = 0; c < 3; c++) {
		out[c] = static_cast<float>(q[c] * sign);
	}
}

mat3 FromQuat(const float q[3]) {
	const double x = q[0], y = q[1], z = q[2];
	const double w = std::sqrt(std::fabs(1.0 - x * x - y * y - z * z));
	const double x2 = x + x, y2 = y + y, z2 = z + z;
	const double xx = x * x2, xy = x * y2, xz = x * z2, yy = y * y2, yz = y * z2, zz = z * z2;
	const double wx = w * x2, wy = w * y2, wz = w * z2;
	return {{{1 - yy - zz, xy - wz, xz + wy}, {xy + wz, 1 - xx - zz, yz - wx}, {xz - wy, yz + wx, 1 - xx - yy}}};
}

enum {
	ORIGIN,
	HIPS,
	SPINE,
	CHEST,
	NECK,
	HEAD,
	EYE_LEFT,
	EYE_RIGHT,
	EYELID_LEFT,
	EYELID_RIGHT,
	SHOULDER_LEFT,
	ELBOW_LEFT,
	HAND_LEFT,
	SHOULDER_RIGHT,
	ELBOW_RIGHT,
	HAND_RIGHT,
	THIGH_LEFT,
	KNEE_LEFT,
	FOOT_LEFT,
	THIGH_RIGHT,
	KNEE_RIGHT,
	FOOT_RIGHT,
};

struct joint_t {
	const char *name;
	int parent;
	vec3 pos;
};

const joint_t joints[NUM_JOINTS] = {
	{"origin", -1, {0, 0, 0}},
	{"hips", ORIGIN, {0, 0, 38}},
	{"spine", HIPS, {0, 0, 44}},
	{"chest", SPINE, {0, 0, 52}},
	{"neck", CHEST, {0, 0, 59}},
	{"head", NECK, {0, 0, 64}},
	{"eye_left", HEAD, {5.3, 2.3, 67}},
	{"eye_right", HEAD, {5.3, -2.3, 67}},
	{"eyelid_left", HEAD, {5.0, 2.3, 68.5}},
	{"eyelid_right", HEAD, {5.0, -2.3, 68.5}},
	{"shoulder_left", CHEST, {0, 11, 58}},
	{"elbow_left", SHOULDER_LEFT, {0, 11, 45}},
	{"hand_left", ELBOW_LEFT, {0, 11, 34.5}},
	{"shoulder_right", CHEST, {0, -11, 58}},
	{"elbow_right", SHOULDER_RIGHT, {0, -11, 45}},
	{"hand_right", ELBOW_RIGHT, {0, -11, 34.5}},
	{"thigh_left", HIPS, {0, 4.5, 35}},
	{"knee_left", THIGH_LEFT, {0, 4.5, 19}},
	{"foot_left", KNEE_LEFT, {0, 4.5, 3}},
	{"thigh_right", HIPS, {0, -4.5, 35}},
	{"knee_right", THIGH_RIGHT, {0, -4.5, 19}},
	{"foot_right", KNEE_RIGHT, {0, -4.5, 3}},
};

// A bone's box: a square section turned 45 degrees (corners forward, back
// and to the sides, r from the centre) from z0 to z1. A ring named by blend
// weighs half on the neighbouring joint, so the knees and elbows bend
// smoothly.
struct box_t {
	int joint;
	double z0, z1;
	double cx, cy, r;
	int blendBottom, blendTop;
};

const box_t boxes[] = {
	{HIPS, 33, 43, 0, 0, 8.5, -1, -1},
	{SPINE, 43, 51, 0, 0, 7.5, -1, -1},
	{CHEST, 51, 60, 0, 0, 9.5, -1, -1},
	{NECK, 59, 64.5, 0, 0, 3, -1, -1},
	{HEAD, 63.5, 72, 0.5, 0, 5.5, -1, -1},
	{EYE_LEFT, 66, 68, 5.3, 2.3, 1.0, -1, -1},
	{EYE_RIGHT, 66, 68, 5.3, -2.3, 1.0, -1, -1},
	{EYELID_LEFT, 68, 69, 5.0, 2.3, 1.3, -1, -1},
	{EYELID_RIGHT, 68, 69, 5.0, -2.3, 1.3, -1, -1},
	{SHOULDER_LEFT, 45, 58, 0, 11, 2.6, ELBOW_LEFT, -1},
	{ELBOW_LEFT, 34.5, 45, 0, 11, 2.2, -1, SHOULDER_LEFT},
	{HAND_LEFT, 29, 34.5, 0, 11, 2.0, -1, -1},
	{SHOULDER_RIGHT, 45, 58, 0, -11, 2.6, ELBOW_RIGHT, -1},
	{ELBOW_RIGHT, 34.5, 45, 0, -11, 2.2, -1, SHOULDER_RIGHT},
	{HAND_RIGHT, 29, 34.5, 0, -11, 2.0, -1, -1},
	{THIGH_LEFT, 19, 35, 0, 4.5, 3.6, KNEE_LEFT, -1},
	{KNEE_LEFT, 3, 19, 0, 4.5, 3.0, -1, THIGH_LEFT},
	{FOOT_LEFT, 0, 3, 1.5, 4.5, 3.2, -1, -1},
	{THIGH_RIGHT, 19, 35, 0, -4.5, 3.6, KNEE_RIGHT, -1},
	{KNEE_RIGHT, 3, 19, 0, -4.5, 3.0, -1, THIGH_RIGHT},
	{FOOT_RIGHT, 0, 3, 1.5, -4.5, 3.2, -1, -1},
};

// The weights of one vertex: its own joint, or half of it and half of another.
void AddVertex(axMd5Desc::mesh_t &mesh, const vec3 &pos, int joint, int blend, float s, float t) {
	axMd5Desc::vert_t vert = {{s, t}, static_cast<int>(mesh.weights.size()), blend < 0 ? 1 : 2};
	const auto weight = [&](int j, float bias) {
		const vec3 local = pos - joints[j].pos;
		mesh.weights.push_back({j, bias,
			{static_cast<float>(local.x), static_cast<float>(local.y), static_cast<float>(local.z)}});
	};
	if (blend < 0) {
		weight(joint, 1.0f);
	} else {
		weight(joint, 0.5f);
		weight(blend, 0.5f);
	}
	mesh.verts.push_back(vert);
}

// A face of four corners counter-clockwise seen from outside; the engine's
// triangles face the side from which (c - a) x (b - a) points.
void AddFace(axMd5Desc::mesh_t &mesh, const vec3 corners[4], const int joint, const int blends[4]) {
	const int first = static_cast<int>(mesh.verts.size());
	const float st[4][2] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
	for (int i = 0; i < 4; i++) {
		AddVertex(mesh, corners[i], joint, blends[i], st[i][0], st[i][1]);
	}
	mesh.tris.insert(mesh.tris.end(), {first, first + 2, first + 1, first, first + 3, first + 2});
}

void AddBox(axMd5Desc::mesh_t &mesh, const box_t &box) {
	// Ring corners counter-clockwise seen from above: front, left, back, right.
	const double dx[4] = {box.r, 0, -box.r, 0};
	const double dy[4] = {0, box.r, 0, -box.r};
	vec3 low[4], high[4];
	for (int i = 0; i < 4; i++) {
		low[i] = {box.cx + dx[i], box.cy + dy[i], box.z0};
		high[i] = {box.cx + dx[i], box.cy + dy[i], box.z1};
	}
	for (int i = 0; i < 4; i++) {
		const int n = (i + 1) % 4;
		const vec3 side[4] = {low[i], low[n], high[n], high[i]};
		const int blends[4] = {box.blendBottom, box.blendBottom, box.blendTop, box.blendTop};
		AddFace(mesh, side, box.joint, blends);
	}
	const vec3 top[4] = {high[0], high[1], high[2], high[3]};
	const int topBlends[4] = {box.blendTop, box.blendTop, box.blendTop, box.blendTop};
	AddFace(mesh, top, box.joint, topBlends);
	const vec3 bottom[4] = {low[3], low[2], low[1], low[0]};
	const int bottomBlends[4] = {box.blendBottom, box.blendBottom, box.blendBottom, box.blendBottom};
	AddFace(mesh, bottom, box.joint, bottomBlends);
}

// One frame's pose: each joint's turn and offset from its parent.
struct pose_t {
	mat3 axis[NUM_JOINTS];
	vec3 offset[NUM_JOINTS];
};

pose_t RestPose() {
	pose_t pose;
	for (int j = 0; j < NUM_JOINTS; j++) {
		pose.axis[j] = identity;
		pose.offset[j] = joints[j].parent < 0 ? joints[j].pos : joints[j].pos - joints[joints[j].parent].pos;
	}
	return pose;
}

// The model-space corners of every vertex of the mesh in the pose.
void SkinnedBounds(const axMd5Desc::mesh_t &mesh, const pose_t &pose, axMd5AnimDesc::bounds_t &out) {
	mat3 axis[NUM_JOINTS];
	vec3 origin[NUM_JOINTS];
	for (int j = 0; j < NUM_JOINTS; j++) {
		const int p = joints[j].parent;
		axis[j] = p < 0 ? pose.axis[j] : pose.axis[j] * axis[p];
		origin[j] = p < 0 ? pose.offset[j] : origin[p] + pose.offset[j] * axis[p];
	}
	for (int c = 0; c < 3; c++) {
		out.mins[c] = 1e30f;
		out.maxs[c] = -1e30f;
	}
	for (const axMd5Desc::vert_t &v : mesh.verts) {
		vec3 pos = {0, 0, 0};
		for (int w = 0; w < v.numWeights; w++) {
			const axMd5Desc::weight_t &weight = mesh.weights[static_cast<size_t>(v.firstWeight + w)];
			const vec3 local = {weight.pos[0], weight.pos[1], weight.pos[2]};
			pos = pos + (local * axis[weight.joint] + origin[weight.joint]) * weight.bias;
		}
		for (int c = 0; c < 3; c++) {
			out.mins[c] = std::min(out.mins[c], static_cast<float>(pos[c]));
			out.maxs[c] = std::max(out.maxs[c], static_cast<float>(pos[c]));
		}
	}
}

// An animation: the bits each joint animates and its pose at a time of
// its length (0 to 1).
axMd5AnimDesc MakeAnim(const axMd5Desc::mesh_t &mesh, int numFrames, int frameRate, const int bits[NUM_JOINTS],
	const std::function<void(double t, pose_t &pose)> &pose) {
	axMd5AnimDesc desc;
	desc.frameRate = frameRate;
	const pose_t rest = RestPose();
	for (int j = 0; j < NUM_JOINTS; j++) {
		const vec3 &p = rest.offset[j];
		desc.joints.push_back({joints[j].name, joints[j].parent, bits[j], 0,
			{static_cast<float>(p.x), static_cast<float>(p.y), static_cast<float>(p.z)}, {0, 0, 0}});
	}
	AssignMd5AnimComponents(desc);
	for (int f = 0; f < numFrames; f++) {
		pose_t frame = rest;
		pose(static_cast<double>(f) / (numFrames - 1), frame);
		std::vector<float> values;
		for (int j = 0; j < NUM_JOINTS; j++) {
			float q[3];
			ToQuat(frame.axis[j], q);
			// The frame keeps what the file stores: floats, w rebuilt.
			frame.axis[j] = FromQuat(q);
			const double v[6] = {frame.offset[j].x, frame.offset[j].y, frame.offset[j].z, q[0], q[1], q[2]};
			for (int c = 0; c < 6; c++) {
				if (bits[j] & (1 << c)) {
					values.push_back(static_cast<float>(v[c]));
				}
			}
		}
		desc.frames.push_back(values);
		axMd5AnimDesc::bounds_t b;
		SkinnedBounds(mesh, frame, b);
		desc.bounds.push_back(b);
	}
	return desc;
}

const int T = 1 | 2 | 4;
const int Q = 8 | 16 | 32;

// A walking or running gait over one cycle: the legs swing and bend, the
// arms swing against them and the body bobs as the root moves on.
void Gait(double t, double stride, double swing, double lean, pose_t &pose) {
	const double phase = 2.0 * PI * t;
	const double s = std::sin(phase);
	pose.offset[ORIGIN] = {stride * t, 0, 0};
	pose.offset[HIPS].z += 1.2 * swing * std::cos(2.0 * phase);
	pose.axis[HIPS] = Turn(UP, 4.0 * swing * s);
	pose.axis[SPINE] = Turn(LATERAL, lean);
	pose.axis[CHEST] = Turn(UP, -5.0 * swing * s);
	pose.axis[HEAD] = Turn(UP, 4.0 * swing * s);
	pose.axis[THIGH_LEFT] = Turn(LATERAL, -28.0 * swing * s);
	pose.axis[THIGH_RIGHT] = Turn(LATERAL, 28.0 * swing * s);
	pose.axis[KNEE_LEFT] = Turn(LATERAL, 5.0 + 35.0 * swing * (1.0 - std::cos(phase)) / 2.0);
	pose.axis[KNEE_RIGHT] = Turn(LATERAL, 5.0 + 35.0 * swing * (1.0 + std::cos(phase)) / 2.0);
	pose.axis[FOOT_LEFT] = Turn(LATERAL, -10.0 * s);
	pose.axis[FOOT_RIGHT] = Turn(LATERAL, 10.0 * s);
	pose.axis[SHOULDER_LEFT] = Turn(LATERAL, 22.0 * swing * s);
	pose.axis[SHOULDER_RIGHT] = Turn(LATERAL, -22.0 * swing * s);
	pose.axis[ELBOW_LEFT] = Turn(LATERAL, -15.0 * swing - 8.0 * s * s);
	pose.axis[ELBOW_RIGHT] = Turn(LATERAL, -15.0 * swing - 8.0 * s * s);
}

double Smooth(double x) {
	x = std::min(1.0, std::max(0.0, x));
	return x * x * (3.0 - 2.0 * x);
}

void Death(double t, double hipsDrop, pose_t &pose) {
	const double s = Smooth(t / 0.7);
	pose.offset[HIPS].z -= hipsDrop * s;
	// Backwards: the body's up turns to -x.
	pose.axis[HIPS] = Turn(LATERAL, -90.0 * s);
	pose.axis[THIGH_LEFT] = Turn(LATERAL, -12.0 * s);
	pose.axis[THIGH_RIGHT] = Turn(LATERAL, -18.0 * s);
	pose.axis[KNEE_LEFT] = Turn(LATERAL, 10.0 * s);
	pose.axis[KNEE_RIGHT] = Turn(LATERAL, 25.0 * s);
	pose.axis[SHOULDER_LEFT] = Turn(FORWARD, 40.0 * s);
	pose.axis[SHOULDER_RIGHT] = Turn(FORWARD, -40.0 * s);
	pose.axis[HEAD] = Turn(LATERAL, 10.0 * s) * Turn(UP, 25.0 * s);
}

}  // namespace

axMd5Desc Mesh() {
	axMd5Desc desc;
	for (const joint_t &j : joints) {
		desc.joints.push_back({j.name, j.parent, {static_cast<float>(j.pos.x), static_cast<float>(j.pos.y),
			static_cast<float>(j.pos.z)}, {0, 0, 0}});
	}
	axMd5Desc::mesh_t mesh;
	mesh.shader = MATERIAL;
	for (const box_t &box : boxes) {
		AddBox(mesh, box);
	}
	desc.meshes.push_back(mesh);
	return desc;
}

std::vector<anim_t> Anims() {
	const axMd5Desc::mesh_t mesh = Mesh().meshes[0];
	int idleBits[NUM_JOINTS] = {};
	idleBits[CHEST] = Q;
	idleBits[HEAD] = Q;
	int gaitBits[NUM_JOINTS] = {};
	gaitBits[ORIGIN] = 1;
	gaitBits[HIPS] = 4 | Q;
	for (int j : {SPINE, CHEST, HEAD, THIGH_LEFT, THIGH_RIGHT, KNEE_LEFT, KNEE_RIGHT, FOOT_LEFT, FOOT_RIGHT,
			 SHOULDER_LEFT, SHOULDER_RIGHT, ELBOW_LEFT, ELBOW_RIGHT}) {
		gaitBits[j] = Q;
	}
	int painBits[NUM_JOINTS] = {};
	for (int j : {CHEST, NECK, HEAD, SHOULDER_LEFT, SHOULDER_RIGHT}) {
		painBits[j] = Q;
	}
	int deathBits[NUM_JOINTS] = {};
	deathBits[HIPS] = T | Q;
	for (int j : {HEAD, THIGH_LEFT, THIGH_RIGHT, KNEE_LEFT, KNEE_RIGHT, SHOULDER_LEFT, SHOULDER_RIGHT}) {
		deathBits[j] = Q;
	}

	// The fall lowers the hips until the lowest corner of the last pose
	// touches the floor.
	pose_t fallen = RestPose();
	Death(1.0, 0.0, fallen);
	axMd5AnimDesc::bounds_t lying;
	SkinnedBounds(mesh, fallen, lying);
	const double hipsDrop = lying.mins[2];

	std::vector<anim_t> anims;
	// 2 s, 1 s, 0.6 s, 0.5 s and 1.5 s at these frame counts and rates.
	anims.push_back({"idle", MakeAnim(mesh, 49, 24, idleBits, [](double t, pose_t &pose) {
		const double phase = 2.0 * PI * t;
		pose.axis[CHEST] = Turn(LATERAL, 2.5 * std::sin(phase));
		pose.axis[HEAD] = Turn(UP, 12.0 * std::sin(phase)) * Turn(LATERAL, 3.0 * std::sin(2.0 * phase));
	})});
	anims.push_back(
		{"walk", MakeAnim(mesh, 25, 24, gaitBits, [](double t, pose_t &pose) { Gait(t, 64.0, 1.0, 3.0, pose); })});
	anims.push_back(
		{"run", MakeAnim(mesh, 16, 25, gaitBits, [](double t, pose_t &pose) { Gait(t, 96.0, 1.5, 12.0, pose); })});
	anims.push_back({"pain", MakeAnim(mesh, 13, 24, painBits, [](double t, pose_t &pose) {
		const double w = std::sin(PI * t);
		pose.axis[CHEST] = Turn(LATERAL, -18.0 * w);
		pose.axis[NECK] = Turn(LATERAL, -8.0 * w);
		pose.axis[HEAD] = Turn(LATERAL, -22.0 * w);
		pose.axis[SHOULDER_LEFT] = Turn(FORWARD, 20.0 * w);
		pose.axis[SHOULDER_RIGHT] = Turn(FORWARD, -20.0 * w);
	})});
	anims.push_back({"death", MakeAnim(mesh, 37, 24, deathBits,
								  [hipsDrop](double t, pose_t &pose) { Death(t, hipsDrop, pose); })});
	return anims;
}

std::string Texture() {
	axTestPicture picture;
	picture.width = picture.height = 64;
	for (int y = 0; y < 64; y++) {
		for (int x = 0; x < 64; x++) {
			// A light hide with darker seams along the faces' edges and a few spots.
			const bool seam = x < 3 || y < 3 || x >= 61 || y >= 61;
			const int dx = (x % 16) - 8, dy = (y % 16) - 8;
			const bool spot = dx * dx + dy * dy < 6;
			const uint8_t r = seam ? 110 : spot ? 150 : 214;
			const uint8_t g = seam ? 96 : spot ? 128 : 196;
			const uint8_t b = seam ? 80 : spot ? 104 : 164;
			picture.rgba.insert(picture.rgba.end(), {r, g, b, 255});
		}
	}
	return MakeTGA(picture, 2, 32, true);
}

}  // namespace axVornFigure
