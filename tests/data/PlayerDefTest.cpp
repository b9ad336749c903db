// The player's definition gives every ammunition type a capacity, without
// the backpack and with it ("give all" hands the backpack out): a missing
// key reads as a capacity of 0, which empties the type for good.
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/ShippedData.h"

namespace {

// The key/value pairs of the entity definition of that name in the text.
std::map<std::string, std::string> EntityDef(const std::string &text, const std::string &name) {
	std::map<std::string, std::string> pairs;
	const size_t start = text.find("entityDef " + name + " {");
	if (start == std::string::npos) {
		return pairs;
	}
	// A line of the body holds a key and its value, each in quotes, or a
	// comment.
	std::istringstream body(text.substr(start, text.find("\n}", start) - start));
	for (std::string line; std::getline(body, line);) {
		const size_t first = line.find_first_not_of(" \t");
		if (first != std::string::npos && line.compare(first, 2, "//") == 0) {
			continue;
		}
		std::vector<std::string> quoted;
		for (size_t open = line.find('"'); open != std::string::npos; open = line.find('"', open + 1)) {
			const size_t close = line.find('"', open + 1);
			if (close == std::string::npos) {
				break;
			}
			quoted.push_back(line.substr(open + 1, close - open - 1));
			open = close;
		}
		if (quoted.size() >= 2) {
			pairs[quoted[0]] = quoted[1];
		}
	}
	return pairs;
}

TEST(PlayerDef, EveryAmmunitionTypeHasACapacityWithAndWithoutTheBackpack) {
	const std::map<std::string, std::string> types = EntityDef(ShippedSourceFile("def/ammo.def"), "ammo_types");
	const std::map<std::string, std::string> player =
		EntityDef(ShippedSourceFile("def/player.def"), "player_vornmarine");
	ASSERT_GE(types.size(), 2u);
	ASSERT_FALSE(player.empty());
	for (const auto &type : types) {
		const auto plain = player.find("max_" + type.first);
		const auto backpack = player.find("backpack_max_" + type.first);
		ASSERT_NE(plain, player.end()) << type.first;
		ASSERT_NE(backpack, player.end()) << type.first;
		EXPECT_GT(std::stoi(plain->second), 0) << type.first;
		EXPECT_GE(std::stoi(backpack->second), std::stoi(plain->second)) << type.first;
	}
}

}  // namespace
