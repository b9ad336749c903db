// The monsters' event table against the script event declarations.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "game/ai/AI.h"
#include "game/ai/AI_Hurler.h"
#include "game/entities/moveable/Moveable.h"

namespace {

// The rows of a class's own event table, by event name.
std::map<std::string, const axEventDef *> Rows(const axEventCallback *table) {
	std::map<std::string, const axEventDef *> rows;
	for (const axEventCallback *row = table; row->event; row++) {
		rows[row->event->GetName()] = row->event;
	}
	return rows;
}

int CountRows(const axEventCallback *table) {
	int n = 0;
	while (table[n].event) {
		n++;
	}
	return n;
}

// The letters a script type may stand for in an event definition.
std::string LettersOf(const std::string &type) {
	if (type == "float") {
		return "df";
	}
	if (type == "entity") {
		return "eE";
	}
	if (type == "vector") {
		return "v";
	}
	if (type == "string") {
		return "s";
	}
	return "";
}

// A line "scriptEvent <type> <name>(<type> <parm>, ...);": the return
// type, the name and the parameters' types; false for any other line.
bool ParseDeclaration(const std::string &line, std::string &ret, std::string &name, std::vector<std::string> &parms) {
	const std::string prefix = "scriptEvent ";
	const size_t open = line.find('(');
	const size_t close = line.rfind(");");
	if (line.rfind(prefix, 0) != 0 || open == std::string::npos || close == std::string::npos || close < open) {
		return false;
	}
	std::istringstream head(line.substr(prefix.size(), open - prefix.size()));
	head >> ret >> name;
	parms.clear();
	std::istringstream list(line.substr(open + 1, close - open - 1));
	std::string parm;
	while (std::getline(list, parm, ',')) {
		std::istringstream words(parm);
		std::string type;
		if (words >> type) {
			parms.push_back(type);
		}
	}
	return true;
}

TEST(AIEventTableTest, TheMonsterAnswers128EventsFiveOfThemReused) {
	EXPECT_EQ(CountRows(axAI::eventCallbacks), 128);
	const std::map<std::string, const axEventDef *> rows = Rows(axAI::eventCallbacks);
	EXPECT_EQ(rows.size(), 128u) << "an event has two rows";
	const std::set<const axEventDef *> reused = {&EV_Activate, &EV_Touch, &EV_GetAngles, &EV_SetAngles,
		&EV_BecomeNonSolid};
	int found = 0;
	for (const auto &row : rows) {
		found += reused.count(row.second) != 0;
	}
	EXPECT_EQ(found, 5);
	EXPECT_EQ(CountRows(axAI_Hurler::eventCallbacks), 2);
}

// Every event the definitions file declares for monsters is one of their
// rows, with the same argument and return letters.
TEST(AIEventTableTest, TheScriptDeclarationsMatchTheRows) {
	std::ifstream in(GAME_SCRIPT_DEFS, std::ios::binary);
	ASSERT_TRUE(in) << GAME_SCRIPT_DEFS;
	std::map<std::string, const axEventDef *> rows = Rows(axAI::eventCallbacks);
	for (const auto &row : Rows(axAI_Hurler::eventCallbacks)) {
		rows.insert(row);
	}
	bool monsters = false;
	std::set<std::string> declared;
	std::string line;
	while (std::getline(in, line)) {
		if (line.rfind("// Functions of ", 0) == 0) {
			monsters = line.rfind("// Functions of monsters", 0) == 0;
		}
		std::string ret;
		std::string name;
		std::vector<std::string> parms;
		if (!ParseDeclaration(line, ret, name, parms)) {
			continue;
		}
		declared.insert(name);
		if (!monsters) {
			continue;
		}
		const auto row = rows.find(name);
		if (row == rows.end()) {
			ADD_FAILURE() << name << " is declared but no row of the monsters'";
			continue;
		}
		const axEventDef *ev = row->second;
		const char letter = ev->GetReturnType();
		if (ret == "void") {
			EXPECT_EQ(letter, 0) << name;
		} else {
			EXPECT_NE(LettersOf(ret).find(letter), std::string::npos) << name << " returns '" << letter << "'";
		}
		const std::string format = ev->GetArgFormat() ? ev->GetArgFormat() : "";
		ASSERT_EQ(parms.size(), format.size()) << name;
		for (size_t i = 0; i < parms.size(); i++) {
			EXPECT_NE(LettersOf(parms[i]).find(format[i]), std::string::npos)
				<< name << " argument " << i << " is '" << format[i] << "'";
		}
	}
	// And scripts can call every row but the program's own.
	for (const auto &row : rows) {
		if (row.first[0] != '<') {
			EXPECT_EQ(declared.count(row.first), 1u) << row.first << " is not declared";
		}
	}
}

}  // namespace
