// Entity definitions: inheritance, unfinished texts and map definitions.
#include <gtest/gtest.h>

#include <string>

#include "framework/decl/DeclEntityDef.h"
#include "tests/framework/decl/DeclTest.h"

namespace {

class DeclEntityDef : public axDeclTest {
protected:
	const axDict &Dict(const char *name) { return Find<axDeclEntityDef>(DECL_ENTITYDEF, name)->dict; }
};

TEST_F(DeclEntityDef, OwnPairsWinOverParentsAndTheFirstParentOverLaterOnes) {
	files.AddFile("def/e.def",
		"entityDef a { \"x\" \"a\" \"y\" \"a\" \"z\" \"a\" }\n"
		"entityDef b { \"x\" \"b\" \"y\" \"b\" \"w\" \"b\" }\n"
		"entityDef child { \"inherit\" \"a\" \"inherit2\" \"b\" \"z\" \"own\" \"classname\" \"other\" }\n"
		"entityDef orphan { \"inherit\" \"nobody\" \"k\" \"v\" }\n"
		"entityDef twice { \"k\" \"1\" \"k\" \"2\" }\n"
		"entityDef unquoted { k \"1\" }\n"
		"entityDef open { \"k\" \"1\"\n");
	StartDecls();
	const axDict &child = Dict("child");
	EXPECT_STREQ(child.GetString("x"), "a");
	EXPECT_STREQ(child.GetString("w"), "b");
	EXPECT_STREQ(child.GetString("z"), "own");
	EXPECT_STREQ(child.GetString("classname"), "child");
	EXPECT_EQ(child.MatchPrefix("inherit"), nullptr);

	EXPECT_STREQ(Dict("orphan").GetString("k"), "v");
	EXPECT_NE(common->printed.find("file def/e.def, line 4: Unknown entityDef 'nobody' inherited by 'orphan'\n"),
		std::string::npos)
		<< common->printed;
	EXPECT_STREQ(Dict("twice").GetString("k"), "2");
	EXPECT_TRUE(Warned("'k' already defined"));
	EXPECT_STREQ(Dict("unquoted").GetString("DEFAULTED"), "1");
	EXPECT_STREQ(Dict("unquoted").GetString("classname"), "unquoted");
	EXPECT_NE(common->printed.find("file def/e.def, line 6: Expected quoted string, but found 'k' in entityDef 'unquoted'\n"),
		std::string::npos)
		<< common->printed;
}

// Refusals a user must see, each with its file, line and reason: a parent
// that is the definition itself or inherits it is not followed, a string
// without its end defaults the definition, a definition without braces is
// not made.
TEST_F(DeclEntityDef, LoopsUnendedStringsAndMissingBracesAreRefusedAloud) {
	files.AddFile("def/e.def",
		"entityDef self { \"inherit\" \"self\" \"k\" \"1\" }\n"
		"entityDef ping { \"inherit\" \"pong\" \"p\" \"1\" }\n"
		"entityDef pong { \"inherit\" \"ping\" \"q\" \"1\" }\n"
		"entityDef bare \"k\" \"v\"\n"
		"entityDef unended { \"k\" \"v }\n");
	common->printed.clear();
	StartDecls();
	EXPECT_NE(common->printed.find("file def/e.def, line 4: Expecting '{' but found 'k'\n"), std::string::npos)
		<< common->printed;
	EXPECT_EQ(declManager->FindType(DECL_ENTITYDEF, "bare", false), nullptr);

	common->printed.clear();
	EXPECT_STREQ(Dict("self").GetString("k"), "1");
	EXPECT_EQ(Dict("self").FindKey("DEFAULTED"), nullptr);
	EXPECT_STREQ(Dict("ping").GetString("q"), "1");
	EXPECT_STREQ(Dict("ping").GetString("p"), "1");
	EXPECT_STREQ(Dict("unended").GetString("DEFAULTED"), "1");
	for (const char *line : {"file def/e.def, line 1: entityDef 'self' inherits 'self', which inherits it: the loop is not followed\n",
			 "file def/e.def, line 3: entityDef 'pong' inherits 'ping', which inherits it: the loop is not followed\n",
			 "file def/e.def, line 5: missing trailing quote in entityDef 'unended'\n"}) {
		EXPECT_NE(common->printed.find(line), std::string::npos) << line << common->printed;
	}
}

TEST_F(DeclEntityDef, ATextEndingWithoutItsBraceKeepsWhatItRead) {
	files.AddFile("def/e.def", "entityDef open { \"k\" \"1\"\n");
	StartDecls();
	EXPECT_STREQ(Dict("open").GetString("k"), "1");
	EXPECT_EQ(Dict("open").FindKey("DEFAULTED"), nullptr);
}

TEST_F(DeclEntityDef, MapDefinitionsParseAsEntityDefinitions) {
	files.AddFile("def/maps.def", "mapDef game/one { \"name\" \"One\" \"inherit\" \"base\" }\n"
								  "entityDef base { \"size\" \"2\" }\n");
	StartDecls();
	const auto *map = Find<axDeclEntityDef>(DECL_MAPDEF, "game/one");
	EXPECT_STREQ(map->dict.GetString("name"), "One");
	EXPECT_STREQ(map->dict.GetString("size"), "2");
}

// A chain of parents deeper than the parsers nest: the entityDef one past
// the limit is refused with its file and line and defaults, the ones above
// it keep their own pairs, and the stack holds.
TEST_F(DeclEntityDef, AnInheritanceChainDeeperThanTheLimitIsRefused) {
	std::string text;
	for (int i = 0; i < 15000; i++) {
		const std::string n = std::to_string(i);
		text += "entityDef chain_" + n + " { \"inherit\" \"chain_" + std::to_string(i + 1) + "\" \"k" + n + "\" \"" + n +
			"\" }\n";
	}
	files.AddFile("def/chain.def", text);
	StartDecls();
	common->printed.clear();
	const axDict &first = Dict("chain_0");
	// chain_128's text starts where chain_127's ends, on line 128.
	EXPECT_EQ(common->printed, "file def/chain.def, line 128: nested more than 128 levels deep\n");
	EXPECT_STREQ(first.GetString("k0"), "0");
	EXPECT_STREQ(first.GetString("k127"), "127");
	EXPECT_EQ(first.FindKey("k128"), nullptr);
	EXPECT_STREQ(first.GetString("DEFAULTED"), "1");
	EXPECT_STREQ(Dict("chain_128").GetString("DEFAULTED"), "1");
}

} // namespace
