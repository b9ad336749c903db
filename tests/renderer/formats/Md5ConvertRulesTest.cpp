// The conversion options acting alike in every format: origins, renamed roots and prefixes.
#include <functional>
#include <string>
#include <vector>

#include "lib/math/Angles.h"
#include "renderer/formats/Md5ConvertCommon.h"
#include "tests/renderer/formats/Md5ConvertTest.h"

namespace {

// The figure with its root named "root", so that renaming shows.
class Md5ConvertRulesTest : public Md5ConvertTest {
protected:
	// The root is renamed before the fixtures are written, so each format's files carry the name
	// "root". With a root already called "origin", the rename checks could not fail.
	void SetUp() override {
		axSkeletalFigure figure = VornFigure();
		figure.joints[0].name = "root";
		AddFixtures(figure);
	}
};

// One format as the tests name it: anim is the name passed to Convert, since "psa" brings in the
// PSK mesh too, and mesh mostly labels failures. The prefixes are what the converters put at the
// start of each record's command line.
struct format_t {
	const char *mesh;
	const char *anim;
	const char *meshPrefix;
	const char *animPrefix;
};

// The prefixes keep their trailing space because option text follows directly. The glTF mesh and
// walk prefixes differ in wording, so one cannot stand in for the other.
const format_t formats[] = {
	{"psk", "psa", "Convert from unreal psk file: ", "Convert from unreal psa file: "},
	{"iqm", "iqm", "Convert from iqm file: ", "Convert from iqm file: "},
	{"gltf", "gltf", "Convert from khronos gltf/glb file: ", "Convert from gltf/glb file: "},
	{"smd", "smd", "Convert from source smd file: ", "Convert from source smd file: "},
};

// Every vertex of every mesh skinned in the bind pose.
std::vector<axVec3> BindPoints(const axMd5MeshFile &mesh) {
	// Weights are relative to their joints, so the transforms come from this mesh's own joints. A
	// conversion that moved joints and weights differently would show up in the points.
	axList<axMd5JointTransform> transforms;
	mesh.BuildJointTransforms(transforms);
	std::vector<axVec3> points;
	for (int m = 0; m < mesh.meshes.Num(); m++) {
		for (int v = 0; v < mesh.meshes[m].verts.Num(); v++) {
			points.push_back(R_Md5SkinnedPosition(mesh.meshes[m], mesh.meshes[m].verts[v], transforms));
		}
	}
	return points;
}

// Compares b's joints with those of a from firstA on; a firstA of 1 skips an added origin, so a's
// joint 1 meets b's joint 0. Each frame of a therefore needs at least firstA + b.joints.Num()
// joints. Unlike SameRotation, there is no second try with the negated quaternion.
bool SameFrames(const axMd5AnimFile &a, int firstA, const axMd5AnimFile &b) {
	if (a.frames.Num() != b.frames.Num()) {
		return false;
	}
	for (int f = 0; f < a.frames.Num(); f++) {
		for (int j = 0; j < b.joints.Num(); j++) {
			const axMd5JointFrame &x = a.frames[f].joints[j + firstA];
			const axMd5JointFrame &y = b.frames[f].joints[j];
			if (!x.origin.Compare(y.origin, 1e-4f) || !x.orientation.Compare(y.orientation, 1e-4f)) {
				return false;
			}
		}
	}
	return true;
}

}

// The whole string is compared here, trailing space included, so a converter that wrote out
// default values would fail.
TEST_F(Md5ConvertRulesTest, WithoutOptionsTheCommandLinesAreThePrefixesAlone) {
	for (const format_t &format : formats) {
		axMd5MeshFile mesh;
		axMd5AnimFile anim;
		ASSERT_TRUE(Convert(format.anim, mesh, anim)) << format.mesh;
		EXPECT_STREQ(format.meshPrefix, mesh.commandline.Text());
		EXPECT_STREQ(format.animPrefix, anim.commandline.Text());
	}
}

TEST_F(Md5ConvertRulesTest, EachOptionActsAsItsTextSaysInEveryFormat) {
	const axVec3 offset(10.0f, 0.0f, 0.0f);
	// A zero offset passed by pointer still counts as an option: it must appear in the command
	// line, with its sign as "-0", and yet move nothing.
	const axVec3 zero(-0.0f, 0.0f, 0.0f);
	const axMat3 turn = axAngles(0.0f, 90.0f, 0.0f).ToMat3();
	axMat3 nearIdentity = axMat3::identity;
	// A matrix this close to the identity must leave points and frames as they were, though the
	// option is still written to the command line.
	nearIdentity[0][1] = 5e-7f;
	// The cases hold pointers to these locals and one lambda captures r by reference, so they must
	// live until the loop below is done.
	const axMat3 r = turn;
	// Each case: its options, the text after the prefix, and what it does to
	// the mesh and walk of the plain conversion.
	struct case_t {
		const char *name;
		// Filled in the order flags, offset, rotation, scale; members left out keep their
		// defaults.
		md5TestOptions_t options;
		const char *text;
		// Called with the plain mesh and walk first, then the mesh and walk made with the options.
		std::function<void(const axMd5MeshFile &, const axMd5AnimFile &, const axMd5MeshFile &, const axMd5AnimFile &)>
			check;
	};
	const case_t cases[] = {
		{"addOrigin", {MD5CONVERT_ADD_ORIGIN}, "addOrigin",
			[](const axMd5MeshFile &base, const axMd5AnimFile &baseAnim, const axMd5MeshFile &mesh,
				const axMd5AnimFile &anim) {
				ASSERT_EQ(base.joints.Num() + 1, mesh.joints.Num());
				EXPECT_STREQ("origin", mesh.joints[0].name.Text());
				EXPECT_EQ(-1, mesh.joints[0].parent);
				EXPECT_EQ(0, mesh.joints[1].parent);
				EXPECT_STREQ(base.joints[0].name.Text(), mesh.joints[1].name.Text());
				// The added joint takes index 0 and pushes the others up by one, so a weight on
				// joint 3 must now name joint 4.
				for (int m = 0; m < mesh.meshes.Num(); m++) {
					for (int w = 0; w < mesh.meshes[m].weights.Num(); w++) {
						EXPECT_EQ(base.meshes[m].weights[w].joint + 1, mesh.meshes[m].weights[w].joint);
					}
				}
				// The added joint stands still in each frame: zero position, and a compressed
				// quaternion of three zeros, which is no rotation.
				for (int f = 0; f < anim.frames.Num(); f++) {
					EXPECT_TRUE(anim.frames[f].joints[0].origin.Compare(axVec3(0, 0, 0)));
					EXPECT_TRUE(anim.frames[f].joints[0].orientation.Compare(axCQuat(0, 0, 0)));
				}
				EXPECT_TRUE(SameFrames(anim, 1, baseAnim));
			}},
		{"renameOrigin", {MD5CONVERT_RENAME_ORIGIN}, "renameOrigin",
			[](const axMd5MeshFile &base, const axMd5AnimFile &baseAnim, const axMd5MeshFile &mesh,
				const axMd5AnimFile &anim) {
				ASSERT_EQ(base.joints.Num(), mesh.joints.Num());
				EXPECT_STREQ("origin", mesh.joints[0].name.Text());
				EXPECT_STREQ("origin", anim.joints[0].name.Text());
				// Renaming changes a name only, so joint indexes and keys line up without a shift.
				EXPECT_TRUE(SameFrames(anim, 0, baseAnim));
			}},
		{"scale", {0, nullptr, nullptr, 2.0f}, "scale=2",
			[](const axMd5MeshFile &base, const axMd5AnimFile &, const axMd5MeshFile &mesh, const axMd5AnimFile &) {
				for (int j = 0; j < mesh.joints.Num(); j++) {
					EXPECT_TRUE(mesh.joints[j].origin.Compare(2.0f * base.joints[j].origin, 1e-4f)) << j;
				}
				for (int m = 0; m < mesh.meshes.Num(); m++) {
					for (int w = 0; w < mesh.meshes[m].weights.Num(); w++) {
						// Weight positions are offsets from their joints, so they must scale along
						// with the joint origins or the skin would keep its old size around a
						// larger skeleton.
						EXPECT_TRUE(mesh.meshes[m].weights[w].position.Compare(
							2.0f * base.meshes[m].weights[w].position, 1e-4f));
					}
				}
			}},
		{"offset", {0, &offset, nullptr, 2.0f}, "scale=2, offset=(10 0 0)",
			[](const axMd5MeshFile &base, const axMd5AnimFile &, const axMd5MeshFile &mesh, const axMd5AnimFile &) {
				for (int j = 0; j < mesh.joints.Num(); j++) {
					// The offset is added before the scale: 2 * (x + 10) is 2 * x + 20, so an x of
					// 1 becomes 22. Scaling first would give 12.
					EXPECT_TRUE(mesh.joints[j].origin.Compare(2.0f * base.joints[j].origin + axVec3(20, 0, 0), 1e-3f));
				}
				const std::vector<axVec3> a = BindPoints(base), b = BindPoints(mesh);
				for (size_t i = 0; i < a.size(); i++) {
					EXPECT_TRUE(b[i].Compare(2.0f * a[i] + axVec3(20, 0, 0), 1e-3f)) << i;
				}
			}},
		{"zero offset", {0, &zero}, "offset=(-0 0 0)",
			[](const axMd5MeshFile &base, const axMd5AnimFile &, const axMd5MeshFile &mesh, const axMd5AnimFile &) {
				// Compared with == instead of a tolerance, since adding zero should change no
				// point.
				EXPECT_EQ(BindPoints(base), BindPoints(mesh));
				EXPECT_TRUE(mesh.joints[0].origin.Compare(base.joints[0].origin));
			}},
		{"rotation", {0, nullptr, &r}, "rotation=(0 90 0)",
			[&r](const axMd5MeshFile &base, const axMd5AnimFile &, const axMd5MeshFile &mesh, const axMd5AnimFile &) {
				for (int j = 0; j < mesh.joints.Num(); j++) {
					// The vector stands on the left of the matrix, the same order as for the
					// skinned points below. Swapping it would turn the other way.
					EXPECT_TRUE(mesh.joints[j].origin.Compare(base.joints[j].origin * r, 1e-3f)) << j;
				}
				const std::vector<axVec3> a = BindPoints(base), b = BindPoints(mesh);
				for (size_t i = 0; i < a.size(); i++) {
					EXPECT_TRUE(b[i].Compare(a[i] * r, 1e-3f)) << i;
				}
			}},
		{"identity", {0, nullptr, &nearIdentity}, "rotation=(",
			[](const axMd5MeshFile &base, const axMd5AnimFile &baseAnim, const axMd5MeshFile &mesh,
				const axMd5AnimFile &anim) {
				EXPECT_EQ(BindPoints(base), BindPoints(mesh));
				EXPECT_TRUE(SameFrames(anim, 0, baseAnim));
			}},
	};
	for (const format_t &format : formats) {
		axMd5MeshFile base;
		axMd5AnimFile baseAnim;
		// The plain conversion is made once per format and serves as the reference for all the
		// cases.
		ASSERT_TRUE(Convert(format.anim, base, baseAnim)) << format.mesh;
		for (const case_t &c : cases) {
			SCOPED_TRACE(std::string(format.mesh) + " " + c.name);
			axMd5MeshFile mesh;
			axMd5AnimFile anim;
			ASSERT_TRUE(Convert(format.anim, mesh, anim, c.options));
			// Only as many characters as the expected text has are compared. For SMD and "scale=2"
			// that is 30 + 7 = 37. This lets the near-identity case expect just "rotation=("
			// without fixing the printed angles.
			EXPECT_EQ(std::string(format.meshPrefix) + c.text, std::string(mesh.commandline.Text()).substr(
				0, std::string(format.meshPrefix).size() + std::string(c.text).size()));
			EXPECT_EQ(std::string(format.animPrefix) + c.text, std::string(anim.commandline.Text()).substr(
				0, std::string(format.animPrefix).size() + std::string(c.text).size()));
			c.check(base, baseAnim, mesh, anim);
		}
	}
}

TEST_F(Md5ConvertRulesTest, BothFlagsGiveTwoOriginsAndTheRenamedRootKeepsItsKeys) {
	for (const format_t &format : formats) {
		SCOPED_TRACE(format.mesh);
		axMd5MeshFile base, mesh;
		axMd5AnimFile baseAnim, anim;
		ASSERT_TRUE(Convert(format.anim, base, baseAnim));
		// With both flags the added joint is joint 0 and the file's own root moves to joint 1,
		// whether or not it is renamed.
		ASSERT_TRUE(Convert(format.anim, mesh, anim, {MD5CONVERT_ADD_ORIGIN | MD5CONVERT_RENAME_ORIGIN}));
		EXPECT_STREQ("origin", mesh.joints[0].name.Text());
		// IQM and SMD rename a root only without the added one.
		const bool renamed = std::string(format.mesh) == "psk" || std::string(format.mesh) == "gltf";
		EXPECT_STREQ(renamed ? "origin" : "root", mesh.joints[1].name.Text());
		// Keys are checked past the added joint, so a renamed root that lost its link to the
		// walk's tracks would differ from the plain conversion.
		EXPECT_TRUE(SameFrames(anim, 1, baseAnim));
		EXPECT_FALSE(Warned("Bone not found"));
	}
}
