#ifndef VORN3_GAME_SCRIPT_SCRIPT_THREAD_H
#define VORN3_GAME_SCRIPT_SCRIPT_THREAD_H

#include "game/framework/Class.h"
#include "lib/core/List.h"

class axEntity;
class axVec3;

extern const axEventDef EV_Thread_Execute;
extern const axEventDef EV_Thread_SetCallback;

// A script thread; network clients still queue events for it. Its events are
// the built-in functions scripts call through "sys"; their handlers do
// nothing until the interpreter runs threads.
class axThread : public axClass {
public:
	CLASS_PROTOTYPE(axThread);

	axThread();
	~axThread() override;

	// Ends and deletes every thread.
	static void Restart();

private:
	static axList<axThread *> threadList;

	void Event_Execute();
	void Event_Terminate(int);
	void Event_Pause();
	void Event_Wait(float);
	void Event_WaitFrame();
	void Event_WaitFor(axEntity *);
	void Event_WaitForThread(int);
	void Event_Print(const char *);
	void Event_Println(const char *);
	void Event_Say(const char *);
	void Event_Assert(float);
	void Event_Trigger(axEntity *);
	void Event_Setcvar(const char *, const char *);
	void Event_Getcvar(const char *);
	void Event_Random(float);
	void Event_GetTime();
	void Event_Killthread(const char *);
	void Event_Threadname(const char *);
	void Event_GetEntity(const char *);
	void Event_Spawn(const char *);
	void Event_CopySpawnArgs(axEntity *);
	void Event_SetSpawnArg(const char *, const char *);
	void Event_SpawnString(const char *, const char *);
	void Event_SpawnFloat(const char *, float);
	void Event_SpawnVector(const char *, const axVec3 &);
	void Event_ClearPersistantArgs();
	void Event_SetPersistantArg(const char *, const char *);
	void Event_GetPersistantString(const char *);
	void Event_GetPersistantFloat(const char *);
	void Event_GetPersistantVector(const char *);
	void Event_AngToForward(const axVec3 &);
	void Event_AngToRight(const axVec3 &);
	void Event_AngToUp(const axVec3 &);
	void Event_Sin(float);
	void Event_Cos(float);
	void Event_Sqrt(float);
	void Event_VecNormalize(const axVec3 &);
	void Event_VecLength(const axVec3 &);
	void Event_DotProduct(const axVec3 &, const axVec3 &);
	void Event_CrossProduct(const axVec3 &, const axVec3 &);
	void Event_VecToAngles(const axVec3 &);
	void Event_OnSignal(int, axEntity *, const char *);
	void Event_ClearSignalThread(int, axEntity *);
	void Event_SetCamera(axEntity *);
	void Event_FirstPerson();
	void Event_Trace(const axVec3 &, const axVec3 &, const axVec3 &, const axVec3 &, int, axEntity *);
	void Event_TracePoint(const axVec3 &, const axVec3 &, int, axEntity *);
	void Event_GetTraceFraction();
	void Event_GetTraceEndPos();
	void Event_GetTraceNormal();
	void Event_GetTraceEntity();
	void Event_GetTraceJoint();
	void Event_GetTraceBody();
	void Event_FadeIn(const axVec3 &, float);
	void Event_FadeOut(const axVec3 &, float);
	void Event_SetShaderParm(int, float);
	void Event_FadeTo(const axVec3 &, float, float);
	void Event_Music(const char *);
	void Event_Warning(const char *);
	void Event_Error(const char *);
	void Event_StrLength(const char *);
	void Event_StrLeft(const char *, int);
	void Event_StrRight(const char *, int);
	void Event_StrSkip(const char *, int);
	void Event_StrMid(const char *, int, int);
	void Event_StrToFloat(const char *);
	void Event_RadiusDamage(const axVec3 &, axEntity *, axEntity *, axEntity *, const char *, float);
	void Event_IsClient();
	void Event_IsMultiplayer();
	void Event_GetFrameTime();
	void Event_GetTicsPerSecond();
	void Event_CacheSoundShader(const char *);
	void Event_DebugLine(const axVec3 &, const axVec3 &, const axVec3 &, float);
	void Event_DebugArrow(const axVec3 &, const axVec3 &, const axVec3 &, int, float);
	void Event_DebugCircle(const axVec3 &, const axVec3 &, const axVec3 &, float, int, float);
	void Event_DebugBounds(const axVec3 &, const axVec3 &, const axVec3 &, float);
	void Event_DrawText(const char *, const axVec3 &, float, const axVec3 &, int, float);
	void Event_InfluenceActive();
};

#endif
