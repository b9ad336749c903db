// The vorn's animations and the player's poses over its figure: gaits, pain, death and crouches.
#include "tests/support/VornFigure.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "lib/math/Mat3.h"

namespace axVornFigure {

namespace {

const double PI = 3.14159265358979323846;

// Sines in single precision: the big-endian build's emulator has no double one.
double Sin(double a) {
	return std::sin(static_cast<float>(a));
}
double Cos(double a) {
	return std::cos(static_cast<float>(a));
}

struct vec3 {
	double x, y, z;
};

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
	const double c = Cos(a), s = Sin(a), t = 1.0 - c;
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

const int NUM_JOINTS = 22;

// One frame's pose, said as if every joint's bind frame were the model's:
// each joint's turn within its parent's and its offset from its parent in
// model units.
struct pose_t {
	mat3 axis[NUM_JOINTS];
	vec3 offset[NUM_JOINTS];
};

mat3 Matrix(const axQuat &q) {
	const axMat3 m = q.ToMat3();
	mat3 out;
	for (int i = 0; i < 3; i++) {
		for (int j = 0; j < 3; j++) {
			out.m[i][j] = m[i][j];
		}
	}
	return out;
}

mat3 Transpose(const mat3 &a) {
	mat3 r;
	for (int i = 0; i < 3; i++) {
		for (int j = 0; j < 3; j++) {
			r.m[i][j] = a.m[j][i];
		}
	}
	return r;
}

pose_t RestPose(const axSkeletalFigure &figure) {
	pose_t pose;
	for (int j = 0; j < NUM_JOINTS; j++) {
		const axSkeletalFigure::joint_t &joint = figure.joints[static_cast<size_t>(j)];
		axVec3 offset = joint.origin;
		if (joint.parent >= 0) {
			offset -= figure.joints[static_cast<size_t>(joint.parent)].origin;
		}
		pose.axis[j] = identity;
		pose.offset[j] = {offset.x, offset.y, offset.z};
	}
	return pose;
}

// The figure's local poses for the pose: a joint's model frame is its bind
// frame turned by its own turn and its parents', so its local turn is
// bind × turn × the parent's bind⁻¹, whatever the parents' turns.
std::vector<axSkeletalFigure::pose_t> LocalPoses(const axSkeletalFigure &figure, const pose_t &pose) {
	std::vector<axSkeletalFigure::pose_t> local(figure.joints.size());
	for (int j = 0; j < NUM_JOINTS; j++) {
		const axSkeletalFigure::joint_t &joint = figure.joints[static_cast<size_t>(j)];
		mat3 axis = Matrix(joint.orientation) * pose.axis[j];
		vec3 offset = pose.offset[j];
		if (joint.parent >= 0) {
			const mat3 parent = Transpose(Matrix(figure.joints[static_cast<size_t>(joint.parent)].orientation));
			axis = axis * parent;
			offset = offset * parent;
		}
		float q[3];
		ToQuat(axis, q);
		axSkeletalFigure::pose_t &out = local[static_cast<size_t>(j)];
		out.q = axCQuat(q[0], q[1], q[2]).ToQuat();
		out.t.Set(static_cast<float>(offset.x), static_cast<float>(offset.y), static_cast<float>(offset.z));
	}
	return local;
}

// An animation of the figure: the bits each joint animates and its pose at
// a time of its length (0 to 1).
axMd5AnimDesc MakeAnim(const axSkeletalFigure &figure, int numFrames, int frameRate, const std::vector<int> &bits,
	const std::function<void(double t, pose_t &pose)> &posed) {
	axSkeletalFigure anim = figure;
	anim.frameRate = frameRate;
	anim.frames.clear();
	for (int f = 0; f < numFrames; f++) {
		pose_t pose = RestPose(figure);
		posed(numFrames > 1 ? static_cast<double>(f) / (numFrames - 1) : 0.0, pose);
		anim.frames.push_back(LocalPoses(figure, pose));
	}
	return anim.ToMd5Anim(bits);
}

const int T = 1 | 2 | 4;
const int Q = 8 | 16 | 32;

// A walking or running gait over one cycle: the legs swing and bend, the
// arms swing against them and the body bobs as the root moves on.
void Gait(double t, double stride, double swing, double lean, pose_t &pose) {
	const double phase = 2.0 * PI * t;
	const double s = Sin(phase);
	pose.offset[ORIGIN] = {stride * t, 0, 0};
	pose.offset[HIPS].z += 1.2 * swing * Cos(2.0 * phase);
	pose.axis[HIPS] = Turn(UP, 4.0 * swing * s);
	pose.axis[SPINE] = Turn(LATERAL, lean);
	pose.axis[CHEST] = Turn(UP, -5.0 * swing * s);
	pose.axis[HEAD] = Turn(UP, 4.0 * swing * s);
	pose.axis[THIGH_LEFT] = Turn(LATERAL, -28.0 * swing * s);
	pose.axis[THIGH_RIGHT] = Turn(LATERAL, 28.0 * swing * s);
	pose.axis[KNEE_LEFT] = Turn(LATERAL, 5.0 + 35.0 * swing * (1.0 - Cos(phase)) / 2.0);
	pose.axis[KNEE_RIGHT] = Turn(LATERAL, 5.0 + 35.0 * swing * (1.0 + Cos(phase)) / 2.0);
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

// Knees bent and the hips lowered by the depth (0 standing, 1 fully down).
void Crouch(double depth, pose_t &pose) {
	pose.offset[HIPS].z -= 18.0 * depth;
	pose.axis[THIGH_LEFT] = Turn(LATERAL, -55.0 * depth);
	pose.axis[THIGH_RIGHT] = Turn(LATERAL, -55.0 * depth);
	pose.axis[KNEE_LEFT] = Turn(LATERAL, 95.0 * depth);
	pose.axis[KNEE_RIGHT] = Turn(LATERAL, 95.0 * depth);
	pose.axis[FOOT_LEFT] = Turn(LATERAL, -40.0 * depth);
	pose.axis[FOOT_RIGHT] = Turn(LATERAL, -40.0 * depth);
	pose.axis[SPINE] = Turn(LATERAL, 15.0 * depth);
}

// The bits of the poses that bend the legs and swing the arms.
std::vector<int> LegBits() {
	std::vector<int> bits(NUM_JOINTS);
	bits[HIPS] = T | Q;
	for (int j : {SPINE, THIGH_LEFT, THIGH_RIGHT, KNEE_LEFT, KNEE_RIGHT, FOOT_LEFT, FOOT_RIGHT, SHOULDER_LEFT,
			 SHOULDER_RIGHT}) {
		bits[j] = Q;
	}
	return bits;
}

}  // namespace

std::vector<anim_t> PlayerAnims(const axSkeletalFigure &figure) {
	const std::vector<int> bits = LegBits();
	std::vector<int> walkBits = bits;
	walkBits[ORIGIN] = 1;
	std::vector<anim_t> anims;
	// 1 s, 1.2 s, 0.5 s, 1 s and 0.4 s.
	anims.push_back({"crouch", MakeAnim(figure, 25, 24, bits, [](double t, pose_t &pose) {
		Crouch(1.0, pose);
		pose.axis[SHOULDER_LEFT] = Turn(LATERAL, 3.0 * Sin(2.0 * PI * t));
	})});
	anims.push_back({"crouch_walk", MakeAnim(figure, 29, 24, walkBits, [](double t, pose_t &pose) {
		Gait(t, 64.0, 0.6, 15.0, pose);
		const mat3 thighLeft = pose.axis[THIGH_LEFT], thighRight = pose.axis[THIGH_RIGHT];
		Crouch(0.8, pose);
		pose.axis[THIGH_LEFT] = pose.axis[THIGH_LEFT] * thighLeft;
		pose.axis[THIGH_RIGHT] = pose.axis[THIGH_RIGHT] * thighRight;
	})});
	anims.push_back({"jump", MakeAnim(figure, 13, 24, bits, [](double t, pose_t &pose) {
		// Down to push off, then stretched.
		Crouch(t < 0.4 ? Sin(PI * t / 0.8) * 0.6 : 0.6 * (1.0 - Smooth((t - 0.4) / 0.6)), pose);
		pose.axis[SHOULDER_LEFT] = Turn(FORWARD, 30.0 * Smooth(t));
		pose.axis[SHOULDER_RIGHT] = Turn(FORWARD, -30.0 * Smooth(t));
	})});
	anims.push_back({"fall", MakeAnim(figure, 25, 24, bits, [](double t, pose_t &pose) {
		Crouch(0.25, pose);
		const double flap = 8.0 * Sin(2.0 * PI * t);
		pose.axis[SHOULDER_LEFT] = Turn(FORWARD, 45.0 + flap);
		pose.axis[SHOULDER_RIGHT] = Turn(FORWARD, -45.0 - flap);
	})});
	anims.push_back({"land", MakeAnim(figure, 10, 24, bits, [](double t, pose_t &pose) {
		Crouch(0.7 * Sin(PI * t), pose);
	})});
	return anims;
}

std::vector<anim_t> Anims(const axSkeletalFigure &figure) {
	std::vector<int> idleBits(NUM_JOINTS);
	idleBits[CHEST] = Q;
	idleBits[HEAD] = Q;
	std::vector<int> walkBits(NUM_JOINTS);
	walkBits[ORIGIN] = 1;
	walkBits[HIPS] = 4;
	for (int j : {THIGH_LEFT, THIGH_RIGHT, KNEE_LEFT, KNEE_RIGHT, SHOULDER_LEFT, SHOULDER_RIGHT, ELBOW_LEFT,
			 ELBOW_RIGHT}) {
		walkBits[j] = Q;
	}
	std::vector<int> runBits(NUM_JOINTS);
	runBits[ORIGIN] = 1;
	runBits[HIPS] = 4 | Q;
	for (int j : {SPINE, CHEST, HEAD, THIGH_LEFT, THIGH_RIGHT, KNEE_LEFT, KNEE_RIGHT, FOOT_LEFT, FOOT_RIGHT,
			 SHOULDER_LEFT, SHOULDER_RIGHT, ELBOW_LEFT, ELBOW_RIGHT}) {
		runBits[j] = Q;
	}
	std::vector<int> painBits(NUM_JOINTS);
	for (int j : {CHEST, NECK, HEAD, SHOULDER_LEFT, SHOULDER_RIGHT}) {
		painBits[j] = Q;
	}
	std::vector<int> deathBits(NUM_JOINTS);
	deathBits[HIPS] = T | Q;
	for (int j : {HEAD, THIGH_LEFT, THIGH_RIGHT, KNEE_LEFT, KNEE_RIGHT, SHOULDER_LEFT, SHOULDER_RIGHT}) {
		deathBits[j] = Q;
	}

	// The fall lowers the hips until the lowest corner of the last pose
	// touches the floor; the root's plate stays there.
	pose_t fallen = RestPose(figure);
	Death(1.0, 0.0, fallen);
	const std::vector<axSkeletalFigure::joint_t> lying = figure.Posed(LocalPoses(figure, fallen));
	double hipsDrop = 1e30;
	for (size_t m = 0; m < figure.meshes.size(); m++) {
		const std::vector<axVec3> points = figure.Positions(static_cast<int>(m), lying);
		for (size_t v = 0; v < points.size(); v++) {
			if (figure.meshes[m].verts[v].weights[0].joint != ORIGIN) {
				hipsDrop = std::min(hipsDrop, static_cast<double>(points[v].z));
			}
		}
	}

	std::vector<anim_t> anims;
	// 2 s, 1 s, 0.6 s, 0.5 s and 1.5 s at these frame counts and rates;
	// the walk is the figure's own.
	anims.push_back({"idle", MakeAnim(figure, 49, 24, idleBits, [](double t, pose_t &pose) {
		const double phase = 2.0 * PI * t;
		pose.axis[CHEST] = Turn(LATERAL, 2.5 * Sin(phase));
		pose.axis[HEAD] = Turn(UP, 12.0 * Sin(phase)) * Turn(LATERAL, 3.0 * Sin(2.0 * phase));
	})});
	anims.push_back({"walk", figure.ToMd5Anim(walkBits)});
	anims.push_back({"run", MakeAnim(figure, 16, 25, runBits, [](double t, pose_t &pose) {
		Gait(t, 96.0, 1.5, 12.0, pose);
	})});
	anims.push_back({"pain", MakeAnim(figure, 13, 24, painBits, [](double t, pose_t &pose) {
		const double w = Sin(PI * t);
		pose.axis[CHEST] = Turn(LATERAL, -18.0 * w);
		pose.axis[NECK] = Turn(LATERAL, -8.0 * w);
		pose.axis[HEAD] = Turn(LATERAL, -22.0 * w);
		pose.axis[SHOULDER_LEFT] = Turn(FORWARD, 20.0 * w);
		pose.axis[SHOULDER_RIGHT] = Turn(FORWARD, -20.0 * w);
	})});
	anims.push_back({"death", MakeAnim(figure, 37, 24, deathBits,
								  [hipsDrop](double t, pose_t &pose) { Death(t, hipsDrop, pose); })});
	// One frame of the rest pose each: the ragdoll's bodies and the walk IK's
	// legs are measured on it.
	const std::vector<int> still(NUM_JOINTS);
	for (const char *name : {"af_pose", "ik_pose"}) {
		anims.push_back({name, MakeAnim(figure, 1, 24, still, [](double, pose_t &) {})});
	}
	// A blink: the eyelids drop over the eyes and rise again in 1/6 s.
	std::vector<int> blinkBits(NUM_JOINTS);
	blinkBits[EYELID_LEFT] = 1 | 4;
	blinkBits[EYELID_RIGHT] = 1 | 4;
	anims.push_back({"blink", MakeAnim(figure, 5, 24, blinkBits, [](double t, pose_t &pose) {
		const double w = Sin(PI * t);
		for (int j : {EYELID_LEFT, EYELID_RIGHT}) {
			pose.offset[j].x += 0.3 * w;
			pose.offset[j].z -= 1.0 * w;
		}
	})});
	// The attacks, 0.7 s and 0.8 s at 20 frames a second: the right arm
	// draws back and swipes down across the body, or points ahead to spit
	// from the hand at frame 10.
	std::vector<int> attackBits(NUM_JOINTS);
	for (int j : {CHEST, SHOULDER_RIGHT, ELBOW_RIGHT}) {
		attackBits[j] = Q;
	}
	anims.push_back({"melee", MakeAnim(figure, 15, 20, attackBits, [](double t, pose_t &pose) {
		const double draw = Smooth(t / 0.45) * (1.0 - Smooth((t - 0.45) / 0.2));
		const double swing = Smooth((t - 0.45) / 0.2) * (1.0 - Smooth((t - 0.7) / 0.3));
		pose.axis[CHEST] = Turn(UP, 20.0 * draw - 25.0 * swing);
		pose.axis[SHOULDER_RIGHT] = Turn(LATERAL, 120.0 * draw - 60.0 * swing);
		pose.axis[ELBOW_RIGHT] = Turn(LATERAL, -30.0 * draw);
	})});
	anims.push_back({"range_attack", MakeAnim(figure, 17, 20, attackBits, [](double t, pose_t &pose) {
		const double raise = Smooth(t / 0.55) * (1.0 - Smooth((t - 0.7) / 0.3));
		pose.axis[SHOULDER_RIGHT] = Turn(LATERAL, -85.0 * raise);
		pose.axis[CHEST] = Turn(UP, 10.0 * raise);
	})});
	return anims;
}

}  // namespace axVornFigure
