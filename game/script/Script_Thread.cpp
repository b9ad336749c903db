// axThread's life: construction, the thread list, killing, waiting on
// entities and time, calling functions, return values and listing.
#include "game/script/Script_Thread.h"

#include <cstdarg>
#include <cstring>

#include "game/entities/entity/Entity.h"
#include "game/GameWorld.h"
#include "game/framework/GameCVars.h"
#include "game/framework/SaveGame.h"
#include "lib/text/CmdArgs.h"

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
// The second string has one letter for each argument and the last value is the letter of the
// result: this call takes a string and a float and returns a float.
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
// The thread whose Execute is running, or null between runs. Execute saves and restores it, so a
// thread run from inside another gives the place back.
axThread *axThread::currentThread = nullptr;
// The number given out last; Init searches on from here.
int axThread::threadIndex = 0;
// One trace result for all threads: a later trace by any of them replaces it.
axTraceResult axThread::trace;

// Starts no function, so it can join the list at once. Something has to be entered with
// CallFunction before the thread has code to run. Thread number 7 is named "thread_7".
axThread::axThread() {
	Init();
	threadList.Append(this);
	axStr::Format(threadName, "thread_%d", threadNum);
	if (g_debugScript.GetBool()) {
		gameLocal.Printf("%d: create thread (%d) '%s'\n", gameLocal.time, threadNum, threadName.Text());
	}
}

axThread::axThread(axEntity *self, const axScriptFunction *func) {
	Init();
	SetThreadName(self ? self->GetName() : "");
	// The lambda runs before EnterAndJoin returns, so capturing the constructor's arguments by
	// reference is enough.
	EnterAndJoin([&] { interpreter.EnterObjectFunction(self, func, false); });
	if (g_debugScript.GetBool()) {
		gameLocal.Printf("%d: create thread (%d) '%s'\n", gameLocal.time, threadNum, threadName.Text());
	}
}

axThread::axThread(const axScriptFunction *func) {
	Init();
	SetThreadName(func ? func->Name() : "");
	EnterAndJoin([&] { interpreter.EnterFunction(func, false); });
	if (g_debugScript.GetBool()) {
		gameLocal.Printf("%d: create thread (%d) '%s'\n", gameLocal.time, threadNum, threadName.Text());
	}
}

// No name is set in this constructor; the one below, which also takes an entity, names the thread
// after it.
axThread::axThread(axInterpreter *source, const axScriptFunction *func, int args) {
	Init();
	EnterAndJoin([&] { interpreter.ThreadCall(source, func, args); });
	if (g_debugScript.GetBool()) {
		gameLocal.Printf("%d: create thread (%d) '%s'\n", gameLocal.time, threadNum, threadName.Text());
	}
}

axThread::axThread(axInterpreter *source, axEntity *self, const axScriptFunction *func, int args) {
	Init();
	SetThreadName(self ? self->GetName() : "");
	EnterAndJoin([&] { interpreter.ThreadCall(source, func, args); });
	if (g_debugScript.GetBool()) {
		gameLocal.Printf("%d: create thread (%d) '%s'\n", gameLocal.time, threadNum, threadName.Text());
	}
}

// A thread joins the list once it has started: one that could not start is
// no thread, and its memory goes with the error, which the map shutdown
// that ends every listed thread must not find.
template <class Enter>
void axThread::EnterAndJoin(const Enter &enter) {
	enter();
	threadList.Append(this);
}

// Takes the next number that no listed thread has. With 5 given out last and 6 still in the list,
// the new thread gets 7. Zero is skipped because ObjectMoveDone reads it as no thread. The new
// thread isn't in the list yet, so GetThread can't come upon its unset number.
void axThread::Init() {
	do {
		threadIndex++;
		if (threadIndex == 0) {
			threadIndex = 1;
		}
	} while (GetThread(threadIndex));
	threadNum = threadIndex;
	creationTime = gameLocal.time;
	lastExecuteTime = 0;
	manualControl = false;
	ClearWaitFor();
	interpreter.SetThread(this);
}

axThread::~axThread() {
	if (g_debugScript.GetBool()) {
		gameLocal.Printf("%d: end thread (%d) '%s'\n", gameLocal.time, threadNum, threadName.Text());
	}
	// The thread leaves the list before the others are told, so the loop below doesn't call back
	// the thread being destroyed.
	const int index = threadList.FindIndex(this);
	if (index >= 0) {
		threadList.RemoveIndex(index);
	}
	// Threads waiting for this one drop their pointer to it and are scheduled to go on.
	for (int i = 0; i < threadList.Num(); i++) {
		threadList[i]->ThreadCallback(this);
	}
	if (currentThread == this) {
		currentThread = nullptr;
	}
	// A run that is still in progress stops after its statement.
	interpreter.threadDying = true;
	interpreter.doneProcessing = true;
}

axThread *axThread::GetThread(int num) {
	for (int i = 0; i < threadList.Num(); i++) {
		if (threadList[i]->threadNum == num) {
			return threadList[i];
		}
	}
	return nullptr;
}

// Only marks the thread through End and deletes nothing, so a script can kill the very thread it
// runs in. A number that no thread has is ignored.
void axThread::KillThread(int num) {
	if (axThread *thread = GetThread(num)) {
		thread->End();
	}
}

// Ends the threads whose names begin with the text before the star: "guard*" compares five
// characters and so takes in "guard1" and "guard_a". What follows the star is ignored. Without a
// star the length of the whole name is compared.
void axThread::KillThread(const char *name) {
	const int star = axStr::FindChar(name, '*');
	const int len = star >= 0 ? star : static_cast<int>(std::strlen(name));
	for (int i = 0; i < threadList.Num(); i++) {
		if (axStr::CompareN(threadList[i]->GetThreadName(), name, len) == 0) {
			threadList[i]->End();
		}
	}
}

// Zero means that no thread asked to be told. The thread may also have ended since, in which case
// GetThread finds nothing and the call does nothing.
void axThread::ObjectMoveDone(int threadnum, const axEntity *ent) {
	if (!threadnum) {
		return;
	}
	if (axThread *thread = GetThread(threadnum)) {
		thread->ObjectMoveDone(ent);
	}
}

void axThread::Restart() {
	threadIndex = 0;
	currentThread = nullptr;
	// Each destructor takes its thread out of the list, so the loop goes from the back to keep the
	// lower indexes valid. The check inside covers a list that has shrunk by more than one.
	for (int i = threadList.Num() - 1; i >= 0; i--) {
		if (i < threadList.Num()) {
			delete threadList[i];
		}
	}
	threadList.Clear();
	std::memset(&trace, 0, sizeof(trace));
	// Zeroing alone would name entity 0 as the one hit. The last entity number stands for no
	// entity, as it does in ClearWaitFor.
	trace.c.entityNum = MAX_GENTITIES - 1;
}

// Puts the three kinds of wait in their idle state: the last entity number for no entity, null for
// no thread and 0 for no time.
void axThread::ClearWaitFor() {
	waitingFor = MAX_GENTITIES - 1;
	waitingForThread = nullptr;
	waitingUntil = 0;
}

// A timed wait runs out by itself: with waitingUntil at 1500 the thread no longer waits at time
// 1500. Waits for an entity or a thread last until something clears them.
bool axThread::IsWaiting() const {
	return waitingForThread || waitingFor != MAX_GENTITIES - 1 || (waitingUntil && waitingUntil > gameLocal.time);
}

bool axThread::IsWaitingFor(const axEntity *ent) const {
	return ent && waitingFor == ent->entityNumber;
}

// The thread is resumed through the event queue and not run here, inside the caller. News of an
// entity it isn't waiting for changes nothing.
void axThread::ObjectMoveDone(const axEntity *ent) {
	if (IsWaitingFor(ent)) {
		ClearWaitFor();
		DelayedStart(0);
	}
}

// Called by the destructor of a thread for each thread still listed. A dying thread is passed over
// so that it isn't scheduled again.
void axThread::ThreadCallback(const axThread *thread) {
	if (interpreter.threadDying) {
		return;
	}
	if (thread == waitingForThread) {
		ClearWaitFor();
		DelayedStart(0);
	}
}

// Cancelling first keeps at most one execute event pending, so the thread isn't run twice. While
// the game time is still 0 or less, one millisecond is added: a delay of 0 is posted as 1.
void axThread::DelayedStart(int delay) {
	CancelEvents(&EV_Thread_Execute);
	PostEventMS(&EV_Thread_Execute, gameLocal.time <= 0 ? delay + 1 : delay);
}

// From here on the owner runs the thread by calling Execute. The pending event is dropped so that
// the queue doesn't run it as well.
void axThread::ManualControl() {
	manualControl = true;
	CancelEvents(&EV_Thread_Execute);
}

// Runs the script until it pauses or finishes. Returns true when the thread is finished or was
// deleted on the way, and false when there is more to run or a manual thread is still inside a
// timed wait.
bool axThread::Execute() {
	if (manualControl && waitingUntil > gameLocal.time) {
		return false;
	}
	axThread *oldThread = currentThread;
	currentThread = this;
	lastExecuteTime = gameLocal.time;
	// Cleared before the run, so whatever the wait fields hold afterwards was set by this run.
	ClearWaitFor();

	BeginRun(this);
	bool done;
	try {
		done = interpreter.Execute();
	} catch (...) {
		currentThread = oldThread;
		EndRun();
		throw;
	}
	if (EndRun()) {
		// Deleted during its own run: it has left the list and woken its waiters.
		currentThread = oldThread == this ? nullptr : oldThread;
		return true;
	}
	if (done) {
		End();
		// Removal is posted, not done here, so the object outlives this call and the caller can
		// still use it.
		if (interpreter.terminateOnExit) {
			PostEventMS(&EV_Remove, 0);
		}
	} else if (!manualControl) {
		// The event that ran this is out of the queue: nothing to cancel.
		if (waitingUntil > lastExecuteTime) {
			PostEventMS(&EV_Thread_Execute, waitingUntil - lastExecuteTime);
		} else if (interpreter.MultiFrameEventInProgress()) {
			PostEventMS(&EV_Thread_Execute, USERCMD_MSEC);
		}
	}
	currentThread = oldThread;
	return done;
}

// Execute counts on its event being out of the queue, so a direct run has to cancel a pending one
// first; otherwise the thread would run again when it came due.
bool axThread::ExecuteNow() {
	CancelEvents(&EV_Thread_Execute);
	return Execute();
}

// Stops the interpreter and forgets earlier waits. Callers that want a timed wait must set it
// after this call, as it resets waitingUntil.
void axThread::Pause() {
	ClearWaitFor();
	interpreter.doneProcessing = true;
}

void axThread::WaitMS(int time) {
	Pause();
	// Added as unsigned, so a very long wait wraps around instead of overflowing a signed int.
	waitingUntil = static_cast<int>(static_cast<uint32_t>(gameLocal.time) + static_cast<uint32_t>(time));
}

void axThread::WaitSec(float time) {
	// Fractions of a millisecond are cut off: 1.5 seconds gives 1500 ms and 0.0165 seconds gives
	// 16.
	WaitMS(axMath::TruncateToInt(time * 1000.0f));
}

void axThread::WaitFrame() {
	Pause();
	// Under manual control the owner decides when the next frame's run comes. A time set here
	// would make Execute turn that run down until it had passed.
	if (!manualControl) {
		waitingUntil = gameLocal.time + USERCMD_MSEC;
	}
}

// Marks the thread as finished without deleting it. With threadDying set, ThreadCallback won't
// schedule it again, and doneProcessing stops a run in progress.
void axThread::End() {
	ClearWaitFor();
	interpreter.threadDying = true;
	interpreter.doneProcessing = true;
}

// Only enters the function; its code runs at the next Execute. The old wait is cleared because a
// manual thread would otherwise be held back by its remaining time.
void axThread::CallFunction(const axScriptFunction *func, bool clearStack) {
	ClearWaitFor();
	interpreter.EnterFunction(func, clearStack);
}

void axThread::CallFunction(axEntity *self, const axScriptFunction *func, bool clearStack) {
	ClearWaitFor();
	interpreter.EnterObjectFunction(self, func, clearStack);
}

// Goes to the thread that is running, so it may only be called from within a script's run. While
// such an event is in progress, Execute posts the thread again each frame, unless it is under
// manual control or has a timed wait.
bool axThread::BeginMultiFrameEvent(axEntity *ent, const axEventDef *event) {
	if (!currentThread) {
		gameLocal.Error("axThread::BeginMultiFrameEvent called without a current thread");
	}
	return currentThread->interpreter.BeginMultiFrameEvent(ent, event);
}

void axThread::EndMultiFrameEvent(axEntity *ent, const axEventDef *event) {
	if (!currentThread) {
		gameLocal.Error("axThread::EndMultiFrameEvent called without a current thread");
	}
	currentThread->interpreter.EndMultiFrameEvent(ent, event);
}

// The program has one return slot for all threads, so a value must be picked up before the next
// return overwrites it. Copying bytes avoids reading the slot through a pointer of another type.
void axThread::ReturnFloat(float value) {
	std::memcpy(gameLocal.program.returnDef->value.bytePtr, &value, sizeof(value));
}

// Integers are returned as floats, which are exact only up to 16777216: 16777217 comes back as
// 16777216.
void axThread::ReturnInt(int value) {
	ReturnFloat(static_cast<float>(value));
}

void axThread::ReturnVector(const axVec3 &vec) {
	// Copies on from x, so the vector's components must lie one after another in memory.
	std::memcpy(gameLocal.program.returnDef->value.bytePtr, &vec.x, TYPE_SIZE_VECTOR);
}

void axThread::ReturnEntity(const axEntity *ent) {
	gameLocal.program.ReturnEntity(ent);
}

void axThread::ReturnString(const char *text) {
	// Strings have a slot of their own, and a text too long for MAX_STRING_LEN_SCRIPT is cut.
	axStr::Copynz(gameLocal.program.returnStringDef->value.stringPtr, text, MAX_STRING_LEN_SCRIPT);
}

void axThread::Error(const char *fmt, ...) const {
	char text[1024];
	va_list args;
	va_start(args, fmt);
	axStr::vsnPrintf(text, sizeof(text), fmt, args);
	va_end(args);
	// The finished text is passed as an argument and not as the format, so a percent sign in it
	// isn't read a second time. Messages are cut at 1023 characters.
	interpreter.Error("%s", text);
}

void axThread::Warning(const char *fmt, ...) const {
	char text[1024];
	va_list args;
	va_start(args, fmt);
	axStr::vsnPrintf(text, sizeof(text), fmt, args);
	va_end(args);
	interpreter.Warning("%s", text);
}

void axThread::PrintInfo() const {
	gameLocal.Printf("%12i: '%s'\n        File: %s(%d)\n     Created: %d (%d ms ago)\n      Status: ", threadNum,
		threadName.Text(), interpreter.CurrentFile(), interpreter.CurrentLine(), creationTime,
		gameLocal.time - creationTime);
	// Dying is tested first because End sets doneProcessing too, and such a thread would otherwise
	// be listed as paused.
	if (interpreter.threadDying) {
		gameLocal.Printf("Dying\n");
	} else if (interpreter.doneProcessing) {
		gameLocal.Printf("Paused since %d (%d ms)\n      Reason: ", lastExecuteTime, gameLocal.time - lastExecuteTime);
		// Null when the slot is empty, as after the entity was removed; the report then falls
		// through to the timed wait or to none.
		const axEntity *ent = waitingFor >= 0 && waitingFor < MAX_GENTITIES ? gameLocal.entities[waitingFor] : nullptr;
		if (waitingForThread) {
			gameLocal.Printf("Waiting for thread #%3i '%s'\n", waitingForThread->GetThreadNum(),
				waitingForThread->GetThreadName());
		} else if (waitingFor != MAX_GENTITIES - 1 && ent) {
			gameLocal.Printf("Waiting for entity #%3i '%s'\n", waitingFor, ent->GetName());
		} else if (waitingUntil) {
			gameLocal.Printf("Waiting until %d (%d ms total wait time)\n", waitingUntil, waitingUntil - lastExecuteTime);
		} else {
			gameLocal.Printf("None\n");
		}
	} else {
		gameLocal.Printf("Processing\n");
	}
	interpreter.PrintInfo();
	gameLocal.Printf("\n");
}

// Lists dying threads too: they count until their destructor takes them out of the list.
void axThread::ListThreads(const axCmdArgs &) {
	for (int i = 0; i < threadList.Num(); i++) {
		const axThread *thread = threadList[i];
		gameLocal.Printf("%3i: %-20s : %s(%d)\n", thread->threadNum, thread->threadName.Text(),
			thread->interpreter.CurrentFile(), thread->interpreter.CurrentLine());
	}
	gameLocal.Printf("%d active threads\n\n", threadList.Num());
}

// Restore reads these fields in exactly this order, so a change here needs the same change there.
// The number comes first, which lets Restore name the thread in its errors.
void axThread::Save(axSaveGame *savefile) const {
	savefile->WriteInt(threadNum);
	savefile->WriteObject(waitingForThread);
	savefile->WriteInt(waitingFor);
	savefile->WriteInt(waitingUntil);
	interpreter.Save(savefile);
	savefile->WriteDict(&spawnArgs);
	savefile->WriteString(threadName.Text());
	savefile->WriteInt(lastExecuteTime);
	savefile->WriteInt(creationTime);
	savefile->WriteBool(manualControl);
}

// Overwrites the number, name and times that the constructor gave the thread.
void axThread::Restore(axRestoreGame *savefile) {
	savefile->ReadInt(threadNum);
	axClass *waited = nullptr;
	savefile->ReadObject(waited);
	// The type is checked before the cast below, which checks nothing itself. Null is accepted and
	// means that the thread waits for no other.
	if (waited && !waited->IsType(axThread::Type)) {
		savefile->Error("thread %d waits for an object that is no thread", threadNum);
	}
	waitingForThread = static_cast<axThread *>(waited);
	savefile->ReadInt(waitingFor);
	// The number is used as an index into the entity table by PrintInfo. MAX_GENTITIES - 1 passes,
	// being the value for no entity.
	if (waitingFor < 0 || waitingFor >= MAX_GENTITIES) {
		savefile->Error("thread %d waits for entity %d", threadNum, waitingFor);
	}
	savefile->ReadInt(waitingUntil);
	interpreter.Restore(savefile);
	savefile->ReadDict(&spawnArgs);
	savefile->ReadString(threadName);
	savefile->ReadInt(lastExecuteTime);
	savefile->ReadInt(creationTime);
	savefile->ReadBool(manualControl);
}
