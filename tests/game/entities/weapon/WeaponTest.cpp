// Weapons: loading, clips, scripts, shots, melee, sounds, clients and saves.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "collision/CollisionModelManager.h"
#include "framework/decl/DeclManager.h"
#include "framework/decl/DeclSkin.h"
#include "game/GameWorld.h"
#include "lib/core/BitMsg.h"
#include "game/entities/projectile/Debris.h"
#include "game/entities/player/Player.h"
#include "game/entities/projectile/Projectile.h"
#include "game/entities/weapon/Weapon.h"
#include "game/entities/Worldspawn.h"
#include "game/framework/Event.h"
#include "game/framework/GameCVars.h"
#include "game/script/Script_Thread.h"
#include "lib/core/Exception.h"
#include "renderer/material/Material.h"
#include "tests/game/SaveStreams.h"
#include "tests/game/entities/FxTest.h"
#include "tests/game/entities/SnapshotRecord.h"
#include "tests/support/PulseRifle.h"
#include "tests/support/MsgBuffer.h"
#include "tests/support/ShippedData.h"

namespace {

// Drives one axWeapon in the hand of a bare player through loading, ammunition, states, shots,
// melee, network records and saves, and checks what reaches the recording sound and render worlds.
// The tables here declare the small weapons, projectiles and script objects, mostly weapon_test
// with one key changed, so that a case turns on that key. The fixture compiles them beside the
// shipped rifle, then links player and weapon. A test calls GetWeaponDef before it uses the
// weapon, moves gameLocal.time by hand and calls PresentWeapon for a frame. After a game error it
// must call StartAgain before going on.
const char WEAPON_DEFS[] =
	"entityDef ammo_types { \"ammo_test\" \"1\" \"ammo_five\" \"5\" \"ammo_fiveb\" \"5\" \"ammo_padded\" \"07\" "
	"\"ammo_big\" \"16\" \"ammo_neg\" \"-1\" }\n"
	"entityDef ammo_names { \"AMMO_TEST\" \"Test Cells\" }\n"
	"entityDef projectile_weapontest { \"spawnclass\" \"axProjectile\" \"mass\" \"1\" \"velocity\" \"100 0 0\" "
	"\"gravity\" \"0\" }\n"
	"entityDef weapon_test { \"weapon_scriptobject\" \"weapon_test\" \"ammoType\" \"ammo_test\" "
	"\"ammoRequired\" \"1\" \"clipSize\" \"8\" \"lowAmmo\" \"2\" \"def_projectile\" \"projectile_weapontest\" "
	"\"hide_time\" \"0.3\" \"muzzle_kick_time\" \"0.2\" \"muzzle_kick_maxtime\" \"0.4\" "
	"\"muzzle_kick_offset\" \"4 0 0\" \"muzzle_kick_angles\" \"2 0 0\" }\n"
	"entityDef projectile_barrel { \"inherit\" \"projectile_weapontest\" \"launchFromBarrel\" \"1\" }\n"
	"entityDef weapon_barrel { \"inherit\" \"weapon_test\" \"def_projectile\" \"projectile_barrel\" }\n"
	"entityDef weapon_rifle_barrel { \"inherit\" \"weapon_rifle\" \"def_projectile\" \"projectile_barrel\" }\n"
	"entityDef melee_test { \"push\" \"100\" \"snd_miss\" \"tone\" }\n"
	"entityDef weapon_melee { \"inherit\" \"weapon_test\" \"def_melee\" \"melee_test\" \"melee_distance\" \"64\" }\n"
	"entityDef weapon_steal { \"inherit\" \"weapon_test\" \"def_dropItem\" \"item_test\" \"inv_ammo_test\" \"7\" }\n"
	"entityDef weapon_nomelee { \"inherit\" \"weapon_test\" \"def_melee\" \"melee_gone\" }\n"
	"entityDef projectile_instanthit { \"inherit\" \"projectile_weapontest\" \"net_instanthit\" \"1\" "
	"\"snd_impact\" \"tone\" \"mtr_detonate\" \"textures/decals/pulse_burn\" \"detonate_on_world\" \"1\" "
	"\"impact_damage_effect\" \"1\" }\n"
	"entityDef weapon_instanthit { \"inherit\" \"weapon_test\" \"def_projectile\" \"projectile_instanthit\" }\n"
	"entityDef projectile_passthrough { \"inherit\" \"projectile_instanthit\" \"detonate_on_world\" \"0\" }\n"
	"entityDef weapon_passthrough { \"inherit\" \"weapon_test\" \"def_projectile\" \"projectile_passthrough\" }\n"
	"entityDef projectile_noeffect { \"inherit\" \"projectile_instanthit\" \"impact_damage_effect\" \"0\" }\n"
	"entityDef weapon_noeffect { \"inherit\" \"weapon_test\" \"def_projectile\" \"projectile_noeffect\" }\n"
	"entityDef weapon_noclip { \"inherit\" \"weapon_test\" \"clipSize\" \"0\" }\n"
	"entityDef weapon_bigclip { \"inherit\" \"weapon_test\" \"clipSize\" \"100\" }\n"
	"entityDef weapon_unlimited { \"inherit\" \"weapon_test\" \"ammoType\" \"\" \"clipSize\" \"0\" }\n"
	"entityDef weapon_power { \"inherit\" \"weapon_test\" \"powerAmmo\" \"1\" }\n"
	"entityDef weapon_lag64 { \"inherit\" \"weapon_test\" \"weaponAngleOffsetAverages\" \"64\" "
	"\"weaponAngleOffsetScale\" \"1\" \"weaponAngleOffsetMax\" \"1000\" }\n"
	"entityDef weapon_lag100 { \"inherit\" \"weapon_lag64\" \"weaponAngleOffsetAverages\" \"100\" }\n"
	"entityDef weapon_five { \"inherit\" \"weapon_test\" \"ammoType\" \"ammo_five\" }\n"
	"entityDef weapon_silent { \"inherit\" \"weapon_test\" \"silent_fire\" \"1\" }\n"
	"entityDef weapon_nokick { \"inherit\" \"weapon_test\" \"muzzle_kick_maxtime\" \"0\" }\n"
	"entityDef weapon_noscript { \"ammoType\" \"ammo_test\" }\n"
	"entityDef weapon_noflag { \"weapon_scriptobject\" \"weapon_noflag\" }\n"
	"entityDef weapon_badprojectile { \"weapon_scriptobject\" \"weapon_test\" \"def_projectile\" \"projectile_gone\" }\n"
	"entityDef weapon_rifle { \"inherit\" \"weapon_pulse\" \"ammoType\" \"ammo_test\" }\n"
	"entityDef weapon_pulsetest { \"weapon_scriptobject\" \"weapon_pulse\" \"ammoType\" \"ammo_test\" "
	"\"ammoRequired\" \"1\" \"clipSize\" \"10\" \"def_projectile\" \"projectile_pulse\" \"snd_fire\" \"pulse_fire\" "
	"\"snd_raise\" \"pulse_reload\" \"snd_empty\" \"pulse_empty\" }\n";

// A weapon object that counts its runs: "Loop" asks for itself again at
// every run, "Idle" waits.
const char WEAPON_SCRIPT[] = "object weapon_test {\n"
							 "	boolean WEAPON_ATTACK; boolean WEAPON_RELOAD; boolean WEAPON_NETRELOAD;\n"
							 "	boolean WEAPON_NETENDRELOAD; boolean WEAPON_NETFIRING; boolean WEAPON_RAISEWEAPON;\n"
							 "	boolean WEAPON_LOWERWEAPON; float runs;\n"
							 "	void init(); void Idle(); void Loop(); void Fire(); void fire(); void Fireball(); void OwnerDied();\n"
							 "	void EnterCinematic(); void ExitCinematic(); void WeaponStolen();\n"
							 "};\n"
							 "void weapon_test::init() { weaponState(\"Idle\", 0); }\n"
							 "void weapon_test::Idle() { while (1) { sys.waitFrame(); } }\n"
							 "void weapon_test::Loop() { runs = runs + 1; weaponState(\"Loop\", 0); }\n"
							 "void weapon_test::Fire() { while (1) { sys.waitFrame(); } }\n"
							 "void weapon_test::fire() { }\n"
							 "void weapon_test::Fireball() { }\n"
							 "void weapon_test::OwnerDied() { }\n"
							 "void weapon_test::EnterCinematic() { while (1) { sys.waitFrame(); } }\n"
							 "void weapon_test::ExitCinematic() { weaponState(\"Idle\", 0); }\n"
							 "void weapon_test::WeaponStolen() { runs = 100; weaponState(\"Idle\", 0); }\n"
							 "object weapon_noflag {\n"
							 "	boolean WEAPON_ATTACK; boolean WEAPON_RELOAD; boolean WEAPON_NETRELOAD;\n"
							 "	boolean WEAPON_NETENDRELOAD; boolean WEAPON_RAISEWEAPON; boolean WEAPON_LOWERWEAPON;\n"
							 "	void init();\n"
							 "};\n"
							 "void weapon_noflag::init() { }\n";

// Holds one player in slot 1 and one weapon owned by him. Neither runs by itself unless a test
// calls RunUntil, so in most tests time and the weapon's updates move just as far as the test
// moves them.
class WeaponTest : public axFxTest {
protected:
	// The order matters: declarations and model files must be in place before the scripts compile
	// and before a weapon loads a definition that names them, and the weapon needs its owner
	// before GetWeaponDef can count the inventory's ammunition.
	void SetUp() override {
		axFxTest::SetUp();
		decls.AddDeclFile("def/projectile.def", ShippedSourceFile("def/projectile.def"));
		decls.AddDeclFile("def/damage.def", ShippedSourceFile("def/damage.def"));
		decls.AddDeclFile("sound/weapons.sndshd", ShippedSourceFile("sound/weapons.sndshd"));
		decls.AddFile("script/weapon_pulse.script", ShippedSourceFile("script/weapon_pulse.script"));
		// The generator's rifle under the shipped view model.
		const axMd5Desc rifle = PulseRifle(true);
		decls.AddFile("models/md5/weapons/pulse/view.md5mesh", WriteMd5Mesh(rifle));
		decls.AddFile("models/md5/weapons/pulse/world.md5mesh", WriteMd5Mesh(PulseRifle(false)));
		for (const axPulseRifleAnim &anim : PulseRifleAnims(rifle)) {
			decls.AddFile("models/md5/weapons/pulse/" + anim.name + ".md5anim", WriteMd5Anim(anim.desc));
		}
		decls.AddDeclFile("def/weapon_pulse.def", ShippedSourceFile("def/weapon_pulse.def"));
		AddDecls("def/weapon_test.def", WEAPON_DEFS);
		// The declarations came again: the room's materials with them.
		collisionModelManager->FreeMap();
		gameLocal.clip.Shutdown();
		LoadRoom();
		// Both script objects go into one program, the shipped weapon_pulse by include and the
		// test objects after it, so a test can switch between them with GetWeaponDef alone.
		Compile(std::string("#include \"script/weapon_pulse.script\"\n") + WEAPON_SCRIPT);
		player = Owner(1);
		// Index 1 is the number ammo_types gives "ammo_test". These 20 rounds are the total that
		// the clip is filled from, so counts in the tests start at 20 unless a test writes its
		// own.
		player->inventory.ammo[1] = 20;
		weapon = static_cast<axWeapon *>(gameLocal.SpawnEntityType(axWeapon::Type));
		weapon->SetOwner(player);
	}
	// gameLocal outlives a test, and the tests that turn on the network flags leave them on. They
	// are cleared first, so that the entities are deleted as in a single player game.
	void TearDown() override {
		gameLocal.isMultiplayer = false;
		gameLocal.isClient = false;
		DeleteEntities();
		axFxTest::TearDown();
	}
	// A player in a client's slot that never spawned: the frame does not run it.
	static axPlayer *Owner(int slot) {
		// Made with new and entered in the slot tables by hand, in place of a spawn. The fields a
		// spawn or a frame would fill must therefore be set here or in the test that reads them.
		axPlayer *owner = new axPlayer;
		owner->entityNumber = slot;
		// Eye height above the room's floor, looking along +x.
		owner->BuildBodyClipModel();
		owner->SetOrigin(axVec3(0.0f, 0.0f, 40.0f));
		owner->GetPhysics()->LinkClip();
		// No frame computes the eye for this player, so it is written directly. Shots and melee
		// swings start from this point, 24 units above the origin set before, and a test that
		// moves the player's view must write it again.
		owner->firstPersonOrigin = axVec3(0.0f, 0.0f, 64.0f);
		owner->name = axStr::FormatRotating("player%d", slot);
		gameLocal.entities[slot] = owner;
		gameLocal.spawnIds[slot] = slot;
		return owner;
	}
	// The game error of the call; "" when it returns.
	template <class F> static std::string ErrorOf(F call) {
		// Catches axException alone: an exception of another type passes through and fails the
		// test by itself. An empty result therefore means that the call returned, which lets a
		// table list good and bad cases together.
		try {
			call();
		} catch (const axException &err) {
			return err.GetError();
		}
		return "";
	}
	// The event's value, as the calling script thread would receive it.
	static float Returned() { return *reinterpret_cast<const float *>(gameLocal.program.returnDef->value.bytePtr); }
	static const axEventDef *Event(const char *name) { return axEventDef::FindEvent(name); }
	// Reads the field's bytes in the weapon's script object as a float, so the name must be that
	// of a float field, such as "runs". The value belongs to the object of the definition loaded
	// last.
	float ScriptFloat(const char *name) const {
		return *reinterpret_cast<const float *>(weapon->scriptObject.GetVariable(name, ev_float));
	}
	// Every sound started on any emitter, by shader name.
	std::vector<std::string> StartedSounds() const {
		// Goes through emitters in the order they were allocated, then through the calls of each.
		// The last entry is thus the last sound of the newest emitter that started one, which need
		// not be the latest in time.
		std::vector<std::string> started;
		for (const auto &emitter : soundWorld.emitters) {
			for (const std::string &call : emitter->calls) {
				if (call.rfind("start ", 0) == 0) {
					// Skips the six characters of "start " and takes the text up to the next
					// space: "start tone 0" gives "tone". When no space follows, the count becomes
					// huge and substr stops at the end of the string.
					started.push_back(call.substr(6, call.find(' ', 6) - 6));
				}
			}
		}
		return started;
	}
	static bool Has(const std::vector<std::string> &list, const std::string &item) {
		for (const std::string &entry : list) {
			if (entry == item) {
				return true;
			}
		}
		return false;
	}
	// The weapon's save; the weapon is deleted so that its restore can take its slot and name.
	std::string SaveAndDeleteWeapon() {
		// The weapon is written first and its script thread second, so LoadObjects gives the
		// weapon at index 0 and the thread at index 1. The tests that restore rely on this order.
		const std::string bytes = SaveObjects({weapon, weapon->GetScriptThread()});
		const int slot = weapon->entityNumber;
		const int spawnId = gameLocal.spawnIds[slot];
		delete weapon;
		weapon = nullptr;
		// The id is read before the delete and written back after it, so the empty slot carries
		// the number it had when the weapon was saved.
		gameLocal.spawnIds[slot] = spawnId;
		return bytes;
	}
	// The shipped script's rifle over the inventory's count and the clip,
	// raised in the world until it is in hand.
	void RaisePulseRifle(int ammo, int clip) {
		// The world entity is there before the weapon is raised and fired, so that a later shot
		// has something to hit.
		Spawn<axWorldspawn>(ENTITYNUM_WORLD, "world");
		player->inventory.ammo[1] = ammo;
		weapon->GetWeaponDef("weapon_pulsetest", clip);
		weapon->Raise();
		// Ends at the first status that is neither holstered nor rising, which is ready with
		// ammunition and out of ammunition without. The limit of 40 frames, 640 ms, keeps a weapon
		// that does not come up from hanging the test; the caller asserts the status.
		for (int i = 0; i < 40 && (weapon->GetStatus() == WP_HOLSTERED || weapon->GetStatus() == WP_RISING); i++) {
			gameLocal.time += 16;
			weapon->PresentWeapon(false);
		}
	}
	// Walks the whole entity table, where free slots are null, so tests compare a count before and
	// after a shot to see whether a projectile came of it.
	static int Count(const axTypeInfo &type) {
		int n = 0;
		for (const axEntity *ent : gameLocal.entities) {
			n += ent && ent->IsType(type) ? 1 : 0;
		}
		return n;
	}

	axPlayer *player = nullptr;
	axWeapon *weapon = nullptr;
};

TEST_F(WeaponTest, LoadErrorsAndWarningsNameWhatIsMissing) {
	// The test object has no "UpdateSkin": every load that links says so.
	const std::string noSkin = "Can't find function 'UpdateSkin' in object 'weapon_test'";
	// An empty error means that the load has to return. The warnings are compared as a whole list,
	// order included, so one warning more than expected fails the case as well.
	const struct {
		const char *def;
		std::string error;
		std::vector<std::string> warnings;
	} cases[] = {
		{"weapon_noscript", "No 'weapon_scriptobject' set on 'weapon_noscript'.", {}},
		{"weapon_noflag", "Missing 'WEAPON_NETFIRING' field in script object 'weapon_noflag'", {}},
		{"weapon_badprojectile", "",
			{"Unknown projectile 'projectile_gone' in weapon 'weapon_badprojectile'", noSkin}},
		{"weapon_test", "", {noSkin}},
	};
	for (const auto &c : cases) {
		// Warnings gather in common across loads, so they are dropped before each case; otherwise
		// the case would be compared with those of the cases before it.
		common->Clear();
		EXPECT_EQ(ErrorOf([&] { weapon->GetWeaponDef(c.def, -1); }), c.error) << c.def;
		EXPECT_EQ(common->warnings, c.warnings) << c.def;
		// An error drops the room with the weapon: the next case has its own.
		if (!c.error.empty()) {
			StartAgain();
		}
	}
	EXPECT_TRUE(weapon->IsLinked());
	// The constructor asked for "Idle": the next update enters it.
	EXPECT_EQ(weapon->GetState(), std::string(""));
	// A state change is a request until the script runs: GetState is still empty after the load,
	// and this update makes "Idle" the current state.
	weapon->UpdateScript();
	EXPECT_EQ(weapon->GetState(), std::string("Idle"));

	// An empty name leaves the weapon cleared: nothing to raise.
	weapon->GetWeaponDef("", -1);
	EXPECT_FALSE(weapon->IsLinked());
	weapon->Raise();
	EXPECT_FALSE(weapon->Flag(axWeapon::FLAG_RAISEWEAPON));
	EXPECT_EQ(weapon->GetStatus(), WP_HOLSTERED);
}

TEST_F(WeaponTest, TheClipIsKeptInRangeElseFilledToWhatTheInventoryHolds) {
	// A given count from 0 to the clip size of 8 is kept, even 5 with 3 in the inventory. Outside
	// that range, -1 or 9, the clip is filled with the smaller of 8 and the inventory: 20 gives 8,
	// 6 gives 6. A given 0 is a real count and stays an empty clip.
	const struct {
		int given;
		int inventory;
		int clip;
	} cases[] = {{5, 20, 5}, {5, 3, 5}, {-1, 20, 8}, {9, 20, 8}, {-1, 6, 6}, {9, 6, 6}, {0, 20, 0}};
	for (const auto &c : cases) {
		player->inventory.ammo[1] = c.inventory;
		weapon->GetWeaponDef("weapon_test", c.given);
		EXPECT_EQ(weapon->AmmoInClip(), c.clip) << c.given << " with " << c.inventory;
	}
}

TEST_F(WeaponTest, ARunawayScriptRunsElevenTimesAFrameAndStillClearsReload) {
	weapon->GetWeaponDef("weapon_test", -1);
	weapon->Reload();
	EXPECT_TRUE(weapon->Flag(axWeapon::FLAG_RELOAD));
	// "Loop" adds 1 to runs and asks for itself again, so the update ends by its own limit and not
	// by the script waiting. The reload flag was raised before, to show that an update cut short
	// in this way still clears it.
	weapon->SetState("Loop", 0);
	weapon->UpdateScript();
	EXPECT_EQ(ScriptFloat("runs"), 11.0f);
	EXPECT_FALSE(weapon->Flag(axWeapon::FLAG_RELOAD));
}

TEST_F(WeaponTest, AmmunitionNamesAndNumbers) {
	// An empty name gives type 0, the type for which HasAmmo answers -1, unlimited.
	EXPECT_EQ(axWeapon::GetAmmoNumForName(""), 0);
	EXPECT_EQ(axWeapon::GetAmmoNumForName("ammo_test"), 1);
	EXPECT_EQ(ErrorOf([] { axWeapon::GetAmmoNumForName("ammo_gone"); }), "Unknown ammo type 'ammo_gone'");
	// Types run from 0 to 15. 16 is the first number past the end and -1 the first before the
	// start, so the pair checks both ends of the range.
	for (const char *name : {"ammo_big", "ammo_neg"}) {
		EXPECT_EQ(ErrorOf([&] { axWeapon::GetAmmoNumForName(name); }),
			std::string("Ammo type '") + name + "' value out of range.  Maximum ammo types is 16.\n");
	}
	// ammo_five and ammo_fiveb both carry "5"; the answer is the one listed first.
	EXPECT_EQ(axWeapon::GetAmmoNameForNum(5), std::string("ammo_five"));
	// "07" is not 7.
	EXPECT_EQ(axWeapon::GetAmmoNameForNum(7), nullptr);
	// The pickup name is found by way of the type's name: 1 gives "ammo_test", which finds the
	// entry AMMO_TEST although the case differs. Type 5 has a name but no entry in ammo_names, and
	// gives an empty string.
	EXPECT_EQ(axWeapon::GetAmmoPickupNameForNum(1), std::string("Test Cells"));
	EXPECT_EQ(axWeapon::GetAmmoPickupNameForNum(5), std::string(""));
}

TEST_F(WeaponTest, TheShotCountIsUnlimitedWithoutAnAmountPerShotOrAType) {
	axInventory &inv = player->inventory;
	inv.ammo[2] = 7;
	inv.ammo[3] = -1;
	// Type 2 holds 7 rounds, so at 3 a shot there are 7 / 3 = 2 whole shots. The others answer -1:
	// a count of -1, type 0, an amount of 0 or below, and the types 16 and -1 outside the table.
	const struct {
		int type;
		int amount;
		int shots;
	} cases[] = {{2, 3, 2}, {3, 3, -1}, {0, 3, -1}, {2, 0, -1}, {2, -2, -1}, {16, 1, -1}, {-1, 1, -1}};
	for (const auto &c : cases) {
		EXPECT_EQ(inv.HasAmmo(c.type, c.amount), c.shots) << c.type << "/" << c.amount;
	}
	gameLocal.time = 500;
	EXPECT_TRUE(inv.UseAmmo(2, 3));
	EXPECT_EQ(inv.ammo[2], 4);
	EXPECT_EQ(inv.ammoUseTime, 500);
	// Fewer rounds than the shot needs: the call refuses and takes nothing, so the 2 are still
	// there afterwards.
	inv.ammo[2] = 2;
	EXPECT_FALSE(inv.UseAmmo(2, 3));
	EXPECT_EQ(inv.ammo[2], 2);
}

TEST_F(WeaponTest, ClipEventsSpendAndFillWithinTheInventory) {
	// The inventory's count includes what is in the clip. Adding 10 to a clip of 3 would pass both
	// the size of 8 and the 4 rounds the player has, and the smaller limit of 4 wins.
	weapon->GetWeaponDef("weapon_test", 3);
	player->inventory.ammo[1] = 4;
	weapon->ProcessEvent(&EV_Weapon_AddToClip, 10);
	EXPECT_EQ(weapon->AmmoInClip(), 4);

	weapon->GetWeaponDef("weapon_test", 1);
	// Two rounds with one left: the clip stops at 0.
	weapon->ProcessEvent(&EV_Weapon_UseAmmo, 2);
	// The inventory pays the full amount although the clip could not: 4 - 2 = 2, while the clip
	// goes from 1 to 0 and not to -1.
	EXPECT_EQ(weapon->AmmoInClip(), 0);
	EXPECT_EQ(player->inventory.ammo[1], 2);
}

TEST_F(WeaponTest, TheGuiShowsClipTotalsAndLowAndEmptyFlags) {
	// For weapon_test the 20 rounds less the 2 in the clip give a total of 18, shown as "2/18",
	// and 2 whole clips of 8. The clip counts as low because 2 is not above lowAmmo. The unlimited
	// weapon has -1 available, hence "0/-1".
	const struct {
		const char *def;
		int clip;
		const char *ammo, *total, *clips, *all;
		bool low, clipEmpty, ammoEmpty;
	} cases[] = {
		{"weapon_test", 2, "2", "18", "2", "2/18", true, false, false},
		// No clip: straight from the inventory.
		{"weapon_noclip", 0, "--", "20", "--", "0/20", true, true, false},
		// Unlimited: nothing to count; the totals are not written.
		{"weapon_unlimited", 0, "", "", "", "0/-1", true, true, false},
	};
	// The weapon fills its screen for the local client, so the owner has to be that client before
	// UpdateGUI is called.
	gameLocal.localClientNum = player->entityNumber;
	for (const auto &c : cases) {
		// A new gui for each case: a key that UpdateGUI leaves alone then reads as empty, and not
		// as the value of the case before.
		axStateGui gui;
		weapon->GetWeaponDef(c.def, c.clip);
		weapon->renderEntity.gui[0] = &gui;
		weapon->ProcessEvent(&EV_Weapon_WeaponReady);
		weapon->UpdateGUI();
		EXPECT_EQ(std::string(gui.state.GetString("player_ammo")), c.ammo) << c.def;
		EXPECT_EQ(std::string(gui.state.GetString("player_totalammo")), c.total) << c.def;
		EXPECT_EQ(std::string(gui.state.GetString("player_clips")), c.clips) << c.def;
		EXPECT_EQ(std::string(gui.state.GetString("player_allammo")), c.all) << c.def;
		EXPECT_EQ(gui.state.GetBool("player_clip_low"), c.low) << c.def;
		EXPECT_EQ(gui.state.GetBool("player_clip_empty"), c.clipEmpty) << c.def;
		EXPECT_EQ(gui.state.GetBool("player_ammo_empty"), c.ammoEmpty) << c.def;
		// The gui is a local of this pass of the loop, so the weapon must let go of the pointer
		// before it ends.
		weapon->renderEntity.gui[0] = nullptr;
	}

	// Another client's weapon shows its keys only to a spectator following him.
	axPlayer *watcher = Owner(2);
	gameLocal.localClientNum = watcher->entityNumber;
	// The weapon is still weapon_unlimited from the last case above, so a gui that is filled reads
	// "0/-1". Client 3 stands for somebody other than the owner.
	const struct {
		bool spectating;
		int followed;
		bool shown;
	} watchers[] = {{true, player->entityNumber, true}, {true, 3, false}, {false, player->entityNumber, false}};
	for (const auto &w : watchers) {
		axStateGui gui;
		weapon->renderEntity.gui[0] = &gui;
		watcher->spectating = w.spectating;
		watcher->followedClient = w.followed;
		weapon->UpdateGUI();
		EXPECT_EQ(std::string(gui.state.GetString("player_allammo")), w.shown ? "0/-1" : "")
			<< w.spectating << " " << w.followed;
		weapon->renderEntity.gui[0] = nullptr;
	}
	// The number of the local client is global and TearDown does not touch it, so it is put back
	// here for the tests that follow.
	gameLocal.localClientNum = 0;
}

TEST_F(WeaponTest, ABloodSplatIsDrawnOnceUntilTheWeaponIsPutAway) {
	weapon->GetWeaponDef("weapon_rifle", -1);
	weapon->Show();
	// The splat is laid over the view model, which has a handle in the render world after it has
	// been presented as shown. The assertion below makes sure of that before the overlays are
	// counted.
	weapon->PresentWeapon(true);
	ASSERT_NE(weapon->GetModelDefHandle(), -1);
	EXPECT_TRUE(weapon->BloodSplat(2.0f));
	EXPECT_TRUE(weapon->BloodSplat(2.0f));
	EXPECT_EQ(renderWorld.overlays.size(), 1u);
	// The second splat answered true but added no overlay. Putting the weapon away ends that, so
	// the next call draws again and the count goes to 2.
	weapon->PutAway();
	EXPECT_TRUE(weapon->BloodSplat(2.0f));
	EXPECT_EQ(renderWorld.overlays.size(), 2u);
	// Not shown: the view model's handle is freed every frame.
	weapon->PresentWeapon(false);
	EXPECT_EQ(weapon->GetModelDefHandle(), -1);
}

// Wherever the player stands and looks, the splat's planes are the view
// model's own: they centre it on the model's ejection port, within the
// scatter the splat is given there (10, 1 and 2 units).
TEST_F(WeaponTest, ABloodSplatLandsOnTheViewModelWhereverThePlayerStands) {
	weapon->GetWeaponDef("weapon_rifle", -1);
	// Far from the origin and turned by 90 degrees, the model's space and the world's no longer
	// agree, so planes given in world space would miss the joint by a wide margin.
	player->firstPersonOrigin = axVec3(1000.0f, -2000.0f, 64.0f);
	player->SetViewAngles(axAngles(0.0f, 90.0f, 0.0f));
	weapon->Show();
	weapon->PresentWeapon(true);
	ASSERT_TRUE(weapon->BloodSplat(2.0f));
	ASSERT_EQ(renderWorld.overlays.size(), 1u);
	axVec3 eject;
	axMat3 axis;
	ASSERT_TRUE(weapon->GetAnimator()->GetJointTransform(weapon->GetAnimator()->GetJointHandle("eject"),
		gameLocal.time, eject, axis));
	// The distance to a plane is a texture coordinate, and 0.5 is the middle of the splat. Taking
	// 0.5 away and multiplying by the size of 2 gives units. Scatter of 10, 1 and 2 units together
	// is at most sqrt(105), about 10.25, hence the bound of 10.3.
	for (const axPlane &plane : renderWorld.overlays[0].planes) {
		// A normal of length 1 / size: the texture coordinate is size units a unit.
		EXPECT_LT(std::fabs(plane.Distance(eject) - 0.5f) * 2.0f, 10.3f);
	}
	EXPECT_EQ(renderWorld.overlays[0].material, "textures/decals/rastlesplatgun");
}

TEST_F(WeaponTest, ALoweringStartedDuringARaiseTurnsRoundWhereTheRaiseStood) {
	weapon->GetWeaponDef("weapon_test", -1);
	// hide_time is 0.3 s, so 400 ms later the lowering is over and the offset rests at its full
	// -15.
	weapon->LowerWeapon();
	gameLocal.time += 400;
	weapon->PresentWeapon(false);
	EXPECT_FLOAT_EQ(weapon->GetHideOffset(), -15.0f);
	// Lowering twice changes nothing.
	weapon->LowerWeapon();
	weapon->PresentWeapon(false);
	EXPECT_FLOAT_EQ(weapon->GetHideOffset(), -15.0f);

	weapon->RaiseWeapon();
	gameLocal.time += 100;
	weapon->PresentWeapon(false);
	const float raised = weapon->GetHideOffset();
	// After 100 of 300 ms, 2/3 of the time is left, and its square is 4/9. The offset is -15 + 15
	// * 5/9, about -6.67.
	EXPECT_NEAR(raised, -15.0f + 15.0f * (1.0f - (2.0f / 3.0f) * (2.0f / 3.0f)), 1e-4f);
	// No time passes between this call and the next frame, so the offset must stay where the raise
	// left it. A lowering that began from the top or from the bottom would show as a jump.
	weapon->LowerWeapon();
	weapon->PresentWeapon(false);
	EXPECT_NEAR(weapon->GetHideOffset(), raised, 1e-4f);
	EXPECT_TRUE(weapon->IsLowered());

	// Ready status, yet lowered: not ready.
	weapon->ProcessEvent(&EV_Weapon_WeaponReady);
	EXPECT_FALSE(weapon->IsReady());
}

TEST_F(WeaponTest, ACinematicQuietsLowersAndHidesTheWeaponUntilItEnds) {
	weapon->GetWeaponDef("weapon_test", -1);
	weapon->Show();
	weapon->Raise();
	// Raises the attack flag, so that the loop over the flags below has something to find cleared.
	weapon->BeginAttack();
	weapon->EnterCinematic();
	EXPECT_EQ(weapon->GetState(), std::string("EnterCinematic"));
	for (int i = 0; i < axWeapon::NUM_FLAGS; i++) {
		EXPECT_FALSE(weapon->Flag(i)) << axWeapon::flagNames[i];
	}
	EXPECT_TRUE(weapon->IsLowered());
	// Down at the end of the lowering, then hidden.
	weapon->PresentWeapon(false);
	EXPECT_FALSE(weapon->IsHidden());
	// 300 ms is the hide_time of weapon_test. The weapon hides itself in the first frame after the
	// lowering is done, which is why it was still visible in the frame at its start.
	gameLocal.time += 300;
	weapon->PresentWeapon(false);
	EXPECT_TRUE(weapon->IsHidden());

	weapon->ExitCinematic();
	EXPECT_EQ(weapon->GetState(), std::string("ExitCinematic"));
	EXPECT_FALSE(weapon->IsHidden());
	EXPECT_FALSE(weapon->IsLowered());
	// The same 300 ms again, this time for the raise that leaving the cinematic began, after which
	// the offset is back at 0.
	gameLocal.time += 300;
	weapon->PresentWeapon(false);
	EXPECT_FLOAT_EQ(weapon->GetHideOffset(), 0.0f);
	EXPECT_FALSE(weapon->IsHidden());
}

// A client that sees a weapon in hand it never saw raised catches up to it:
// the shipped rifle (and every weapon made from its script) has each state
// the weapon enters by name, and is ready at once.
TEST_F(WeaponTest, TheShippedRifleHasEveryStateEnteredByNameAndCatchesUpReady) {
	Spawn<axWorldspawn>(ENTITYNUM_WORLD, "world");
	weapon->GetWeaponDef("weapon_pulsetest", 10);
	// These states are entered by name, and a name the script object lacks is a game error, as
	// ScriptEventsAnswerAsTheirEdgesSay shows with "Gone".
	for (const char *state : {"OwnerDied", "EnterCinematic", "ExitCinematic", "NetCatchup", "WeaponStolen"}) {
		EXPECT_NE(weapon->scriptObject.GetFunction(state), nullptr) << state;
	}
	gameLocal.isMultiplayer = true;
	gameLocal.isClient = true;
	// One frame after the catch-up is enough: there is no loop here, because a client must not see
	// the weapon pass through a raise.
	weapon->NetCatchup();
	weapon->PresentWeapon(false);
	EXPECT_EQ(weapon->GetState(), std::string("Idle"));
	EXPECT_EQ(weapon->GetStatus(), WP_READY);
}

TEST_F(WeaponTest, TheCrosshairShowsOnlyWhileTheWeaponIsInHand) {
	weapon->GetWeaponDef("weapon_test", -1);
	const struct {
		const axEventDef *event;
		bool crosshair;
	} cases[] = {
		{&EV_Weapon_WeaponReady, true},
		{&EV_Weapon_WeaponReloading, true},
		{&EV_Weapon_WeaponOutOfAmmo, true},
		{&EV_Weapon_WeaponHolstered, false},
		{&EV_Weapon_WeaponRising, false},
		{&EV_Weapon_WeaponLowering, false},
	};
	for (const auto &c : cases) {
		weapon->ProcessEvent(c.event);
		EXPECT_EQ(weapon->ShowCrosshair(), c.crosshair) << c.event->GetName();
	}
}

// A stealing hit takes the weapon in the victim's hand with the ammunition
// it carried, and the victim falls back to its fists; counts that cannot be
// (fewer rounds carried than in the clip) give the definition's own.
TEST_F(WeaponTest, AStolenWeaponGoesToTheThiefWithItsAmmunition) {
	// With 20 carried and 5 in the clip the thief gets exactly these. With 2 carried and 5 in the
	// clip the counts contradict each other, so the thief gets the 7 of the definition's
	// inv_ammo_test and a clip of -1, which GetWeaponDef later fills.
	const struct {
		int carried, clip;
		int thiefAmmo, thiefClip;
	} cases[] = {{20, 5, 20, 5}, {2, 5, 7, -1}};
	axPlayer *victim = player;
	axPlayer *thief = Owner(2);
	// Owner and weapon are linked from both sides for the theft: SetOwner in SetUp gave the weapon
	// its player, and this gives the player his weapon.
	victim->weapon = weapon;
	for (axPlayer *p : {victim, thief}) {
		p->spawnArgs.Set("def_weapon0", "weapon_unlimited");
		p->spawnArgs.Set("def_weapon1", "weapon_steal");
	}
	victim->fistsSlot = 0;
	for (const auto &c : cases) {
		// The theft changes both players, so everything it touches is set again for each case: the
		// victim holds slots 0 and 1, the thief slot 0 alone and no rounds. weaponDropped must be
		// false again for its check below to mean anything.
		victim->inventory.weaponBits = (1 << 0) | (1 << 1);
		victim->inventory.ammo[1] = c.carried;
		victim->weaponDropped = false;
		weapon->GetWeaponDef("weapon_steal", c.clip);
		victim->currentWeapon = victim->idealWeapon = 1;
		thief->inventory.weaponBits = 1 << 0;
		thief->inventory.ammo[1] = 0;
		thief->inventory.clipAmmo[1] = 0;
		// Read before the theft, for the failure messages: afterwards the counts have moved to the
		// thief.
		const int available = weapon->AmmoAvailable(), inClip = weapon->AmmoInClip();
		thief->StealWeapon(victim);
		EXPECT_EQ(victim->inventory.weaponBits, 1 << 0) << available << " " << inClip;
		EXPECT_EQ(victim->inventory.ammo[1], 0);
		EXPECT_EQ(victim->idealWeapon, 0);
		EXPECT_TRUE(victim->weaponDropped);
		EXPECT_TRUE(thief->inventory.weaponBits & (1 << 1));
		EXPECT_EQ(thief->idealWeapon, 1);
		EXPECT_EQ(thief->inventory.ammo[1], c.thiefAmmo) << available << " " << inClip;
		EXPECT_EQ(thief->inventory.clipAmmo[1], c.thiefClip) << available << " " << inClip;
	}
	// A thief whose own weapon was just taken steals nothing this frame.
	victim->inventory.weaponBits = (1 << 0) | (1 << 1);
	weapon->GetWeaponDef("weapon_steal", 5);
	victim->currentWeapon = 1;
	thief->weaponDropped = true;
	thief->StealWeapon(victim);
	EXPECT_EQ(victim->inventory.weaponBits, (1 << 0) | (1 << 1));
	EXPECT_TRUE(common->errors.empty());
	delete thief;
}

TEST_F(WeaponTest, HalfTheKickTimeLeftGivesHalfTheOffsetAndAngles) {
	// This weapon has a muzzle_kick_maxtime of 0 and so does not kick. Its owner stands and looks
	// like the first one, which makes its view the resting place that the kicked weapon is
	// measured against.
	axWeapon *still = static_cast<axWeapon *>(gameLocal.SpawnEntityType(axWeapon::Type));
	axPlayer *other = Owner(2);
	other->inventory.ammo[1] = 20;
	still->SetOwner(other);
	still->GetWeaponDef("weapon_nokick", -1);
	weapon->GetWeaponDef("weapon_test", -1);
	for (axWeapon *w : {weapon, still}) {
		w->Show();
		// The kick's end is compared with gameLocal.time below, so the client's clock is set equal
		// to it before the shot.
		gameLocal.realClientTime = gameLocal.time;
		w->LaunchProjectiles(0, 0.0f, 0.0f, 1.0f, 1.0f);
	}
	EXPECT_EQ(weapon->GetKickEndTime(), gameLocal.time + 200);
	weapon->PresentWeapon(false);
	still->PresentWeapon(false);
	// Of the 400 ms of muzzle_kick_maxtime, 200 are left, a factor of one half. The offset of 4
	// becomes 2 along the view and the pitch of 2 degrees becomes 1. The kicked weapon sits behind
	// the still one, so the difference points forward.
	const axVec3 shift = still->GetViewWeaponOrigin() - weapon->GetViewWeaponOrigin();
	const axVec3 expected = axVec3(2.0f, 0.0f, 0.0f) * still->GetViewWeaponAxis();
	EXPECT_NEAR((shift - expected).Length(), 0.0f, 1e-4f);
	const axMat3 turned = axAngles(1.0f, 0.0f, 0.0f).ToMat3() * still->GetViewWeaponAxis();
	EXPECT_TRUE(weapon->GetViewWeaponAxis().Compare(turned, 1e-5f));
}

TEST_F(WeaponTest, NoProjectileStillSpendsAmmunitionAndPostsTheBrass) {
	weapon->GetWeaponDef("weapon_test", -1);
	weapon->Show();
	const int before = Count(axProjectile::Type);
	const int queued = axEvent::NumQueuedEvents();
	weapon->LaunchProjectiles(0, 0.0f, 0.0f, 1.0f, 1.0f);
	EXPECT_EQ(Count(axProjectile::Type), before);
	// The shot is paid for although no projectile came: the clip goes from 8 to 7 and the
	// inventory from 20 to 19, since the clip's rounds are part of its count.
	EXPECT_EQ(weapon->AmmoInClip(), 7);
	EXPECT_EQ(player->inventory.ammo[1], 19);
	EXPECT_EQ(axEvent::NumQueuedEvents(), queued + 1);
}

TEST_F(WeaponTest, AShotFromTheBarrelStartsAtTheViewWithoutABarrelJoint) {
	for (const char *def : {"weapon_barrel", "weapon_rifle_barrel"}) {
		weapon->GetWeaponDef(def, -1);
		weapon->Show();
		// A frame is presented before the shot so that the view position and the joints are those
		// of this definition.
		weapon->PresentWeapon(false);
		weapon->LaunchProjectiles(0, 0.0f, 0.0f, 1.0f, 1.0f);
		axVec3 barrel;
		axMat3 axis;
		const bool hasBarrel =
			weapon->GetGlobalJointTransform(true, weapon->GetAnimator()->GetJointHandle("barrel"), barrel, axis);
		const axVec3 expected = hasBarrel ? barrel : player->firstPersonOrigin;
		// Makes sure that the two definitions really take different paths. If neither model had
		// the joint, both would fall back to the player's eye and the distance check would prove
		// nothing about the barrel.
		EXPECT_EQ(hasBarrel, std::string(def) == "weapon_rifle_barrel");
		EXPECT_NEAR((weapon->GetMuzzleOrigin() - expected).Length(), 0.0f, 1e-4f) << def;
	}
}

TEST_F(WeaponTest, AMeleeSwingHurtsAndPushesWhatItReachesAndMissesWithItsSound) {
	EXPECT_EQ(ErrorOf([&] { weapon->GetWeaponDef("weapon_nomelee", -1); }), "Unknown melee 'melee_gone'");
	// The error dropped the room with the weapon; the swings are in a new one.
	StartAgain();
	axTestEntity *target = SpawnTest("target", {{"origin", "40 0 48"}, {"size", "32 32 32"}});
	// The target has to be solid for the swing to hit it and must take damage for a damage scale
	// to be logged.
	target->flags.takedamage = true;
	target->GetPhysics()->SetContents(CONTENTS_SOLID);
	weapon->GetWeaponDef("weapon_melee", -1);
	weapon->PresentWeapon(false);
	// melee_distance is 64: a target at 40 is in reach, one at 100 is not, until berserk doubles
	// the reach to 128. The push of 100 times 1.7 gives 170. Berserk is bit 0 of the power-ups.
	const struct {
		bool berserk;
		float x;
		int hit;
		float scale;
		float push;
	} cases[] = {
		{false, 40.0f, 1, 1.0f, 100.0f},
		// Berserk reaches twice as far, hurts thirty times and pushes 1.7 times.
		{true, 100.0f, 1, 30.0f, 170.0f},
		{false, 100.0f, 0, 0.0f, 0.0f},
	};
	for (const auto &c : cases) {
		player->inventory.powerUpBits = c.berserk ? 1 : 0;
		target->SetOrigin(axVec3(c.x, 0.0f, 48.0f));
		target->damageScales.clear();
		target->impulses.clear();
		// Counted before the swing, because the emitters keep their calls from the earlier ones.
		// Exactly one new sound is allowed, on a hit as on a miss.
		const size_t sounds = StartedSounds().size();
		EXPECT_EQ(weapon->Melee(), c.hit) << c.x;
		if (c.hit) {
			ASSERT_EQ(target->damageScales.size(), 1u);
			EXPECT_EQ(target->damageScales[0], c.scale);
			ASSERT_EQ(target->impulses.size(), 1u);
			EXPECT_NEAR((target->impulses[0] - axVec3(c.push, 0.0f, 0.0f)).Length(), 0.0f, 1e-3f);
		} else {
			EXPECT_TRUE(target->damageScales.empty());
		}
		// The miss sound plays unless something else was chosen.
		const std::vector<std::string> started = StartedSounds();
		ASSERT_EQ(started.size(), sounds + 1) << c.x;
		EXPECT_EQ(started.back(), "tone");
	}
}

TEST_F(WeaponTest, AMeleeSwingDrawsItsTraceAndTheBoundsOfWhatItReaches) {
	axTestEntity *target = SpawnTest("target", {{"origin", "40 0 48"}, {"size", "32 32 32"}});
	target->GetPhysics()->SetContents(CONTENTS_SOLID);
	weapon->GetWeaponDef("weapon_melee", -1);
	weapon->PresentWeapon(false);
	// A second render world takes the place of the game's, so that the lines and bounds drawn by
	// the swing are recorded on their own. It is a local, so the game's world must be put back
	// before the test ends.
	axTableRenderWorld debugWorld;
	axRenderWorld *const world = gameLocal.gameRenderWorld;
	gameLocal.gameRenderWorld = &debugWorld;
	g_debugWeapon.SetBool(true);
	for (const float x : {40.0f, 100.0f}) {
		debugWorld.lines.clear();
		debugWorld.bounds.clear();
		target->SetOrigin(axVec3(x, 0.0f, 48.0f));
		weapon->Melee();
		EXPECT_EQ(debugWorld.lines.size(), 1u) << x;
		// Only a swing that reaches something shows its bounds, at its origin.
		ASSERT_EQ(debugWorld.bounds.size(), x < 50.0f ? 1u : 0u) << x;
		if (!debugWorld.bounds.empty()) {
			// The physics' bounds are relative to the entity, so its origin is added before they
			// are compared with the bounds drawn in the world. The target is not turned, which
			// makes the sum exact.
			const axBounds &own = target->GetPhysics()->GetBounds();
			const axVec3 &origin = target->GetPhysics()->GetOrigin();
			EXPECT_NEAR((debugWorld.bounds[0].start - (own[0] + origin)).Length(), 0.0f, 1e-3f);
			EXPECT_NEAR((debugWorld.bounds[0].end - (own[1] + origin)).Length(), 0.0f, 1e-3f);
		}
	}
	g_debugWeapon.SetBool(false);
	gameLocal.gameRenderWorld = world;
}

TEST_F(WeaponTest, PowerAmmunitionSpendsWhatTheClipHolds) {
	weapon->GetWeaponDef("weapon_power", 2);
	weapon->PresentWeapon(false);
	weapon->Show();
	// A power of 2.7 against a clip of 2 spends 2 rounds: the clip is empty, the inventory has 20
	// - 2 = 18, and the projectile carries a power of 2 and not 2.7.
	weapon->LaunchProjectiles(1, 0.0f, 0.0f, 1.0f, 2.7f);
	EXPECT_EQ(weapon->AmmoInClip(), 0);
	EXPECT_EQ(player->inventory.ammo[1], 18);
	const axProjectile *shot = nullptr;
	for (const axEntity *ent : gameLocal.entities) {
		if (ent && ent->IsType(axProjectile::Type)) {
			shot = static_cast<const axProjectile *>(ent);
		}
	}
	ASSERT_NE(shot, nullptr);
	EXPECT_FLOAT_EQ(shot->GetDamagePower(), 2.0f);
}

TEST_F(WeaponTest, ASpreadOfZeroFiresAlongTheViewAndStillDrawsTwice) {
	weapon->GetWeaponDef("weapon_test", -1);
	weapon->PresentWeapon(false);
	weapon->Show();
	// Seeded directly before the shot, after the frame and the load, so that their draws cannot
	// move the sequence away from the twin's.
	gameLocal.random.SetSeed(7);
	axRandom twin;
	twin.SetSeed(7);
	weapon->LaunchProjectiles(1, 0.0f, 0.0f, 1.0f, 1.0f);
	// The shader parm's draw, then two for the direction.
	for (int i = 0; i < 3; i++) {
		twin.RandomInt();
	}
	// Equal next numbers show that the shot drew three times. A spread of 0 that skipped its two
	// draws would leave the generators out of step, and with them a later shot.
	EXPECT_EQ(gameLocal.random.RandomInt(), twin.RandomInt());
	for (const axEntity *ent : gameLocal.entities) {
		if (ent && ent->IsType(axProjectile::Type)) {
			// Its axis points along the flight it was launched on.
			const axVec3 flight = ent->GetPhysics()->GetAxis()[2];
			EXPECT_NEAR((flight - axVec3(1.0f, 0.0f, 0.0f)).Length(), 0.0f, 1e-5f);
		}
	}
}

TEST_F(WeaponTest, AShotAlertsMonstersToItsOwnerUnlessTheWeaponFiresSilently) {
	for (const char *def : {"weapon_test", "weapon_silent"}) {
		// Lets the alert of the shot before run out. The loud weapon comes first, so the assertion
		// below checks this before the silent one fires.
		gameLocal.time += 1000;
		weapon->GetWeaponDef(def, -1);
		weapon->PresentWeapon(false);
		weapon->Show();
		ASSERT_EQ(gameLocal.GetAlertEntity(), nullptr) << def;
		weapon->LaunchProjectiles(1, 0.0f, 0.0f, 1.0f, 1.0f);
		EXPECT_EQ(gameLocal.GetAlertEntity(), std::string(def) == "weapon_test" ? player : nullptr) << def;
	}
}

TEST_F(WeaponTest, AClientTracesInstantHitsForTheirLookAndLeavesTheShotToTheServer) {
	Spawn<axWorldspawn>(ENTITYNUM_WORLD, "world");
	gameLocal.isMultiplayer = true;
	gameLocal.isClient = true;
	// A hit-scan shot shows its impact only where its projectile would burst
	// and make an impact effect.
	for (const char *def : {"weapon_test", "weapon_instanthit", "weapon_passthrough", "weapon_noeffect"}) {
		const bool instant = std::string(def) == "weapon_instanthit";
		// Three of the four definitions miss one condition: weapon_test has no net_instanthit, the
		// passthrough shot does not detonate on the world, and the last one makes no impact
		// effect. With a clip of 8 given, any round spent would show.
		weapon->GetWeaponDef(def, 8);
		weapon->PresentWeapon(false);
		weapon->Show();
		const int before = Count(axProjectile::Type);
		const int queued = axEvent::NumQueuedEvents();
		const size_t sounds = StartedSounds().size();
		const size_t decals = renderWorld.decals.size();
		weapon->LaunchProjectiles(1, 0.0f, 0.0f, 1.0f, 1.0f);
		// The server's shot: none here, and the clip is the server's to count.
		EXPECT_EQ(Count(axProjectile::Type), before) << def;
		EXPECT_EQ(weapon->AmmoInClip(), 8) << def;
		EXPECT_EQ(axEvent::NumQueuedEvents(), queued) << def;
		// A hit-scan shot's impact on the wall ahead, for the look of it.
		EXPECT_EQ(StartedSounds().size(), sounds + (instant ? 1 : 0)) << def;
		EXPECT_EQ(renderWorld.decals.size() > decals, instant) << def;
	}
}

TEST_F(WeaponTest, TheFireAndImpactSoundsPlay) {
	// -1 fills the clip to its size of 10, which the check after the shots counts down from.
	RaisePulseRifle(20, -1);
	ASSERT_EQ(weapon->GetStatus(), WP_READY);
	// Without a model no animation shows the weapon.
	weapon->Show();
	weapon->BeginAttack();
	gameLocal.time += 16;
	weapon->PresentWeapon(false);
	weapon->EndAttack();
	// Without a model every animation is over at once: shots follow each other in the frame.
	EXPECT_LT(weapon->AmmoInClip(), 10);
	EXPECT_TRUE(Has(StartedSounds(), "pulse_fire"));
	// The shot flies to the wall and bursts there.
	RunUntil(gameLocal.time + 3000);
	const std::vector<std::string> sounds = StartedSounds();
	EXPECT_TRUE(Has(sounds, "pulse_impact")) << testing::PrintToString(sounds);
}

TEST_F(WeaponTest, ADryRifleClicksOnceForEachPullOfTheTrigger) {
	// With no rounds at all the rifle ends its raise out of ammunition instead of ready, and the
	// trigger leads to the click.
	RaisePulseRifle(0, 0);
	ASSERT_EQ(weapon->GetStatus(), WP_OUTOFAMMO);
	weapon->Show();
	// Counts over every emitter since the start of the test, so after pull n the answer must be n.
	const auto clicks = [this] {
		const std::vector<std::string> sounds = StartedSounds();
		return std::count(sounds.begin(), sounds.end(), "pulse_empty");
	};
	for (int pull = 1; pull <= 2; pull++) {
		weapon->BeginAttack();
		// The trigger stays down for three frames, and the click must come once and not in every
		// frame. The frame after EndAttack lets the script see the trigger released; without it
		// the second pull would look like the first one held on.
		for (int frame = 0; frame < 3; frame++) {
			gameLocal.time += 16;
			weapon->PresentWeapon(false);
		}
		EXPECT_EQ(clicks(), pull);
		weapon->EndAttack();
		gameLocal.time += 16;
		weapon->PresentWeapon(false);
	}
	EXPECT_EQ(weapon->AmmoInClip(), 0);
	EXPECT_FALSE(Has(StartedSounds(), "pulse_fire"));
}

// A client whose player changed weapons between snapshots catches the
// shipped rifle up through its script's "NetCatchup": a script without it
// ended the client's game with an error the first time.
TEST_F(WeaponTest, TheShippedRifleCatchesUpOnAClientToItsIdleInHand) {
	Spawn<axWorldspawn>(ENTITYNUM_WORLD, "world");
	player->inventory.ammo[1] = 20;
	weapon->GetWeaponDef("weapon_pulsetest", 10);
	EXPECT_EQ(ErrorOf([this] { weapon->NetCatchup(); }), "");
	// Wrapping "Idle" in a string compares the text and not two pointers. The limit of 40 frames
	// turns a state that is not reached into a failed check below.
	for (int i = 0; i < 40 && weapon->GetState() != std::string("Idle"); i++) {
		gameLocal.time += 16;
		weapon->PresentWeapon(false);
	}
	EXPECT_EQ(weapon->GetState(), std::string("Idle"));
}

TEST_F(WeaponTest, ScriptEventsAnswerAsTheirEdgesSay) {
	weapon->GetWeaponDef("weapon_test", -1);
	// A state called "fire" counts as firing, one that merely begins with these letters,
	// "Fireball", does not: the whole name is compared.
	weapon->ProcessEvent(Event("weaponState"), "fire", 0);
	EXPECT_TRUE(weapon->IsFiring());
	weapon->ProcessEvent(Event("weaponState"), "Fireball", 0);
	EXPECT_FALSE(weapon->IsFiring());
	EXPECT_EQ(ErrorOf([&] { weapon->ProcessEvent(Event("weaponState"), "Gone", 0); }),
		"Can't find function 'Gone' in object 'weapon_test'");
	// Each error drops the room with the weapon: what follows has a new one.
	StartAgain();
	weapon->GetWeaponDef("weapon_test", -1);

	// Four blend frames are 166 ms: done from 166 ms before the end, which
	// a missing animation puts at time 0.
	weapon->ProcessEvent(Event("playAnim"), 0, "none");
	EXPECT_EQ(Returned(), 0.0f);
	// The animation's end is at time 0, so the game time is set below zero to stand before it. At
	// -167 the blend of 166 ms has not begun and the answer is 0; at -166 it is 1.
	const struct {
		int before;
		float done;
	} ends[] = {{200, 0.0f}, {167, 0.0f}, {166, 1.0f}, {0, 1.0f}};
	for (const auto &e : ends) {
		gameLocal.time = -e.before;
		weapon->ProcessEvent(Event("animDone"), 0, 4);
		EXPECT_EQ(Returned(), e.done) << e.before;
	}

	EXPECT_EQ(ErrorOf([&] { weapon->ProcessEvent(Event("setLightParm"), 12, 1.0f); }),
		"shader parm index (12) out of range");
	StartAgain();
	weapon->GetWeaponDef("weapon_test", -1);
	// 11 is the last index that is taken, one below the 12 refused above. The value comes back
	// through the script's return slot, so it is read right after the get event.
	weapon->ProcessEvent(Event("setLightParm"), 11, 0.5f);
	weapon->ProcessEvent(Event("getLightParm"), 11);
	EXPECT_EQ(Returned(), 0.5f);

	weapon->ProcessEvent(Event("isInvisible"));
	EXPECT_EQ(Returned(), 0.0f);
	// Bit 1 of the power-ups is the one the event asks about; the melee tests use bit 0 for
	// berserk.
	player->inventory.powerUpBits = 1 << 1;
	weapon->ProcessEvent(Event("isInvisible"));
	EXPECT_EQ(Returned(), 1.0f);
}

TEST_F(WeaponTest, AClientTakesTheServersReloadsAndSkins) {
	weapon->GetWeaponDef("weapon_test", -1);
	const axDeclSkin *skin = declManager->FindSkin("skins/weapontest");
	// Builds the message as the weapon receives it: one long written into a buffer of exactly four
	// bytes, then turned to reading. The payload matters for the skin event and is 0 for the
	// reloads.
	const auto receive = [&](int event, int time, int payload) {
		uint8_t buffer[4];
		axBitMsg msg;
		msg.Init(buffer, sizeof(buffer));
		msg.BeginWriting();
		msg.WriteLong(payload);
		msg.BeginReading();
		return weapon->ClientReceiveEvent(event, time, msg);
	};
	gameLocal.time = 5000;
	// Set beforehand to show that a reload which starts also clears the end of an earlier one.
	weapon->SetFlag(axWeapon::FLAG_NETENDRELOAD, true);
	// A second old: too late to start the reload.
	EXPECT_TRUE(receive(axWeapon::EVENT_RELOAD, 4000, 0));
	EXPECT_FALSE(weapon->Flag(axWeapon::FLAG_NETRELOAD));
	// 4001 is 999 ms old and starts the reload, while 4000, exactly 1000 ms old, did not. Both
	// answer true, since an event that comes too late still counts as handled.
	EXPECT_TRUE(receive(axWeapon::EVENT_RELOAD, 4001, 0));
	EXPECT_TRUE(weapon->Flag(axWeapon::FLAG_NETRELOAD));
	EXPECT_FALSE(weapon->Flag(axWeapon::FLAG_NETENDRELOAD));
	EXPECT_TRUE(receive(axWeapon::EVENT_ENDRELOAD, 5000, 0));
	EXPECT_TRUE(weapon->Flag(axWeapon::FLAG_NETENDRELOAD));
	EXPECT_TRUE(receive(axWeapon::EVENT_CHANGESKIN, 5000, skin->Index()));
	EXPECT_EQ(weapon->GetSkin(), skin);
	EXPECT_EQ(weapon->GetWorldModel()->GetSkin(), skin);
	// No skin has this index. The event still answers true, and the weapon is left with no skin
	// instead of its last one.
	EXPECT_TRUE(receive(axWeapon::EVENT_CHANGESKIN, 5000, 100000));
	EXPECT_EQ(weapon->GetSkin(), nullptr);
}

TEST_F(WeaponTest, TheTurnLagAveragesNoMoreThanTheLogHolds) {
	// The turn offset is worked out by the player from the weapon in his hand, so the link is
	// needed here; SetUp makes the one from weapon to player alone.
	player->weapon = weapon;
	gameLocal.framenum = 200;
	// Fills the log of 64 angles. As 37 is odd, i * 37 modulo 64 gives every yaw from 0 to 63 once
	// in mixed order, so averaging the wrong entries changes the result.
	for (int i = 0; i < 64; i++) {
		player->viewAngleLog[i] = axAngles(0.0f, static_cast<float>((i * 37) % 64), 0.0f);
	}
	weapon->GetWeaponDef("weapon_lag64", -1);
	const axAngles whole = player->WeaponTurnOffset();
	// A guard for the comparison below, since two offsets of zero would agree without showing
	// anything. The large weaponAngleOffsetMax keeps a limit from making them equal.
	EXPECT_NE(whole.yaw, 0.0f);
	weapon->GetWeaponDef("weapon_lag100", -1);
	EXPECT_TRUE(player->WeaponTurnOffset().Compare(whole, 1e-4f));
}

TEST_F(WeaponTest, TheWeaponLightShinesWithTheFlashesTimeAndDiversity) {
	weapon->GetWeaponDef("weapon_rifle", -1);
	weapon->Show();
	weapon->PresentWeapon(true);
	// Moves the clock well away from 0, so that the time offset the light is given, the negative
	// of the time in seconds, cannot pass by being left at its default.
	gameLocal.time += 2000;
	weapon->renderEntity.shaderParms[SHADERPARM_DIVERSITY] = 0.25f;
	weapon->ProcessEvent(Event("flashlight"), 1);
	ASSERT_NE(weapon->GetMuzzleFlashHandle(), -1);
	const renderLight_t &light = renderWorld.lights[weapon->GetMuzzleFlashHandle()];
	EXPECT_FLOAT_EQ(light.shaderParms[SHADERPARM_TIMEOFFSET], -static_cast<float>(gameLocal.time) * 0.001f);
	EXPECT_EQ(light.shaderParms[SHADERPARM_DIVERSITY], 0.25f);
}

TEST_F(WeaponTest, TheRifleFlashesEjectsItsCasingAndRelightsInANewWorld) {
	Spawn<axWorldspawn>(ENTITYNUM_WORLD, "world");
	weapon->GetWeaponDef("weapon_rifle", -1);
	weapon->Raise();
	// The rifle has its view model here and raises with a real animation, hence up to 100 frames
	// of 16 ms, 1.6 s, before the status is asserted.
	for (int i = 0; i < 100 && weapon->GetStatus() != WP_READY; i++) {
		gameLocal.time += 16;
		weapon->PresentWeapon(true);
	}
	ASSERT_EQ(weapon->GetStatus(), WP_READY);
	EXPECT_FALSE(weapon->IsHidden());
	weapon->BeginAttack();
	gameLocal.time += 16;
	weapon->PresentWeapon(true);
	weapon->EndAttack();
	// One frame with the trigger down gives one shot, because the firing animation has a length
	// here. The rifle without a model in TheFireAndImpactSoundsPlay fires more than once in a
	// frame.
	EXPECT_EQ(weapon->AmmoInClip(), 9);
	EXPECT_NE(weapon->GetMuzzleFlashHandle(), -1);
	// The casing flies at the next frame's events.
	RunUntil(gameLocal.time + 16);
	EXPECT_EQ(Count(axDebris::Type), 1);

	// The saved handle was the old world's. The shot and the casing stay out of the save.
	ASSERT_NE(weapon->GetMuzzleFlashHandle(), -1);
	for (axEntity *&ent : gameLocal.entities) {
		if (ent && (ent->IsType(axProjectile::Type) || ent->IsType(axDebris::Type))) {
			delete ent;
		}
	}
	// Index 0 is the weapon and index 1 its script thread, in the order SaveAndDeleteWeapon wrote
	// them.
	const std::vector<axClass *> loaded = LoadObjects(SaveAndDeleteWeapon());
	ASSERT_EQ(loaded.size(), 2u);
	weapon = static_cast<axWeapon *>(loaded[0]);
	// The loaded weapon is entered in its slot by hand, so that whatever walks gameLocal.entities
	// finds it again.
	gameLocal.entities[weapon->entityNumber] = weapon;
	EXPECT_EQ(weapon->GetMuzzleFlashHandle(), -1);
}

TEST_F(WeaponTest, AWeaponMidRaiseComesBackFromASaveAsItWas) {
	weapon->GetWeaponDef("weapon_test", 5);
	// Brings the weapon to a third of a raise: fully down after 400 ms, then 100 of the 300 ms up.
	// The save has to carry these times as well as the status.
	weapon->LowerWeapon();
	gameLocal.time += 400;
	weapon->RaiseWeapon();
	gameLocal.time += 100;
	weapon->PresentWeapon(false);
	weapon->ProcessEvent(&EV_Weapon_WeaponRising);
	const std::string bytes = SaveAndDeleteWeapon();
	const std::vector<axClass *> loaded = LoadObjects(bytes);
	ASSERT_EQ(loaded.size(), 2u);
	weapon = static_cast<axWeapon *>(loaded[0]);
	gameLocal.entities[weapon->entityNumber] = weapon;
	EXPECT_EQ(weapon->GetStatus(), WP_RISING);
	EXPECT_EQ(weapon->AmmoInClip(), 5);
	EXPECT_FALSE(weapon->IsLowered());
	EXPECT_TRUE(weapon->IsLinked());
	// The strongest check of the round trip: the restored pair, saved again in the same order,
	// must give the same bytes, so a field lost or changed on the way shows without being named.
	EXPECT_EQ(SaveObjects({weapon, loaded[1]}), bytes);
}

TEST_F(WeaponTest, ARestoreRefusesStatusClipAndAmmunitionOutOfRange) {
	// Two saves that differ in one field only show where the field lies.
	const auto save = [&](const char *def, int clip, bool rising) {
		weapon->GetWeaponDef(def, clip);
		if (rising) {
			weapon->ProcessEvent(&EV_Weapon_WeaponRising);
		}
		return SaveObjects({weapon, weapon->GetScriptThread()});
	};
	// Each of the others differs from this save in one thing: the status, a clip of 6, or
	// ammunition type 5. The definition names weapon_test and weapon_five have the same length, so
	// the sizes can agree and an offset means the same field.
	const std::string base = save("weapon_test", 5, false);
	const std::string rising = save("weapon_test", 5, true);
	const std::string fuller = save("weapon_test", 6, false);
	const std::string other = save("weapon_five", 5, false);
	// Called for the delete alone: the slot and name must be free before the forged saves below
	// are restored.
	SaveAndDeleteWeapon();
	// Each value is the first one refused: 6 follows the six statuses, 9 is one above the clip
	// size of 8, and 16 is one past the last type, 15.
	const struct {
		std::string other;
		unsigned char value;
		std::string error;
	} cases[] = {
		{rising, 6, "weapon status 6 out of range"},
		{fuller, 9, "weapon clip 9 above its size 8"},
		{other, 16, "weapon ammunition type 16 out of range"},
	};
	for (const auto &c : cases) {
		ASSERT_EQ(c.other.size(), base.size());
		// Starts past the end, so that two equal saves are noticed by the assertion after the
		// loop. The loop does not stop at the first difference but keeps the last one.
		size_t at = base.size();
		for (size_t k = 0; k < base.size(); k++) {
			if (base[k] != c.other[k]) {
				at = k;
			}
		}
		ASSERT_LT(at, base.size()) << c.error;
		std::string forged = base;
		forged[at] = static_cast<char>(c.value);
		std::string error;
		try {
			// A save that is accepted by mistake leaves its objects to be deleted here, and the
			// error stays empty, which fails the check below.
			for (axClass *obj : LoadObjects(forged)) {
				delete obj;
			}
		} catch (const axException &err) {
			error = err.GetError();
		}
		EXPECT_NE(error.find(c.error), std::string::npos) << error;
	}
}

// The weapon's record as a server may send it.
std::vector<unsigned char> WeaponRecord(int clip, int worldModel) {
	axMsgBuffer<64> msg;
	axBitMsgDelta delta;
	delta.Init(nullptr, nullptr, &msg);
	// The negative width marks a signed field, so 7 bits hold -64 to 63. With the 32 bits of the
	// handle and two single flags the record has 41 bits, and their order must match the one the
	// weapon reads.
	delta.WriteBits(clip, -7);
	delta.WriteBits(worldModel, 32);
	delta.WriteBits(0, 1);
	delta.WriteBits(0, 1);
	return msg.Bytes();
}

TEST_F(WeaponTest, TheClipTravelsInSevenSignedBitsAndALargerOneAsItsLimit) {
	gameLocal.isMultiplayer = true;
	const int model = gameLocal.EntityHandle(weapon->GetWorldModel());
	// The two ends of the signed field, and -1 and 0 around the change of sign. Each record is
	// read and then written again, which must give the same bytes.
	for (int clip : {-64, -1, 0, 63}) {
		const std::vector<unsigned char> record = WeaponRecord(clip, model);
		EXPECT_LT(ReadSnapshotRecord(weapon, record), 8) << clip;
		EXPECT_EQ(weapon->AmmoInClip(), clip);
		EXPECT_EQ(SnapshotRecord(weapon), record) << clip;
	}
	// A clip the field cannot hold reaches the client as 63, never wrapped.
	player->inventory.ammo[1] = 200;
	weapon->GetWeaponDef("weapon_bigclip", 100);
	ASSERT_EQ(weapon->AmmoInClip(), 100);
	// A second weapon reads the record, so the 63 can have come from the record alone and not from
	// the clip of the first.
	axWeapon *client = static_cast<axWeapon *>(gameLocal.SpawnEntityType(axWeapon::Type));
	ReadSnapshotRecord(client, SnapshotRecord(weapon));
	EXPECT_EQ(client->AmmoInClip(), 63);
}

// A handle is taken only when it names a live model; any other keeps the
// model the weapon had.
TEST_F(WeaponTest, AWorldModelHandleIsTakenOnlyWhenItNamesALiveModel) {
	gameLocal.isMultiplayer = true;
	axEntity *model = gameLocal.SpawnEntityType(axAnimatedEntity::Type);
	axEntity *other = gameLocal.SpawnEntityType(axAnimatedEntity::Type);
	const int live = gameLocal.EntityHandle(model);
	// The handle is taken while the entity lives and used after it is deleted, which is how a late
	// record would name a slot that has been freed.
	const int stale = gameLocal.EntityHandle(other);
	delete other;
	ReadSnapshotRecord(weapon, WeaponRecord(0, live));
	// Shows that a live handle replaces the model SetUp's weapon came with. Without this the cases
	// below could pass because handles were ignored altogether.
	ASSERT_EQ(weapon->GetWorldModel(), model);
	const struct {
		const char *what;
		int handle;
	} cases[] = {
		{"freed slot", stale},
		{"none", 0},
	};
	for (const auto &c : cases) {
		ReadSnapshotRecord(weapon, WeaponRecord(0, c.handle));
		EXPECT_EQ(weapon->GetWorldModel(), model) << c.what;
	}
}

// Only a weapon holding a projectile runs the script's state for it; both
// holster and hide at once.
TEST_F(WeaponTest, AStolenWeaponHolstersAndRunsTheScriptOnlyWithAHeldProjectile) {
	Spawn<axWorldspawn>(ENTITYNUM_WORLD, "world");
	// The pass without a projectile comes first. Each pass loads the definition again, which gives
	// a new script object with runs at 0 and a weapon to be made ready anew.
	for (bool held : {false, true}) {
		weapon->GetWeaponDef("weapon_test", 8);
		weapon->Show();
		weapon->ProcessEvent(Event("weaponReady"));
		ASSERT_EQ(weapon->GetStatus(), WP_READY) << held;
		if (held) {
			weapon->ProcessEvent(Event("createProjectile"));
		}
		EXPECT_NO_THROW(weapon->WeaponStolen()) << held;
		// The script's WeaponStolen sets runs to 100, a value its counting does not reach here, so
		// 100 shows that the state ran and 0 that it was passed over.
		EXPECT_EQ(ScriptFloat("runs"), held ? 100.0f : 0.0f) << held;
		EXPECT_EQ(weapon->GetStatus(), WP_HOLSTERED) << held;
		EXPECT_TRUE(weapon->IsHidden()) << held;
	}
}

}  // namespace
