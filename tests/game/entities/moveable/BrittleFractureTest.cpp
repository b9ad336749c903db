// Breakable panes: their keys, shards, marks, shattering and saves.
#include "game/entities/moveable/BrittleFracture.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

#include "game/GameLocal.h"
#include "game/physics/ClipModel.h"
#include "lib/core/BitMsg.h"
#include "renderer/material/Material.h"
#include "renderer/models/Model.h"
#include "renderer/trisurf/TriSurf.h"
#include "tests/game/entities/mover/MoverTest.h"
#include "tests/support/MeshFileWriters.h"

namespace {

// Panes of the game's glass class in the mover room, their sounds named
// apart; "test_hit" names a shatter sound of its own, "test_plain" none.
class BrittleFractureTest : public axMoverTest {
protected:
	void SetUp() override {
		decls.AddDeclFile("def/glasstest.def",
			"entityDef test_glass { \"spawnclass\" \"axBrittleFracture\" \"model\" \"models/test/pane.obj\" "
			"\"snd_shatter\" \"shatter\" \"snd_bullethole\" \"bullethole\" \"mtr_decal\" \"textures/test/hole\" }\n"
			"entityDef test_hit { \"damage\" \"5\" \"snd_shatter\" \"hit_shatter\" }\n"
			"entityDef test_plain { \"damage\" \"5\" }\n"
			"entityDef test_kill { \"damage\" \"1000\" }\n");
		decls.AddDeclFile("sound/glasstest.sndshd",
			"shatter { sound/tone.wav }\nbullethole { sound/tone.wav }\nhit_shatter { sound/tone.wav }\n");
		axMoverTest::SetUp();
		// 128 x 128 in two triangles, and a 3 x 3 grid of 8-unit cells.
		decls.AddFile("models/test/pane.obj", WriteOBJ(PaneMesh("textures/test/glass", 1, 128.0f)));
		decls.AddFile("models/test/grid.obj", WriteOBJ(PaneMesh("textures/test/glass", 3, 8.0f)));
		decls.AddFile("models/test/grid4.obj", WriteOBJ(PaneMesh("textures/test/glass", 4, 8.0f)));
	}
	axBrittleFracture *Pane(const char *name, std::initializer_list<std::pair<const char *, const char *>> args = {}) {
		axDict dict;
		dict.Set("classname", "test_glass");
		dict.Set("name", name);
		dict.Set("origin", "128 0 64");
		for (const auto &kv : args) {
			dict.Set(kv.first, kv.second);
		}
		axEntity *ent = nullptr;
		EXPECT_TRUE(gameLocal.SpawnEntityDef(dict, &ent)) << name;
		ServiceEvents();
		return static_cast<axBrittleFracture *>(ent);
	}
	// The pane with every triangle a shard of its own; within the radius of
	// a shard's centre lies no other's unless the radius is given.
	axBrittleFracture *Grid(const char *name, const char *radius = "3") {
		return Pane(name, {{"model", "models/test/grid.obj"}, {"maxShatterRadius", radius}, {"minShatterRadius", "1"}});
	}
	int Starts(const axEntity *ent, const std::string &sound) {
		if (!ent->GetSoundEmitter()) {
			return 0;
		}
		int starts = 0;
		for (const std::string &call : soundWorld.Emitter(ent->GetSoundEmitter()->Index())->calls) {
			starts += call.rfind("start " + sound + " ", 0) == 0;
		}
		return starts;
	}
	static int Fallen(const axBrittleFracture *pane) {
		int fallen = 0;
		for (int i = 0; i < pane->NumShards(); i++) {
			fallen += pane->Shard(i).HasFallen();
		}
		return fallen;
	}
	static axVec3 Centre(const axBrittleFracture *pane, int i) { return pane->Shard(i).collision->GetOrigin(); }
	static void Tic(axEntity *ent) {
		gameLocal.previousTime = gameLocal.time;
		gameLocal.time += 16;
		ent->Think();
	}
	static void Kill(axBrittleFracture *pane) {
		pane->Damage(nullptr, nullptr, axVec3(1.0f, 0.0f, 0.0f), "test_kill", 1.0f, -1);
		ASSERT_TRUE(pane->IsShattered());
	}
};

TEST_F(BrittleFractureTest, TheSpawnKeysAreHeldWithinTheirLimits) {
	const struct {
		const char *key;
		const char *value;
		float (axBrittleFracture::*get)() const;
		float expected;
	} cases[] = {
		{"maxShardArea", "50", &axBrittleFracture::GetMaxShardArea, 100.0f},
		{"maxShardArea", "20000", &axBrittleFracture::GetMaxShardArea, 10000.0f},
		{"friction", "2", &axBrittleFracture::GetFriction, 1.0f},
		{"shardMass", "0", &axBrittleFracture::GetShardMass, 0.001f},
	};
	for (const auto &c : cases) {
		axBrittleFracture *pane = Pane(c.key, {{c.key, c.value}});
		EXPECT_FLOAT_EQ((pane->*c.get)(), c.expected) << c.key << " " << c.value;
		EXPECT_EQ(pane->spawnArgs.GetString("bleed"), std::string("1"));
		EXPECT_EQ(pane->health, 40);
		delete pane;
	}
}

// Every shard is smaller than the largest allowed, and together they are
// the pane: the same area, each centre on the pane's face, also when the
// pane is turned.
TEST_F(BrittleFractureTest, TheCutGivesSmallShardsCoveringThePane) {
	for (const char *angle : {"0", "90"}) {
		axBrittleFracture *pane = Pane(angle, {{"angle", angle}});
		ASSERT_GT(pane->NumShards(), 128 * 128 / 200);
		float area = 0.0f;
		const bool turned = angle[0] == '9';
		for (int i = 0; i < pane->NumShards(); i++) {
			const glassShard_t &shard = pane->Shard(i);
			EXPECT_LT(shard.outline.GetArea(), 200.0f);
			EXPECT_NEAR(shard.outline.GetCenter().Length(), 0.0f, 0.01f) << "about the shard's centre";
			area += shard.outline.GetArea();
			const axVec3 centre = Centre(pane, i);
			// The pane stands across x at 128, or across y at 0 turned.
			EXPECT_NEAR(turned ? centre.y : centre.x, turned ? 0.0f : 128.0f, 0.01f) << angle;
			EXPECT_LE(std::fabs(turned ? centre.x - 128.0f : centre.y), 64.0f) << angle;
			EXPECT_LE(std::fabs(centre.z - 64.0f), 64.0f) << angle;
			EXPECT_EQ(shard.collision->GetContents(), CONTENTS_SOLID) << "the surface's contents";
		}
		EXPECT_NEAR(area, 128.0f * 128.0f, 1.0f);
		delete pane;
	}
}

// Triangles below the largest area are shards as they stand; shards meet
// where triangles share an edge, never at a corner alone, and only the
// border's hold the pane in its frame.
TEST_F(BrittleFractureTest, SmallTrianglesAreShardsLinkedByTheirEdges) {
	axBrittleFracture *pane = Grid("grid");
	ASSERT_EQ(pane->NumShards(), 18);
	int links = 0;
	for (int i = 0; i < pane->NumShards(); i++) {
		const glassShard_t &shard = pane->Shard(i);
		int shared = 0;
		for (bool edge : shard.edgeShared) {
			shared += edge;
		}
		EXPECT_EQ(shard.adjacent.Num(), shared) << i;
		links += shard.adjacent.Num();
		// Cell k = 3 z + y gives shards 2 k (its right and lower edges) and
		// 2 k + 1 (its left and upper edges).
		const int y = i / 2 % 3, z = i / 6;
		const bool border = i % 2 ? y == 0 || z == 2 : y == 2 || z == 0;
		EXPECT_EQ(shard.touchesFrame, border) << i;
	}
	// Six grid edges each way inside the pane and nine diagonals.
	EXPECT_EQ(links, 2 * 21);
	// The first cell's lower triangle and the middle cell's upper one meet
	// at the middle cell's corner only.
	const glassShard_t &corner = pane->Shard(0);
	EXPECT_EQ(corner.adjacent.FindIndex(const_cast<glassShard_t *>(&pane->Shard(9))), -1);
	EXPECT_EQ(corner.adjacent.FindIndex(const_cast<glassShard_t *>(&pane->Shard(1))) != -1, true);
}

TEST_F(BrittleFractureTest, APaneCutIntoMoreShardsThanItsEntityHoldsIsRefused) {
	decls.AddFile("models/test/huge.obj", WriteOBJ(PaneMesh("textures/test/glass", 1, 8192.0f)));
	axBrittleFracture *pane = Pane("huge", {{"model", "models/test/huge.obj"}, {"maxShardArea", "100"}});
	EXPECT_NE(common->printed.find("axBrittleFracture 'huge': cut into more than 4096 shards (maxShardArea 100), "
								   "the pane is refused\n"),
		std::string::npos)
		<< common->printed;
	EXPECT_EQ(pane->NumShards(), 0);
	const int num = pane->entityNumber;
	Tic(pane);
	ServiceEvents();
	EXPECT_EQ(gameLocal.entities[num], nullptr) << "gone at its first think";
}

// Whole, the pane takes marks but no impulse, force or touch; killed, it
// no longer blocks and the first touch breaks out what lies about the
// touched shard.
TEST_F(BrittleFractureTest, AWholePaneOnlyTakesMarksAndAKilledOneBreaksWhereTouched) {
	axBrittleFracture *pane = Grid("grid", "10");
	axTestEntity *other = SpawnTest("other", {{"origin", "100 0 64"}});
	pane->ApplyImpulse(other, 4, Centre(pane, 4), axVec3(100.0f, 0.0f, 0.0f));
	pane->AddForce(other, 4, Centre(pane, 4), axVec3(100.0f, 0.0f, 0.0f));
	axTraceResult touch = {};
	touch.c.clipIdentifier = 4;
	pane->ProcessEvent(&EV_Touch, static_cast<axEntity *>(other), &touch);
	EXPECT_EQ(Fallen(pane), 0);

	const struct {
		const char *damageDef;
		const char *sound;
	} hits[] = {{"test_hit", "hit_shatter"}, {"test_plain", "bullethole"}, {nullptr, "bullethole"}};
	for (const auto &hit : hits) {
		axTraceResult trace = {};
		trace.c.point = Centre(pane, 8);
		trace.c.normal.Set(-1.0f, 0.0f, 0.0f);
		const int before = Starts(pane, hit.sound);
		pane->AddDamageEffect(trace, axVec3(1.0f, 0.0f, 0.0f), hit.damageDef);
		EXPECT_EQ(Starts(pane, hit.sound), before + 1) << (hit.damageDef ? hit.damageDef : "none");
	}
	// The 40-unit square about the middle reaches every shard of the grid.
	for (int i = 0; i < pane->NumShards(); i++) {
		EXPECT_EQ(pane->Shard(i).decalPolys.Num(), 3) << i;
	}
	EXPECT_EQ(pane->Shard(0).collision->GetContents(), CONTENTS_SOLID);

	Kill(pane);
	EXPECT_EQ(pane->Shard(0).collision->GetContents(), CONTENTS_RENDERMODEL | CONTENTS_TRIGGER);
	EXPECT_EQ(Fallen(pane), 0) << "killing drops nothing";
	other->GetPhysics()->SetLinearVelocity(axVec3(50.0f, 0.0f, 0.0f));
	pane->ProcessEvent(&EV_Touch, static_cast<axEntity *>(other), &touch);
	EXPECT_EQ(Starts(pane, "shatter"), 1);
	for (int i = 0; i < pane->NumShards(); i++) {
		const bool near = (Centre(pane, i) - Centre(pane, 4)).Length() <= 10.0f;
		EXPECT_EQ(pane->Shard(i).HasFallen(), near) << i;
	}
	EXPECT_EQ(pane->Shard(4).decalPolys.Num(), 0) << "a falling shard drops its marks";
	EXPECT_TRUE(pane->thinkFlags & THINK_PHYSICS);
}

// A mark whose square lies off the pane marks no shard, yet it is heard and
// the pane is presented again.
TEST_F(BrittleFractureTest, AMarkThatMissesEveryShardIsStillHeard) {
	axBrittleFracture *pane = Grid("grid");
	pane->BecomeInactive(THINK_VISUALS);
	axTraceResult trace = {};
	trace.c.point = Centre(pane, 4) + axVec3(0.0f, 500.0f, 0.0f);
	trace.c.normal.Set(-1.0f, 0.0f, 0.0f);
	pane->AddDamageEffect(trace, axVec3(1.0f, 0.0f, 0.0f), nullptr);
	for (int i = 0; i < pane->NumShards(); i++) {
		EXPECT_EQ(pane->Shard(i).decalPolys.Num(), 0) << i;
	}
	EXPECT_EQ(Starts(pane, "bullethole"), 1);
	EXPECT_TRUE(pane->thinkFlags & THINK_VISUALS);
}

TEST_F(BrittleFractureTest, TheSpinGrowsFromTheInnerRadiusToTheOuter) {
	const struct {
		float dist, minRadius, maxRadius, spin;
	} cases[] = {
		{50.0f, 10.0f, 40.0f, 1.0f},
		{40.0f, 10.0f, 40.0f, 1.0f},
		{25.0f, 10.0f, 40.0f, std::sqrt(0.5f)},
		{10.0f, 10.0f, 40.0f, 0.0f},
		{5.0f, 10.0f, 40.0f, 0.0f},
		{0.0f, 0.0f, 40.0f, 0.0f},
		{20.0f, 20.0f, 20.0f, 0.0f},
		{21.0f, 20.0f, 20.0f, 1.0f},
	};
	for (const auto &c : cases) {
		EXPECT_FLOAT_EQ(axBrittleFracture::SpinFactor(c.dist, c.minRadius, c.maxRadius), c.spin)
			<< c.dist << " " << c.minRadius << " " << c.maxRadius;
	}
}

// Of a pane the frame holds all round only the shards within the radius
// fall, pushed by the impulse, the one exactly at it too; the group cut
// loose by the last break falls whole, spinning but unpushed.
TEST_F(BrittleFractureTest, AShatterDropsTheShardsInItsRadiusAndEveryGroupCutLoose) {
	// Within 3 of a shard's centre lies no other's.
	axBrittleFracture *pane = Grid("grid");
	Kill(pane);
	const axVec3 point = Centre(pane, 8) + axVec3(0.0f, 3.0f, 0.0f);
	pane->ShatterAt(point, axVec3(0.0f, 0.0f, -1000.0f), gameLocal.time);
	for (int i = 0; i < pane->NumShards(); i++) {
		EXPECT_EQ(pane->Shard(i).HasFallen(), i == 8) << i;
	}
	const axPhysics_RigidBody &pushed = pane->Shard(8).body;
	EXPECT_NEAR(pushed.GetLinearVelocity().z, -1000.0f * 0.1f / 20.0f, 0.001f);
	// Spun about the impulse crossed with the way out from the point: down
	// crossed with -y.
	axVec3 axis = pushed.GetAngularVelocity();
	axis.Normalize();
	EXPECT_NEAR(axis * axVec3(-1.0f, 0.0f, 0.0f), 1.0f, 0.001f);
	EXPECT_EQ(pushed.GetClipModel()->GetId(), 8) << "found by its index";

	for (int i = 0; i < pane->NumShards(); i++) {
		if (pane->Shard(i).touchesFrame) {
			pane->ShatterAt(Centre(pane, i), axVec3(0.0f, 500.0f, 0.0f), gameLocal.time);
		}
	}
	const glassShard_t &loose = pane->Shard(9);
	ASSERT_TRUE(loose.HasFallen());
	EXPECT_EQ(loose.body.GetLinearVelocity().Length(), 0.0f);
	EXPECT_GT(loose.body.GetAngularVelocity().Length(), 0.0f);
	EXPECT_EQ(Fallen(pane), 18);
}

// The shards of the middle four cells of a pane four cells a side, hung by
// a chain of shards from one that touches the frame, the rest broken out:
// when the one on the frame breaks, the middle and the chain fall together,
// as one island, at its time, unpushed.
TEST_F(BrittleFractureTest, AnIslandOfManyShardsHangsByOneChainAndFallsWithIt) {
	axBrittleFracture *pane = Pane("grid4", {{"model", "models/test/grid4.obj"}, {"maxShatterRadius", "3"},
												{"minShatterRadius", "1"}});
	Kill(pane);
	const int num = pane->NumShards();
	ASSERT_EQ(num, 32);
	const auto index = [&](const glassShard_t *shard) {
		for (int i = 0; i < num; i++) {
			if (&pane->Shard(i) == shard) {
				return i;
			}
		}
		return -1;
	};
	// The middle: the pane's origin is at 128 0 64, its cells 8 wide.
	std::vector<int> from(num, -2);
	std::vector<int> queue;
	for (int i = 0; i < num; i++) {
		const axVec3 centre = Centre(pane, i);
		if (std::fabs(centre.y) < 8.0f && std::fabs(centre.z - 64.0f) < 8.0f) {
			from[i] = -1;
			queue.push_back(i);
		}
	}
	ASSERT_EQ(queue.size(), 8u);
	const std::vector<int> middle = queue;
	// The shortest chain out to a shard on the frame.
	int end = -1;
	for (size_t q = 0; q < queue.size() && end < 0; q++) {
		for (const glassShard_t *next : pane->Shard(queue[q]).adjacent) {
			const int n = index(next);
			if (from[n] == -2) {
				from[n] = queue[q];
				queue.push_back(n);
				if (next->touchesFrame) {
					end = n;
					break;
				}
			}
		}
	}
	ASSERT_GE(end, 0);
	std::vector<int> island = middle;
	for (int i = end; from[i] >= 0; i = from[i]) {
		island.push_back(i);
	}
	for (int i : middle) {
		ASSERT_FALSE(pane->Shard(i).touchesFrame) << i;
	}
	const int first = gameLocal.time;
	for (int i = 0; i < num; i++) {
		if (std::find(island.begin(), island.end(), i) == island.end()) {
			pane->ShatterAt(Centre(pane, i), axVec3(0.0f, 0.0f, -100.0f), first);
		}
	}
	for (int i : island) {
		EXPECT_FALSE(pane->Shard(i).HasFallen()) << i << " hangs by " << end;
	}
	const int last = first + 16;
	pane->ShatterAt(Centre(pane, end), axVec3(0.0f, 0.0f, -100.0f), last);
	EXPECT_EQ(Fallen(pane), num);
	for (int i : island) {
		const glassShard_t &shard = pane->Shard(i);
		EXPECT_EQ(shard.fallTime, last) << i;
		if (i != end) {
			EXPECT_EQ(shard.groupNum, pane->Shard(middle[0]).groupNum) << i;
			EXPECT_EQ(shard.body.GetLinearVelocity().Length(), 0.0f) << i;
		}
	}
}

// Fallen shards fade from two seconds on and go after five; the pane goes
// with its last; a fallen shard still takes marks until then.
TEST_F(BrittleFractureTest, FallenShardsFadeAndGoAndThePaneGoesWithTheLast) {
	axBrittleFracture *pane = Grid("grid");
	Kill(pane);
	const int num = pane->entityNumber;
	const int start = gameLocal.time;
	pane->ShatterAt(Centre(pane, 8), axVec3(0.0f, 0.0f, 0.0f), start);
	const int fallen = Fallen(pane);
	ASSERT_EQ(fallen, 1);
	axTraceResult trace = {};
	trace.c.point = Centre(pane, 8);
	trace.c.normal.Set(-1.0f, 0.0f, 0.0f);
	pane->AddDamageEffect(trace, axVec3(1.0f, 0.0f, 0.0f), nullptr);
	EXPECT_EQ(pane->Shard(8).decalPolys.Num(), 1) << "a fallen shard keeps taking marks";
	while (gameLocal.time - start <= 5000) {
		Tic(pane);
	}
	EXPECT_EQ(pane->NumShards(), 18 - fallen);
	EXPECT_EQ(Fallen(pane), 0);
	// The rest, shard by shard, then five seconds more.
	for (int i = 0; i < pane->NumShards(); i++) {
		if (!pane->Shard(i).HasFallen()) {
			pane->ShatterAt(Centre(pane, i), axVec3(0.0f, 0.0f, 0.0f), gameLocal.time);
		}
	}
	const int last = gameLocal.time;
	while (gameLocal.entities[num] && gameLocal.time - last <= 5100) {
		Tic(pane);
		ServiceEvents();
	}
	EXPECT_EQ(gameLocal.entities[num], nullptr);
}

// The drawn model: one triangle per outline point past two, fading
// colours; rebuilt once a game time while the pane changed.
TEST_F(BrittleFractureTest, TheShardModelDrawsEveryShardAndDecalFadingTheFallen) {
	axBrittleFracture *pane = Grid("grid");
	renderView_t view = {};
	renderEntity_t *re = pane->GetRenderEntity();
	EXPECT_FALSE(axBrittleFracture::ModelCallback(re, nullptr)) << "no view";
	ASSERT_TRUE(axBrittleFracture::ModelCallback(re, &view)) << "the model made afresh is filled";
	EXPECT_FALSE(axBrittleFracture::ModelCallback(re, &view)) << "once a game time";
	Tic(pane);
	ASSERT_TRUE(axBrittleFracture::ModelCallback(re, &view)) << "presented";
	Tic(pane);
	EXPECT_FALSE(axBrittleFracture::ModelCallback(re, &view)) << "unchanged";
	ASSERT_EQ(re->hModel->NumSurfaces(), 2);
	const srfTriangles_t *shards = re->hModel->Surface(0)->geometry;
	EXPECT_EQ(shards->numVerts, 3 * 18);
	EXPECT_EQ(shards->numIndexes, 3 * 18);
	EXPECT_EQ(re->hModel->Surface(1)->geometry->numVerts, 0);
	EXPECT_TRUE(pane->GetVisualBounds().ContainsPoint(shards->verts[0].xyz));

	Kill(pane);
	const int start = gameLocal.time;
	pane->ShatterAt(Centre(pane, 8), axVec3(0.0f, 0.0f, 0.0f), start);
	axTraceResult trace = {};
	trace.c.point = Centre(pane, 0);
	trace.c.normal.Set(-1.0f, 0.0f, 0.0f);
	pane->AddDamageEffect(trace, axVec3(1.0f, 0.0f, 0.0f), nullptr);
	while (gameLocal.time < start + 3500) {
		Tic(pane);
	}
	ASSERT_TRUE(axBrittleFracture::ModelCallback(re, &view));
	const srfTriangles_t *decals = re->hModel->Surface(1)->geometry;
	EXPECT_GT(decals->numVerts, 0);
	EXPECT_EQ(decals->numIndexes, decals->numVerts) << "decals one-sided";
	std::set<int> alphas;
	shards = re->hModel->Surface(0)->geometry;
	for (int v = 0; v < shards->numVerts; v++) {
		alphas.insert(shards->verts[v].color[3]);
	}
	// Whole, and 1500 ms into the fade: half gone.
	const int faded = static_cast<int>((1.0f - (gameLocal.time - start - 2000) * 0.00033333333f) * 255.0f);
	EXPECT_EQ(alphas, (std::set<int>{faded, 255}));

	// The error shuts the map down: the pane and its render entity are gone
	// after it.
	re->entityNum = pane->entityNumber + 1;
	EXPECT_EQ(GameError([&] { axBrittleFracture::ModelCallback(re, &view); }),
		"axBrittleFracture::ModelCallback: callback with NULL game entity");
}

// The server tells its clients of decals and shatters; a client hears a
// shatter only within five seconds of it and breaks the glass all the same.
TEST_F(BrittleFractureTest, ShattersAndDecalsReachClientsWhoHearOnlyFreshShatters) {
	axBrittleFracture *pane = Grid("grid");
	Kill(pane);
	uint8_t buffer[64];
	axBitMsg msg;
	msg.Init(buffer, sizeof(buffer));
	const auto event = [&](int id, const axVec3 &point, const axVec3 &dir, int time) {
		msg.BeginWriting();
		for (int i = 0; i < 3; i++) {
			msg.WriteFloat(point[i]);
		}
		for (int i = 0; i < 3; i++) {
			msg.WriteFloat(dir[i]);
		}
		msg.BeginReading();
		return pane->ClientReceiveEvent(id, time, msg);
	};
	gameLocal.time = 10000;
	EXPECT_TRUE(event(axBrittleFracture::EVENT_SHATTER, Centre(pane, 0), axVec3(0, 0, 0), 10000 - 5000));
	EXPECT_EQ(Starts(pane, "shatter"), 0);
	EXPECT_TRUE(pane->Shard(0).HasFallen());
	EXPECT_TRUE(event(axBrittleFracture::EVENT_SHATTER, Centre(pane, 17), axVec3(0, 0, 0), 10000 - 4999));
	EXPECT_EQ(Starts(pane, "shatter"), 1);
	EXPECT_TRUE(event(axBrittleFracture::EVENT_PROJECT_DECAL, Centre(pane, 8), axVec3(-1, 0, 0), 10000));
	EXPECT_EQ(pane->Shard(8).decalPolys.Num(), 1);
	EXPECT_EQ(Starts(pane, "bullethole"), 1);

	// The server's side: both events go to every client and are kept.
	axRecordingNetworkSystem net;
	const auto savedEvents = [] {
		int count = 0;
		for (const netEvent_t *saved = gameLocalObject.savedEventQueue.Start(); saved; saved = saved->next) {
			count++;
		}
		return count;
	};
	const int saved = savedEvents();
	gameLocal.isServer = true;
	pane->ShatterAt(Centre(pane, 8), axVec3(0, 0, 0), gameLocal.time);
	axTraceResult trace = {};
	trace.c.point = Centre(pane, 8);
	trace.c.normal.Set(-1.0f, 0.0f, 0.0f);
	pane->AddDamageEffect(trace, axVec3(1.0f, 0.0f, 0.0f), nullptr);
	gameLocal.isServer = false;
	ASSERT_EQ(net.sent.size(), 2u);
	EXPECT_EQ(net.sent[0].to, net.sent[1].to);
	EXPECT_EQ(savedEvents(), saved + 2);
}

// A save keeps the shards, their marks, neighbours, fall and islands: the
// restored pane writes the same bytes, breaks as the saved one and its
// fallen shards go on time.
TEST_F(BrittleFractureTest, AHalfBrokenPaneSavesAndRestoresToTheSameBytes) {
	axBrittleFracture *pane = Grid("grid");
	Kill(pane);
	axTraceResult trace = {};
	trace.c.point = Centre(pane, 0);
	trace.c.normal.Set(-1.0f, 0.0f, 0.0f);
	pane->AddDamageEffect(trace, axVec3(1.0f, 0.0f, 0.0f), nullptr);
	const int start = gameLocal.time;
	pane->ShatterAt(Centre(pane, 8), axVec3(0.0f, 0.0f, -100.0f), start);
	Tic(pane);
	const int shards = pane->NumShards();
	const int fallen = Fallen(pane);
	std::string bytes;
	axBrittleFracture *again = RoundTrip(pane, bytes);
	EXPECT_EQ(SaveDifference(SaveObjects({again}), bytes), "same");
	ASSERT_EQ(again->NumShards(), shards);
	// The render world draws the restored shards through the pane's callback.
	const renderEntity_t *drawn = renderWorld.GetRenderEntity(again->GetModelDefHandle());
	ASSERT_NE(drawn, nullptr);
	EXPECT_EQ(drawn->callback, &axBrittleFracture::ModelCallback);
	renderView_t view = {};
	gameLocal.time += 16;
	ASSERT_TRUE(axBrittleFracture::ModelCallback(again->GetRenderEntity(), &view));
	EXPECT_EQ(again->GetRenderEntity()->hModel->Surface(0)->geometry->numVerts, 3 * shards);
	EXPECT_EQ(Fallen(again), fallen);
	for (int i = 0; i < again->NumShards(); i++) {
		const glassShard_t &shard = again->Shard(i);
		EXPECT_EQ(shard.collision->GetId(), i) << i;
		for (const glassShard_t *neighbour : shard.adjacent) {
			EXPECT_NE(neighbour->adjacent.FindIndex(const_cast<glassShard_t *>(&shard)), -1) << i;
		}
	}
	while (gameLocal.time - start <= 5000) {
		Tic(again);
	}
	EXPECT_EQ(again->NumShards(), shards - fallen);
}

// Shard, neighbour and island numbers of a save outside the pane's lists,
// and outlines beyond a shard's room, are refused by the reader.
// Each forged record in a map of its own: the refusal shuts the map down.
class BrittleFractureRestoreTest : public BrittleFractureTest, public ::testing::WithParamInterface<int> {};

TEST_P(BrittleFractureRestoreTest, ARestoreRefusesNumbersOutsideThePanesLists) {
	axBrittleFracture *pane = Grid("grid");
	Kill(pane);
	pane->ShatterAt(Centre(pane, 8), axVec3(0.0f, 0.0f, 0.0f), gameLocal.time);
	const std::string bytes = SaveObjects({pane});
	const int slot = pane->entityNumber;
	const int spawnId = gameLocal.spawnIds[slot];
	// Where the first shard's record starts: after its count of 18.
	const glassShard_t &first = pane->Shard(0);
	const int points = first.outline.GetNumPoints();
	DeleteEntities();
	const auto int32At = [](const std::string &s, size_t at) {
		return static_cast<int>(static_cast<uint8_t>(s[at]) | static_cast<uint8_t>(s[at + 1]) << 8 |
								static_cast<uint8_t>(s[at + 2]) << 16 | static_cast<uint8_t>(s[at + 3]) << 24);
	};
	const auto setInt = [](std::string &s, size_t at, int value) {
		for (int i = 0; i < 4; i++) {
			s[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
		}
	};
	// The shard count 18 followed by the first outline's point count.
	size_t count = std::string::npos;
	for (size_t at = 0; at + 8 <= bytes.size(); at++) {
		if (int32At(bytes, at) == 18 && int32At(bytes, at + 4) == points) {
			count = at;
			break;
		}
	}
	ASSERT_NE(count, std::string::npos);
	const size_t outline = count + 4;
	const size_t decals = outline + 4 + 20 * points;
	const size_t neighbours = decals + 4;
	const size_t firstNeighbour = neighbours + 4;
	ASSERT_GT(int32At(bytes, neighbours), 0);
	const size_t edges = firstNeighbour + 4 * int32At(bytes, neighbours);
	const size_t group = edges + 4 + points + 4;
	const struct {
		size_t at;
		int value;
		const char *error;
	} cases[] = {
		{count, 4097, "axBrittleFracture::Restore: shards: invalid count 4097"},
		{outline, 65, "axRestoreGame::ReadWinding: 65 points"},
		{firstNeighbour, 18, "axBrittleFracture::Restore: shard 0 has neighbour 18 of 18 shards"},
		{firstNeighbour, -2, "axBrittleFracture::Restore: shard 0 has neighbour -2 of 18 shards"},
		{group, 19, "axBrittleFracture::Restore: shard 0 in island 19 of 18 shards"},
		{edges, points + 1, nullptr},
	};
	const auto &c = cases[GetParam()];
	std::string forged = bytes;
	setInt(forged, c.at, c.value);
	gameLocal.spawnIds[slot] = spawnId;
	const std::string error = GameError([&] {
		axMemoryFile file("test.sav", forged);
		axRestoreGame restore(&file);
		restore.ReadBuildNumber();
		restore.CreateObjects();
		axEvent::Restore(&restore);
		restore.RestoreObjects();
	});
	if (c.error) {
		EXPECT_NE(error.find(c.error), std::string::npos) << error;
	} else {
		EXPECT_NE(error, "") << "an edge count that is not the outline's";
	}
}

INSTANTIATE_TEST_SUITE_P(Forged, BrittleFractureRestoreTest, ::testing::Range(0, 6));

}
