#include "game/script/Script_Thread.h"

// Defined in the order the thread class's start-up gives them.
const axEventDef EV_Thread_Execute("<execute>");
const axEventDef EV_Thread_SetCallback("<script_setcallback>", nullptr);
const axEventDef EV_Thread_Terminate("terminate", "d");
const axEventDef EV_Thread_Pause("pause");
const axEventDef EV_Thread_Wait("wait", "f");
const axEventDef EV_Thread_WaitFrame("waitFrame");
const axEventDef EV_Thread_WaitFor("waitFor", "e");
const axEventDef EV_Thread_WaitForThread("waitForThread", "d");
const axEventDef EV_Thread_Print("print", "s");
const axEventDef EV_Thread_Println("println", "s");
const axEventDef EV_Thread_Say("say", "s");
const axEventDef EV_Thread_Assert("assert", "f");
const axEventDef EV_Thread_Trigger("trigger", "e");
const axEventDef EV_Thread_Setcvar("setcvar", "ss");
const axEventDef EV_Thread_Getcvar("getcvar", "s", 's');
const axEventDef EV_Thread_Random("random", "f", 'f');
const axEventDef EV_Thread_GetTime("getTime", nullptr, 'f');
const axEventDef EV_Thread_Killthread("killthread", "s");
const axEventDef EV_Thread_Threadname("threadname", "s");
const axEventDef EV_Thread_GetEntity("getEntity", "s", 'e');
const axEventDef EV_Thread_Spawn("spawn", "s", 'e');
const axEventDef EV_Thread_CopySpawnArgs("copySpawnArgs", "e");
const axEventDef EV_Thread_SetSpawnArg("setSpawnArg", "ss");
const axEventDef EV_Thread_SpawnString("SpawnString", "ss", 's');
const axEventDef EV_Thread_SpawnFloat("SpawnFloat", "sf", 'f');
const axEventDef EV_Thread_SpawnVector("SpawnVector", "sv", 'v');
const axEventDef EV_Thread_ClearPersistantArgs("clearPersistantArgs");
const axEventDef EV_Thread_SetPersistantArg("setPersistantArg", "ss");
const axEventDef EV_Thread_GetPersistantString("getPersistantString", "s", 's');
const axEventDef EV_Thread_GetPersistantFloat("getPersistantFloat", "s", 'f');
const axEventDef EV_Thread_GetPersistantVector("getPersistantVector", "s", 'v');
const axEventDef EV_Thread_AngToForward("angToForward", "v", 'v');
const axEventDef EV_Thread_AngToRight("angToRight", "v", 'v');
const axEventDef EV_Thread_AngToUp("angToUp", "v", 'v');
const axEventDef EV_Thread_Sin("sin", "f", 'f');
const axEventDef EV_Thread_Cos("cos", "f", 'f');
const axEventDef EV_Thread_Sqrt("sqrt", "f", 'f');
const axEventDef EV_Thread_VecNormalize("vecNormalize", "v", 'v');
const axEventDef EV_Thread_VecLength("vecLength", "v", 'f');
const axEventDef EV_Thread_DotProduct("DotProduct", "vv", 'f');
const axEventDef EV_Thread_CrossProduct("CrossProduct", "vv", 'v');
const axEventDef EV_Thread_VecToAngles("VecToAngles", "v", 'v');
const axEventDef EV_Thread_OnSignal("onSignal", "des");
const axEventDef EV_Thread_ClearSignalThread("clearSignalThread", "de");
const axEventDef EV_Thread_SetCamera("setCamera", "e");
const axEventDef EV_Thread_FirstPerson("firstPerson");
const axEventDef EV_Thread_Trace("trace", "vvvvde", 'f');
const axEventDef EV_Thread_TracePoint("tracePoint", "vvde", 'f');
const axEventDef EV_Thread_GetTraceFraction("getTraceFraction", nullptr, 'f');
const axEventDef EV_Thread_GetTraceEndPos("getTraceEndPos", nullptr, 'v');
const axEventDef EV_Thread_GetTraceNormal("getTraceNormal", nullptr, 'v');
const axEventDef EV_Thread_GetTraceEntity("getTraceEntity", nullptr, 'e');
const axEventDef EV_Thread_GetTraceJoint("getTraceJoint", nullptr, 's');
const axEventDef EV_Thread_GetTraceBody("getTraceBody", nullptr, 's');
const axEventDef EV_Thread_FadeIn("fadeIn", "vf");
const axEventDef EV_Thread_FadeOut("fadeOut", "vf");
const axEventDef EV_Thread_SetShaderParm("setShaderParm", "df");
const axEventDef EV_Thread_FadeTo("fadeTo", "vff");
const axEventDef EV_Thread_Music("music", "s");
const axEventDef EV_Thread_Error("error", "s");
const axEventDef EV_Thread_Warning("warning", "s");
const axEventDef EV_Thread_StrLength("strLength", "s", 'd');
const axEventDef EV_Thread_StrLeft("strLeft", "sd", 's');
const axEventDef EV_Thread_StrRight("strRight", "sd", 's');
const axEventDef EV_Thread_StrSkip("strSkip", "sd", 's');
const axEventDef EV_Thread_StrMid("strMid", "sdd", 's');
const axEventDef EV_Thread_StrToFloat("strToFloat", "s", 'f');
const axEventDef EV_Thread_RadiusDamage("radiusDamage", "vEEEsf");
const axEventDef EV_Thread_IsClient("isClient", nullptr, 'f');
const axEventDef EV_Thread_IsMultiplayer("isMultiplayer", nullptr, 'f');
const axEventDef EV_Thread_GetFrameTime("getFrameTime", nullptr, 'f');
const axEventDef EV_Thread_GetTicsPerSecond("getTicsPerSecond", nullptr, 'f');
const axEventDef EV_Thread_CacheSoundShader("cacheSoundShader", "s");
const axEventDef EV_Thread_DebugLine("debugLine", "vvvf");
const axEventDef EV_Thread_DebugArrow("debugArrow", "vvvdf");
const axEventDef EV_Thread_DebugCircle("debugCircle", "vvvfdf");
const axEventDef EV_Thread_DebugBounds("debugBounds", "vvvf");
const axEventDef EV_Thread_DrawText("drawText", "svfvdf");
const axEventDef EV_Thread_InfluenceActive("influenceActive", nullptr, 'd');

CLASS_DECLARATION(axClass, axThread)
	EVENT(EV_Thread_Execute, axThread::Event_Execute)
	EVENT(EV_Thread_Terminate, axThread::Event_Terminate)
	EVENT(EV_Thread_Pause, axThread::Event_Pause)
	EVENT(EV_Thread_Wait, axThread::Event_Wait)
	EVENT(EV_Thread_WaitFrame, axThread::Event_WaitFrame)
	EVENT(EV_Thread_WaitFor, axThread::Event_WaitFor)
	EVENT(EV_Thread_WaitForThread, axThread::Event_WaitForThread)
	EVENT(EV_Thread_Print, axThread::Event_Print)
	EVENT(EV_Thread_Println, axThread::Event_Println)
	EVENT(EV_Thread_Say, axThread::Event_Say)
	EVENT(EV_Thread_Assert, axThread::Event_Assert)
	EVENT(EV_Thread_Trigger, axThread::Event_Trigger)
	EVENT(EV_Thread_Setcvar, axThread::Event_Setcvar)
	EVENT(EV_Thread_Getcvar, axThread::Event_Getcvar)
	EVENT(EV_Thread_Random, axThread::Event_Random)
	EVENT(EV_Thread_GetTime, axThread::Event_GetTime)
	EVENT(EV_Thread_Killthread, axThread::Event_Killthread)
	EVENT(EV_Thread_Threadname, axThread::Event_Threadname)
	EVENT(EV_Thread_GetEntity, axThread::Event_GetEntity)
	EVENT(EV_Thread_Spawn, axThread::Event_Spawn)
	EVENT(EV_Thread_CopySpawnArgs, axThread::Event_CopySpawnArgs)
	EVENT(EV_Thread_SetSpawnArg, axThread::Event_SetSpawnArg)
	EVENT(EV_Thread_SpawnString, axThread::Event_SpawnString)
	EVENT(EV_Thread_SpawnFloat, axThread::Event_SpawnFloat)
	EVENT(EV_Thread_SpawnVector, axThread::Event_SpawnVector)
	EVENT(EV_Thread_ClearPersistantArgs, axThread::Event_ClearPersistantArgs)
	EVENT(EV_Thread_SetPersistantArg, axThread::Event_SetPersistantArg)
	EVENT(EV_Thread_GetPersistantString, axThread::Event_GetPersistantString)
	EVENT(EV_Thread_GetPersistantFloat, axThread::Event_GetPersistantFloat)
	EVENT(EV_Thread_GetPersistantVector, axThread::Event_GetPersistantVector)
	EVENT(EV_Thread_AngToForward, axThread::Event_AngToForward)
	EVENT(EV_Thread_AngToRight, axThread::Event_AngToRight)
	EVENT(EV_Thread_AngToUp, axThread::Event_AngToUp)
	EVENT(EV_Thread_Sin, axThread::Event_Sin)
	EVENT(EV_Thread_Cos, axThread::Event_Cos)
	EVENT(EV_Thread_Sqrt, axThread::Event_Sqrt)
	EVENT(EV_Thread_VecNormalize, axThread::Event_VecNormalize)
	EVENT(EV_Thread_VecLength, axThread::Event_VecLength)
	EVENT(EV_Thread_DotProduct, axThread::Event_DotProduct)
	EVENT(EV_Thread_CrossProduct, axThread::Event_CrossProduct)
	EVENT(EV_Thread_VecToAngles, axThread::Event_VecToAngles)
	EVENT(EV_Thread_OnSignal, axThread::Event_OnSignal)
	EVENT(EV_Thread_ClearSignalThread, axThread::Event_ClearSignalThread)
	EVENT(EV_Thread_SetCamera, axThread::Event_SetCamera)
	EVENT(EV_Thread_FirstPerson, axThread::Event_FirstPerson)
	EVENT(EV_Thread_Trace, axThread::Event_Trace)
	EVENT(EV_Thread_TracePoint, axThread::Event_TracePoint)
	EVENT(EV_Thread_GetTraceFraction, axThread::Event_GetTraceFraction)
	EVENT(EV_Thread_GetTraceEndPos, axThread::Event_GetTraceEndPos)
	EVENT(EV_Thread_GetTraceNormal, axThread::Event_GetTraceNormal)
	EVENT(EV_Thread_GetTraceEntity, axThread::Event_GetTraceEntity)
	EVENT(EV_Thread_GetTraceJoint, axThread::Event_GetTraceJoint)
	EVENT(EV_Thread_GetTraceBody, axThread::Event_GetTraceBody)
	EVENT(EV_Thread_FadeIn, axThread::Event_FadeIn)
	EVENT(EV_Thread_FadeOut, axThread::Event_FadeOut)
	EVENT(EV_Thread_SetShaderParm, axThread::Event_SetShaderParm)
	EVENT(EV_Thread_FadeTo, axThread::Event_FadeTo)
	EVENT(EV_Thread_Music, axThread::Event_Music)
	EVENT(EV_Thread_Warning, axThread::Event_Warning)
	EVENT(EV_Thread_Error, axThread::Event_Error)
	EVENT(EV_Thread_StrLength, axThread::Event_StrLength)
	EVENT(EV_Thread_StrLeft, axThread::Event_StrLeft)
	EVENT(EV_Thread_StrRight, axThread::Event_StrRight)
	EVENT(EV_Thread_StrSkip, axThread::Event_StrSkip)
	EVENT(EV_Thread_StrMid, axThread::Event_StrMid)
	EVENT(EV_Thread_StrToFloat, axThread::Event_StrToFloat)
	EVENT(EV_Thread_RadiusDamage, axThread::Event_RadiusDamage)
	EVENT(EV_Thread_IsClient, axThread::Event_IsClient)
	EVENT(EV_Thread_IsMultiplayer, axThread::Event_IsMultiplayer)
	EVENT(EV_Thread_GetFrameTime, axThread::Event_GetFrameTime)
	EVENT(EV_Thread_GetTicsPerSecond, axThread::Event_GetTicsPerSecond)
	EVENT(EV_Thread_CacheSoundShader, axThread::Event_CacheSoundShader)
	EVENT(EV_Thread_DebugLine, axThread::Event_DebugLine)
	EVENT(EV_Thread_DebugArrow, axThread::Event_DebugArrow)
	EVENT(EV_Thread_DebugCircle, axThread::Event_DebugCircle)
	EVENT(EV_Thread_DebugBounds, axThread::Event_DebugBounds)
	EVENT(EV_Thread_DrawText, axThread::Event_DrawText)
	EVENT(EV_Thread_InfluenceActive, axThread::Event_InfluenceActive)
END_CLASS

axList<axThread *> axThread::threadList;

axThread::axThread() {
	threadList.Append(this);
}

axThread::~axThread() {
	const int index = threadList.FindIndex(this);
	if (index >= 0) {
		threadList.RemoveIndex(index);
	}
}

void axThread::Restart() {
	while (threadList.Num() > 0) {
		delete threadList[threadList.Num() - 1];
	}
}

void axThread::Event_Execute() {}
void axThread::Event_Terminate(int) {}
void axThread::Event_Pause() {}
void axThread::Event_Wait(float) {}
void axThread::Event_WaitFrame() {}
void axThread::Event_WaitFor(axEntity *) {}
void axThread::Event_WaitForThread(int) {}
void axThread::Event_Print(const char *) {}
void axThread::Event_Println(const char *) {}
void axThread::Event_Say(const char *) {}
void axThread::Event_Assert(float) {}
void axThread::Event_Trigger(axEntity *) {}
void axThread::Event_Setcvar(const char *, const char *) {}
void axThread::Event_Getcvar(const char *) {}
void axThread::Event_Random(float) {}
void axThread::Event_GetTime() {}
void axThread::Event_Killthread(const char *) {}
void axThread::Event_Threadname(const char *) {}
void axThread::Event_GetEntity(const char *) {}
void axThread::Event_Spawn(const char *) {}
void axThread::Event_CopySpawnArgs(axEntity *) {}
void axThread::Event_SetSpawnArg(const char *, const char *) {}
void axThread::Event_SpawnString(const char *, const char *) {}
void axThread::Event_SpawnFloat(const char *, float) {}
void axThread::Event_SpawnVector(const char *, const axVec3 &) {}
void axThread::Event_ClearPersistantArgs() {}
void axThread::Event_SetPersistantArg(const char *, const char *) {}
void axThread::Event_GetPersistantString(const char *) {}
void axThread::Event_GetPersistantFloat(const char *) {}
void axThread::Event_GetPersistantVector(const char *) {}
void axThread::Event_AngToForward(const axVec3 &) {}
void axThread::Event_AngToRight(const axVec3 &) {}
void axThread::Event_AngToUp(const axVec3 &) {}
void axThread::Event_Sin(float) {}
void axThread::Event_Cos(float) {}
void axThread::Event_Sqrt(float) {}
void axThread::Event_VecNormalize(const axVec3 &) {}
void axThread::Event_VecLength(const axVec3 &) {}
void axThread::Event_DotProduct(const axVec3 &, const axVec3 &) {}
void axThread::Event_CrossProduct(const axVec3 &, const axVec3 &) {}
void axThread::Event_VecToAngles(const axVec3 &) {}
void axThread::Event_OnSignal(int, axEntity *, const char *) {}
void axThread::Event_ClearSignalThread(int, axEntity *) {}
void axThread::Event_SetCamera(axEntity *) {}
void axThread::Event_FirstPerson() {}
void axThread::Event_Trace(const axVec3 &, const axVec3 &, const axVec3 &, const axVec3 &, int, axEntity *) {}
void axThread::Event_TracePoint(const axVec3 &, const axVec3 &, int, axEntity *) {}
void axThread::Event_GetTraceFraction() {}
void axThread::Event_GetTraceEndPos() {}
void axThread::Event_GetTraceNormal() {}
void axThread::Event_GetTraceEntity() {}
void axThread::Event_GetTraceJoint() {}
void axThread::Event_GetTraceBody() {}
void axThread::Event_FadeIn(const axVec3 &, float) {}
void axThread::Event_FadeOut(const axVec3 &, float) {}
void axThread::Event_SetShaderParm(int, float) {}
void axThread::Event_FadeTo(const axVec3 &, float, float) {}
void axThread::Event_Music(const char *) {}
void axThread::Event_Warning(const char *) {}
void axThread::Event_Error(const char *) {}
void axThread::Event_StrLength(const char *) {}
void axThread::Event_StrLeft(const char *, int) {}
void axThread::Event_StrRight(const char *, int) {}
void axThread::Event_StrSkip(const char *, int) {}
void axThread::Event_StrMid(const char *, int, int) {}
void axThread::Event_StrToFloat(const char *) {}
void axThread::Event_RadiusDamage(const axVec3 &, axEntity *, axEntity *, axEntity *, const char *, float) {}
void axThread::Event_IsClient() {}
void axThread::Event_IsMultiplayer() {}
void axThread::Event_GetFrameTime() {}
void axThread::Event_GetTicsPerSecond() {}
void axThread::Event_CacheSoundShader(const char *) {}
void axThread::Event_DebugLine(const axVec3 &, const axVec3 &, const axVec3 &, float) {}
void axThread::Event_DebugArrow(const axVec3 &, const axVec3 &, const axVec3 &, int, float) {}
void axThread::Event_DebugCircle(const axVec3 &, const axVec3 &, const axVec3 &, float, int, float) {}
void axThread::Event_DebugBounds(const axVec3 &, const axVec3 &, const axVec3 &, float) {}
void axThread::Event_DrawText(const char *, const axVec3 &, float, const axVec3 &, int, float) {}
void axThread::Event_InfluenceActive() {}
