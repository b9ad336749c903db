// Beams, text entities, activators and path corners.
#include <string>

#include "game/GameWorld.h"
#include "game/entities/Activator.h"
#include "game/entities/Beam.h"
#include "tests/game/entities/SnapshotRecord.h"
#include "game/entities/mover/PathCorner.h"
#include "game/entities/TextEntity.h"
#include "renderer/material/Material.h"
#include "tests/game/entities/mover/MoverTest.h"

namespace {

// Beams, text entities, activators and path corners.
class WorldMarkersTest : public axMoverTest {
protected:
	void SetUp() override {
		decls.AddDeclFile("def/markerstest.def", "entityDef test_beam { \"spawnclass\" \"axBeam\" }\n"
												 "entityDef test_text { \"spawnclass\" \"axTextEntity\" }\n"
												 "entityDef test_activator { \"spawnclass\" \"axActivator\" }\n"
												 "entityDef test_corner { \"spawnclass\" \"axPathCorner\" }\n");
		axMoverTest::SetUp();
	}
	// The far end occupies three shader parameters in a row, 8 to 10 for x, y and z. The beam's
	// width follows in 11.
	static const float *BeamEnd(axBeam *beam) { return &beam->renderEntity.shaderParms[8]; }
	// A trigger volume of the test entity at the point.
	axTestEntity *TriggerAt(const char *name, const char *origin) {
		axTestEntity *trigger = SpawnTest(name, {{"origin", origin}, {"size", "32 32 32"}});
		// The contents are set after the spawn so that the activators find the entity as a
		// trigger.
		trigger->GetPhysics()->SetContents(CONTENTS_TRIGGER);
		return trigger;
	}
	// Counts the log lines that begin with the words. Searching backwards from position 0 can
	// match nowhere but at the start, and each match adds one.
	static int Touches(const axTestEntity *trigger) {
		int n = 0;
		for (const std::string &line : trigger->log) {
			n += line.rfind("touched by", 0) == 0;
		}
		return n;
	}
};

TEST_F(WorldMarkersTest, ABeamDrawsToItsTargetAndHidesWhenTheTargetGoes) {
	axBeam *far = Spawn<axBeam>("test_beam", "far", {{"origin", "100 20 30"}});
	// The target is named by key but looked up in an event, so the beam has no end point yet and
	// stays hidden until the events are serviced.
	axBeam *near = Spawn<axBeam>("test_beam", "near", {{"target", "far"}, {"width", "6"}});
	EXPECT_TRUE(near->IsHidden()) << "hidden until linked";
	EXPECT_EQ(near->renderEntity.shaderParms[11], 6.0f);
	ServiceEvents();
	EXPECT_EQ(near->GetBeamTarget(), far);
	// The link runs both ways: the near beam knows its target, and the target knows its master,
	// through which it can pass on its own movement.
	EXPECT_EQ(far->GetMaster(), near);
	EXPECT_FALSE(near->IsHidden());
	EXPECT_EQ(axVec3(BeamEnd(near)[0], BeamEnd(near)[1], BeamEnd(near)[2]), axVec3(100, 20, 30));
	// A moving far end drags the beam along.
	far->GetPhysics()->SetOrigin(axVec3(100, 50, 30));
	// The far beam's think carries its new origin into the near beam's parameters; the near beam
	// does not have to think for that.
	far->Think();
	EXPECT_EQ(BeamEnd(near)[1], 50.0f);
	delete far;
	// The near beam notices that its target is gone when it next thinks, and hides.
	near->Think();
	EXPECT_TRUE(near->IsHidden());
	// Activation toggles the beam back into view even though nothing is left to aim at, and the
	// last end point stays in its parameters. The cast gives the null argument the type of an
	// entity pointer.
	near->ProcessEvent(&EV_Activate, static_cast<axEntity *>(nullptr));
	EXPECT_FALSE(near->IsHidden());
	EXPECT_EQ(BeamEnd(near)[1], 50.0f) << "no end point without a target";
}

// A client's beam draws where the server's does: its start, its far end
// and its colour come in the snapshot, though the client never linked it.
TEST_F(WorldMarkersTest, AClientsBeamDrawsTheServersFromItsSnapshot) {
	Spawn<axBeam>("test_beam", "far", {{"origin", "100 20 30"}});
	axBeam *server = Spawn<axBeam>("test_beam", "near", {{"origin", "0 0 40"}, {"target", "far"}});
	// The copy has no target and stands somewhere else, so an origin or end point that matches
	// afterwards can only have come from the snapshot.
	axBeam *client = Spawn<axBeam>("test_beam", "copy", {{"origin", "-50 -50 0"}});
	ServiceEvents();
	server->SetColor(axVec3(0.25f, 0.5f, 1.0f));
	EXPECT_LT(ReadSnapshotRecord(client, SnapshotRecord(server)), 8);
	EXPECT_EQ(client->GetPhysics()->GetOrigin(), axVec3(0, 0, 40));
	// The render entity is checked beside the physics, because it is what gets drawn and it must
	// follow the new origin too.
	EXPECT_EQ(client->renderEntity.origin, axVec3(0, 0, 40));
	EXPECT_EQ(axVec3(BeamEnd(client)[0], BeamEnd(client)[1], BeamEnd(client)[2]), axVec3(100, 20, 30));
	axVec3 color;
	client->GetColor(color);
	// The tolerance is one step of an eight-bit channel: 0.25 x 255 is 63.75, which as a whole 63
	// comes back as 0.247.
	EXPECT_TRUE(color.Compare(axVec3(0.25f, 0.5f, 1.0f), 1.0f / 255)) << color.ToString();
}

TEST_F(WorldMarkersTest, ABeamWithoutABeamAmongItsTargetsStopsTheGame) {
	SpawnTest("plain", {{"origin", "50 0 0"}});
	// The target exists but is no beam. The spawn accepts it, and the error comes when the link
	// event looks through the targets.
	Spawn<axBeam>("test_beam", "lonely", {{"target", "plain"}});
	EXPECT_EQ(GameError([] { axEvent::ServiceEvents(); }), "Could not find valid beam target for 'lonely'");
	// Without targets at all there is nothing to link.
	Spawn<axBeam>("test_beam", "none");
	EXPECT_EQ(GameError([] { axEvent::ServiceEvents(); }), "");
}

TEST_F(WorldMarkersTest, ATextEntityThinksOnlyWhenForcedOrInDeveloperMode) {
	axTextEntity *quiet = Spawn<axTextEntity>("test_text", "quiet", {{"text", "hello"}});
	EXPECT_FALSE(quiet->thinkFlags & THINK_RUN);
	axTextEntity *forced = Spawn<axTextEntity>("test_text", "forced", {{"text", "hello"}, {"force", "1"}});
	EXPECT_TRUE(forced->thinkFlags & THINK_RUN);
	std::string bytes;
	// The restored entity is saved once more and compared with the first save, so a value lost on
	// the way back shows as a difference.
	axTextEntity *again = RoundTrip(forced, bytes);
	EXPECT_EQ(SaveDifference(SaveObjects({again}), bytes), "same");
}

TEST_F(WorldMarkersTest, AnActivatorStopsAtItsFirstTouchUnlessItStaysOn) {
	axTestEntity *trigger = TriggerAt("trigger", "0 0 0");
	axActivator *once = Spawn<axActivator>("test_activator", "once", {{"origin", "0 0 8"}});
	axActivator *always = Spawn<axActivator>("test_activator", "always", {{"origin", "0 0 8"}, {"stay_on", "1"}});
	axActivator *off = Spawn<axActivator>("test_activator", "off", {{"origin", "0 0 8"}, {"start_off", "1"}});
	// The activator blocks nothing itself; it works by touching the triggers it stands in.
	EXPECT_EQ(once->GetPhysics()->GetContents(), 0);
	EXPECT_FALSE(off->thinkFlags & THINK_RUN);
	// Three frames of 16 ms. The first activator touches the trigger in one of them and stops, the
	// one that stays on touches it in all three, and the one that starts off adds nothing, which
	// makes four.
	RunUntil(gameLocal.time + 48);
	EXPECT_FALSE(once->thinkFlags & THINK_RUN);
	EXPECT_TRUE(always->thinkFlags & THINK_RUN);
	EXPECT_EQ(Touches(trigger), 1 + 3) << "once, then the other every frame";
	off->ProcessEvent(&EV_Activate, static_cast<axEntity *>(nullptr));
	EXPECT_TRUE(off->thinkFlags & THINK_RUN);
}

TEST_F(WorldMarkersTest, ARandomPathPicksAmongTheCornersItMayTake) {
	axEntity *plain = SpawnTest("plain");
	axPathCorner *only = Spawn<axPathCorner>("test_corner", "only");
	// One target is a corner and the other is not, so the random pick has a single candidate and
	// its result is certain.
	axPathCorner *start = Spawn<axPathCorner>("test_corner", "start", {{"target", "only"}, {"target2", "plain"}});
	EXPECT_EQ(axPathCorner::RandomPath(start, nullptr), only);
	EXPECT_EQ(axPathCorner::RandomPath(start, only), nullptr) << "the ignored one is no choice";
	EXPECT_EQ(axPathCorner::RandomPath(only, nullptr), nullptr) << "no corner among no targets";
	(void)plain;
}

} // namespace
