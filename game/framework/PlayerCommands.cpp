// Cheats and tests on the local player: give, god, notarget, noclip, the
// view position, teleport, the player model and damage tests.
#include "game/framework/PlayerCommands.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "game/GameWorld.h"
#include "game/entities/player/Player.h"
#include "game/entities/weapon/Weapon.h"
#include "game/framework/GameCVars.h"
#include "lib/text/CmdArgs.h"

namespace {

// The local player when cheats are allowed and it is alive.
axPlayer *CheatingPlayer() {
	// A missing player and refused cheats both come back as null, so the commands test one pointer
	// and return.
	axPlayer *player = gameLocal.GetLocalPlayer();
	return player && gameLocal.CheatsOk() ? player : nullptr;
}

// The flag is flipped before the text is chosen, so the message names the new state: false becomes
// true and prints the "on" text.
void Toggle(bool &flag, const char *on, const char *off) {
	flag = !flag;
	gameLocal.Printf("%s", flag ? on : off);
}

// A number of the command line that is finite; false leaves value alone.
bool FiniteArg(const axCmdArgs &args, int index, float &value) {
	// atof gives 0 for text without a number, so such an argument passes as 0; "nan" and "inf" are
	// what the test below refuses.
	const float parsed = static_cast<float>(atof(args.Argv(index)));
	if (!std::isfinite(parsed)) {
		return false;
	}
	value = parsed;
	return true;
}

void PrintViewPos(axPlayer *player) {
	axVec3 origin;
	axMat3 axis;
	// The render view is preferred; without one the position is taken from GetViewPos.
	if (const renderView_t *view = player->GetRenderView()) {
		origin = view->viewOrigin;
		axis = view->viewAxis;
	} else {
		player->GetViewPos(origin, axis);
	}
	// Only the yaw of the forward axis is printed, so pitch and roll do not show.
	gameLocal.Printf("(%s) %.1f\n", origin.ToString(2), static_cast<double>(axis[0].ToYaw()));
}

// The power-ups "give" hands out last this long.
const int GIVEN_POWERUP_MSEC = 30000;

// Every ammunition type filled to what the player may carry of it.
void FillAmmo(axPlayer *player) {
	for (int type = 0; type < axInventory::MAX_AMMO; type++) {
		// The amount is assigned, not added, so giving ammunition twice leaves the same count as
		// giving it once.
		player->inventory.ammo[type] = axInventory::AmmoCapacity(player, axInventory::AmmoNameForType(type));
	}
}

} // namespace

void Cmd_Give_f(const axCmdArgs &args) {
	axPlayer *player = CheatingPlayer();
	if (!player) {
		return;
	}
	const char *name = args.Argv(1);
	const bool giveAll = !axStr::CompareNoCase(name, "all");
	// Six characters are compared, so "weapon", "weapons" and "weapon_" names all lift the world's
	// weapon ban before anything is handed out.
	if (giveAll || !std::strncmp(name, "weapon", 6)) {
		axEntity *world = gameLocal.world;
		if (world && world->spawnArgs.GetInt("no_Weapons")) {
			world->spawnArgs.SetInt("no_Weapons", 0);
			// The ban belongs to the world, so every client in the game, not just the local
			// player, is told to select his first weapon half a second later. Empty client slots
			// are skipped.
			for (int i = 0; i < gameLocal.numClients; i++) {
				if (axEntity *ent = gameLocal.entities[i]) {
					ent->PostEventSec(&EV_Player_SelectWeapon, 0.5f, ent->spawnArgs.GetString("def_weapon1"));
				}
			}
		}
	}
	// Names of single items end here. "weapons" differs from "weapon_" in the seventh character,
	// so it goes on to the keywords below.
	if (!std::strncmp(name, "weapon_", 7) || !std::strncmp(name, "item_", 5) || !std::strncmp(name, "ammo_", 5)) {
		player->GiveItem(name);
		return;
	}
	axInventory &inventory = player->inventory;
	// "all" covers health, weapons, ammunition and armor; power-ups, PDAs and videos have to be
	// asked for by name.
	if (giveAll) {
		player->GiveStat("extraammo", "1");
		player->health = inventory.maxHealth;
		// 0xffff sets the low sixteen weapon bits at once.
		inventory.weaponBits = 0xffff;
		player->CacheWeapons();
		FillAmmo(player);
		inventory.armor = inventory.maxArmor;
		return;
	}
	if (!axStr::CompareNoCase(name, "health")) {
		player->health = inventory.maxHealth;
	} else if (!axStr::CompareNoCase(name, "weapons")) {
		inventory.weaponBits = 0xffff;
		player->CacheWeapons();
	} else if (!axStr::CompareNoCase(name, "ammo")) {
		FillAmmo(player);
	} else if (!axStr::CompareNoCase(name, "armor")) {
		inventory.armor = inventory.maxArmor;
	} else if (!axStr::CompareNoCase(name, "berserk")) {
		player->GivePowerUp(POWERUP_BERSERK, GIVEN_POWERUP_MSEC);
	} else if (!axStr::CompareNoCase(name, "invis")) {
		player->GivePowerUp(POWERUP_INVISIBILITY, GIVEN_POWERUP_MSEC);
	} else if (!axStr::CompareNoCase(name, "pda")) {
		player->GivePDA(args.Argv(2), nullptr);
	} else if (!axStr::CompareNoCase(name, "video")) {
		player->GiveVideo(args.Argv(2), nullptr);
	} else if (!player->GiveStat(name, args.Argv(2))) {
		gameLocal.Printf("unknown item\n");
	}
}

void Cmd_God_f(const axCmdArgs &) {
	if (axPlayer *player = CheatingPlayer()) {
		Toggle(player->godmode, "godmode ON\n", "godmode OFF\n");
	}
}

void Cmd_Notarget_f(const axCmdArgs &) {
	if (axPlayer *player = CheatingPlayer()) {
		// Toggle changes a bool through a reference, so it works on a copy here; without storing
		// the copy back the player's flag would not change.
		bool flag = player->flags.notarget;
		Toggle(flag, "notarget ON\n", "notarget OFF\n");
		player->flags.notarget = flag;
	}
}

void Cmd_Noclip_f(const axCmdArgs &) {
	if (axPlayer *player = CheatingPlayer()) {
		Toggle(player->noclip, "noclip ON\n", "noclip OFF\n");
	}
}

void Cmd_CenterView_f(const axCmdArgs &) {
	if (axPlayer *player = gameLocal.GetLocalPlayer()) {
		const axAngles &view = player->GetViewAngles();
		// Only the pitch is zeroed, yaw and roll are kept. The player is fetched directly, so this
		// command works without cheats.
		player->SetViewAngles(axAngles(0.0f, view.yaw, view.roll));
	}
}

void Cmd_GetViewpos_f(const axCmdArgs &) {
	// A spectator sees through the eyes of the player it follows.
	if (axPlayer *player = gameLocal.GetLocalPlayer()) {
		PrintViewPos(player->ViewedPlayer());
	}
}

void Cmd_SetViewpos_f(const axCmdArgs &args) {
	axPlayer *player = CheatingPlayer();
	if (!player) {
		return;
	}
	axVec3 origin;
	// With three coordinates the yaw stays 0; pitch and roll are 0 in either case.
	axAngles angles(0.0f, 0.0f, 0.0f);
	// Coordinates that are no numbers would reach the physics as NaN.
	const bool usable = (args.Argc() == 4 || args.Argc() == 5) && FiniteArg(args, 1, origin.x) &&
		FiniteArg(args, 2, origin.y) && FiniteArg(args, 3, origin.z) &&
		(args.Argc() == 4 || FiniteArg(args, 4, angles.yaw));
	// The reads stop at the first refused argument and may leave origin half filled, so it must
	// not be used past this point.
	if (!usable) {
		gameLocal.Printf("usage: setviewpos <x> <y> <z> <yaw>\n");
		return;
	}
	// The given z is taken as the height of the eyes, as getviewpos prints it, and lowered by the
	// normal view height, less a quarter unit. With a view height of 68, a z of 100 becomes 32.25.
	origin.z += 0.25f - pm_normalviewheight.GetFloat();
	player->Teleport(origin, angles, nullptr);
}

void Cmd_Teleport_f(const axCmdArgs &args) {
	axPlayer *player = CheatingPlayer();
	if (!player) {
		return;
	}
	if (args.Argc() != 2) {
		gameLocal.Printf("usage: teleport <name of entity to teleport to>\n");
		return;
	}
	axEntity *target = gameLocal.FindEntity(args.Argv(1));
	if (!target) {
		gameLocal.Printf("entity not found\n");
		return;
	}
	// Only the target's yaw is taken over, so a tilted entity does not tilt the player's view.
	const axAngles angles(0.0f, target->GetPhysics()->GetAxis()[0].ToYaw(), 0.0f);
	player->Teleport(target->GetPhysics()->GetOrigin(), angles, target);
}

void Cmd_PlayerModel_f(const axCmdArgs &args) {
	axPlayer *player = CheatingPlayer();
	if (!player) {
		return;
	}
	if (args.Argc() < 2) {
		gameLocal.Printf("usage: playerModel <modelname>\n");
		return;
	}
	// The key is set before the respawn, which puts the player back at his present origin and view
	// angles.
	player->spawnArgs.Set("model", args.Argv(1));
	player->SpawnToPoint(player->GetPhysics()->GetOrigin(), player->GetViewAngles());
}

void Cmd_TestDamage_f(const axCmdArgs &args) {
	axPlayer *player = CheatingPlayer();
	if (!player) {
		return;
	}
	if (args.Argc() < 2 || args.Argc() > 3) {
		gameLocal.Printf("usage: testDamage <damageDefName> [angle]\n");
		return;
	}
	// The player's own refusal of the name is a warning, which nobody sees.
	if (!gameLocal.FindEntityDef(args.Argv(1), false)) {
		gameLocal.Printf("Unknown damageDef '%s'\n", args.Argv(1));
		return;
	}
	// Without an angle the direction stays the zero vector.
	axVec3 dir(0.0f, 0.0f, 0.0f);
	if (args.Argc() == 3) {
		// Degrees become radians: an angle of 90 gives a direction of about (0, 1, 0), always
		// level.
		const float angle = static_cast<float>(atof(args.Argv(2))) * 0.017453292f;
		dir.Set(std::cos(angle), std::sin(angle), 0.0f);
	}
	// Health is filled before the hit, so each test starts from the same value, and again after
	// it, so the loss does not carry over into the next one.
	player->health = player->inventory.maxHealth;
	player->Damage(nullptr, nullptr, dir, args.Argv(1), 1.0f, -1);
	player->health = player->inventory.maxHealth;
}

// With any argument the dead player is gibbed as well.
void Cmd_TestDeath_f(const axCmdArgs &args) {
	axPlayer *player = CheatingPlayer();
	if (!player) {
		return;
	}
	const float angle = 45.0f * 0.017453292f;
	const axVec3 dir(std::cos(angle), std::sin(angle), 0.0f);
	// The cvar is on before Damage runs, and this command does not turn it off again.
	g_testDeath.SetBool(true);
	player->Damage(nullptr, nullptr, dir, "damage_triggerhurt_1000", 1.0f, -1);
	if (args.Argc() >= 2) {
		player->SpawnGibs(dir, "damage_triggerhurt_1000");
	}
}

void Cmd_WeaponSplat_f(const axCmdArgs &) {
	if (axPlayer *player = CheatingPlayer()) {
		if (axWeapon *weapon = player->GetWeapon()) {
			weapon->BloodSplat(2.0f);
		}
	}
}
