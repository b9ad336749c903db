// The script events every actor answers, defined once for all actor files.
#include "game/entities/actor/Actor.h"
#include "game/script/Script_Thread.h"

// In the order scripts and saves know them.
const axEventDef AI_EnableEyeFocus("enableEyeFocus", nullptr);
const axEventDef AI_DisableEyeFocus("disableEyeFocus", nullptr);
// The three step events share one handler in the table below, so an animation may mark left and
// right feet while the sound is the same.
const axEventDef EV_Footstep("footstep", nullptr);
const axEventDef EV_LeftFoot("leftFoot", nullptr);
const axEventDef EV_RightFoot("rightFoot", nullptr);
const axEventDef EV_EnableWalkIK("EnableWalkIK", nullptr);
const axEventDef EV_DisableWalkIK("DisableWalkIK", nullptr);
// The format string lists the arguments the handler takes, here one integer. It has to agree with
// the handler's parameters in number, order and type.
const axEventDef EV_EnableLegIK("EnableLegIK", "d");
const axEventDef EV_DisableLegIK("DisableLegIK", "d");
const axEventDef AI_StopAnim("stopAnim", "dd");
// Takes the channel and the animation name. The third value is the return type; the script gets 1
// if the animation was found and started and 0 if not, so it can react to a missing one.
const axEventDef AI_PlayAnim("playAnim", "ds", 'd');
const axEventDef AI_PlayCycle("playCycle", "ds", 'd');
const axEventDef AI_IdleAnim("idleAnim", "ds", 'd');
// Channel, animation index and weight, in the order Event_SetSyncedAnimWeight takes them.
const axEventDef AI_SetSyncedAnimWeight("setSyncedAnimWeight", "ddf");
const axEventDef AI_SetBlendFrames("setBlendFrames", "dd");
const axEventDef AI_GetBlendFrames("getBlendFrames", "d", 'd');
// Channel, state function and blend frames. The state function has to exist in the actor's script
// object, or SetAnimState raises an error.
const axEventDef AI_AnimState("animState", "dsd");
const axEventDef AI_GetAnimState("getAnimState", "d", 's');
const axEventDef AI_InAnimState("inAnimState", "ds", 'd');
const axEventDef AI_FinishAction("finishAction", "s");
// The second number is a blend in frames; the answer turns to 1 that much before the animation
// ends.
const axEventDef AI_AnimDone("animDone", "dd", 'd');
const axEventDef AI_OverrideAnim("overrideAnim", "d");
// Undoes overrideAnim for a channel; the number is the blend in frames for the state that is
// started again.
const axEventDef AI_EnableAnim("enableAnim", "dd");
const axEventDef AI_PreventPain("preventPain", "f");
const axEventDef AI_DisablePain("disablePain", nullptr);
const axEventDef AI_EnablePain("enablePain", nullptr);
const axEventDef AI_GetPainAnim("getPainAnim", nullptr, 's');
const axEventDef AI_SetAnimPrefix("setAnimPrefix", "s");
// Answers with a float, 1.0 or 0.0, so the handler must use ReturnFloat and not ReturnInt.
const axEventDef AI_HasAnim("hasAnim", "ds", 'f');
// Has no return value: a missing animation is an error here, where hasAnim only reports it.
const axEventDef AI_CheckAnim("checkAnim", "ds");
// Returns the full name of the animation the prefix rules lead to, or an empty string if there is
// none.
const axEventDef AI_ChooseAnim("chooseAnim", "ds", 's');
// The length is in seconds, and 0 for a missing animation.
const axEventDef AI_AnimLength("animLength", "ds", 'f');
const axEventDef AI_AnimDistance("animDistance", "ds", 'f');
const axEventDef AI_HasEnemies("hasEnemies", nullptr, 'd');
const axEventDef AI_NextEnemy("nextEnemy", "E", 'e');
const axEventDef AI_ClosestEnemyToPoint("closestEnemyToPoint", "v", 'e');
const axEventDef AI_SetNextState("setNextState", "s");
const axEventDef AI_SetState("setState", "s");
const axEventDef AI_GetState("getState", nullptr, 's');
const axEventDef AI_GetHead("getHead", nullptr, 'e');

// Ties each event to its handler; events not listed here are left to axAFEntity_Gibbable. A new
// event needs both a definition above and an entry here, or the actor won't answer it.
// EV_StopSound is handled too, although it isn't defined in the list above.
CLASS_DECLARATION(axAFEntity_Gibbable, axActor)
	EVENT(AI_EnableEyeFocus, axActor::Event_EnableEyeFocus)
	EVENT(AI_DisableEyeFocus, axActor::Event_DisableEyeFocus)
	EVENT(EV_Footstep, axActor::Event_Footstep)
	EVENT(EV_LeftFoot, axActor::Event_Footstep)
	EVENT(EV_RightFoot, axActor::Event_Footstep)
	EVENT(EV_EnableWalkIK, axActor::Event_EnableWalkIK)
	EVENT(EV_DisableWalkIK, axActor::Event_DisableWalkIK)
	EVENT(EV_EnableLegIK, axActor::Event_EnableLegIK)
	EVENT(EV_DisableLegIK, axActor::Event_DisableLegIK)
	EVENT(AI_PreventPain, axActor::Event_PreventPain)
	EVENT(AI_DisablePain, axActor::Event_DisablePain)
	EVENT(AI_EnablePain, axActor::Event_EnablePain)
	EVENT(AI_GetPainAnim, axActor::Event_GetPainAnim)
	EVENT(AI_SetAnimPrefix, axActor::Event_SetAnimPrefix)
	EVENT(AI_StopAnim, axActor::Event_StopAnim)
	EVENT(AI_PlayAnim, axActor::Event_PlayAnim)
	EVENT(AI_PlayCycle, axActor::Event_PlayCycle)
	EVENT(AI_IdleAnim, axActor::Event_IdleAnim)
	EVENT(AI_SetSyncedAnimWeight, axActor::Event_SetSyncedAnimWeight)
	EVENT(AI_SetBlendFrames, axActor::Event_SetBlendFrames)
	EVENT(AI_GetBlendFrames, axActor::Event_GetBlendFrames)
	EVENT(AI_AnimState, axActor::Event_AnimState)
	EVENT(AI_GetAnimState, axActor::Event_GetAnimState)
	EVENT(AI_InAnimState, axActor::Event_InAnimState)
	EVENT(AI_FinishAction, axActor::Event_FinishAction)
	EVENT(AI_AnimDone, axActor::Event_AnimDone)
	EVENT(AI_OverrideAnim, axActor::Event_OverrideAnim)
	EVENT(AI_EnableAnim, axActor::Event_EnableAnim)
	EVENT(AI_HasAnim, axActor::Event_HasAnim)
	EVENT(AI_CheckAnim, axActor::Event_CheckAnim)
	EVENT(AI_ChooseAnim, axActor::Event_ChooseAnim)
	EVENT(AI_AnimLength, axActor::Event_AnimLength)
	EVENT(AI_AnimDistance, axActor::Event_AnimDistance)
	EVENT(AI_HasEnemies, axActor::Event_HasEnemies)
	EVENT(AI_NextEnemy, axActor::Event_NextEnemy)
	EVENT(AI_ClosestEnemyToPoint, axActor::Event_ClosestEnemyToPoint)
	EVENT(EV_StopSound, axActor::Event_StopSound)
	EVENT(AI_SetNextState, axActor::Event_SetNextState)
	EVENT(AI_SetState, axActor::Event_SetState)
	EVENT(AI_GetState, axActor::Event_GetState)
	EVENT(AI_GetHead, axActor::Event_GetHead)
END_CLASS
