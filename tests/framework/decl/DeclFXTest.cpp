// Effect declarations: their actions and a parse error.
#include <gtest/gtest.h>

#include "framework/decl/DeclFX.h"
#include "tests/framework/decl/DeclTest.h"

namespace {

// Feeds effect texts to the declaration manager and looks at the parsed events in text order.
// Files are added before StartDecls, and the lookup by name parses the effect. One effect covers
// several actions at once, so its events are told apart by index.
class DeclFX : public axDeclTest {
protected:
	const axDeclFX *Effect(const char *name) { return Find<axDeclFX>(DECL_FX, name); }
};

// The uselight in event 0 names an action that only appears later, so it stays without a sibling
// and its colour stays black. The one in event 3 finds "glow" at index 1 and takes over its light,
// radius 200 included.
TEST_F(DeclFX, ParsesActionsAndTheirSiblings) {
	files.AddFile("fx/a.fx", "fx burst {\n"
							 "\tbindto \"hand\"\n"
							 "\t{ uselight later }\n"
							 "\t{ name \"glow\" Light lights/round, 1, 0.5, 0.25, 200 delay 2 random 1, 3 }\n"
							 "\t{ name later MODEL models/rock.lwo }\n"
							 "\t{ uselight glow bindto x }\n"
							 "\t{ shake 1, 2, 3, 1, 4 ignoreMaster }\n"
							 "\t{ angle 0, 90, 0 sound sounds/boom }\n"
							 "}\n");
	StartDecls();
	const axDeclFX *fx = Effect("burst");
	EXPECT_EQ(fx->joint, "hand");
	ASSERT_EQ(fx->events.Num(), 6);
	EXPECT_EQ(fx->events[0].sibling, -1);
	EXPECT_TRUE(fx->events[0].lightColor == axVec3(0.0f, 0.0f, 0.0f));
	EXPECT_EQ(fx->events[1].type, FX_LIGHT);
	// The text says delay 2, but the random range after it leaves the delay at 0.
	EXPECT_EQ(fx->events[1].delay, 0.0f);
	EXPECT_EQ(fx->events[1].random2, 3.0f);
	EXPECT_EQ(fx->events[2].type, FX_MODEL);
	EXPECT_EQ(fx->events[3].sibling, 1);
	EXPECT_EQ(fx->events[3].lightRadius, 200.0f);
	EXPECT_TRUE(Warned("FX File: bad token"));
	EXPECT_EQ(fx->events[4].type, FX_SHAKE);
	EXPECT_TRUE(fx->events[4].shakeFalloff);
	EXPECT_TRUE(fx->events[4].shakeIgnoreMaster);
	EXPECT_TRUE(fx->events[5].explicitAxis);
	// Parsing the effect also looked up the sound and the material it names, so both are there
	// without a further parse.
	EXPECT_NE(declManager->FindDeclWithoutParsing(DECL_SOUND, "sounds/boom", false), nullptr);
	EXPECT_NE(declManager->FindDeclWithoutParsing(DECL_MATERIAL, "lights/round", false), nullptr);

	EXPECT_EQ(Printed("listFX"), "--------------------\n*    0: burst, 6 stages\n--------------------\n1 of 1 fx\n");
	const std::string printed = Printed("printFX burst");
	EXPECT_NE(printed.find("6 events\nFX_LIGHT later\nFX_LIGHT lights/round\nFX_MODEL models/rock.lwo\n"),
		std::string::npos);
}

TEST_F(DeclFX, AMissingCommaIsAParseError) {
	files.AddFile("fx/a.fx", "fx broken { { shake 1, 2 3, 1, 4 } }\nfx fine { }\n");
	StartDecls();
	Effect("broken");
	EXPECT_TRUE(Warned("FX decl 'broken' had a parse error"));
	// A name that no file holds gets the default effect: one model event.
	const axDeclFX *made = static_cast<const axDeclFX *>(declManager->FindType(DECL_FX, "missing"));
	ASSERT_EQ(made->events.Num(), 1);
	EXPECT_EQ(made->events[0].type, FX_MODEL);
	EXPECT_EQ(made->events[0].data, "_default");
	EXPECT_EQ(made->events[0].duration, 5.0f);
}

} // namespace
