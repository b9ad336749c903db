// A level of props and world machines, every one of them busy, saved whole
// and loaded through the game's load path: the restored level runs on as
// the saved one did, and saves again to the same bytes.

#include "tests/game/PropsLevelTest.h"

#include <algorithm>
#include <string>
#include <vector>

#include "game/GameWorld.h"
#include "game/entities/moveable/BrittleFracture.h"
#include "game/entities/EarthQuake.h"
#include "game/entities/moveable/ExplodingBarrel.h"
#include "game/entities/projectile/GuidedProjectile.h"
#include "game/entities/mover/Mover.h"
#include "game/entities/projectile/NovaProjectile.h"
#include "game/entities/SecurityCamera.h"
#include "tests/game/SaveStreams.h"

namespace {

class PropsSaveTest : public axPropsLevelTest {
protected:
	void SetUp() override {
		axPropsLevelTest::SetUp();
		WriteLevel({
			{"func_splinepath", "path", "0 0 0", "0", {{"curve_CatmullRomSpline", "3 ( -64 -120 96 0 -100 96 64 -120 96 )"}}},
			{"func_mover", "lift", "-64 -120 96", "0", {{"size", "16 16 16"}, {"move_time", "2"}}},
			{"prop_crate", "falling", "-100 100 120", "30", {{"nodrop", "1"}}},
			{"prop_crate", "springA", "100 180 17", "0", {{"nodrop", "1"}}},
			{"prop_crate", "springB", "200 180 17", "0", {{"nodrop", "1"}}},
			{"func_spring", "spring", "0 0 0", "0",
				{{"ent1", "springA"}, {"ent2", "springB"}, {"point1", "0 0 8"}, {"constant", "400"},
					{"restlength", "24"}, {"damping", "2"}}},
			{"func_forcefield", "field", "-150 -230 32", "0",
				{{"size", "96 96 64"}, {"uniform", "0 0 60"}, {"start_on", "1"}}},
			{"prop_crate", "lifted", "-150 -230 17", "0", {{"nodrop", "1"}}},
			{"func_earthquake", "quake", "0 0 64", "0", {{"wait", "0.4"}, {"random", "0.2"}, {"shakeTime", "0.3"}}},
			{"func_shaking", "lamp", "0 200 128", "0", {{"size", "8 8 8"}, {"shake", "4 0 6"}, {"period", "0.6"}}},
			{"func_beam", "beam1", "-200 0 64", "0", {{"target", "beam2"}, {"width", "4"}}},
			{"func_beam", "beam2", "-200 100 64", "0"},
			{"func_securitycamera", "cam", "200 -200 128", "135", {{"sweepAngle", "90"}, {"sweepSpeed", "2"}}},
			{"prop_glass", "glass", "150 60 80", "0"},
			{"prop_barrel", "barrel", "-200 220 16", "0"},
			{"prop_crate", "mark", "200 0 24", "0"},
			{"monster_vorn", "victim", "-150 120 0", "0"},
		});
		StartLevel();
		game->SpawnPlayer(0);
		Frames(3);
		Find("lift")->ProcessEvent(axEventDef::FindEvent("startSpline"), Find("path"));
		axEntity *falling = Find("falling");
		falling->GetPhysics()->ApplyImpulse(0, falling->GetPhysics()->GetOrigin(), axVec3(100000, 0, 0));
		Find("barrel")->Damage(nullptr, nullptr, axVec3(1, 0, 0), "prop_kill", 1.0f, -1);
		axBrittleFracture *glass = static_cast<axBrittleFracture *>(Find("glass"));
		glass->Damage(nullptr, nullptr, axVec3(1, 0, 0), "prop_kill", 1.0f, -1);
		glass->ShatterAt(axVec3(150, 40, 60), axVec3(300, 0, -100), gameLocal.time);
		// The seeker, fired along +x from the room's far side, turns onto the crate.
		axDict dict;
		dict.Set("classname", "prop_seeker");
		axEntity *ent = nullptr;
		ASSERT_TRUE(gameLocal.SpawnEntityDef(dict, &ent));
		axGuidedProjectile *seeker = static_cast<axGuidedProjectile *>(ent);
		seeker->Create(nullptr, axVec3(-220, -60, 64), axVec3(1, 0, 0));
		seeker->Launch(axVec3(-220, -60, 64), axVec3(1, 0, 0), axVec3(0, 0, 0));
		seeker->SetEnemy(Find("mark"));
		// The Nova, fired by the player, lashes the vorn within its reach.
		axDict nova;
		nova.Set("classname", "prop_nova");
		ASSERT_TRUE(gameLocal.SpawnEntityDef(nova, &ent));
		static_cast<axProjectile *>(ent)->Create(gameLocal.GetLocalPlayer(), axVec3(-150, 0, 64), axVec3(1, 0, 0));
		static_cast<axProjectile *>(ent)->Launch(axVec3(-150, 0, 64), axVec3(1, 0, 0), axVec3(0, 0, 0));
		// The player's spirit orb, sent with no one to seek: out along -y,
		// then back to him.
		axDict orb;
		orb.Set("classname", "prop_orb");
		ASSERT_TRUE(gameLocal.SpawnEntityDef(orb, &ent));
		static_cast<axProjectile *>(ent)->Create(gameLocal.GetLocalPlayer(), axVec3(0, 100, 64), axVec3(0, -1, 0));
		static_cast<axProjectile *>(ent)->Launch(axVec3(0, 100, 64), axVec3(0, -1, 0), axVec3(0, 0, 0));
		Frames(24);
	}
	// The first projectile of the class in the level; none when there is none.
	static axEntity *InFlight(const axTypeInfo &type) {
		for (axEntity *ent : gameLocal.entities) {
			if (ent && ent->IsType(type)) {
				return ent;
			}
		}
		return nullptr;
	}
	// Every entity of the level as a line: its number, class, name, pose,
	// health and what it thinks, beside the state of each kind.
	static std::string State() {
		std::string state = axStr::FormatRotating("time %d\n", gameLocal.time);
		for (const axEntity *ent : gameLocal.entities) {
			if (!ent) {
				continue;
			}
			const axPhysics *phys = ent->GetPhysics();
			const axVec3 origin = phys ? phys->GetOrigin() : axVec3(0, 0, 0);
			const axAngles angles = phys ? phys->GetAxis().ToAngles() : axAngles(0, 0, 0);
			state += axStr::FormatRotating("%d %s %s (%.4f %.4f %.4f) (%.4f %.4f %.4f) health %d think %d hidden %d",
				ent->entityNumber, ent->GetType()->classname, ent->GetName(), origin.x, origin.y, origin.z,
				angles.pitch, angles.yaw, angles.roll, ent->health, ent->thinkFlags, ent->IsHidden() ? 1 : 0);
			if (ent->IsType(axExplodingBarrel::Type)) {
				state += axStr::FormatRotating(" barrel %d", static_cast<const axExplodingBarrel *>(ent)->GetBarrelState());
			} else if (ent->IsType(axBrittleFracture::Type)) {
				const axBrittleFracture *glass = static_cast<const axBrittleFracture *>(ent);
				int fallen = 0;
				for (int i = 0; i < glass->NumShards(); i++) {
					fallen += glass->Shard(i).HasFallen();
				}
				state += axStr::FormatRotating(" shards %d fallen %d", glass->NumShards(), fallen);
			} else if (ent->IsType(axSecurityCamera::Type)) {
				const axSecurityCamera *cam = static_cast<const axSecurityCamera *>(ent);
				state += axStr::FormatRotating(" alert %d sweeping %d", cam->GetAlertState(), cam->IsSweeping() ? 1 : 0);
			} else if (ent->IsType(axSpiritOrbMissile::Type)) {
				const axSpiritOrbMissile *orb = static_cast<const axSpiritOrbMissile *>(ent);
				state += axStr::FormatRotating(" orb state %d return %d speed %.4f", orb->GetProjectileState(),
					orb->InReturnPhase() ? 1 : 0, orb->GetSpeed());
			} else if (ent->IsType(axEarthQuake::Type)) {
				const axEarthQuake *quake = static_cast<const axEarthQuake *>(ent);
				state += axStr::FormatRotating(
					" next %d stop %d", quake->GetNextTriggerTime(), quake->GetShakeStopTime());
			}
			state += "\n";
		}
		return state;
	}
	// The lines of the first state that the second lacks, and the second's
	// lines the first lacks; "" when the two are the same.
	static std::string Difference(const std::string &a, const std::string &b) {
		const auto lines = [](const std::string &text) {
			std::vector<std::string> out;
			for (size_t at = 0, end; at < text.size(); at = end + 1) {
				end = text.find('\n', at);
				out.push_back(text.substr(at, end - at));
			}
			return out;
		};
		const std::vector<std::string> first = lines(a), second = lines(b);
		std::string text;
		for (const std::string &line : first) {
			if (std::find(second.begin(), second.end(), line) == second.end()) {
				text += "- " + line + "\n";
			}
		}
		for (const std::string &line : second) {
			if (std::find(first.begin(), first.end(), line) == first.end()) {
				text += "+ " + line + "\n";
			}
		}
		return text;
	}
};

// Each machine is caught in the middle of what it does when the level is
// saved; the level run on from the save and the level run on from its
// restore show the same entities in the same states at every step.
TEST_F(PropsSaveTest, ARestoredLevelOfBusyPropsRunsOnAsTheSavedOne) {
	ASSERT_NE(InFlight(axGuidedProjectile::Type), nullptr);
	ASSERT_NE(InFlight(axNovaProjectile::Type), nullptr);
	const axSpiritOrbMissile *orb = static_cast<const axSpiritOrbMissile *>(InFlight(axSpiritOrbMissile::Type));
	ASSERT_NE(orb, nullptr);
	EXPECT_FALSE(orb->InReturnPhase()) << "still on its way out";
	EXPECT_EQ(gameLocal.GetLocalPlayer()->GetSpiritOrbMissile(), static_cast<const axEntity *>(orb));
	EXPECT_EQ(static_cast<axExplodingBarrel *>(Find("barrel"))->GetBarrelState(), BARREL_BURNING);

	EXPECT_NE(Find("falling")->GetPhysics()->GetLinearVelocity().z, 0.0f);
	EXPECT_NE(Find("lift")->GetPhysics()->GetOrigin(), axVec3(-64, -120, 96));
	EXPECT_TRUE(static_cast<axSecurityCamera *>(Find("cam"))->IsSweeping());
	const axBrittleFracture *glass = static_cast<axBrittleFracture *>(Find("glass"));
	const std::string shards = axStr::FormatRotating("shards %d fallen ", glass->NumShards());
	EXPECT_EQ(State().find(shards + "0\n"), std::string::npos) << "some shards have fallen";
	EXPECT_GT(glass->NumShards(), 20) << "most hold";

	const std::string bytes = Save();
	const int victimHealth = Find("victim")->health;
	std::vector<std::string> ran;
	for (int frame = 0; frame < 96; frame++) {
		Frames(1);
		ran.push_back(State());
	}
	EXPECT_LT(Find("victim")->health, victimHealth) << "lashed by the Nova";
	// By then the barrel has gone off and the orb is back in hand.
	EXPECT_EQ(static_cast<axExplodingBarrel *>(Find("barrel"))->GetBarrelState(), BARREL_EXPLODED);
	EXPECT_EQ(gameLocal.GetLocalPlayer()->GetSpiritOrbMissile(), nullptr);

	common->Clear();
	ASSERT_TRUE(Load(bytes)) << common->printed;
	EXPECT_TRUE(common->errors.empty());
	// The restored player holds the restored orb out.
	ASSERT_NE(InFlight(axSpiritOrbMissile::Type), nullptr);
	EXPECT_EQ(gameLocal.GetLocalPlayer()->GetSpiritOrbMissile(), InFlight(axSpiritOrbMissile::Type));
	for (int frame = 0; frame < 96; frame++) {
		Frames(1);
		const std::string difference = Difference(State(), ran[frame]);
		ASSERT_EQ(difference, "") << "frame " << frame;
	}
}

// A restored level saved before its first frame saves again, restored, to
// the same bytes: the events its restore posts take the place of the saved
// ones. Each build leaves that save beside the test; given the one the other
// byte order wrote, a build finds it the same bytes as its own, restores it
// and saves it again to them.
TEST_F(PropsSaveTest, TheRestoredLevelSavesToTheSameBytesOnEitherByteOrder) {
	ASSERT_TRUE(Load(Save()));
	const std::string once = Save();
	ASSERT_TRUE(Load(once));
	const std::string again = Save();
	EXPECT_EQ(SaveDifference(again, once), "same");
	Frames(16);
	EXPECT_NE(InFlight(axGuidedProjectile::Type), nullptr);
	EXPECT_NE(InFlight(axNovaProjectile::Type), nullptr);
	EXPECT_NE(InFlight(axSpiritOrbMissile::Type), nullptr);
	std::string handed;
	if (!ExchangeSave(once, "props.save", "VORN3_HOST_PROPS_SAVE", handed)) {
		return;
	}
	EXPECT_EQ(SaveDifference(handed, once), "same") << "the same level on either byte order";
	common->Clear();
	ASSERT_TRUE(Load(handed)) << common->printed;
	EXPECT_EQ(SaveDifference(Save(), handed), "same");
}

} // namespace
