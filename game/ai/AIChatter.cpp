// When a monster speaks idly or in combat, the chat sound it picks, and
// hiding or showing it with its attachments.
#include "framework/decl/DeclManager.h"
#include "game/GameWorld.h"
#include "game/ai/AI.h"
#include "game/physics/ClipModel.h"
#include "lib/math/Math.h"

// Chooses what the monster says and when: a combat sound with an enemy, an idle one without, and
// none while hidden or when no_idle_chatter forbids it. PlayChatter plays chatSound once chatTime
// is reached and draws the next time. Hide and Show call SetChatSound again, because being hidden
// changes the choice.
void axAI::SetChatSound() {
	const char *snd;
	if (IsHidden()) {
		snd = nullptr;
	} else if (enemy.GetEntity()) {
		snd = spawnArgs.GetString("snd_chatter_combat", "");
		chatMin = axMath::TruncateToInt(spawnArgs.GetFloat("chatter_combat_min", "5") * 1000.0f);
		chatMax = axMath::TruncateToInt(spawnArgs.GetFloat("chatter_combat_max", "10") * 1000.0f);
	} else if (!spawnArgs.GetBool("no_idle_chatter", "0")) {
		snd = spawnArgs.GetString("snd_chatter", "");
		chatMin = axMath::TruncateToInt(spawnArgs.GetFloat("chatter_min", "5") * 1000.0f);
		chatMax = axMath::TruncateToInt(spawnArgs.GetFloat("chatter_max", "10") * 1000.0f);
	} else {
		snd = nullptr;
	}
	// A missing or empty sound name clears chatSound, and that alone keeps PlayChatter silent.
	if (snd && snd[0]) {
		chatSound = declManager->FindSound(snd);
		chatTime = NextChatTime();
	} else {
		chatSound = nullptr;
	}
}

// Draws a time between chatMin and chatMax from now: at time 20000, with limits 5000 and 10000 and
// a random value of 0.5, it gives 27500.
int axAI::NextChatTime() const {
	// Saturating: the keys may hold any number.
	return axMath::TruncateToInt(static_cast<float>(gameLocal.time) + static_cast<float>(chatMin) +
		gameLocal.random.RandomFloat() * static_cast<float>(chatMax - chatMin));
}

void axAI::PlayChatter() {
	if ((AI_DEAD && *AI_DEAD) || !chatSound || chatTime > gameLocal.time) {
		return;
	}
	StartSoundShader(chatSound, SND_CHANNEL_VOICE, 0, false, nullptr);
	chatTime = NextChatTime();
}

bool axAI::CanPlayChatterSounds() const {
	if ((AI_DEAD && *AI_DEAD) || IsHidden()) {
		return false;
	}
	if (enemy.GetEntity()) {
		return true;
	}
	return !spawnArgs.GetBool("no_idle_chatter", "0");
}

void axAI::Hide() {
	// Must come before SetChatSound, which asks IsHidden to silence the monster.
	axActor::Hide();
	flags.takedamage = false;
	physicsObj.SetContents(0);
	physicsObj.GetClipModel()->Unlink();
	StopSound(SND_CHANNEL_AMBIENT, false);
	SetChatSound();
	SetScriptBool(AI_ENEMY_IN_FOV, false);
	SetScriptBool(AI_ENEMY_VISIBLE, false);
	StopMove(MOVE_STATUS_DONE);
}

void axAI::Show() {
	axActor::Show();
	// Makes the same choice as SolidContents, so keep the two in step.
	if (spawnArgs.GetBool("big_monster", "0")) {
		physicsObj.SetContents(0);
	} else {
		physicsObj.SetContents(useCombatBBox ? CONTENTS_SOLID | CONTENTS_BODY : CONTENTS_BODY);
	}
	physicsObj.GetClipModel()->Link(gameLocal.clip);
	flags.takedamage = !spawnArgs.GetBool("noDamage", "0");
	SetChatSound();
	StartSound("snd_ambient", SND_CHANNEL_AMBIENT, 0, false, nullptr);
}
