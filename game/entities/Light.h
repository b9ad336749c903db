// axLight, a level's light entity and its brightness levels and fades.
#ifndef VORN3_GAME_ENTITIES_LIGHT_H
#define VORN3_GAME_ENTITIES_LIGHT_H

#include "game/entities/entity/Entity.h"

extern const axEventDef EV_Light_SetLightParm;
extern const axEventDef EV_Light_FadeOut;
extern const axEventDef EV_Light_FadeIn;

// A light placed in a level: one render light kept in the game's render
// world and carried by the entity's physics, with brightness levels that
// triggers step through, on and off with its sound, timed colour fades, a
// script interface, and breaking into another model.
class axLight : public axEntity {
	CLASS_PROTOTYPE(axLight);

public:
	// Breaking reaches every client, those that join later too.
	enum { EVENT_BECOMEBROKEN = EVENT_MAXEVENTS, EVENT_MAXLIGHTEVENTS };

	~axLight() override;

	void Spawn();
	void Save(axSaveGame *savefile) const;
	void Restore(axRestoreGame *savefile);

	void UpdateChangeableSpawnArgs(const axDict *source) override;
	void Think() override;
	void ClientPredictionThink() override;
	void Present() override;
	void SetColor(float red, float green, float blue) override;
	void SetColor(const axVec3 &color) override;
	void GetColor(axVec3 &out) const override;
	void SetColor(const axVec4 &color) override;
	void GetColor(axVec4 &out) const override;
	void FreeLightDef() override;
	bool GetPhysicsToSoundTransform(axVec3 &origin, axMat3 &axis) override;
	// A breakable light ("health") breaks when damage uses its health up.
	void Killed(axEntity *inflictor, axEntity *attacker, int damage, const axVec3 &dir, int location) override;
	void WriteToSnapshot(axBitMsgDelta &msg) const override;
	void ReadFromSnapshot(const axBitMsgDelta &msg) override;
	bool ClientReceiveEvent(int event, int time, const axBitMsg &msg) override;
	// The light editor in the lights' editing mode, the sound editor otherwise.
	void ShowEditingDialog() override;

	void SaveState(axDict *args) const;
	void SetShader(const char *shadername);
	void SetLightParm(int parmnum, float value);
	void SetLightParms(float parm0, float parm1, float parm2, float parm3);
	void SetRadiusXYZ(float x, float y, float z);
	void SetRadius(float radius);
	void On();
	void Off();
	void Fade(const axVec4 &to, float fadeTime);
	void FadeOut(float time);
	void FadeIn(float time);
	void BecomeBroken(axEntity *activator);

	int GetLightLevel() const { return currentLevel; }
	int GetLightDefHandle() const { return lightDefHandle; }
	const renderLight_t &GetRenderLight() const { return renderLight; }

private:
	void SetLightLevel();
	void PresentLightDefChange();
	// Parms 0 to 2 of light and entity: the base colour at the current level.
	void ApplyLevelColor();
	// The prelight model of the light's name, when one was compiled.
	axRenderModel *FindPrelightModel() const;

	void Event_SetShader(const char *shadername);
	void Event_GetLightParm(int parmnum);
	void Event_SetLightParm(int parmnum, float value);
	void Event_SetLightParms(float parm0, float parm1, float parm2, float parm3);
	void Event_SetRadiusXYZ(float x, float y, float z);
	void Event_SetRadius(float radius);
	void Event_Hide();
	void Event_Show();
	void Event_On();
	void Event_Off();
	void Event_ToggleOnOff(axEntity *activator);
	void Event_SetSoundHandles();
	void Event_FadeOut(float time);
	void Event_FadeIn(float time);

	renderLight_t renderLight = {};
	axVec3 localLightOrigin = axVec3(0.0f, 0.0f, 0.0f);
	axMat3 localLightAxis = axMat3::identity;
	int lightDefHandle = -1;
	axStr brokenModel;
	int levels = 0;
	int currentLevel = 0;
	axVec3 baseColor = axVec3(0.0f, 0.0f, 0.0f);
	bool breakOnTrigger = false;
	int count = 0;
	int triggercount = 0;
	axEntity *lightParent = nullptr;
	axVec4 fadeFrom = axVec4(1.0f, 1.0f, 1.0f, 1.0f);
	axVec4 fadeTo = axVec4(1.0f, 1.0f, 1.0f, 1.0f);
	int fadeStart = 0;
	int fadeEnd = 0;
	bool soundWasPlaying = false;
};

#endif
