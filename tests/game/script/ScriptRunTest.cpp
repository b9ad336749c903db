// The script run tests' fixture: the test entity's events and the game clock.
#include "tests/game/script/ScriptRunTest.h"

#include "game/GameWorld.h"
#include "tests/game/script/ScriptValues.h"

#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "game/framework/SaveGame.h"

// Gives the script tests a program that compiles small texts and runs them on a clock the tests
// move by hand. SetUp puts the game's definitions and the test entity's events into the memory
// file system before BeginCompile, Compile finishes the program, Place fills entity slots, and
// Start, RunError and RunUntil run threads. Some of the entity's events act on the calling thread,
// others hand it a value. TearDown goes in order: entities, threads, program data, clip models.
const axEventDef EV_Test_DeleteCurrentThread("deleteCurrentThread");
const axEventDef EV_Test_Frames("frames", "f");
const axEventDef EV_Test_Value("value", nullptr, 'f');
const axEventDef EV_Test_Shrink("shrink", nullptr, 'f');

CLASS_DECLARATION(axEntity, axScriptTestEntity)
	EVENT(EV_Test_DeleteCurrentThread, axScriptTestEntity::Event_DeleteCurrentThread)
	EVENT(EV_Test_Frames, axScriptTestEntity::Event_Frames)
	EVENT(EV_Thread_SetCallback, axScriptTestEntity::Event_SetCallback)
	EVENT(EV_Test_Value, axScriptTestEntity::Event_Value)
	EVENT(EV_Test_Shrink, axScriptTestEntity::Event_Shrink)
END_CLASS

void axScriptTestEntity::Event_DeleteCurrentThread() {
	delete axThread::CurrentThread();
}

// The event is called again each frame until it is ended. With a count of 3 the calls leave
// framesRun at 1, 2 and 3, and the third ends it; a count of 1 or less ends in the first call.
void axScriptTestEntity::Event_Frames(float count) {
	if (axThread::BeginMultiFrameEvent(this, &EV_Test_Frames)) {
		framesRun = 0;
	}
	if (++framesRun >= static_cast<int>(count)) {
		axThread::EndMultiFrameEvent(this, &EV_Test_Frames);
	}
}

void axScriptTestEntity::Event_SetCallback() {
	axThread::ReturnInt(willCallBack ? 1 : 0);
}

void axScriptTestEntity::Event_Value() {
	axThread::ReturnFloat(static_cast<float>(entityNumber) + 0.5f);
}

void axScriptTestEntity::Save(axSaveGame *savefile) const {
	savefile->WriteInt(framesRun);
}

void axScriptTestEntity::Restore(axRestoreGame *savefile) {
	savefile->ReadInt(framesRun);
}

void axScriptTestEntity::Event_Shrink() {
	// The type changes while the calling statement is still being carried out, so the old object's
	// fields are gone before the result is stored.
	scriptObject.SetType("tiny");
	axThread::ReturnFloat(7.0f);
}

namespace {

const char *const testEntityEvents = "scriptEvent void deleteCurrentThread();\n"
									 "scriptEvent void frames(float count);\n"
									 "scriptEvent float value();\n"
									 "scriptEvent float shrink();\n";

std::string GameDefs() {
	std::ifstream in(GAME_SCRIPT_DEFS, std::ios::binary);
	std::ostringstream text;
	text << in.rdbuf();
	return text.str();
}

} // namespace

void axScriptRunTest::SetUp() {
	axGameTest::SetUp();
	// Read once for the whole test run; an unreadable file gives an empty string, which the next
	// line reports.
	static const std::string defs = GameDefs();
	ASSERT_FALSE(defs.empty()) << "no " << GAME_SCRIPT_DEFS;
	fs.AddFile("script/vorn_defs.script", defs + testEntityEvents);
	axThread::Restart();
	program.BeginCompile();
}

void axScriptRunTest::TearDown() {
	// As at a map's end: the entities go while their script types still exist.
	gameLocal.gamestate = GAMESTATE_SHUTDOWN;
	for (axEntity *&ent : gameLocal.entities) {
		delete ent;
		ent = nullptr;
	}
	axThread::Restart();
	program.FreeData();
	// The box of a trace is given back before the cache goes.
	gameLocal.clip.Shutdown();
	axClipModel::ClearTraceModelCache();
	axGameTest::TearDown();
}

std::string axScriptRunTest::CompileError(const std::string &text) {
	try {
		program.CompileText("test.script", text.c_str(), false);
	} catch (const axException &err) {
		return err.GetError();
	}
	return "";
}

void axScriptRunTest::Compile(const std::string &text) {
	const std::string error = CompileError(text);
	// An ASSERT would leave just this helper and let the test run on, so a failure is thrown.
	if (!error.empty()) {
		// Nothing after a failed compile means anything.
		throw std::runtime_error("the fixture did not compile: " + error);
	}
	program.FinishCompile();
	// Warnings from the compile are dropped, so tests count their own from zero.
	common->Clear();
}

axThread *axScriptRunTest::Start(const char *function) {
	return StartScriptThread(program, function);
}

std::string axScriptRunTest::RunError(const char *function) {
	return ScriptRunError(program, function);
}

void axScriptRunTest::RunUntil(int time) {
	while (gameLocal.time < time) {
		gameLocal.time += USERCMD_MSEC;
		// The last step is cut short to land on the time itself. With frames of 16, going from
		// 1000 to 1040 stops at 1016, 1032 and 1040.
		if (gameLocal.time > time) {
			gameLocal.time = time;
		}
		axEvent::ServiceEvents();
	}
}

float axScriptRunTest::Float(const char *name) const {
	return ScriptFloat(program, name);
}

std::string axScriptRunTest::String(const char *name) const {
	return ScriptString(program, name);
}

void axScriptRunTest::SetFloat(const char *name, float value) {
	const axVarDef *def = program.GetDef(&type_float, name, &def_namespace);
	ASSERT_NE(def, nullptr) << name;
	std::memcpy(def->value.floatPtr, &value, sizeof(value));
}

axScriptTestEntity *axScriptRunTest::Place(int slot, const char *name) {
	axScriptTestEntity *ent = static_cast<axScriptTestEntity *>(axClass::CreateInstanceByName("axScriptTestEntity"));
	ent->entityNumber = slot;
	ent->name = name;
	// The slot owns its entity, so an earlier one is deleted here, and TearDown deletes this one.
	delete gameLocal.entities[slot];
	gameLocal.entities[slot] = ent;
	program.SetEntity(name, ent);
	return ent;
}

std::string axScriptRunTest::File() const {
	return program.GetFilename(0);
}
