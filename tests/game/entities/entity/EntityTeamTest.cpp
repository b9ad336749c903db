// Teams of bound entities: their order, binds, positions and blocking.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/GameWorld.h"
#include "game/entities/Worldspawn.h"
#include "game/physics/Physics_AF.h"
#include "game/physics/Physics_Parametric.h"
#include "tests/game/entities/entity/EntityTest.h"
#include "tests/game/physics/TestPhysics.h"

namespace {

class EntityTeamTest : public axEntityTest {
protected:
	// The physics objects of the test go before their entities, which take
	// their default ones back first.
	void TearDown() override {
		for (axEntity *ent : gameLocal.entities) {
			if (ent) {
				ent->SetPhysics(nullptr);
			}
		}
		boxes.clear();
		movers.clear();
		axEntityTest::TearDown();
	}
	// The team from the entity's master along the chain, by name.
	static std::string Team(const axEntity *ent) {
		std::string names;
		const axEntity *master = ent->GetTeamMaster();
		for (const axEntity *part = master; part; part = part->GetTeamChain()) {
			names += std::string(names.empty() ? "" : " ") + part->GetName();
			if (part->GetTeamMaster() != master) {
				names += "(!)";
			}
		}
		return names;
	}

	std::vector<std::unique_ptr<axTestBoxPhysics>> boxes;
	std::vector<std::unique_ptr<axPhysics_Parametric>> movers;
};

TEST_F(EntityTeamTest, BoundEntitiesFollowWhatTheyAreBoundToAndUnboundOnesGoLast) {
	axTestEntity *e1 = SpawnTest("e1");
	axTestEntity *e2 = SpawnTest("e2");
	axTestEntity *e3 = SpawnTest("e3");
	axTestEntity *e4 = SpawnTest("e4");
	axTestEntity *e5 = SpawnTest("e5");
	e1->Bind(e2, true);
	e3->Bind(e1, true);
	EXPECT_EQ(Team(e1), "e2 e1 e3");
	e4->Bind(e2, false);
	EXPECT_EQ(Team(e4), "e2 e1 e3 e4");
	EXPECT_FALSE(e4->flags.bindOrientated);
	// Not bound, it joins at the end.
	e5->JoinTeam(e2);
	EXPECT_EQ(Team(e5), "e2 e1 e3 e4 e5");
	EXPECT_TRUE(gameLocal.sortTeamMasters);

	// Unbinding keeps what is bound to the entity with it.
	e1->Unbind();
	EXPECT_EQ(Team(e1), "e1 e3");
	EXPECT_EQ(Team(e2), "e2 e4 e5");
	e4->Unbind();
	e5->LeaveTeam();
	// The master left alone loses its team.
	EXPECT_EQ(e2->GetTeamMaster(), nullptr);
	EXPECT_EQ(e5->GetTeamMaster(), nullptr);
	EXPECT_EQ(e4->GetTeamMaster(), nullptr);
	EXPECT_EQ(e3->GetBindMaster(), e1);
}

TEST_F(EntityTeamTest, AMasterThatQuitsLeavesItsTeamToTheFirstOfTheOthers) {
	axTestEntity *m = SpawnTest("m");
	axTestEntity *a = SpawnTest("a");
	axTestEntity *b = SpawnTest("b");
	a->JoinTeam(m);
	b->JoinTeam(m);
	ASSERT_EQ(Team(m), "m a b");
	m->QuitTeam();
	EXPECT_EQ(Team(a), "a b");
	EXPECT_EQ(b->GetTeamMaster(), a);
	EXPECT_EQ(m->GetTeamMaster(), nullptr);
	EXPECT_EQ(m->GetTeamChain(), nullptr);
}

TEST_F(EntityTeamTest, BindsToItselfTheWorldOrIntoALoopAreRefused) {
	// The world and a team of three, c bound to b bound to a.
	struct team_t {
		axEntity *world;
		axTestEntity *a, *b, *c;
	};
	const auto build = [this] {
		axDict worldArgs;
		worldArgs.Set("spawn_entnum", "4094");
		team_t team = {gameLocal.SpawnEntityType(axWorldspawn::Type, &worldArgs), SpawnTest("a"), SpawnTest("b"),
			SpawnTest("c")};
		team.b->Bind(team.a, true);
		team.c->Bind(team.b, true);
		return team;
	};
	// The walks up the masters end.
	team_t team = build();
	EXPECT_FALSE(team.a->IsBound());
	EXPECT_TRUE(team.c->IsBoundTo(team.a));
	EXPECT_FALSE(team.a->IsBoundTo(team.c));
	EXPECT_EQ(Team(team.c), "a b c");
	// Binding to the world only unbinds.
	team.c->Bind(team.world, true);
	EXPECT_FALSE(team.c->IsBound());
	EXPECT_EQ(Team(team.b), "a b");

	const struct {
		std::function<void(const team_t &)> bind;
		const char *error;
	} refusals[] = {
		{[](const team_t &t) { t.a->Bind(t.a, true); }, "Tried to bind an object to itself."},
		{[](const team_t &t) { t.world->Bind(t.a, true); }, "Tried to bind world to another entity"},
		{[](const team_t &t) { t.a->Bind(t.b, true); }, "Tried to bind 'a' to 'b', which is bound to it."},
		{[](const team_t &t) { t.a->Bind(t.c, true); }, "Tried to bind 'a' to 'c', which is bound to it."},
	};
	for (const auto &r : refusals) {
		// Each refusal is a game error, which drops the room: each has its own.
		StartAgain();
		std::string error;
		try {
			r.bind(build());
		} catch (const axException &e) {
			error = e.GetError();
		}
		EXPECT_EQ(error, r.error);
	}
}

TEST_F(EntityTeamTest, PositionsConvertThroughTheMastersPlace) {
	axTestEntity *master = SpawnTest("master", {{"origin", "100 0 0"}, {"angle", "90"}});
	axTestEntity *rider = SpawnTest("rider", {{"origin", "100 10 0"}});
	EXPECT_EQ(rider->GetLocalCoordinates(axVec3(1, 2, 3)), axVec3(1, 2, 3));
	rider->Bind(master, true);
	EXPECT_TRUE(rider->GetLocalCoordinates(axVec3(100, 10, 0)).Compare(axVec3(10, 0, 0), 1e-4f));
	EXPECT_TRUE(rider->GetWorldCoordinates(axVec3(10, 0, 0)).Compare(axVec3(100, 10, 0), 1e-4f));
	EXPECT_TRUE(rider->GetLocalVector(axVec3(0, 1, 0)).Compare(axVec3(1, 0, 0), 1e-5f));
	EXPECT_TRUE(rider->GetWorldVector(axVec3(1, 0, 0)).Compare(axVec3(0, 1, 0), 1e-5f));
	axVec3 origin;
	axMat3 axis;
	ASSERT_TRUE(rider->GetMasterPosition(origin, axis));
	EXPECT_EQ(origin, axVec3(100, 0, 0));
	// A bound entity is placed relative to its master.
	rider->SetOrigin(axVec3(0, 20, 0));
	EXPECT_TRUE(rider->GetPhysics()->GetOrigin().Compare(axVec3(80, 0, 0), 1e-4f));
}

// The first member moves, the second is blocked: the first goes back, both
// keep the frame's time and the blocked pair is sent once; unblocked, both
// reach their ends once, in (previous, current].
TEST_F(EntityTeamTest, ATeamBlockedAtItsSecondMemberMovesBack) {
	axTestEntity *first = SpawnTest("first");
	axTestEntity *second = SpawnTest("second");
	axTestEntity *wall = SpawnTest("wall");
	const axBounds crate(axVec3(-8, -8, -8), axVec3(8, 8, 8));
	axTestBoxPhysics *a = GiveBoxPhysics(boxes, first, crate, axVec3(0, 0, 100));
	axTestBoxPhysics *b = GiveBoxPhysics(boxes, second, crate, axVec3(0, 0, 150));
	second->JoinTeam(first);
	first->BecomeActive(THINK_PHYSICS);
	a->step = b->step = axVec3(0, 0, 10);
	a->linearEndTime = b->linearEndTime = 32;
	b->blocking = wall;
	a->calls.clear();
	b->calls.clear();
	gameLocal.previousTime = 16;
	gameLocal.time = 32;
	EXPECT_FALSE(second->RunPhysics());
	EXPECT_FALSE(first->RunPhysics());
	EXPECT_EQ(a->origin, axVec3(0, 0, 100));
	EXPECT_EQ(a->calls, (std::vector<std::string>{"evaluate 32", "restore", "time 32"}));
	EXPECT_EQ(b->calls, (std::vector<std::string>{"evaluate 32", "time 32"}));
	EXPECT_EQ(first->log, (std::vector<std::string>{"team blocked at second by wall"}));
	EXPECT_EQ(second->log, (std::vector<std::string>{"blocked by wall"}));
	EXPECT_TRUE(a->clipModel->IsEnabled());
	EXPECT_TRUE(b->clipModel->IsEnabled());

	first->log.clear();
	second->log.clear();
	b->blocking = nullptr;
	EXPECT_TRUE(first->RunPhysics());
	EXPECT_EQ(first->renderEntity.origin, axVec3(0, 0, 110));
	EXPECT_EQ(first->log, (std::vector<std::string>{"reached"}));
	EXPECT_EQ(second->log, (std::vector<std::string>{"reached"}));
	gameLocal.previousTime = 32;
	gameLocal.time = 48;
	EXPECT_TRUE(first->RunPhysics());
	EXPECT_EQ(first->log, (std::vector<std::string>{"reached"}));
}

// A mover runs its team in the game frame: what is bound to it rides along,
// and it reaches the end of its move once.
TEST_F(EntityTeamTest, AMoverCarriesItsTeamAndReachesItsEndOnce) {
	axTestEntity *lift = SpawnTest("lift", {{"origin", "0 0 16"}});
	axTestEntity *crate = SpawnTest("crate", {{"origin", "0 0 32"}, {"size", "16 16 16"}});
	movers.push_back(std::make_unique<axPhysics_Parametric>());
	axPhysics_Parametric *p = movers.back().get();
	p->SetSelf(lift);
	p->SetOrigin(axVec3(0, 0, 16));
	p->SetClipBox(axBounds(axVec3(-32, -32, -16), axVec3(32, 32, 0)), 1.0f);
	p->SetContents(CONTENTS_SOLID);
	lift->SetPhysics(p);
	crate->Bind(lift, true);
	p->SetLinearInterpolation(gameLocal.time, 0, 0, 160, axVec3(0, 0, 16), axVec3(0, 0, 66));
	RunUntil(gameLocal.time + 320);
	EXPECT_TRUE(lift->GetPhysics()->GetOrigin().Compare(axVec3(0, 0, 66), 1e-3f));
	EXPECT_TRUE(crate->GetPhysics()->GetOrigin().Compare(axVec3(0, 0, 82), 1e-3f))
		<< crate->GetPhysics()->GetOrigin().ToString();
	EXPECT_EQ(crate->renderEntity.origin, crate->GetPhysics()->GetOrigin());
	EXPECT_EQ(lift->log, (std::vector<std::string>{"reached"}));
}

// "restorePosition" puts the entity back where its keys place it and warns
// of what it drags along that cannot simply be carried.
TEST_F(EntityTeamTest, RestorePositionWarnsOfBoundPushersAndFigures) {
	axTestEntity *master = SpawnTest("master", {{"origin", "40 0 0"}, {"angle", "90"}});
	axTestEntity *lift = SpawnTest("lift");
	axTestEntity *figure = SpawnTest("figure");
	axTestEntity *rider = SpawnTest("rider");
	movers.push_back(std::make_unique<axPhysics_Parametric>());
	axPhysics_Parametric *pusher = movers.back().get();
	pusher->SetSelf(lift);
	pusher->SetPusher(0);
	lift->SetPhysics(pusher);
	axPhysics_AF figurePhysics;
	figurePhysics.SetSelf(figure);
	figure->SetPhysics(&figurePhysics);
	for (axTestEntity *part : {lift, figure, rider}) {
		part->Bind(master, true);
	}
	master->SetOrigin(axVec3(0, 0, 0));
	common->warnings.clear();
	master->ProcessEvent(axEventDef::FindEvent("restorePosition"));
	EXPECT_TRUE(master->GetPhysics()->GetOrigin().Compare(axVec3(40, 0, 0), 1e-4f));
	EXPECT_EQ(common->warnings, (std::vector<std::string>{
									"teleported 'master' which has the pushing mover 'lift' bound to it\n",
									"teleported 'master' which has the articulated figure 'figure' bound to it\n"}));
	figure->SetPhysics(nullptr);
}

TEST_F(EntityTeamTest, RemovingAMasterRemovesWhatIsBoundToIt) {
	axTestEntity *master = SpawnTest("master");
	axTestEntity *a = SpawnTest("a");
	axTestEntity *b = SpawnTest("b");
	axTestEntity *loose = SpawnTest("loose");
	a->Bind(master, true);
	b->Bind(a, true);
	loose->JoinTeam(master);
	delete master;
	// The bound one is unbound at once and removed at the next service.
	EXPECT_FALSE(a->IsBound());
	EXPECT_EQ(Team(a), "a b");
	EXPECT_EQ(loose->GetTeamMaster(), nullptr);
	// What is bound to a removed one goes in the same service.
	axEvent::ServiceEvents();
	EXPECT_EQ(gameLocal.FindEntity("a"), nullptr);
	EXPECT_EQ(gameLocal.FindEntity("b"), nullptr);
	EXPECT_EQ(gameLocal.FindEntity("loose"), loose);
}

} // namespace
