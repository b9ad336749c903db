// axThread, a script function running across game frames.
#ifndef VORN3_GAME_SCRIPT_SCRIPT_THREAD_H
#define VORN3_GAME_SCRIPT_SCRIPT_THREAD_H

#include "game/framework/Class.h"
#include "game/EntityPtr.h"
#include "game/script/Script_Interpreter.h"
#include "lib/core/Dict.h"
#include "lib/core/List.h"
#include "collision/CollisionModel.h"

// Gives a script function a thread object with its own interpreter, while the thread list, the
// current thread and the last trace result are static and shared. Script calls arrive as events,
// which act on the thread that receives them and hand results back through the static Return
// functions. A waiting thread records its reason in waitingFor, waitingForThread or waitingUntil.
// BeginRun and EndRun bracket a run, and a thread deleted between the two keeps its memory until
// its outermost run has returned.
class axEntity;
class axVec3;
class axCmdArgs;

extern const axEventDef EV_Thread_Execute;
// Sent to an entity that a script wants to wait for. Event_WaitFor ignores an entity that does not
// respond to it, and a zero answer means there is nothing to wait for.
extern const axEventDef EV_Thread_SetCallback;
extern const axEventDef EV_Thread_Wait;
extern const axEventDef EV_Thread_WaitFrame;

// A script thread: runs one script function over as many game frames as it
// needs, sleeping on the game's event queue between runs. Its events are the
// built-in functions scripts call through "sys".
class axThread : public axClass {
public:
	CLASS_PROTOTYPE(axThread);

	axThread();
	axThread(axEntity *self, const axScriptFunction *func);
	// Explicit, so that a function pointer passed by mistake is not silently turned into a new
	// thread.
	explicit axThread(const axScriptFunction *func);
	axThread(axInterpreter *source, const axScriptFunction *func, int args);
	axThread(axInterpreter *source, axEntity *self, const axScriptFunction *func, int args);
	~axThread() override;

	// A running thread's memory outlives a delete until its run returns.
	static void *operator new(size_t size);
	// Searches the runs in progress for this memory. When found, the entries are marked deleted
	// and EndRun frees the memory later; otherwise it is freed at once. The destructor has already
	// run in both cases, so members must not be used after a delete even though the memory is
	// still there.
	static void operator delete(void *ptr);

	bool Execute();
	bool ExecuteNow();
	void DelayedStart(int delay);
	// Event_WaitFor and Event_WaitForThread call this first and store what they wait for
	// afterwards.
	void Pause();
	void WaitMS(int time);
	void WaitSec(float time);
	void WaitFrame();
	void End();
	// Stops the run after the statement running now.
	void DoneProcessing() { interpreter.doneProcessing = true; }
	// Clears the interpreter's flag and nothing else; the manualControl field is separate and
	// stays as it was.
	void ManualDelete() { interpreter.terminateOnExit = false; }
	void ManualControl();
	void SetThreadName(const char *name) { threadName = name; }
	const char *GetThreadName() const { return threadName.Text(); }
	int GetThreadNum() const { return threadNum; }
	void CallFunction(const axScriptFunction *func, bool clearStack);
	void CallFunction(axEntity *self, const axScriptFunction *func, bool clearStack);
	void ClearWaitFor();
	bool IsWaiting() const;
	bool IsWaitingFor(const axEntity *ent) const;
	void ObjectMoveDone(const axEntity *ent);
	void ThreadCallback(const axThread *thread);
	void EnableDebugInfo() { interpreter.debug = true; }
	void DisableDebugInfo() { interpreter.debug = false; }
	axInterpreter &GetInterpreter() { return interpreter; }
	const axInterpreter &GetInterpreter() const { return interpreter; }
	axDict &SpawnArgs() { return spawnArgs; }
	int WaitingUntil() const { return waitingUntil; }

	// Does not return, so event handlers use it as a guard: code after a failed check is never
	// reached with the bad argument. The format is argument 2 because the hidden this pointer
	// counts as argument 1.
	[[noreturn]] void Error(const char *fmt, ...) const AX_PRINTF_LIKE(2, 3);
	void Warning(const char *fmt, ...) const AX_PRINTF_LIKE(2, 3);
	void PrintInfo() const;

	void Save(axSaveGame *savefile) const;
	void Restore(axRestoreGame *savefile);

	static axThread *CurrentThread() { return currentThread; }
	// Gives 0 when no thread is current. A thread's number also starts at 0, so 0 cannot serve as
	// the number of a real thread.
	static int CurrentThreadNum() { return currentThread ? currentThread->threadNum : 0; }
	static axThread *GetThread(int num);
	static void KillThread(int num);
	static void KillThread(const char *name);
	static void ObjectMoveDone(int threadnum, const axEntity *ent);
	static bool BeginMultiFrameEvent(axEntity *ent, const axEventDef *event);
	static void EndMultiFrameEvent(axEntity *ent, const axEventDef *event);
	// Yes and no answers go back as numbers through these: Event_IsClient returns 1.0 or 0.0,
	// Event_InfluenceActive the integer 1 or 0.
	static void ReturnFloat(float value);
	static void ReturnInt(int value);
	static void ReturnVector(const axVec3 &vec);
	static void ReturnEntity(const axEntity *ent);
	static void ReturnString(const char *text);
	static void Restart();
	static void ListThreads(const axCmdArgs &args);
	// A reference to the live list, not a copy, so a loop over it must allow for threads being
	// added or removed by what it calls.
	static const axList<axThread *> &GetThreads() { return threadList; }

private:
	static axList<axThread *> threadList;
	static axThread *currentThread;
	static int threadIndex;
	// One result for all threads. Event_Trace and Event_TracePoint overwrite it and the GetTrace
	// events read it, so a script should read what it needs before it waits, or another thread's
	// trace may have replaced it.
	static axTraceResult trace;

	void Init();
	// Runs the interpreter's start, then lists the thread; a thread whose
	// start raised an error was never listed.
	template <class Enter>
	void EnterAndJoin(const Enter &enter);
	// Records a run in progress; EndRun frees a thread deleted meanwhile and
	// tells whether it was.
	static void BeginRun(axThread *thread);
	// Removes the innermost entry, so runs must end in the reverse order of their beginning and
	// each call needs its BeginRun. With two nested runs of one deleted thread, the inner call
	// returns true and leaves the memory, and the outer call returns true and frees it. After true
	// the caller must not touch the thread.
	static bool EndRun();

	axThread *waitingForThread = nullptr;
	int waitingFor = MAX_GENTITIES - 1;
	int waitingUntil = 0;
	// Held by value, so a reference from GetInterpreter is good only while the thread exists.
	axInterpreter interpreter;
	// Collects the keys for the next entity to spawn; Event_Spawn empties it afterwards.
	axDict spawnArgs;
	int threadNum = 0;
	axStr threadName;
	int lastExecuteTime = 0;
	int creationTime = 0;
	bool manualControl = false;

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
	// The vectors are start, end, mins and maxs, followed by the contents mask and the entity
	// handed to the trace as its pass entity.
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
