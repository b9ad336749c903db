// Script threads, objects and globals saved and restored, and corrupt saves.
#include <cstring>
#include <string>
#include <vector>

#include "game/GameWorld.h"
#include "game/framework/SaveGame.h"
#include "game/script/Script_Opcodes.h"
#include "lib/hash/Md4.h"
#include "tests/game/script/ScriptRunTest.h"

namespace {

// Writes running threads, entities, globals and queued events to a save in memory, loads the bytes
// back and checks that scripts run on as before. Save and Load walk the same sections in the same
// order; in the round trips Shutdown stands between them and leaves the program at its start-up
// state. Other tests compare the saved bytes and the statement checksum with values built by hand,
// or feed in damaged numbers that the restore must refuse with an error.
class axScriptSaveTest : public axScriptRunTest {
protected:
	std::string Save(const std::vector<axClass *> &objects) {
		axMemoryFile file("test.sav");
		axSaveGame save(&file);
		save.WriteBuildNumber();
		// The list is complete before it is written, and its order is the order in which Load
		// hands the objects back.
		for (axClass *obj : objects) {
			save.AddObject(obj);
		}
		save.WriteObjectList();
		program.Save(&save);
		axEvent::Save(&save);
		save.Close();
		return file.bytes;
	}

	// Loads into a program restarted as a level shutdown leaves it.
	std::vector<axClass *> Load(const std::string &bytes, bool &matched) {
		axMemoryFile file("test.sav", bytes);
		axRestoreGame restore(&file);
		restore.ReadBuildNumber();
		// The objects are created here and filled by RestoreObjects at the end, so the program and
		// the event queue can already refer to them.
		restore.CreateObjects();
		matched = program.Restore(&restore);
		axEvent::Restore(&restore);
		restore.RestoreObjects();
		std::vector<axClass *> objects;
		// Index 0 is not a saved object, so three of them come back from 1 to 3.
		for (int i = 1; i < restore.NumObjects(); i++) {
			objects.push_back(restore.GetObject(i));
		}
		// Reading must end exactly at the last byte; a section read too short or too long shows up
		// here.
		EXPECT_EQ(file.Tell(), file.Length());
		return objects;
	}

	// Ends the level: threads, entities and the queue go, the program returns
	// to its start-up state.
	void Shutdown() {
		program.Restart();
		for (axEntity *&ent : gameLocal.entities) {
			delete ent;
			ent = nullptr;
		}
		axEvent::ClearEventList();
	}
};

// main waits three calls deep in level2, with locals, a string and a half-finished sum on the
// stack, while multi waits inside an event that spans frames. Both have to be carried by the save.
const char *const fixture = "float g, r;\n"
							"object counter {\n"
							"  float count;\n"
							"  string label;\n"
							"  vector where;\n"
							"};\n"
							"float level2(float x) {\n"
							"  vector v;\n"
							"  v = '1 2 3' * x;\n"
							"  sys.wait(1);\n"
							"  return v_z;\n"
							"}\n"
							"float level1(float a) {\n"
							"  string s;\n"
							"  s = \"deep\";\n"
							"  return level2(a + 1) + a + sys.strLength(s);\n"
							"}\n"
							"void main() {\n"
							"  g = 42;\n"
							"  r = level1(5);\n"
							"}\n"
							"void multi() {\n"
							"  $box.frames(3);\n"
							"  g = g + 1;\n"
							"}\n";

// The stack is copied, so it can be compared after the thread itself is gone.
struct threadState_t {
	int statement;
	std::string stack;
};

threadState_t StateOf(const axThread *thread) {
	const axInterpreter &in = thread->GetInterpreter();
	return {in.StatementIndex(),
		std::string(reinterpret_cast<const char *>(in.StackBytes()), static_cast<size_t>(in.StackUsed()))};
}

TEST_F(axScriptSaveTest, ThreadsObjectsAndGlobalsRunOnAfterARestore) {
	Compile(fixture);
	axScriptTestEntity *box = Place(2, "box");
	ASSERT_TRUE(box->scriptObject.SetType("counter"));
	float three = 3.0f;
	std::memcpy(box->scriptObject.GetVariable("count", ev_float), &three, sizeof(three));
	std::strcpy(reinterpret_cast<char *>(box->scriptObject.GetVariable("label", ev_string)), "crate");
	const float where[3] = {1.5f, -2.0f, 1e9f};
	std::memcpy(box->scriptObject.GetVariable("where", ev_vector), where, sizeof(where));

	gameLocal.time = 1000;
	axThread *deep = Start("main");
	axThread *multi = Start("multi");
	ASSERT_EQ(box->framesRun, 1);
	const threadState_t deepBefore = StateOf(deep);
	const threadState_t multiBefore = StateOf(multi);
	EXPECT_EQ(deep->GetInterpreter().GetCallstackDepth(), 3);

	// A restore shows the entity again where its physics stands.
	box->UpdateVisuals();
	box->Present();
	const std::string saved = Save({deep, multi, box});
	Shutdown();
	EXPECT_EQ(Float("g"), 0.0f);

	bool matched = false;
	std::vector<axClass *> objects = Load(saved, matched);
	ASSERT_TRUE(matched);
	ASSERT_EQ(objects.size(), 3u);
	axThread *deep2 = static_cast<axThread *>(objects[0]);
	axThread *multi2 = static_cast<axThread *>(objects[1]);
	axScriptTestEntity *box2 = static_cast<axScriptTestEntity *>(objects[2]);
	gameLocal.entities[2] = box2;
	EXPECT_EQ(Float("g"), 42.0f);
	EXPECT_EQ(StateOf(deep2).statement, deepBefore.statement);
	EXPECT_EQ(StateOf(deep2).stack, deepBefore.stack);
	EXPECT_EQ(StateOf(multi2).statement, multiBefore.statement);
	EXPECT_EQ(StateOf(multi2).stack, multiBefore.stack);
	EXPECT_EQ(deep2->GetThreadNum(), 1);
	EXPECT_EQ(multi2->GetThreadNum(), 2);

	// A second save of what was restored is the same save.
	EXPECT_EQ(Save({deep2, multi2, box2}), saved);

	RunUntil(1032);
	// One call came before the save, so two more frames bring the count to 3 and let multi add 1
	// to g.
	EXPECT_EQ(box2->framesRun, 3);
	EXPECT_EQ(Float("g"), 43.0f);
	RunUntil(2000);
	// level2 gives 6 * 3; level1 adds a and the string's length.
	EXPECT_EQ(Float("r"), 18.0f + 5.0f + 4.0f);
}

TEST_F(axScriptSaveTest, LevelFilesAndConsoleLinesCompileAgainOnARestore) {
	Compile(fixture);
	fs.AddFile("maps/level.script", "float level;\nvoid levelMain() {\n level = 3;\n sys.wait(2);\n level = 4;\n}\n");
	program.CompileFile("maps/level.script");
	ASSERT_TRUE(program.CompileText(SCRIPT_CONSOLE_SOURCE, "void ConsoleFunction_0() {sys.wait(1); g = 7;}\n", true));
	gameLocal.time = 1000;
	axThread *level = Start("levelMain");
	axThread *console = Start("ConsoleFunction_0");
	const std::string saved = Save({level, console});
	Shutdown();
	// The restart took the level's functions away, so the load has to compile them again before
	// the threads can refer to them.
	EXPECT_EQ(program.FindFunction("ConsoleFunction_0"), nullptr);

	bool matched = false;
	const std::vector<axClass *> objects = Load(saved, matched);
	ASSERT_TRUE(matched);
	ASSERT_EQ(objects.size(), 2u);
	EXPECT_EQ(Float("level"), 3.0f);
	EXPECT_EQ(Save(objects), saved);
	// The console thread is due at 2000 and the level thread at 3000, so at 2100 just the first
	// has gone on.
	RunUntil(2100);
	EXPECT_EQ(Float("g"), 7.0f);
	EXPECT_EQ(Float("level"), 3.0f);
	RunUntil(3100);
	EXPECT_EQ(Float("level"), 4.0f);
}

TEST_F(axScriptSaveTest, ASaveIsTheTargetsBytesOnEveryHost) {
	Compile(fixture);
	axScriptTestEntity *box = Place(2, "box");
	ASSERT_TRUE(box->scriptObject.SetType("counter"));
	float three = 3.0f;
	std::memcpy(box->scriptObject.GetVariable("count", ev_float), &three, sizeof(three));
	gameLocal.time = 1000;
	axThread *deep = Start("main");
	const std::string saved = Save({deep, box});
	// The object block: "counter", its size, then count big-endian.
	const std::string head = std::string("\x07\0\0\0counter", 11) + std::string("\x90\0\0\0", 4) + "\x40\x40\0\0";
	// Lengths and sizes are little-endian, the object's data is not: 0x90 is 144, which is 4 for
	// count, 128 for label and 12 for where, and 3.0f starts with the bytes 40 40.
	EXPECT_NE(saved.find(head), std::string::npos);
	// g = 42 differs from its default in the first byte of the float as the target holds it.
	const axVarDef *g = program.GetDef(&type_float, "g", &def_namespace);
	const int index = static_cast<int>(g->value.bytePtr - program.GlobalData());
	// Save-game integers are little-endian on every host.
	const auto little = [](int value) {
		std::string bytes(4, '\0');
		for (int k = 0; k < 4; k++) {
			bytes[static_cast<size_t>(k)] = static_cast<char>(static_cast<uint32_t>(value) >> (8 * k));
		}
		return bytes;
	};
	const std::string first = little(index);
	const std::string second = little(index + 1);
	// 42.0f is 0x42280000. The save lists changed bytes one by one, each behind its offset, so the
	// two zero bytes, equal to the default, are left out.
	EXPECT_NE(saved.find(first + "\x42" + second + "\x28"), std::string::npos);
	// The same on the big-endian build; it follows the definitions file, whose
	// events number the definitions.
	EXPECT_EQ(MD4_BlockChecksum(saved.data(), static_cast<int>(saved.size())), 2360245798u);
}

TEST_F(axScriptSaveTest, TheChecksumIsOfTheStatementEntriesAndFailsOnMovedLines) {
	Compile("float x;\nvoid main() {\nx = 1;\n}\n");
	// An entry is 20 big-endian bytes: the opcode in 0 and 1, two that stay zero, three definition
	// numbers from 4 to 15, the line in 16 and 17, the file in 18 and 19.
	std::vector<uint8_t> block(static_cast<size_t>(program.NumStatements()) * 20, 0);
	for (int i = 0; i < program.NumStatements(); i++) {
		const axScriptStatement &st = program.GetStatement(i);
		uint8_t *e = &block[static_cast<size_t>(i) * 20];
		// A missing operand counts as -1, four bytes of ff.
		const int32_t nums[3] = {st.a ? st.a->num : -1, st.b ? st.b->num : -1, st.c ? st.c->num : -1};
		e[0] = static_cast<uint8_t>(st.op >> 8);
		e[1] = static_cast<uint8_t>(st.op);
		for (int k = 0; k < 3; k++) {
			const uint32_t n = static_cast<uint32_t>(nums[k]);
			e[4 + 4 * k] = static_cast<uint8_t>(n >> 24);
			e[5 + 4 * k] = static_cast<uint8_t>(n >> 16);
			e[6 + 4 * k] = static_cast<uint8_t>(n >> 8);
			e[7 + 4 * k] = static_cast<uint8_t>(n);
		}
		e[16] = static_cast<uint8_t>(st.linenumber >> 8);
		e[17] = static_cast<uint8_t>(st.linenumber);
		e[18] = static_cast<uint8_t>(st.file >> 8);
		e[19] = static_cast<uint8_t>(st.file);
	}
	const int32_t sum = program.Checksum(false);
	EXPECT_EQ(sum, static_cast<int32_t>(MD4_BlockChecksum(block.data(), static_cast<int>(block.size()))));
	ASSERT_EQ(program.NumStatements(), 3);
	EXPECT_EQ(program.GetStatement(1).linenumber, 3);

	const std::string saved = Save({});
	program.BeginCompile();
	Compile("float x;\nvoid main() {\n\nx = 1;\n}\n");
	EXPECT_NE(program.Checksum(false), sum);
	// Starting from true shows that the load itself reported the mismatch, which it does without
	// throwing.
	bool matched = true;
	Load(saved, matched);
	EXPECT_FALSE(matched);
	EXPECT_NE(common->printed.find("WARNING: Real Script checksum didn't match the one from the savegame!\n"),
		std::string::npos);
}

// One damaged save: ints are the first numbers of an interpreter's state, up to the bad one or
// just past it, and error is a part of the message expected.
struct BadSave {
	const char *what;
	std::vector<int> ints;
	std::string error;
};

// Values the restore takes from the file are held to the program and the
// stacks before any is used.
TEST_F(axScriptSaveTest, CorruptScriptStateIsRefused) {
	Compile(fixture);
	const int statements = program.NumStatements();
	const int functions = program.NumFunctions();
	// The numbers run: call depth, three for each call (return statement, calling function or -1,
	// frame), one more, then the stack size. A frame of 8 is within 12288 but above a stack of 4,
	// so it can be refused only once the size is known.
	const BadSave interpreters[] = {
		{"call depth", {65}, "script call depth 65 out of range 0 to 64"},
		{"negative call depth", {-1}, "script call depth -1 out of range 0 to 64"},
		{"return statement", {1, statements}, "script statement " + std::to_string(statements)},
		{"calling function", {1, 0, functions}, "script function " + std::to_string(functions)},
		{"frame", {1, 0, -1, 12289}, "script frame 12289 out of range 0 to 12288"},
		{"stack size", {0, 0, 12289}, "script stack size 12289 out of range 0 to 12288"},
		{"frame above the stack", {1, 0, -1, 8, 1, 4, 0, 0, 0, 0}, "script frame 8 out of range 0 to 4"},
		{"current function", {0, 0, 0, 0, 0, -2}, "script function -2"},
		{"statement", {0, 0, 0, 0, 0, -1, statements}, "script statement " + std::to_string(statements)},
	};
	for (const BadSave &c : interpreters) {
		SCOPED_TRACE(c.what);
		axMemoryFile file("test.sav");
		{
			axSaveGame save(&file);
			save.WriteObjectList();
			for (int value : c.ints) {
				save.WriteInt(value);
			}
			// Zeros follow the listed numbers, so a restore that reads past the bad one finds more
			// input and not the end of the file.
			save.Write(std::string(64, '\0').data(), 64);
			save.Close();
		}
		axMemoryFile in("test.sav", file.bytes);
		axRestoreGame restore(&in);
		restore.CreateObjects();
		axInterpreter interpreter;
		try {
			interpreter.Restore(&restore);
			ADD_FAILURE() << "restored";
		} catch (const axException &err) {
			EXPECT_NE(std::string(err.GetError()).find(c.error), std::string::npos) << err.GetError();
		}
	}

	// The program's global data and a thread's awaited entity.
	gameLocal.time = 1000;
	axThread *deep = Start("main");
	const std::string saved = Save({deep});
	const auto little = [](int value) {
		std::string bytes(4, '\0');
		for (int k = 0; k < 4; k++) {
			bytes[static_cast<size_t>(k)] = static_cast<char>(static_cast<uint32_t>(value) >> (8 * k));
		}
		return bytes;
	};
	const axVarDef *g = program.GetDef(&type_float, "g", &def_namespace);
	const int index = static_cast<int>(g->value.bytePtr - program.GlobalData());
	const size_t pair = saved.find(little(index) + "\x42");
	ASSERT_NE(pair, std::string::npos);
	std::string bad = saved;
	// MAX_GLOBALS is the first offset past the end. The replacement is 4 bytes like the original,
	// so the rest of the file keeps its place.
	bad.replace(pair, 4, little(MAX_GLOBALS));
	Shutdown();
	bool matched;
	try {
		Load(bad, matched);
		ADD_FAILURE() << "restored";
	} catch (const axException &err) {
		EXPECT_NE(std::string(err.GetError()).find("script global 296608 beyond the global data (296608 bytes)"),
			std::string::npos)
			<< err.GetError();
	}
	// The thread's number, its awaited thread (none), then its awaited entity.
	const size_t waited = saved.find(little(1) + little(0) + little(MAX_GENTITIES - 1));
	ASSERT_NE(waited, std::string::npos);
	bad = saved;
	// Skipping 8 bytes passes the thread number and the awaited thread. Entities are numbered up
	// to 4095, so 4096 is the first out of range.
	bad.replace(waited + 8, 4, little(MAX_GENTITIES));
	// The load before broke off partway, so the program is restarted for this one.
	Shutdown();
	try {
		Load(bad, matched);
		ADD_FAILURE() << "restored";
	} catch (const axException &err) {
		EXPECT_NE(std::string(err.GetError()).find("thread 1 waits for entity 4096"), std::string::npos)
			<< err.GetError();
	}
}

} // namespace
