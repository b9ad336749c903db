// Doors: travel, locks, volumes, teams, blocking and portals.
#include <string>
#include <vector>

#include "game/GameWorld.h"
#include "framework/aas/AASFile.h"
#include "game/aas/AASLocal.h"
#include "game/entities/mover/Door.h"
#include "game/entities/player/Player.h"
#include "game/entities/projectile/Projectile.h"
#include "lib/core/BitMsg.h"
#include "lib/core/BitMsgDelta.h"
#include "tests/game/aas/TwoRoomAAS.h"
#include "tests/game/entities/mover/MoverTest.h"
#include "tests/support/MsgBuffer.h"

namespace {

// The mover room with helpers for doors. Events go straight to a door, and a touch names the
// volume it means in its trace, so no body has to stand inside one. Many tests delete their doors
// themselves, which frees name and place for the next.
class DoorTest : public axMoverTest {
protected:
	// A door 64 wide along x, 16 deep and 128 high, standing at the origin.
	axDoor *Door(const char *entName, std::initializer_list<std::pair<const char *, const char *>> args = {}) {
		// Serving the events posted by the spawn finishes the door, volumes included, before a
		// test looks at it. Doors of a team are spawned without this helper, so that all of them
		// exist by then.
		axDoor *door = Spawn<axDoor>("func_door", entName, args);
		ServiceEvents();
		return door;
	}
	void Touch(axDoor *door, axEntity *toucher, const axClipModel *volume) {
		axTraceResult trace = {};
		// A door has a volume for opening and one for the locked sound; the id in the trace tells
		// it which was touched. The other fields stay zero.
		trace.c.clipIdentifier = volume->GetId();
		door->ProcessEvent(&EV_Touch, toucher, &trace);
	}
	// The emitter is not checked for null, so call this only once the door has made a sound. The
	// result is the live record, not a copy.
	std::vector<std::string> &Sounds(axEntity *ent) {
		return soundWorld.Emitter(ent->GetSoundEmitter()->Index())->calls;
	}
};

TEST_F(DoorTest, TheDirectionSizeLipSpeedAndTimeGiveTheTravel) {
	// The travel is the size along the direction less a lip of 8: 64 - 8 = 56, 16 - 8 = 8, 128 - 8
	// = 120. Times go up to whole steps of 16 ms: 56 units at 400 a second take 140 ms and become
	// 144, and 120 units take 300 ms and become 304.
	const struct {
		const char *angle, *movedir, *time, *speed;
		axVec3 travel;
		int duration;
	} cases[] = {
		// 64 along x less the default lip; 400 units a second by default.
		{"0", nullptr, nullptr, nullptr, axVec3(56, 0, 0), 144},
		{"90", nullptr, nullptr, "100", axVec3(0, 8, 0), 80},
		{"-1", nullptr, nullptr, nullptr, axVec3(0, 0, 120), 304},
		{"-2", nullptr, nullptr, nullptr, axVec3(0, 0, -120), 304},
		// "time" wins over "speed"; "movedir" gives the direction.
		{"0", "90", "2", "10", axVec3(0, 8, 0), 2000},
	};
	for (const auto &c : cases) {
		// Built by hand instead of through Door, because a row has to be able to leave keys out.
		axDict args;
		args.Set("classname", "func_door");
		args.Set("name", "door");
		args.Set("size", "64 16 128");
		args.Set("angle", c.angle);
		for (const auto &kv : {std::make_pair("movedir", c.movedir), std::make_pair("time", c.time),
				 std::make_pair("speed", c.speed)}) {
			// A null in the table means that the key is missing, so the door's own default
			// applies. An empty value would be a different case.
			if (kv.second) {
				args.Set(kv.first, kv.second);
			}
		}
		axEntity *ent = nullptr;
		ASSERT_TRUE(gameLocal.SpawnEntityDef(args, &ent));
		axDoor *door = static_cast<axDoor *>(ent);
		const axVec3 travel = door->GetPosition2() - door->GetPosition1();
		EXPECT_TRUE(travel.Compare(c.travel, 0.01f)) << c.angle << ": " << travel.ToString(2);
		EXPECT_EQ(door->GetTravelDuration(), c.duration) << c.angle;
		// The next row spawns under the same name.
		delete door;
	}
}

TEST_F(DoorTest, LockedDoorsOpenOrOnlyUnlockWhenActivated) {
	axDoor *one = Door("one", {{"size", "64 16 128"}, {"locked", "1"}});
	axDoor *two = Door("two", {{"size", "64 16 128"}, {"locked", "2"}, {"origin", "0 100 0"}});
	EXPECT_EQ(one->IsLocked(), 1);
	// Lock 1 opens with the activation that unlocks it. Lock 2 uses up the first activation on the
	// unlocking and needs another one to open.
	one->ProcessEvent(&EV_Activate, static_cast<axEntity *>(nullptr));
	EXPECT_EQ(one->IsLocked(), 0);
	EXPECT_EQ(one->GetMoverState(), BINARY_1TO2);
	two->ProcessEvent(&EV_Activate, static_cast<axEntity *>(nullptr));
	EXPECT_EQ(two->IsLocked(), 0);
	EXPECT_EQ(two->GetMoverState(), BINARY_POS1);
	two->ProcessEvent(&EV_Activate, static_cast<axEntity *>(nullptr));
	EXPECT_EQ(two->GetMoverState(), BINARY_1TO2);
	delete one;
	delete two;
}

TEST_F(DoorTest, ALockedDoorIgnoresItsVolumeAndKnocksForAPlayerOncePerTenSeconds) {
	axDoor *door = Door("door", {{"size", "64 16 128"}, {"locked", "1"}, {"snd_locked", "tone"}});
	ServiceEvents();
	ASSERT_NE(door->GetTrigger(), nullptr);
	ASSERT_NE(door->GetSoundTrigger(), nullptr);
	axPlayer *player = PlayerBody(1);
	// The opening volume exists on a locked door too, but touching it leaves the door shut.
	Touch(door, player, door->GetTrigger());
	EXPECT_EQ(door->GetMoverState(), BINARY_POS1);
	gameLocal.time = 1000;
	Touch(door, player, door->GetSoundTrigger());
	// 9999 ms after the first knock, so this one is silent; the next comes 10001 ms after it and
	// sounds.
	gameLocal.time = 10999;
	Touch(door, player, door->GetSoundTrigger());
	gameLocal.time = 11001;
	Touch(door, player, door->GetSoundTrigger());
	axTestEntity *monster = SpawnTest("monster");
	// Long after the last knock, so the pause is over and only not being a player keeps the
	// monster silent.
	gameLocal.time = 30000;
	Touch(door, monster, door->GetSoundTrigger());
	int knocks = 0;
	for (const std::string &call : Sounds(door)) {
		// The record may hold other calls to the emitter as well, so only exact starts of the tone
		// count.
		knocks += call == "start tone 0 0";
	}
	EXPECT_EQ(knocks, 2) << testing::PrintToString(Sounds(door));
	delete door;
}

TEST_F(DoorTest, AnUnlockedDoorOpensFromItsVolumeUnlessNoTouch) {
	axDoor *door = Door("door", {{"size", "64 16 128"}});
	ASSERT_NE(door->GetTrigger(), nullptr);
	// The volume reaches 120 out on each side of the door's bounds (with
	// their margin of 1) along the thinnest axis, y.
	const axBounds &volume = door->GetTrigger()->GetBounds();
	// Half the depth of 16, the margin of 1 and the reach of 120 make 129. Along x there is no
	// such reach: 32 + 1 = 33.
	EXPECT_FLOAT_EQ(volume[0].y, -129.0f);
	EXPECT_FLOAT_EQ(volume[1].y, 129.0f);
	EXPECT_FLOAT_EQ(volume[1].x, 33.0f);
	axTestEntity *walker = SpawnTest("walker");
	Touch(door, walker, door->GetTrigger());
	EXPECT_EQ(door->GetMoverState(), BINARY_1TO2);
	// The one who touched the volume becomes the activator, not the volume or the door.
	EXPECT_EQ(door->GetActivator(), walker);

	// No volume for "no_touch"; a locked one gets one when activated, which
	// still opens nothing by touch.
	axDoor *shut = Door("shut", {{"size", "64 16 128"}, {"no_touch", "1"}, {"locked", "2"}, {"origin", "0 150 0"}});
	EXPECT_EQ(shut->GetTrigger(), nullptr);
	shut->ProcessEvent(&EV_Activate, static_cast<axEntity *>(nullptr));
	// The volume is made by an event posted at the unlocking and does not exist before this call.
	ServiceEvents();
	ASSERT_NE(shut->GetTrigger(), nullptr);
	Touch(shut, walker, shut->GetTrigger());
	// The door is unlocked by now, so only "no_touch" keeps the touch from opening it.
	EXPECT_EQ(shut->GetMoverState(), BINARY_POS1);
	delete door;
	delete shut;
}

TEST_F(DoorTest, AToggleInTheTeamMakesEveryDoorToggleWithoutAVolume) {
	// Both doors are spawned before any event is served. With the Door helper the first would be
	// finished before the second had joined the team with its toggle.
	axDoor *a = Spawn<axDoor>("func_door", "a", {{"size", "64 16 128"}, {"team", "pair"}});
	axDoor *b = Spawn<axDoor>("func_door", "b", {{"size", "64 16 128"}, {"team", "pair"}, {"toggle", "1"}, {"origin", "64 0 0"}});
	ServiceEvents();
	EXPECT_EQ(a->GetTrigger(), nullptr);
	// The toggle of the other door has been written into this door's own keys.
	EXPECT_TRUE(a->spawnArgs.GetBool("toggle"));
	a->ProcessEvent(&EV_Activate, static_cast<axEntity *>(nullptr));
	RunUntil(1000);
	EXPECT_EQ(b->GetMoverState(), BINARY_POS2);
	// A door that closes by itself has long been shut at this time; see the sync lock test, where
	// one is back before 4000.
	RunUntil(5000);
	EXPECT_EQ(b->GetMoverState(), BINARY_POS2);
	delete b;
	delete a;
}

TEST_F(DoorTest, BlockedDoorsReverseAndTellTheCompanionButCrushersGoOn) {
	axTestEntity *blocker = SpawnTest("blocker");
	axTestEntity *blockedTarget = SpawnTest("alarm");
	// At 100 units a second the 56 units of travel take 560 ms, so the doors are still moving when
	// they are blocked at 200.
	axDoor *door = Door("door", {{"size", "64 16 128"}, {"triggerBlocked", "alarm"}, {"speed", "100"}});
	axDoor *companion = Door("companion", {{"size", "64 16 128"}, {"origin", "0 150 0"}, {"speed", "100"}});
	axDoor *crusher = Door("crusher",
		{{"size", "64 16 128"}, {"crusher", "1"}, {"damage", "5"}, {"origin", "0 -150 0"}, {"speed", "100"}});
	door->SetCompanion(companion);
	for (axDoor *d : {door, companion, crusher}) {
		d->ProcessEvent(&EV_Door_Open);
	}
	RunUntil(200);
	// The blocking is reported by event, so the blocker doesn't have to stand in the way.
	door->ProcessEvent(&EV_TeamBlocked, static_cast<axEntity *>(door), static_cast<axEntity *>(blocker));
	EXPECT_TRUE(door->IsBlocked());
	EXPECT_EQ(door->GetMoverState(), BINARY_2TO1);
	// The companion met nothing itself and turns back because the blocked door told it to.
	EXPECT_EQ(companion->GetMoverState(), BINARY_2TO1);
	crusher->ProcessEvent(&EV_TeamBlocked, static_cast<axEntity *>(crusher), static_cast<axEntity *>(blocker));
	crusher->ProcessEvent(&EV_PartBlocked, static_cast<axEntity *>(blocker));
	EXPECT_EQ(crusher->GetMoverState(), BINARY_1TO2);
	// One entry only: the part's event deals the damage, the team's does not. The door's "damage"
	// key arrives as the scale.
	EXPECT_EQ(blocker->damageScales, (std::vector<float>{5.0f}));
	// The entity named by "triggerBlocked" is activated through an event, so its log stays empty
	// until this call.
	ServiceEvents();
	EXPECT_EQ(blockedTarget->log, (std::vector<std::string>{"activated by none"}));
	delete door;
	delete companion;
	delete crusher;
}

// A spectator who runs into a shut door is put halfway between the middle
// of its volume and the side he did not come from, once a second at most.
TEST_F(DoorTest, ASpectatorPassesAShutDoorToTheFarSideOfItsVolume) {
	axDoor *door = Door("door", {{"size", "64 16 128"}});
	axDoor *noVolume = Door("plain", {{"size", "64 16 128"}, {"no_touch", "1"}, {"origin", "0 400 0"}});
	ASSERT_NE(door->GetTrigger(), nullptr);
	axPlayer *player = PlayerBody(1);
	// The volume reaches out along y, the door's thinnest axis.
	const axBounds volume = door->GetTrigger()->GetAbsBounds();
	const axVec3 middle = volume.GetCenter();
	// The volume runs from -129 to 129 along y, so the two places lie at 64.5 and -64.5.
	const axVec3 beyond(middle.x, (middle.y + volume[1].y) * 0.5f, middle.z);
	const axVec3 before(middle.x, (middle.y + volume[0].y) * 0.5f, middle.z);
	const auto pass = [&](axDoor *target, int time, float fromY) {
		gameLocal.time = time;
		axTraceResult trace = {};
		// The door takes the side he came from out of the trace's end point, not out of the
		// player's origin.
		trace.endpos = axVec3(0, fromY, 0);
		target->ProcessEvent(&EV_SpectatorTouch, static_cast<axEntity *>(player), &trace);
		return player->GetPhysics()->GetOrigin();
	};
	// Neither of the two places a pass can lead to, so finding him here proves that he was not
	// moved.
	const axVec3 away(0, 300, 0);
	player->SetOrigin(away);
	EXPECT_TRUE(pass(door, 5000, -50).Compare(beyond, 0.01f));
	// Too soon after the last pass, or a door without a volume: he stays.
	player->SetOrigin(away);
	// 999 ms after the last pass; one at 7000 is accepted again and, coming from the other side,
	// leads to the near place.
	EXPECT_TRUE(pass(door, 5999, 50).Compare(away, 0.01f));
	EXPECT_TRUE(pass(noVolume, 7000, 50).Compare(away, 0.01f));
	EXPECT_TRUE(pass(door, 7000, 50).Compare(before, 0.01f));
	// An open door lets him through on his own.
	door->ProcessEvent(&EV_Door_Open);
	player->SetOrigin(away);
	EXPECT_TRUE(pass(door, 9000, 50).Compare(away, 0.01f));
	delete door;
	delete noVolume;
}

TEST_F(DoorTest, AnOpenSyncLockDoorKeepsUsesFromOpeningThisOne) {
	axDoor *other = Door("other", {{"size", "64 16 128"}, {"origin", "0 150 0"}});
	axDoor *door = Door("door", {{"size", "64 16 128"}, {"syncLock", "other"}});
	other->ProcessEvent(&EV_Door_Open);
	// Use and activation are separate ways in, and the sync lock has to stop both.
	door->Use(nullptr);
	door->ProcessEvent(&EV_Activate, static_cast<axEntity *>(nullptr));
	EXPECT_EQ(door->GetMoverState(), BINARY_POS1);
	// Long enough for the other door to open, wait and shut again by itself, which lifts the lock.
	RunUntil(4000);
	EXPECT_EQ(other->GetMoverState(), BINARY_POS1);
	door->Use(nullptr);
	EXPECT_EQ(door->GetMoverState(), BINARY_1TO2);
	delete other;
	delete door;
}

TEST_F(DoorTest, TheDoorShutsItsPortalAndOpensItWhileAway) {
	// The two areas meet at x = -8, which is one face of the door, and the portal between them has
	// the door's width and height. That is how the door finds it.
	renderWorld.areas = {{axBounds(axVec3(-256, -256, 0), axVec3(-8.001f, 256, 256))},
		{axBounds(axVec3(-8, -256, 0), axVec3(256, 256, 256))}};
	renderWorld.portals = {{{0, 1}, 0, axBounds(axVec3(-8, -32, 0), axVec3(-8, 32, 128))}};
	axDoor *door = Door("door", {{"size", "16 64 128"}, {"angle", "-1"}, {"speed", "1000"}, {"wait", "0.1"}});
	// Handles count from 1, so the first portal in the list has handle 1.
	EXPECT_EQ(door->GetPortalHandle(), 1);
	EXPECT_EQ(renderWorld.portals[0].blockingBits, PS_BLOCK_ALL);
	door->ProcessEvent(&EV_Activate, static_cast<axEntity *>(nullptr));
	// The portal opens as the door starts to move, not when it arrives; otherwise the gap would
	// show nothing behind it.
	EXPECT_EQ(renderWorld.portals[0].blockingBits, PS_BLOCK_NONE);
	RunUntil(200);
	EXPECT_EQ(door->GetMoverState(), BINARY_POS2);
	EXPECT_EQ(renderWorld.portals[0].blockingBits, PS_BLOCK_NONE);
	// Up and down take 128 ms each with 100 ms of waiting between them, so the door is shut well
	// before this. The portal is blocked again only at the end of the way back.
	RunUntil(600);
	EXPECT_EQ(door->GetMoverState(), BINARY_POS1);
	EXPECT_EQ(renderWorld.portals[0].blockingBits, PS_BLOCK_ALL);
	// Hidden, the door lets everything through; shown shut, it blocks again.
	door->Hide();
	EXPECT_EQ(renderWorld.portals[0].blockingBits, PS_BLOCK_NONE);
	door->Show();
	EXPECT_EQ(renderWorld.portals[0].blockingBits, PS_BLOCK_ALL);
	delete door;
}

TEST_F(DoorTest, AShutDoorThatOpensByNoTouchClosesItsNavigationAreas) {
	// The two rooms' cluster portal, area 2, lies in the doorway x 64-80.
	decls.AddFile(TWO_ROOM_NAME, TWO_ROOM_AAS);
	axAASLocal aas;
	ASSERT_TRUE(aas.Init(TWO_ROOM_NAME, TWO_ROOM_CRC));
	// The game's list holds a pointer to a local object, so it has to be emptied before this test
	// ends.
	gameLocal.aasList.Append(&aas);
	const auto closed = [&] { return (aas.AreaTravelFlags(2) & TRAVEL_INVALID) != 0; };
	// 16 deep around x = 72, the door covers the doorway from 64 to 80.
	axDoor *door = Door("door", {{"size", "16 64 64"}, {"origin", "72 32 0"}, {"angle", "-1"}, {"no_touch", "1"},
		{"speed", "1000"}, {"wait", "0.1"}});
	EXPECT_TRUE(closed());
	door->ProcessEvent(&EV_Activate, static_cast<axEntity *>(nullptr));
	EXPECT_FALSE(closed());
	RunUntil(600);
	ASSERT_EQ(door->GetMoverState(), BINARY_POS1);
	EXPECT_TRUE(closed());
	// A door that opens by touch leaves them open while shut, unless locked.
	axDoor *touched = Door("touched", {{"size", "16 64 64"}, {"origin", "72 32 0"}, {"angle", "-1"}});
	// Both doors stand in the same doorway, and the area follows the one that changed it last. The
	// new door opens it although the first is still shut.
	EXPECT_FALSE(closed());
	touched->Lock(1);
	// Locking takes effect on the area at once, without the door moving.
	EXPECT_TRUE(closed());
	touched->Lock(0);
	EXPECT_FALSE(closed());
	// Emptied before the doors are deleted and before the navigation data goes out of scope.
	gameLocal.aasList.Clear();
	delete door;
	delete touched;
}

TEST_F(DoorTest, ASnapshotCarriesTheStateAndAClientHearsANewTravel) {
	axDoor *server = Door("server", {{"size", "64 16 128"}, {"snd_open", "tone"}});
	// Has the sound key as well, since the client plays the sound itself when it learns of the
	// travel.
	axDoor *client = Door("client", {{"size", "64 16 128"}, {"snd_open", "tone"}, {"origin", "0 150 0"}});
	server->ProcessEvent(&EV_Door_Open);
	axMsgBuffer<1024> out;
	axBitMsgDelta writer;
	// Without a base to compare with, the writer puts out the full state, and the reader below has
	// to be set up the same way.
	writer.Init(nullptr, nullptr, &out);
	server->WriteToSnapshot(writer);
	const std::vector<unsigned char> bytes = out.Bytes();
	axBitMsg in;
	in.Init(bytes.data(), static_cast<int>(bytes.size()));
	// The message is laid over bytes that already exist, so it must be told how many of them are
	// valid before reading starts.
	in.SetSize(static_cast<int>(bytes.size()));
	in.BeginReading();
	axBitMsgDelta reader;
	// The cast to a const message picks the Init for reading; the one above is for writing.
	reader.Init(nullptr, nullptr, static_cast<const axBitMsg *>(&in));
	client->ReadFromSnapshot(reader);
	EXPECT_EQ(client->GetMoverState(), BINARY_1TO2);
	// Exactly one start: the change from shut to opening is heard once.
	EXPECT_EQ(Sounds(client), (std::vector<std::string>{"start tone 0 0"}));
	delete server;
	delete client;
}


// In a network game a shot that reaches a closed door opens it, unless the
// door takes no touch.
TEST_F(DoorTest, AShotOpensAClosedDoorInANetworkGame) {
	for (const char *noTouch : {"0", "1"}) {
		for (bool multiplayer : {false, true}) {
			axDoor *door = Door("door", {{"size", "64 16 128"}, {"no_touch", noTouch}});
			axDict shotArgs;
			shotArgs.Set("mass", "1");
			shotArgs.Set("fuse", "5");
			axProjectile *shot = static_cast<axProjectile *>(gameLocal.SpawnEntityType(axProjectile::Type, &shotArgs));
			// Create comes before Launch. The shot starts on the -y side and flies towards the
			// door along +y.
			shot->Create(nullptr, axVec3(0, -64, 64), axVec3(0, 1, 0));
			shot->Launch(axVec3(0, -64, 64), axVec3(0, 1, 0), axVec3(0, 0, 0));
			axTraceResult hit = {};
			hit.c.entityNum = door->entityNumber;
			// The face that was hit looks back at the shot, against its flight.
			hit.c.normal = axVec3(0, -1, 0);
			// Set around the hit alone, so spawning and deleting run as in a single player game
			// and no other test inherits the flag.
			gameLocal.isMultiplayer = multiplayer;
			shot->Collide(hit, axVec3(0, 600, 0));
			gameLocal.isMultiplayer = false;
			// Of the four combinations only one opens the door: a network game with "no_touch" at
			// 0.
			EXPECT_EQ(door->IsOpen(), multiplayer && noTouch[0] == '0') << noTouch << " " << multiplayer;
			// The door's name and place are used again in the next pass, so both entities go here.
			delete shot;
			delete door;
		}
	}
}

}
