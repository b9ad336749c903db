// The effect declaration and its timed actions.
#ifndef VORN3_FRAMEWORK_DECL_DECLFX_H
#define VORN3_FRAMEWORK_DECL_DECLFX_H

#include "framework/decl/DeclManager.h"
#include "lib/core/List.h"
#include "lib/core/Str.h"
#include "lib/math/Mat3.h"
#include "lib/math/Vector.h"

enum axFXActionType {
	FX_LIGHT,
	FX_PARTICLE,
	FX_DECAL,
	FX_MODEL,
	FX_SOUND,
	FX_SHAKE,
	FX_ATTACHLIGHT,
	FX_ATTACHENTITY,
	FX_LAUNCH,
	FX_SHOCKWAVE
};

// One timed action of an effect, as the game's effect entity plays it.
struct axFXSingleAction {
	int type = -1;
	int sibling = -1;
	axStr data = "<none>";
	axStr name = "<none>";
	axStr fire = "<none>";
	float delay = 0.0f;
	float duration = 0.0f;
	float restart = 0.0f;
	float size = 0.0f;
	float fadeInTime = 0.0f;
	float fadeOutTime = 0.0f;
	float shakeTime = 0.0f;
	float shakeAmplitude = 0.0f;
	float shakeDistance = 0.0f;
	float shakeImpulse = 0.0f;
	float lightRadius = 0.0f;
	float rotate = 0.0f;
	float random1 = 0.0f;
	float random2 = 0.0f;
	axVec3 lightColor = axVec3(0.0f, 0.0f, 0.0f);
	axVec3 offset = axVec3(0.0f, 0.0f, 0.0f);
	axMat3 axis = axMat3::identity;
	bool soundStarted = false;
	bool shakeStarted = false;
	bool shakeFalloff = false;
	bool shakeIgnoreMaster = false;
	bool bindParticles = false;
	bool explicitAxis = false;
	bool noshadows = false;
	bool particleTrackVelocity = false;
	bool trackOrigin = false;
};

// An effect: a timed composition of lights, particles, models, decals,
// sounds, shakes and launched or attached entities.
class axDeclFX : public axDecl {
public:
	size_t Size() const override { return sizeof(axDeclFX); }
	const char *DefaultDefinition() const override;
	bool Parse(const char *text, int textLength) override;
	void FreeData() override { events.Clear(); }
	void List() const override;
	void Print() const override;

	axList<axFXSingleAction> events;
	axStr joint;

private:
	void ParseSingleFXAction(axLexer &src, axFXSingleAction &action);
};

#endif
