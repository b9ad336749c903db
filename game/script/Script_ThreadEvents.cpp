// The "sys" events a script thread answers: waits, printing, spawn args,
// cvars, persistent args, vector and string maths, traces, debug drawing.
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "framework/CVarSystem.h"
#include "framework/CmdSystem.h"
#include "framework/decl/DeclManager.h"
#include "game/entities/af/AFEntity.h"
#include "game/entities/Camera.h"
#include "game/entities/player/Player.h"
#include "game/GameWorld.h"
#include "game/framework/GameCVars.h"
#include "game/physics/Physics_AF.h"
#include "game/script/Script_Thread.h"
#include "lib/geometry/Bounds.h"
#include "lib/math/Angles.h"
#include "lib/math/Math.h"
#include "renderer/RenderWorld.h"
#include "framework/services/SoundSystem.h"
#include "lib/text/CmdArgs.h"
#include "lib/math/Vector.h"

// The built-in functions scripts call through "sys".

void axThread::Event_Execute() {
	Execute();
}

// Takes a thread number, while Event_Killthread takes a name; the argument type picks the
// KillThread overload.
void axThread::Event_Terminate(int num) {
	KillThread(num);
}

void axThread::Event_Pause() {
	Pause();
}

void axThread::Event_Wait(float time) {
	WaitSec(time);
}

void axThread::Event_WaitFrame() {
	WaitFrame();
}

void axThread::Event_WaitFor(axEntity *ent) {
	// The check comes before the event because an entity that does not handle it would leave no
	// answer of its own in the return value read below.
	if (ent && ent->RespondsTo(EV_Thread_SetCallback)) {
		ent->ProcessEvent(&EV_Thread_SetCallback);
		int32_t answer;
		// The program's return value is reached as bytes, so it is copied into an integer rather
		// than read through a cast pointer.
		std::memcpy(&answer, gameLocal.program.returnDef->value.bytePtr, sizeof(answer));
		// Zero means the entity has nothing pending, and the script carries on without a pause.
		// Otherwise the thread pauses and remembers the entity by number, not by pointer.
		if (answer) {
			Pause();
			waitingFor = ent->entityNumber;
		}
	}
}

void axThread::Event_WaitForThread(int num) {
	axThread *thread = GetThread(num);
	// A thread that has already ended is an ordinary case, not an error: the script goes on at
	// once, and the warning appears only with script debugging on.
	if (!thread) {
		if (g_debugScript.GetBool()) {
			Warning("Thread %d not running", num);
		}
		return;
	}
	Pause();
	waitingForThread = thread;
}

void axThread::Event_Print(const char *text) {
	// The text is passed as an argument, not as the format, so a percent sign in a script's string
	// is printed as it stands.
	gameLocal.Printf("%s", text);
}

void axThread::Event_Println(const char *text) {
	gameLocal.Printf("%s\n", text);
}

void axThread::Event_Say(const char *text) {
	cmdSystem->BufferCommandText(CMD_EXEC_NOW, axStr::FormatRotating("say \"%s\"", text));
}

void axThread::Event_Assert(float) {}

void axThread::Event_Trigger(axEntity *ent) {
	// A null entity is ignored. Otherwise the signal goes first, then the activation event with
	// the local player as activator, then the entity's GUIs.
	if (ent) {
		ent->Signal(SIG_TRIGGER);
		ent->ProcessEvent(&EV_Activate, reinterpret_cast<axEntity *>(gameLocal.GetLocalPlayer()));
		ent->TriggerGuis();
	}
}

// An existing variable changes as typing its name and value changes it:
// read-only and write-protected ones are refused, which SetCVarString would
// force.
void axThread::Event_Setcvar(const char *name, const char *value) {
	if (!axLib::cvarSystem->Find(name)) {
		axLib::cvarSystem->SetCVarString(name, value);
		return;
	}
	// The name is argument 0 and the value argument 1, as in a typed command line.
	axCmdArgs args;
	args.AppendArg(name);
	args.AppendArg(value);
	axLib::cvarSystem->Command(args);
}

void axThread::Event_Getcvar(const char *name) {
	ReturnString(axLib::cvarSystem->GetCVarString(name));
}

void axThread::Event_Random(float range) {
	// Draws from the game's own generator, so a call also advances the sequence for other code
	// that uses it.
	ReturnFloat(range * gameLocal.random.RandomFloat());
}

void axThread::Event_GetTime() {
	// Game time is in milliseconds and scripts work in seconds: 2500 becomes 2.5.
	ReturnFloat(0.001f * static_cast<float>(gameLocal.time));
}

void axThread::Event_Killthread(const char *name) {
	KillThread(name);
}

void axThread::Event_Threadname(const char *name) {
	SetThreadName(name);
}

void axThread::Event_GetEntity(const char *name) {
	// A leading star means an entity number instead of a name: "*12" gives the entity in slot 12.
	// A star with no digits after it reads as 0.
	if (name[0] == '*') {
		const int num = std::atoi(&name[1]);
		if (num < 0 || num >= MAX_GENTITIES) {
			Error("Entity number in string out of range.");
		}
		// Error does not return, so the index is within the array here. The slot may be empty, in
		// which case null is returned to the script.
		ReturnEntity(gameLocal.entities[num]);
		return;
	}
	ReturnEntity(gameLocal.FindEntity(name));
}

void axThread::Event_Spawn(const char *classname) {
	// Starts as null, so that a spawn that sets no entity returns null to the script.
	axEntity *ent = nullptr;
	spawnArgs.Set("classname", classname);
	gameLocal.SpawnEntityDef(spawnArgs, &ent);
	ReturnEntity(ent);
	// Emptied even when the spawn gave no entity, so that keys set for this one do not leak into
	// the next. A script has to set its keys again before each spawn.
	spawnArgs.Clear();
}

void axThread::Event_CopySpawnArgs(axEntity *ent) {
	if (ent) {
		// The keys go into the thread's dictionary, where the next Event_Spawn uses them; the
		// entity's own are left alone.
		spawnArgs.Copy(ent->spawnArgs);
	}
}

void axThread::Event_SetSpawnArg(const char *key, const char *value) {
	// An empty key is dropped without a message.
	if (key[0]) {
		spawnArgs.Set(key, value);
	}
}

void axThread::Event_SpawnString(const char *key, const char *defaultValue) {
	ReturnString(spawnArgs.GetString(key, defaultValue));
}

void axThread::Event_SpawnFloat(const char *key, float defaultValue) {
	float result;
	// The dictionary takes its default as text, so the number is printed first. "%f" keeps six
	// decimals, which turns a default of 0.0000001 into 0.
	spawnArgs.GetFloat(key, axStr::FormatRotating("%f", static_cast<double>(defaultValue)), result);
	ReturnFloat(result);
}

void axThread::Event_SpawnVector(const char *key, const axVec3 &defaultValue) {
	axVec3 result;
	spawnArgs.GetVector(key,
		axStr::FormatRotating("%f %f %f", static_cast<double>(defaultValue.x), static_cast<double>(defaultValue.y),
			static_cast<double>(defaultValue.z)),
		result);
	ReturnVector(result);
}

void axThread::Event_ClearPersistantArgs() {
	// These arguments live in the game object, not in the thread, so what one thread sets or
	// clears is seen by the others.
	gameLocal.persistentLevelInfo.Clear();
}

void axThread::Event_SetPersistantArg(const char *key, const char *value) {
	gameLocal.persistentLevelInfo.Set(key, value);
}

void axThread::Event_GetPersistantString(const char *key) {
	ReturnString(gameLocal.persistentLevelInfo.GetString(key));
}

void axThread::Event_GetPersistantFloat(const char *key) {
	float result;
	// A missing key reads as 0, and the script cannot tell it from a stored 0.
	gameLocal.persistentLevelInfo.GetFloat(key, "0", result);
	ReturnFloat(result);
}

void axThread::Event_GetPersistantVector(const char *key) {
	axVec3 result;
	gameLocal.persistentLevelInfo.GetVector(key, "0 0 0", result);
	ReturnVector(result);
}

void axThread::Event_AngToForward(const axVec3 &ang) {
	// The script's vector carries three angles in the order axAngles takes them; Event_VecToAngles
	// returns its angles in the same layout.
	ReturnVector(axAngles(ang.x, ang.y, ang.z).ToForward());
}

void axThread::Event_AngToRight(const axVec3 &ang) {
	axVec3 right;
	// ToVectors takes forward, right and up in that order; null skips the ones not wanted.
	axAngles(ang.x, ang.y, ang.z).ToVectors(nullptr, &right);
	ReturnVector(right);
}

void axThread::Event_AngToUp(const axVec3 &ang) {
	axVec3 up;
	axAngles(ang.x, ang.y, ang.z).ToVectors(nullptr, nullptr, &up);
	ReturnVector(up);
}

void axThread::Event_Sin(float angle) {
	// Scripts give degrees, and the factor is pi / 180: 90 becomes about 1.5708 radians.
	ReturnFloat(axMath::Sin(angle * 0.017453292f));
}

void axThread::Event_Cos(float angle) {
	ReturnFloat(axMath::Cos(angle * 0.017453292f));
}

void axThread::Event_Sqrt(float x) {
	// Since x times 1 / sqrt(x) is sqrt(x), 25 gives 25 * 0.2 = 5. Zero is answered separately
	// because it has no inverse root.
	ReturnFloat(x == 0.0f ? 0.0f : x * axMath::InvSqrt(x));
}

void axThread::Event_VecNormalize(const axVec3 &vec) {
	const float sq = vec * vec;
	// The product of a vector with itself is its squared length. A zero vector has no direction
	// and comes back unchanged instead of being scaled by the inverse root of 0.
	ReturnVector(sq == 0.0f ? vec : vec * axMath::InvSqrt(sq));
}

void axThread::Event_VecLength(const axVec3 &vec) {
	const float sq = vec * vec;
	// For (3, 4, 0) the squared length is 25, and 25 * 0.2 gives 5.
	ReturnFloat(sq == 0.0f ? 0.0f : sq * axMath::InvSqrt(sq));
}

void axThread::Event_DotProduct(const axVec3 &vec1, const axVec3 &vec2) {
	ReturnFloat(vec1 * vec2);
}

void axThread::Event_CrossProduct(const axVec3 &vec1, const axVec3 &vec2) {
	ReturnVector(vec1.Cross(vec2));
}

void axThread::Event_VecToAngles(const axVec3 &vec) {
	const axAngles ang = vec.ToAngles();
	ReturnVector(axVec3(ang[0], ang[1], ang[2]));
}

void axThread::Event_OnSignal(int signal, axEntity *ent, const char *func) {
	// The three checks rely on Error not returning. Past them the entity exists, the signal number
	// is in range and the function is known.
	if (!ent) {
		Error("Entity not found");
	}
	if (signal < 0 || signal >= NUM_SIGNALS) {
		Error("Signal out of range");
	}
	const axScriptFunction *function = gameLocal.program.FindFunction(func);
	if (!function) {
		Error("Function '%s' not found", func);
	}
	// This thread is registered with the signal, which is what lets Event_ClearSignalThread pass
	// the same thread to remove it.
	ent->SetSignal(signal, this, function);
}

void axThread::Event_ClearSignalThread(int signal, axEntity *ent) {
	if (!ent) {
		Error("Entity not found");
	}
	if (signal < 0 || signal >= NUM_SIGNALS) {
		Error("Signal out of range");
	}
	ent->ClearSignalThread(signal, this);
}

void axThread::Event_SetCamera(axEntity *ent) {
	if (!ent) {
		Error("Entity not found");
	}
	// The null check has to come first because IsType is called on the entity, and the type check
	// has to precede the cast below.
	if (!ent->IsType(axCamera::Type)) {
		Error("Entity is not a camera");
	}
	gameLocal.SetCamera(static_cast<axCamera *>(ent));
}

void axThread::Event_FirstPerson() {
	// A null camera ends any view set by Event_SetCamera.
	gameLocal.SetCamera(nullptr);
}

void axThread::Event_Trace(const axVec3 &start, const axVec3 &end, const axVec3 &mins, const axVec3 &maxs,
	int contents_mask, axEntity *passEntity) {
	// With both corners at zero the trace is a plain line and needs no clip model. If either
	// differs, a box is swept instead.
	if (mins == axVec3::origin && maxs == axVec3::origin) {
		gameLocal.clip.Translation(trace, start, end, nullptr, axMat3::identity, contents_mask, passEntity);
	} else {
		axTraceModel trm;
		trm.SetupBox(axBounds(mins, maxs));
		// The box is loaded into the clip world's one scratch model, replacing what it held, so it
		// has to be loaded anew for each box trace. The identity axis keeps the box aligned with
		// the world.
		gameLocal.clip.scratchClipModel.LoadModel(trm);
		gameLocal.clip.Translation(
			trace, start, end, &gameLocal.clip.scratchClipModel, axMat3::identity, contents_mask, passEntity);
	}
	// The script gets the fraction at once; the rest of the result stays in trace for the GetTrace
	// events.
	ReturnFloat(trace.fraction);
}

void axThread::Event_TracePoint(const axVec3 &start, const axVec3 &end, int contents_mask, axEntity *passEntity) {
	gameLocal.clip.Translation(trace, start, end, nullptr, axMat3::identity, contents_mask, passEntity);
	ReturnFloat(trace.fraction);
}

void axThread::Event_GetTraceFraction() {
	ReturnFloat(trace.fraction);
}

void axThread::Event_GetTraceEndPos() {
	ReturnVector(trace.endpos);
}

void axThread::Event_GetTraceNormal() {
	// A fraction of 1 means the path was free and there is no contact to describe, so the normal
	// is zero.
	ReturnVector(trace.fraction < 1.0f ? trace.c.normal : axVec3::origin);
}

void axThread::Event_GetTraceEntity() {
	const int num = trace.c.entityNum;
	// The entity number is checked against the array before it is used as an index, and a miss
	// returns null.
	ReturnEntity(trace.fraction < 1.0f && num >= 0 && num < MAX_GENTITIES ? gameLocal.entities[num] : nullptr);
}

namespace {

// The entity whose active articulated figure the trace's contact lies on: a
// hit on a joint of its mesh has a negative identifier. Null otherwise.
axAFEntity_Base *TracedFigure(const axTraceResult &trace) {
	const int num = trace.c.entityNum;
	// Each test rules out one case: nothing hit, a contact that is not on a mesh joint, and a
	// number outside the entity array.
	if (trace.fraction >= 1.0f || trace.c.clipIdentifier >= 0 || num < 0 || num >= MAX_GENTITIES) {
		return nullptr;
	}
	axEntity *ent = gameLocal.entities[num];
	if (!ent || !ent->IsType(axAFEntity_Base::Type)) {
		return nullptr;
	}
	axAFEntity_Base *figure = static_cast<axAFEntity_Base *>(ent);
	// The figure must be active; otherwise the joint and body queries both answer with an empty
	// string.
	return figure->IsActiveAF() ? figure : nullptr;
}

} // namespace

void axThread::Event_GetTraceJoint() {
	axAFEntity_Base *figure = TracedFigure(trace);
	// The joint number is the bitwise complement of the identifier: -1 is joint 0 and -6 is joint
	// 5. TracedFigure has made sure the identifier is negative, so the result is never below 0.
	ReturnString(figure ? figure->GetAnimator()->GetJointName(~trace.c.clipIdentifier) : "");
}

void axThread::Event_GetTraceBody() {
	axAFEntity_Base *figure = TracedFigure(trace);
	// Maps the identifier to a body of the figure. -1 stands for no figure and fails the range
	// check below, which also covers an index the physics does not have.
	const int body = figure ? figure->BodyForClipModelId(trace.c.clipIdentifier) : -1;
	const axPhysics_AF *physics = figure ? figure->GetAFPhysics() : nullptr;
	ReturnString(physics && body >= 0 && body < physics->GetNumBodies() ? physics->GetBody(body)->GetName().Text() : "");
}

namespace {

// The local player's view fades to the colour over the seconds; a time that
// is no finite number ends the fade at once. Without a local player nothing.
void FadeLocalView(const axVec3 &color, float alpha, float seconds) {
	axPlayer *player = gameLocal.GetLocalPlayer();
	if (!player) {
		return;
	}
	// Seconds become whole milliseconds, 1.5 giving 1500. Infinity and NaN are caught first
	// because they have no integer value.
	const int msec = std::isfinite(seconds) ? axMath::TruncateToInt(seconds * 1000.0f) : 0;
	player->playerView.Fade(axVec4(color.x, color.y, color.z, alpha), msec);
}

}

void axThread::Event_FadeIn(const axVec3 &color, float time) {
	// The alpha is the one the fade ends at: 0 here, so the colour vanishes, and 1 in
	// Event_FadeOut, so it covers the view.
	FadeLocalView(color, 0.0f, time);
}

void axThread::Event_FadeOut(const axVec3 &color, float time) {
	FadeLocalView(color, 1.0f, time);
}

void axThread::Event_FadeTo(const axVec3 &color, float alpha, float time) {
	FadeLocalView(color, alpha, time);
}

void axThread::Event_SetShaderParm(int parmnum, float value) {
	if (parmnum < 0 || parmnum >= MAX_GLOBAL_SHADER_PARMS) {
		// Does not return, which keeps the write below inside the array.
		Error("shader parm index (%d) out of range", parmnum);
	}
	gameLocal.globalShaderParms[parmnum] = value;
}

void axThread::Event_Music(const char *text) {
	// Without a sound world the call does nothing.
	if (gameLocal.gameSoundWorld) {
		gameLocal.gameSoundWorld->PlayShaderDirectly(text, -1);
	}
}

void axThread::Event_Warning(const char *text) {
	Warning("%s", text);
}

void axThread::Event_Error(const char *text) {
	Error("%s", text);
}

void axThread::Event_StrLength(const char *string) {
	// Counts bytes up to the terminator, as the other string functions here do, so a multi-byte
	// character counts more than once.
	ReturnInt(static_cast<int>(std::strlen(string)));
}

// The count held to the string: 0 when negative, the whole length past it.
static int CountWithin(const char *string, int num) {
	const int len = static_cast<int>(std::strlen(string));
	return num < 0 ? 0 : num > len ? len : num;
}

void axThread::Event_StrLeft(const char *string, int num) {
	// "hello" with 2 gives "he"; with 9 the count is held to 5 and the whole string comes back.
	ReturnString(axStr(string).Left(CountWithin(string, num)).Text());
}

void axThread::Event_StrRight(const char *string, int num) {
	// Points at the tail of the string itself, so no copy is made here: "hello" with 2 starts at
	// offset 5 - 2 and gives "lo". A negative count starts at the terminator and gives an empty
	// string.
	ReturnString(string + std::strlen(string) - CountWithin(string, num));
}

void axThread::Event_StrSkip(const char *string, int num) {
	const int len = static_cast<int>(std::strlen(string));
	// A negative count skips nothing, and one past the length leaves nothing. "hello" with 2 gives
	// "llo".
	if (num < 0) {
		ReturnString(string);
	} else if (num > len) {
		ReturnString("");
	} else {
		ReturnString(string + num);
	}
}

void axThread::Event_StrMid(const char *string, int start, int num) {
	const int len = static_cast<int>(std::strlen(string));
	if (num < 0) {
		ReturnString("");
		return;
	}
	// The start is brought into 0 to len before the end is worked out, so len - start below cannot
	// be negative.
	if (start < 0) {
		start = 0;
	} else if (start > len) {
		start = len;
	}
	// The end is held to the length without forming start + num.
	const int end = num > len - start ? len : start + num;
	// For "abcdef" with start 2 and num 3, end is 5 and the result is "cde". With num 10, more
	// than the 4 characters left, end is 6 and the result is "cdef".
	ReturnString(axStr(string).Mid(start, end - start).Text());
}

namespace {

bool IsDigit(char c) {
	return c >= '0' && c <= '9';
}

// The number the text begins with in decimal form (blanks, a sign, digits
// with a point, an exponent), 0 when it begins with none: hexadecimal,
// infinities and NaNs are no such numbers.
float LeadingDecimal(const char *text) {
	const char *p = text;
	// The range from tab to carriage return covers the control characters that count as blanks.
	while (*p == ' ' || (*p >= '\t' && *p <= '\r')) {
		p++;
	}
	const char *start = p;
	if (*p == '+' || *p == '-') {
		p++;
	}
	bool digits = false;
	for (; IsDigit(*p); p++) {
		digits = true;
	}
	// Digits on either side of the point are enough, so "5." and ".5" are numbers while "." alone
	// is not.
	if (*p == '.') {
		for (p++; IsDigit(*p); p++) {
			digits = true;
		}
	}
	if (!digits) {
		return 0.0f;
	}
	if (*p == 'e' || *p == 'E') {
		// The exponent counts only when a digit follows the letter and its optional sign. "2e3" is
		// taken whole, while for "2em" p stays at the e and the number is 2.
		const char *exponent = p[1] == '+' || p[1] == '-' ? p + 2 : p + 1;
		if (IsDigit(*exponent)) {
			for (p = exponent; IsDigit(*p); p++) {
			}
		}
	}
	// Only the accepted characters are handed to strtod, which by itself would go on to read
	// hexadecimal: for "0x1F" the copy is "0", and for " -12.5abc" it is "-12.5".
	const std::string number(start, static_cast<size_t>(p - start));
	return static_cast<float>(std::strtod(number.c_str(), nullptr));
}

} // namespace

void axThread::Event_StrToFloat(const char *string) {
	ReturnFloat(LeadingDecimal(string));
}

void axThread::Event_RadiusDamage(const axVec3 &origin, axEntity *inflictor, axEntity *attacker, axEntity *ignore,
	const char *damageDefName, float dmgPower) {
	// The script names one entity to ignore, and it fills both of the ignore arguments.
	gameLocal.RadiusDamage(origin, inflictor, attacker, ignore, ignore, damageDefName, dmgPower);
}

void axThread::Event_IsClient() {
	// Flags are given to scripts as the floats 1 and 0.
	ReturnFloat(gameLocal.isClient ? 1.0f : 0.0f);
}

void axThread::Event_IsMultiplayer() {
	ReturnFloat(gameLocal.isMultiplayer ? 1.0f : 0.0f);
}

void axThread::Event_GetFrameTime() {
	// Worked out from the fixed length of a game tic, so it is not a measurement of how long the
	// last frame took.
	ReturnFloat(static_cast<float>(USERCMD_MSEC) * 0.001f);
}

void axThread::Event_GetTicsPerSecond() {
	ReturnFloat(static_cast<float>(USERCMD_HZ));
}

void axThread::Event_CacheSoundShader(const char *soundName) {
	// The lookup is made for its own effect; the declaration found is dropped and the script gets
	// no value.
	declManager->FindSound(soundName);
}

// Debug shapes have no alpha and no depth test; lifetimes are seconds.
void axThread::Event_DebugLine(const axVec3 &color, const axVec3 &start, const axVec3 &end, float lifetime) {
	if (gameLocal.gameRenderWorld) {
		// The lifetime is turned into milliseconds, 2.5 seconds giving 2500. As with the other
		// debug shapes, nothing is drawn without a render world.
		gameLocal.gameRenderWorld->DebugLine(
			axVec4(color.x, color.y, color.z, 0.0f), start, end, axMath::TruncateToInt(lifetime * 1000.0f), false);
	}
}

void axThread::Event_DebugArrow(const axVec3 &color, const axVec3 &start, const axVec3 &end, int size, float lifetime) {
	if (gameLocal.gameRenderWorld) {
		gameLocal.gameRenderWorld->DebugArrow(
			axVec4(color.x, color.y, color.z, 0.0f), start, end, size, axMath::TruncateToInt(lifetime * 1000.0f));
	}
}

void axThread::Event_DebugCircle(const axVec3 &color, const axVec3 &origin, const axVec3 &dir, float radius,
	int numSteps, float lifetime) {
	if (gameLocal.gameRenderWorld) {
		gameLocal.gameRenderWorld->DebugCircle(axVec4(color.x, color.y, color.z, 0.0f), origin, dir, radius, numSteps,
			axMath::TruncateToInt(lifetime * 1000.0f), false);
	}
}

void axThread::Event_DebugBounds(const axVec3 &color, const axVec3 &mins, const axVec3 &maxs, float lifetime) {
	if (gameLocal.gameRenderWorld) {
		// The zero origin adds no offset, so the script's corners are used as given.
		gameLocal.gameRenderWorld->DebugBounds(axVec4(color.x, color.y, color.z, 0.0f), axBounds(mins, maxs),
			axVec3::origin, axMath::TruncateToInt(lifetime * 1000.0f));
	}
}

// The text faces the local player's view; without a local player it faces
// along the axes.
void axThread::Event_DrawText(const char *text, const axVec3 &origin, float scale, const axVec3 &color, int align,
	float lifetime) {
	if (gameLocal.gameRenderWorld) {
		const axPlayer *player = gameLocal.GetLocalPlayer();
		gameLocal.gameRenderWorld->DebugText(text, origin, scale, axVec4(color.x, color.y, color.z, 0.0f),
			player ? player->GetViewAngles().ToMat3() : axMat3::identity, align,
			axMath::TruncateToInt(lifetime * 1000.0f), false);
	}
}

void axThread::Event_InfluenceActive() {
	const axPlayer *player = gameLocal.GetLocalPlayer();
	// Without a local player the answer is 0; any influence level other than 0 is reported as 1,
	// so the script does not learn which level it is.
	ReturnInt(player && player->GetInfluenceLevel() != 0 ? 1 : 0);
}
