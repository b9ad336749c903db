// axPlayerView and its screen blobs, with the picture calls it draws
// through that differ between full and self-contained builds.
#ifndef VORN3_GAME_ENTITIES_PLAYER_PLAYERVIEW_H
#define VORN3_GAME_ENTITIES_PLAYER_PLAYERVIEW_H

#include "lib/math/Angles.h"
#include "lib/math/Mat3.h"
#include "lib/math/Vector.h"
#include "renderer/RenderWorld.h"

class axDict;
class axMaterial;
class axPlayer;
class axSaveGame;
class axRestoreGame;
class axUserInterface;

// A picture of the material over the rectangle of the virtual 640 x 480
// screen, its texture rectangle s1 t1 s2 t2, in the colour. Drawn by the
// render system; the self-contained build has none and draws nothing.
void PlayerView_DrawPicture(float x, float y, float w, float h, const axVec4 &texture, const axMaterial *material,
	const axVec4 &color);
// The render of the next scene cropped to a power-of-two size within w x h.
void PlayerView_CropRender(int w, int h);
// The scene rendered so far copied into the image; with uncrop, the crop ends.
void PlayerView_CaptureRender(const char *imageName, bool uncrop);
// An RGBA image of width x height made in memory under the name; false when
// the render system could not take it.
bool PlayerView_UploadImage(const char *imageName, const unsigned char *data, int width, int height);
// Every video of the material starts again from its first frame.
void PlayerView_RestartVideo(const axMaterial *material, int time);
// The screen drawn in place of the scene (the PDA) runs by the game's time.
void PlayerView_SetScreenTime(int time);
// The view of the world rendered at 256 x 256 into the image file; false
// when there is no renderer to do it.
bool PlayerView_RenderToFile(axRenderWorld *world, const renderView_t &view, const char *fileName);

// A damage mark on the virtual 640 x 480 screen.
struct axScreenBlob {
	const axMaterial *material = nullptr;
	float x = 0.0f, y = 0.0f, width = 0.0f, height = 0.0f;
	float texS1 = 0.0f, texT1 = 0.0f, texS2 = 0.0f, texT2 = 0.0f;
	int endTime = 0;
	int fadeStartTime = 0;
	float drift = 0.0f;
};

// What the player's screen lays over the scene: damage blobs, the kick of
// hits, the double vision of a fresh hit, the armour flash, low-health
// tunnel vision, the berserk tint and vision, influence overlays, the
// colour fade and the shake of nearby sounds.
class axPlayerView {
public:
	static const int MAX_SCREEN_BLOBS = 8;

	axPlayerView();

	void SetOwner(axPlayer *player) { owner = player; }
	void ResetEffects();
	// Kicks, blobs and double vision from a hit, the local direction being
	// x forward, y left, z up; an impulse within 150 ms of the last is ignored.
	void ApplyDamageKick(const axVec3 &localKickDir, const axDict *damageDef);
	// The kick of this game time, fading as its end draws near.
	axAngles KickAngles() const;
	// The weapon's "recoilTime" and "recoilAngles" kick the view, unless a
	// damage kick still runs.
	void ApplyRecoil(const axDict &weaponDef);
	int KickEnd() const { return kickEnd; }
	axMat3 ShakeAxis() const { return shakeAngles.ToMat3(); }
	void UpdateShake();
	void Flash(int durationMs);
	void Fade(const axVec4 &color, int durationMs);
	void Draw(axUserInterface *hud);

	void Save(axSaveGame *savefile) const;
	void Restore(axRestoreGame *savefile);

	const axScreenBlob &Blob(int i) const { return damageBlobs[i]; }
	const axVec4 &FadeColor() const { return fadeCurrent; }
	// The colour the running fade ends at.
	const axVec4 &FadeTarget() const { return fadeTarget; }
	int DoubleVisionEnd() const { return doubleVisionEnd; }
	// The tint of a player a Nova's beams hold.
	void SetNovaTint(bool on) { novaTint = on; }
	bool NovaTint() const { return novaTint; }

private:
	axScreenBlob damageBlobs[MAX_SCREEN_BLOBS];
	int doubleVisionEnd = 0;
	int kickEnd = 0;
	axAngles kickAmount = axAngles(0.0f, 0.0f, 0.0f);
	const axMaterial *captureMaterial = nullptr;
	const axMaterial *lowHealthMaterial = nullptr;
	const axMaterial *armorFlashMaterial = nullptr;
	const axMaterial *berserkTintMaterial = nullptr;
	// The client's lagometer image, when the materials have it.
	const axMaterial *lagometerMaterial = nullptr;
	// The infrared and blood-spray looks are kept and saved, not drawn.
	const axMaterial *infraredMaterial = nullptr;
	const axMaterial *bloodMaterial = nullptr;
	// The Nova projectile turns its tint on and off.
	bool novaTint = false;
	const axMaterial *novaTintMaterial = nullptr;
	float lastImpulseTime = 0.0f;
	axVec4 fadeCurrent = axVec4(0.0f, 0.0f, 0.0f, 0.0f);
	axVec4 fadeTarget = axVec4(0.0f, 0.0f, 0.0f, 0.0f);
	axVec4 fadeStart = axVec4(0.0f, 0.0f, 0.0f, 0.0f);
	float fadeStep = 0.0f;
	int fadeEnd = 0;
	axAngles shakeAngles = axAngles(0.0f, 0.0f, 0.0f);
	axPlayer *owner = nullptr;
	// Kept in saves; the drawing works on copies of the player's view.
	renderView_t savedView = {};

	axScreenBlob *OldestBlob();
	void StartFade(const axVec4 &from, const axVec4 &color, int durationMs);
	void DrawScene(axUserInterface *hud, const renderView_t *view);
	void DrawCapturedScene(axUserInterface *hud, const renderView_t *view);
	void DrawDoubleVision(axUserInterface *hud, const renderView_t *view, int offset);
	void DrawBerserkVision(axUserInterface *hud, const renderView_t *view);
	void DrawInfluenceVision(axUserInterface *hud, const renderView_t *view);
	// Game time left of the berserk power-up, 0 without it.
	int BerserkLeft() const;
	void DrawFade();
	void DrawFullScreen(const axMaterial *material, const axVec4 &color) const;
};

#endif
