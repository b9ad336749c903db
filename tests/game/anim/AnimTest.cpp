// The animation tests' fixture: declarations, meshes and the animation cache.
#include "tests/game/anim/AnimTest.h"

#include <cmath>

#include "framework/decl/DeclManager.h"
#include "game/GameWorld.h"
#include "game/anim/AnimManager.h"
#include "game/framework/Class.h"
#include "game/framework/Event.h"
#include "framework/services/ModelManager.h"
#include "renderer/trisurf/TriSurf.h"

// Starts and stops the engine parts the animation tests need, and generates the test figure's
// skeleton, mesh and animations as descriptions that the md5 writers turn into file text. Figure()
// ties these together: it adds the files, reads the declarations again and looks up the
// definition. SetUp remembers the session it replaces so that TearDown can put it back, and it
// clears the recorder last so that startup output does not reach a test.
void axAnimTest::SetUp() {
	savedSession = session;
	session = &quietSession;
	gameLocal.time = 0;
	gameLocal.framenum = 0;
	gameLocal.random.SetSeed(0);
	ReloadDecls();
	R_InitTriSurfData();
	renderModelManager->Init();
	axClass::InitClasses();
	axEvent::Init();
	common->Clear();
}

void axAnimTest::TearDown() {
	axEvent::Shutdown();
	axClass::ShutdownClasses();
	// In the engine's order: the declarations, which hold references to the
	// animations, go before the game and its animation cache.
	renderModelManager->Shutdown();
	R_ShutdownTriSurfData();
	declManager->Shutdown();
	animManager.Shutdown();
	session = savedSession;
}

void axAnimTest::ReloadDecls() {
	// Shutting down first drops the earlier definitions and registrations, so both are registered
	// again and a definition obtained before must be looked up anew. The "model" kind comes before
	// the folder, whose files contain such definitions.
	declManager->Shutdown();
	declManager->Init();
	declManager->RegisterDeclType("model", DECL_MODELDEF, axDeclAllocatorOf<axDeclModelDef>);
	declManager->RegisterDeclFolder("def", ".def", DECL_ENTITYDEF);
}

void axAnimTest::AddFigureFiles() {
	files.AddFile(FIGURE_MESH, WriteMd5Mesh(TestMesh()));
	const struct {
		const char *name;
		int frames, rate;
	} anims[] = {{"idle", 10, 24}, {"walk", 25, 24}, {"walk_b", 25, 24}, {"walk_c", 25, 24},
		{"walk_slow", 13, 12}, {"walk_fast", 25, 48}, {"run", 16, 24}};
	for (const auto &a : anims) {
		// 63 sets all six component bits, so every joint both moves and turns; 7 would animate the
		// translations only.
		files.AddFile(std::string("models/test/") + a.name + ".md5anim",
			WriteMd5Anim(TestAnim(a.frames, a.rate, 63, WavyValue)));
	}
}

const axDeclModelDef *axAnimTest::Figure() {
	AddFigureFiles();
	files.AddFile("def/figure.def", FIGURE_DEF);
	ReloadDecls();
	common->Clear();
	return ModelDef("figure");
}

const axDeclModelDef *axAnimTest::ModelDef(const char *name) {
	// With false, an unknown name gives null instead of a made-up default. The cast holds because
	// this kind is registered with the allocator of axDeclModelDef.
	return static_cast<const axDeclModelDef *>(declManager->FindType(DECL_MODELDEF, name, false));
}

bool axAnimTest::Warned(const std::string &part) const {
	for (const std::string &warning : TestCommon().warnings) {
		if (warning.find(part) != std::string::npos) {
			return true;
		}
	}
	return false;
}

axMd5Desc TestMesh() {
	axMd5Desc desc;
	// The order must match the TJ_ values, since parents are given as indices into this list and
	// tests index joints by those constants. Positions are in model space, not relative to the
	// parent.
	desc.joints = {
		{"origin", -1, {0, 0, 0}, {0, 0, 0}},
		{"hips", 0, {0, 0, 36}, {0, 0, 0}},
		{"spine", 1, {0, 0, 42}, {0, 0, 0}},
		{"chest", 2, {0, 0, 52}, {0, 0, 0}},
		{"neck", 3, {0, 0, 60}, {0, 0, 0}},
		{"head", 4, {0, 0, 64}, {0, 0, 0}},
		{"eyelid_left", 5, {2, 4, 68}, {0, 0, 0}},
		{"eyelid_right", 5, {-2, 4, 68}, {0, 0, 0}},
		{"thigh_left", 1, {6, 0, 34}, {0, 0, 0}},
		{"knee_left", 8, {6, 0, 18}, {0, 0, 0}},
		{"thigh_right", 1, {-6, 0, 34}, {0, 0, 0}},
		{"knee_right", 10, {-6, 0, 18}, {0, 0, 0}},
	};
	axMd5Desc::mesh_t mesh;
	mesh.shader = "models/test/figure";
	mesh.verts = {{{0, 0}, 0, 1}, {{1, 0}, 1, 1}, {{0, 1}, 2, 1}, {{0, 0}, 3, 1}, {{1, 0}, 4, 1}, {{0, 1}, 5, 1}};
	mesh.tris = {0, 2, 1, 3, 5, 4};
	// Each vertex has one full weight: the first three follow joint 0, the last three joint 5, the
	// head.
	mesh.weights = {{0, 1, {-4, 0, 0}}, {0, 1, {4, 0, 0}}, {0, 1, {0, 0, 8}}, {5, 1, {-2, 0, 0}},
		{5, 1, {2, 0, 0}}, {5, 1, {0, 0, 6}}};
	desc.meshes = {mesh};
	return desc;
}

axMd5AnimDesc TestAnim(int numFrames, int frameRate, int animBits,
	const std::function<float(int, int, int)> &value) {
	const axMd5Desc mesh = TestMesh();
	axMd5AnimDesc desc;
	desc.frameRate = frameRate;
	for (const axMd5Desc::joint_t &j : mesh.joints) {
		desc.joints.push_back({j.name, j.parent, animBits, 0, {j.pos[0], j.pos[1], j.pos[2]}, {0, 0, 0}});
	}
	AssignMd5AnimComponents(desc);
	for (int f = 0; f < numFrames; f++) {
		std::vector<float> frame;
		for (int j = 0; j < TJ_COUNT; j++) {
			for (int c = 0; c < 6; c++) {
				// Only animated components are stored, joint by joint, so a frame holds 36 values
				// for bits 7 and 72 for bits 63.
				if (animBits & (1 << c)) {
					frame.push_back((c < 3 ? mesh.joints[j].pos[c] : 0.0f) + value(f, j, c));
				}
			}
		}
		desc.frames.push_back(frame);
		// The box grows with the frame, from 10 to each side and 70 high at frame 0 to 12 and 72
		// at frame 2, so frames can be told apart by their bounds.
		const float spread = 10.0f + static_cast<float>(f);
		desc.bounds.push_back({{-spread, -spread, 0}, {spread, spread, 70.0f + static_cast<float>(f)}});
	}
	return desc;
}

float WavyValue(int frame, int joint, int component) {
	const float phase = static_cast<float>(frame) * 0.37f + static_cast<float>(joint) * 0.61f;
	// With 0.3 as the limit, the squares of x, y and z sum to at most 0.27, which leaves a real w
	// for a unit quaternion.
	return component < 3 ? 2.0f * std::sin(phase + static_cast<float>(component)) :
						   0.3f * std::sin(phase * 0.5f + static_cast<float>(component));
}
