// Event definitions for the monster's body, physics and smoke switches.
#ifndef VORN3_GAME_AI_AIBODYEVENTS_H
#define VORN3_GAME_AI_AIBODYEVENTS_H

#include "game/framework/Event.h"

// The AI's body, physics, effect and waiting events, for its event table.
extern const axEventDef AI_CanBecomeSolid;
extern const axEventDef AI_BecomeSolid;
extern const axEventDef AI_BecomeRagdoll;
extern const axEventDef AI_StopRagdoll;
extern const axEventDef AI_EnableClip;
extern const axEventDef AI_DisableClip;
extern const axEventDef AI_EnableGravity;
extern const axEventDef AI_DisableGravity;
extern const axEventDef AI_EnableAFPush;
extern const axEventDef AI_DisableAFPush;
extern const axEventDef AI_AllowMovement;
extern const axEventDef AI_AllowHiddenMovement;
extern const axEventDef AI_JumpFrame;
extern const axEventDef AI_SetBoneMod;
extern const axEventDef AI_StopThinking;
extern const axEventDef AI_PreBurn;
extern const axEventDef AI_Burn;
extern const axEventDef AI_ClearBurn;
extern const axEventDef AI_Shrivel;
extern const axEventDef AI_NumSmokeEmitters;
extern const axEventDef AI_SetSmokeVisibility;
extern const axEventDef AI_TriggerParticles;
extern const axEventDef AI_WaitAction;

#endif
