// The player's frame: the client's command latched, controls and impulses,
// movement, the view, air and the presentation, always in this order.
#include "game/entities/player/Player.h"

#include "game/GameWorld.h"
#include "game/entities/af/AFEntity.h"
#include "game/entities/weapon/Weapon.h"
#include "game/framework/GameCVars.h"
#include "framework/services/UserInterface.h"
#include "lib/core/BitMsg.h"
#include "lib/core/Color.h"
#include "renderer/RenderWorld.h"

// Keeps the last 16 changes in a ring. The counter runs on and its low four bits choose the entry,
// so entry 17 overwrites slot 1. The mask works because 16 is a power of two.
void axPlayer::RecordAcceleration(const axVec3 &dir) {
	accelLog[accelLogCount & 15].time = gameLocal.time;
	accelLog[accelLogCount & 15].dir = dir;
	accelLogCount++;
}

// Takes a latched button out of the command until it is released. With latched bits 1 and buttons
// 3 the command keeps 2; once bit 1 is let go the latch drops it, and the next press comes
// through.
void axPlayer::MaskLatchedButtons() {
	lastLatchedButtons = latchedButtons;
	latchedButtons &= userCommand.buttons;
	userCommand.buttons &= ~latchedButtons;
}

void axPlayer::Think() {
	if (gameLocal.isMultiplayer && gameLocal.isServer) {
		CheckLagged();
	}
	// Last frame's moves and buttons must be read before the new command replaces them. They are
	// the values after masking and zeroing, so changes are measured against what the player really
	// did.
	const int oldForward = userCommand.forwardMove;
	const int oldRight = userCommand.rightMove;
	previousButtons = userCommand.buttons;
	userCommand = gameLocal.usercmds[entityNumber];
	MaskLatchedButtons();

	// A skipped cinematic still takes in the command, so the next full frame compares with recent
	// buttons.
	if (gameLocal.inCinematic && gameLocal.skipCinematic) {
		return;
	}
	walkIK.ClearJointMods();
	// Runs once, on the first frame after startup. Taking over the command's flags keeps
	// EvaluateControls from seeing an old impulse as a new one.
	if (!spawnAnglesApplied && gameLocal.GameState() != GAMESTATE_STARTUP) {
		spawnAnglesApplied = true;
		SyncDeltaViewAngles(spawnViewAngles);
		viewAngles = spawnViewAngles;
		previousCommandFlags = userCommand.flags;
	}
	// Comes before the moves are zeroed, so a player hurt while reading can move in this same
	// frame.
	if (pdaOpen && Condition(AI_PAIN)) {
		TogglePDA();
	}
	if (pdaOpen || gameLocal.inCinematic || influenceLevel != 0 || statsScreenOpen) {
		userCommand.forwardMove = 0;
		userCommand.rightMove = 0;
		userCommand.upMove = 0;
	}
	// Going from 0 to 127 records 127 forward, and stopping records -127. Moves zeroed above count
	// as a stop.
	if (userCommand.forwardMove != oldForward) {
		RecordAcceleration(axVec3(static_cast<float>(userCommand.forwardMove - oldForward), 0.0f, 0.0f));
	}
	if (userCommand.rightMove != oldRight) {
		RecordAcceleration(axVec3(0.0f, static_cast<float>(userCommand.rightMove - oldRight), 0.0f));
	}
	// The XOR marks a button that went down as well as one that came up; the zoom code then tests
	// the current state to tell them apart.
	const int changed = previousButtons ^ userCommand.buttons;
	const float now = static_cast<float>(gameLocal.time);
	if (changed & BUTTON_MLOOK) {
		centerViewTransition.Init(now, 200.0f, viewAngles.pitch, 0.0f);
	}
	if ((changed & BUTTON_ZOOM) && !statsScreenOpen) {
		axWeapon *held = GetWeapon();
		if ((userCommand.buttons & BUTTON_ZOOM) && held) {
			zoomTransition.Init(now, 200.0f, ComputeFov(false), static_cast<float>(held->GetZoomFov()));
		} else {
			// Starting from the transition's present value lets a zoom released halfway turn back
			// without a jump. Pressing zoom with no weapon also ends here.
			zoomTransition.Init(now, 200.0f, zoomTransition.Value(now), BaseFov());
		}
	}
	axUserInterface *screenGui = pdaOpen ? pdaGui : (statsScreenOpen ? statsGui : nullptr);
	// A screen that also has the world focus gets no second mouse move from here.
	if (screenGui && screenGui != focusGui) {
		ForwardGuiMouse(screenGui);
	}
	// Shots launched this frame carry the motion a mover gives the player.
	if (axWeapon *held = GetWeapon()) {
		held->SetPushVelocity(physicsObject.GetPushedLinearVelocity());
	}

	// Sets speed and view angles, which Move needs, so it must come first.
	EvaluateControls();
	// An active ragdoll poses the body itself, so the normal turning and joint copy are left out.
	if (!af.IsActive()) {
		AdjustBodyAngles();
		CopyJointsFromBodyToHead();
	}
	Move();

	if (!g_stopTime.GetBool()) {
		if (!noclip && !spectating && health > 0 && !IsHidden()) {
			TouchTriggers();
		}
		if (!gameLocal.isMultiplayer) {
			UpdateHeartRate();
			// After 500 ms without damage the scale climbs back by 0.05 a frame: from 0.5 it takes
			// about ten frames to reach 1, and 0.97 stops at 1 rather than passing it.
			if (g_useDynamicProtection.GetBool() && g_damageScale.GetFloat() < 1.0f &&
				gameLocal.time - lastDamageTime > 500) {
				const float scale = g_damageScale.GetFloat() + 0.05f;
				g_damageScale.SetFloat(scale > 1.0f ? 1.0f : scale);
			}
		}
		UpdateGuiFocus();
		UpdateLocation();
		UpdateScript();
		if (!spectating && !af.IsActive() && !gameLocal.inCinematic) {
			UpdateMoveConditions();
			UpdateAnimState();
			CheckBlink();
		}
		// Pain is cleared after the script and animation state have had their chance to see it.
		SetCondition(AI_PAIN, false);
	}

	// The view is taken after Move, from this frame's position, and is computed even while time is
	// stopped.
	ComputeFirstPersonView();
	ComputeRenderView();
	if (g_dragEntity.GetBool()) {
		dragEntity.Update(this);
	}
	inventory.UpdateArmorDepletion();
	// A dead player who is not spectating gets neither update.
	if (spectating) {
		SpectatorThink();
	} else if (health > 0) {
		UpdateWeapon();
	}
	UpdateAir();
	UpdateHudFrame();
	UpdatePowerUps();
	UpdateDeathSkin(false);
	UpdateHeadAndShadows();
	if (gameLocal.isMultiplayer) {
		UpdatePlayerIcons();
	}

	if (!g_stopTime.GetBool()) {
		UpdateAnimation();
		Present();
		UpdateDamageEffects();
		LinkCombat();
		playerView.UpdateShake();
	}
	if (!(thinkFlags & THINK_RUN)) {
		gameLocal.Printf("player %d not thinking?\n", entityNumber);
	}
	if (g_showEnemies.GetBool()) {
		ShowEnemies();
	}
}

void axPlayer::ShowEnemies() {
	int count = 0;
	for (axActor *enemy = enemyList.Next(); enemy; enemy = enemy->EnemyNode().Next()) {
		gameLocal.Printf("enemy (%d)'%s'\n", enemy->entityNumber, enemy->name.Text());
		const axBounds &bounds = enemy->GetPhysics()->GetBounds();
		// The box is 2 units larger on each side, so bounds from -16 to 16 are drawn from -18 to
		// 18.
		const axBounds box(bounds[0] - axVec3(2.0f, 2.0f, 2.0f), bounds[1] + axVec3(2.0f, 2.0f, 2.0f));
		gameLocal.gameRenderWorld->DebugBounds(kColorRed, box, enemy->GetPhysics()->GetOrigin(), 0);
		count++;
	}
	gameLocal.Printf("%d: enemies\n", count);
}

void axPlayer::UpdateHeadAndShadows() {
	// The added 1 keeps entity 0 from giving 0, the value used when no view is to lose the shadow.
	const int view = gameLocal.isMultiplayer || g_showPlayerShadow.GetBool() ? 0 : entityNumber + 1;
	// The light of the player's own view muzzle flash.
	const int light = entityNumber + 100;
	renderEntity.suppressShadowInView = view;
	renderEntity.suppressShadowForLight = light;
	// The head has a render entity of its own, so the body's settings do not cover it.
	if (axAFAttachment *headEnt = GetHead()) {
		renderEntity_t *headRender = headEnt->GetRenderEntity();
		headRender->overrideSkin = influenceSkin;
		headRender->suppressShadowInView = view;
		headRender->suppressShadowForLight = light;
	}
}

// With minRespawnTime 2000 and maxRespawnTime 10000, a dead player can respawn by attack after
// 2000 and is forced to after 10000. In single player the forced respawn ends the session with
// "died", unless g_testDeath is on.
void axPlayer::EvaluateControls() {
	if (health <= 0) {
		if ((gameLocal.time > minRespawnTime && (userCommand.buttons & BUTTON_ATTACK)) ||
			gameLocal.time > maxRespawnTime) {
			respawnForced = true;
		}
	}
	if (respawnForced && !gameLocal.isMultiplayer && !g_testDeath.GetBool()) {
		gameLocal.sessionCommand = "died";
	}
	// A new impulse is told by a flipped flag bit, not by its number, so the same impulse twice in
	// a row still counts. The flags are stored below, after this comparison; storing them earlier
	// would hide every impulse.
	if ((userCommand.flags & UCF_IMPULSE_SEQUENCE) != (previousCommandFlags & UCF_IMPULSE_SEQUENCE)) {
		PerformImpulse(userCommand.impulse);
	}
	scoreboardOpen = (userCommand.buttons & BUTTON_SCORES) != 0 || scoreboardForced;
	previousCommandFlags = userCommand.flags;
	AdjustSpeed();
	UpdateViewAngles();
}

void axPlayer::PerformImpulse(int impulse) {
	// The server selects and reloads for a client: its snapshots tell.
	if (gameLocal.isClient) {
		SendImpulse(impulse);
	}
	// Impulses 0 to 12 are weapon slots. A client has sent the request above and changes nothing
	// itself.
	if (impulse >= 0 && impulse <= 12) {
		if (!gameLocal.isClient) {
			SelectWeapon(impulse, false);
		}
		return;
	}
	switch (impulse) {
	case 13:
		if (!gameLocal.isClient) {
			RequestReload();
		}
		break;
	case 14:
		CycleWeaponNext();
		break;
	case 15:
		CycleWeaponPrev();
		break;
	case 18:
		centerViewTransition.Init(static_cast<float>(gameLocal.time), 200.0f, viewAngles.pitch, 0.0f);
		break;
	case 19:
		// One impulse both opens and closes: an open PDA is toggled shut, otherwise its slot is
		// selected as a weapon. A negative pdaSlot means there is none.
		if (!gameLocal.isMultiplayer && !statsScreenOpen) {
			if (pdaOpen) {
				TogglePDA();
			} else if (pdaSlot >= 0) {
				SelectWeapon(pdaSlot, true);
			}
		}
		break;
	case 17:
	case 20:
	case 22:
	case 28:
	case 29:
		PerformRulesImpulse(impulse);
		break;
	case 30:
		hudStatsShown = !hudStatsShown;
		break;
	case 40:
		UseVehicle();
		break;
	default:
		break;
	}
}

void axPlayer::PerformRulesImpulse(int impulse) {
	// A server acts only for its own player: a client's toggles are its own
	// user info, which reaches the server as such.
	if (!gameLocal.isClient && entityNumber != gameLocal.localClientNum) {
		return;
	}
	axMultiplayerGame &rules = gameLocal.mpGame;
	switch (impulse) {
	case 17:
		rules.ToggleReady();
		break;
	case 20:
		rules.ToggleTeam();
		break;
	case 22:
		rules.ToggleSpectate();
		break;
	default:
		// Reached by 28 and 29: 28 votes yes, 29 no.
		rules.CastVote(gameLocal.localClientNum, impulse == 28);
		break;
	}
}

// Also respawns a player who was already playing, since a false request skips the first block and
// falls through to the spawn. Entering spectator mode returns early and so never spawns.
void axPlayer::ServerSpectate(bool spectate) {
	if (spectating != spectate) {
		Spectate(spectate);
		if (spectate) {
			SetSpectateOrigin();
			return;
		}
		if (gameLocal.gameType == GAMETYPE_DEATHMATCH) {
			gameLocal.mpGame.clients[entityNumber].frags = 0;
		}
	}
	if (!spectating) {
		SpawnFromSpawnSpot();
	}
}

void axPlayer::SetSpectateOrigin() {
	// Lifts the origin by 25 plus the eye height: 93 units for an eye height of 68.
	SetOrigin(GetPhysics()->GetOrigin() + axVec3(0.0f, 0.0f, 25.0f + EyeHeight()));
}

void axPlayer::Spectate(bool spectate) {
	// A repeated request ends here, so the event is not sent twice and power-ups and weapon stay
	// as they are.
	if (spectating == spectate) {
		return;
	}
	spectating = spectate;
	if (gameLocal.isServer) {
		unsigned char buffer[EVENT_PARAM_BYTES];
		axBitMsg msg;
		msg.Init(buffer, sizeof(buffer));
		msg.BeginWriting();
		msg.WriteBits(spectate, 1);
		ServerSendEvent(EVENT_SPECTATE, &msg, false, -1);
	}
	weaponHidden = gameLocal.world && gameLocal.world->spawnArgs.GetBool("no_Weapons");
	axWeapon *held = GetWeapon();
	if (!spectate) {
		// No slot matches -1, so the player comes back without a current weapon.
		currentWeapon = -1;
		Show();
		weaponEnabled = true;
		if (held) {
			held->ExitCinematic();
		}
	} else {
		// Each power-up is ended by its own call before the times and bits are wiped.
		for (int powerUp = 0; powerUp < MAX_POWERUPS; powerUp++) {
			ClearPowerUp(powerUp);
		}
		followedClient = entityNumber;
		for (int &endTime : inventory.powerUpEndTime) {
			endTime = 0;
		}
		inventory.powerUpBits = 0;
		ResetState();
		// The ragdoll is stopped before the player's own physics take over, and clipping is then
		// switched off on those physics.
		StopRagdoll();
		SetPhysics(&physicsObject);
		physicsObject.DisableClip();
		Hide();
		weaponEnabled = false;
		if (held) {
			held->EnterCinematic();
		}
		if (hud) {
			hud->HandleNamedEvent("aim_clear");
			aimFadeTime = 0;
		}
	}
	// Done on both paths, after the spectating flag has its new value.
	BuildBodyClipModel();
}
