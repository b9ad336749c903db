// The editing interface's entity helpers: lights, render entities, sounds and poses.
#include <gtest/gtest.h>

#include <cstring>
#include <utility>

#include "framework/decl/DeclManager.h"
#include "framework/services/GameEdit.h"
#include "game/GameWorld.h"
#include "game/anim/AnimManager.h"
#include "game/anim/Animator.h"
#include "game/anim/MD5Anim.h"
#include "game/entities/SoundRef.h"
#include "lib/core/Exception.h"
#include "lib/math/Angles.h"
#include "lib/text/Lexer.h"
#include "renderer/material/Material.h"
#include "renderer/RenderWorld.h"
#include "renderer/models/Model.h"
#include "framework/services/SoundSystem.h"
#include "tests/game/anim/AnimTest.h"
#include "tests/support/MemoryFileSystem.h"
#include "tests/support/RecordingCommon.h"

namespace {

// Checks the gameEdit helpers that turn names and spawn arguments into definitions, lights, render
// entities and sounds, and the one that poses animation frames. The plain tests each set up a
// recording common, and those that need declarations also set up in-memory files, start
// declManager and shut it down at their end. gameLocal is shared between tests, so its time and
// isMultiplayer are put back after use. The animation test runs on the axAnimTest fixture instead
// and takes an animator's joints as its reference.
TEST(GameEdit, FindEntityDefDictTriesTheNetworkDefinitionFirstInANetworkGame) {
	axCommonRecording common;
	axMemoryFileSystem files;
	files.AddFile("def/aas.def", "entityDef aas_types { \"type1\" \"aas48\" }\n"
								 "entityDef aas_types_mp { \"type1\" \"aas96\" }\n"
								 "entityDef aas48 { \"mins\" \"-16 -16 0\" }\n");
	declManager->Init();
	declManager->RegisterDeclFolder("def", ".def", DECL_ENTITYDEF);
	struct lookup_t {
		bool multiplayer;
		const char *name;
		const char *type1;
	};
	// The same name gives aas48 in single player and aas96 in a network game, where the "_mp"
	// definition wins. aas48 has no such twin, so the network game falls back to the plain one;
	// its null type1 makes the loop check "mins" instead. A name that already ends in "_mp" is
	// found as it stands in single player.
	const lookup_t lookups[] = {
		{false, "aas_types", "aas48"},
		{true, "aas_types", "aas96"},
		{true, "aas48", nullptr},
		{false, "aas_types_mp", "aas96"},
	};
	for (const lookup_t &l : lookups) {
		gameLocal.isMultiplayer = l.multiplayer;
		const axDict *dict = gameEdit->FindEntityDefDict(l.name, false);
		ASSERT_NE(dict, nullptr) << l.name;
		if (l.type1) {
			EXPECT_STREQ(dict->GetString("type1"), l.type1) << l.name;
		} else {
			EXPECT_STREQ(dict->GetString("mins"), "-16 -16 0");
		}
	}
	gameLocal.isMultiplayer = false;
	EXPECT_EQ(gameEdit->FindEntityDefDict("aas_none", false), nullptr);
	// Where false gave null for the missing name, true gives a made definition, which its
	// "DEFAULTED" key tells apart from a real one.
	const axDict *made = gameEdit->FindEntityDefDict("aas_none", true);
	ASSERT_NE(made, nullptr);
	EXPECT_STREQ(made->GetString("DEFAULTED"), "1");
	declManager->Shutdown();
}

TEST(GameEdit, LightsFromSpawnArguments) {
	axCommonRecording common;
	axMemoryFileSystem files;
	files.AddFile("materials/lights.mtr", "lights/squarelight1 { }\nlights/other { }\n");
	declManager->Init();
	// The time is in milliseconds and shows up below as shader parameter 4, negated and in
	// seconds: 2500 gives -2.5.
	gameLocal.time = 2500;
	// Each row holds spawn keys as text and the light expected from them. An angle of -90 turns
	// the x axis to (0, -1, 0), and 720 is two full turns and so identity. "light_radius" wins
	// over "light": 1 2 3, not 7. A rotation of zeros is not taken for identity; each of its rows
	// comes out as (0, 0, -1). An unknown texture leaves the material null rather than the default
	// light's.
	struct light_t {
		const char *keys;
		axVec3 radius;
		axMat3 axis;
		const char *material;
	} lights[] = {
		{"", axVec3(300, 300, 300), axMat3::identity, "lights/squarelight1"},
		{"light \"200\"", axVec3(200, 200, 200), axMat3::identity, "lights/squarelight1"},
		{"angle \"-90\" texture \"lights/other\"", axVec3(300, 300, 300), axMat3(0, -1, 0, 1, 0, 0, 0, 0, 1), "lights/other"},
		{"angle \"720\" light_radius \"1 2 3\" light \"7\"", axVec3(1, 2, 3), axMat3::identity, "lights/squarelight1"},
		{"rotation \"0 0 0 0 0 0 0 0 0\"", axVec3(300, 300, 300), axMat3(0, 0, -1, 0, 0, -1, 0, 0, -1),
			"lights/squarelight1"},
		{"texture \"lights/none\"", axVec3(300, 300, 300), axMat3::identity, nullptr},
	};
	for (const light_t &l : lights) {
		axDict args;
		// The lexer hands out keys and values in turn, a quoted value such as "1 2 3" as one
		// token. The empty text of the first row gives no pairs, which tests the defaults.
		axLexer src(l.keys, static_cast<int>(strlen(l.keys)), "keys");
		axToken key, value;
		while (src.ReadToken(&key) && src.ReadToken(&value)) {
			args.Set(key.Text(), value.Text());
		}
		renderLight_t light;
		gameEdit->ParseSpawnArgsToRenderLight(&args, &light);
		EXPECT_TRUE(light.pointLight) << l.keys;
		EXPECT_EQ(light.lightRadius, l.radius) << l.keys;
		EXPECT_EQ(light.axis, l.axis) << l.keys;
		EXPECT_EQ(light.origin, axVec3::origin);
		// No row sets a colour, so the four parameters are 1 each and add up to 4.
		EXPECT_EQ(light.shaderParms[0] + light.shaderParms[1] + light.shaderParms[2] + light.shaderParms[3], 4.0f);
		EXPECT_FLOAT_EQ(light.shaderParms[4], -2.5f);
		EXPECT_STREQ(light.shader ? light.shader->GetName() : nullptr, l.material) << l.keys;
	}

	// A projected light needs all three target vectors; its end is its target when it has none.
	axDict projected;
	projected.Set("light_target", "0 0 -100");
	projected.Set("light_up", "0 50 0");
	projected.Set("light_right", "50 0 0");
	// A given shaderParm4 replaces the value taken from the time: 3 is expected below, not -2.5.
	projected.Set("shaderParm4", "3");
	renderLight_t light;
	gameEdit->ParseSpawnArgsToRenderLight(&projected, &light);
	EXPECT_FALSE(light.pointLight);
	EXPECT_EQ(light.end, axVec3(0, 0, -100));
	EXPECT_EQ(light.lightRadius, axVec3::origin);
	EXPECT_EQ(light.shaderParms[4], 3.0f);
	// One vector of the three is enough to miss for the light to be refused. The origin is set
	// because the message prints it.
	projected.Delete("light_right");
	projected.Set("origin", "1 2 3");
	// The printed text is compared as a whole below, so it must hold nothing from the earlier
	// parses.
	common->Clear();
	gameEdit->ParseSpawnArgsToRenderLight(&projected, &light);
	EXPECT_EQ(common->printed, "Light at (1.000000,2.000000,3.000000) has bad target info\n");
	// This light was filled by the good parse above, so the null material and the zeros show that
	// a refused light is cleared, its axis to all zeros and not to identity.
	EXPECT_EQ(light.shader, nullptr);
	EXPECT_EQ(light.axis, axMat3(0, 0, 0, 0, 0, 0, 0, 0, 0));
	EXPECT_EQ(light.shaderParms[0], 0.0f);
	gameLocal.time = 0;
	declManager->Shutdown();
}

// What the spawn arguments leave when they say nothing, and the keys whose
// absence or zero matters.
TEST(GameEdit, SpawnArgumentsGiveTheRenderEntityAndTheSoundReference) {
	axCommonRecording common;
	axMemoryFileSystem files;
	declManager->Init();
	// Parses the same keys into a render entity and a sound reference and returns both. Each
	// structure is first filled with 0xff bytes, which read as NaN in a float and equal nothing,
	// so a field the parser forgets to set fails its check instead of passing by luck.
	const auto parse = [](std::initializer_list<std::pair<const char *, const char *>> keys) {
		axDict args;
		for (const auto &kv : keys) {
			args.Set(kv.first, kv.second);
		}
		renderEntity_t re;
		std::memset(static_cast<void *>(&re), 0xff, sizeof(re));
		gameEdit->ParseSpawnArgsToRenderEntity(&args, &re);
		axSoundRef ref;
		std::memset(static_cast<void *>(&ref), 0xff, sizeof(ref));
		gameEdit->ParseSpawnArgsToRefSound(&args, &ref);
		return std::make_pair(re, ref);
	};
	const auto none = parse({});
	EXPECT_EQ(none.first.hModel, nullptr);
	EXPECT_EQ(none.first.bounds[0], axVec3::origin);
	EXPECT_EQ(none.first.bounds[1], axVec3::origin);
	EXPECT_EQ(none.first.axis, axMat3::identity);
	for (int i = 0; i < 4; i++) {
		EXPECT_EQ(none.first.shaderParms[i], 1.0f) << "white and opaque: " << i;
	}
	// Without its key the diversity is -1, where a given value such as the 0.5 below is kept as it
	// is.
	EXPECT_EQ(none.second.diversity, -1.0f);
	EXPECT_EQ(none.second.parms.soundShaderFlags & SSF_NO_OCCLUSION, 0);
	EXPECT_EQ(none.second.shader, nullptr);

	EXPECT_EQ(parse({{"angle", "0"}}).first.axis, axMat3::identity);
	// The quarter turn goes through sine and cosine and needs a tolerance, while angle 0 must give
	// the exact identity.
	EXPECT_TRUE(parse({{"angle", "90"}}).first.axis.Compare(axAngles(0, 90, 0).ToMat3(), 1e-6f));
	// Setting "s_occlusion" switches on the flag for no occlusion; without the key the flag is
	// clear, as checked above.
	EXPECT_NE(parse({{"s_occlusion", "1"}}).second.parms.soundShaderFlags & SSF_NO_OCCLUSION, 0);
	EXPECT_EQ(parse({{"s_diversity", "0.5"}}).second.diversity, 0.5f);
	// "_color" fills parameters 0 to 2 and shaderParm3 the fourth, so it ends at 0.5 and not at
	// the opaque 1.
	const auto colored = parse({{"_color", "0.25 0.5 0.75"}, {"shaderParm3", "0.5"}, {"shaderParm7", "3"}});
	EXPECT_EQ(colored.first.shaderParms[0], 0.25f);
	EXPECT_EQ(colored.first.shaderParms[2], 0.75f);
	EXPECT_EQ(colored.first.shaderParms[3], 0.5f);
	EXPECT_EQ(colored.first.shaderParms[7], 3.0f);
	declManager->Shutdown();
}

// A speaker's or a definition's sound values that are no finite number: each
// refused with its key, the sound keeps 0 for it (a NaN volume once reached
// the sound thread's decibel table).
TEST(GameEdit, SoundValuesThatAreNoFiniteNumbersAreRefused) {
	axCommonRecording common;
	const char *keys[] = { "s_mindistance", "s_maxdistance", "s_volume", "s_shakes" };
	// -1e39 is an ordinary number as text but lies beyond a float's range of about 3.4e38, so it
	// must be refused like a written infinity.
	for (const char *value : { "nan", "inf", "-1e39" }) {
		axDict args;
		args.Set("name", "speaker_1");
		for (const char *key : keys) {
			args.Set(key, value);
		}
		common->Clear();
		axSoundRef ref;
		gameEdit->ParseSpawnArgsToRefSound(&args, &ref);
		EXPECT_EQ(ref.parms.minDistance, 0.0f) << value;
		EXPECT_EQ(ref.parms.maxDistance, 0.0f) << value;
		EXPECT_EQ(ref.parms.volume, 0.0f) << value;
		EXPECT_EQ(ref.parms.shakes, 0.0f) << value;
		for (const char *key : keys) {
			// Each parse prints a message for all four keys, so each one is searched for within
			// the text; their order is left open.
			EXPECT_NE(common->printed.find(std::string("entity 'speaker_1': \"") + key + "\" \"" + value +
						  "\" is not a finite number, 0 used\n"),
				std::string::npos)
				<< key << " " << value << "\n" << common->printed;
		}
	}
}

} // namespace

namespace {

using GameEditAnimTest = axAnimTest;

// Compares ANIM_CreateAnimFrame with an animator playing the same animation, then covers the root
// joint's offset, the calls that raise an error, those that do nothing, and an animation that does
// not fit the model.
TEST_F(GameEditAnimTest, AnAnimationFrameIsPosedInModelSpaceAndHeldAtItsEnd) {
	const axDeclModelDef *def = Figure();
	const axRenderModel *model = def->ModelHandle();
	// The 5 here and the one in SetFrame below must name the same animation, or the two poses
	// cannot be compared.
	const axMD5Anim *run = def->GetAnim(5)->MD5Anim(0);
	const axVec3 offset(1, 2, 3);
	// The animator holding the last frame poses the same joints.
	axAnimator animator;
	animator.SetModel("figure");
	animator.SetFrame(ANIMCHANNEL_ALL, 5, 16, 0, 0);
	// The pose has to be built before GetJoints is asked for the joints that serve as reference.
	animator.CreateFrame(0, false);
	axJointMat *held = nullptr;
	animator.GetJoints(&held);
	// 5000 lies far past 625 and must still give the same pose: the last frame is held.
	for (int time : {625, 5000}) {
		axJointMat frame[TJ_COUNT];
		gameEdit->ANIM_CreateAnimFrame(model, run, TJ_COUNT, frame, time, offset, false);
		for (int j = 0; j < TJ_COUNT; j++) {
			// The two poses are reached by separate calls, so they are compared within a small
			// tolerance rather than bit for bit.
			EXPECT_TRUE(frame[j].ToVec3().Compare(held[j].ToVec3(), 1e-4f)) << time << " " << j;
			EXPECT_TRUE(frame[j].ToMat3().Compare(held[j].ToMat3(), 1e-5f)) << time << " " << j;
		}
	}
	axJointMat frame[TJ_COUNT];
	// With the last argument true the root joint's own movement is dropped, so at time 300 it
	// stands exactly at the offset.
	gameEdit->ANIM_CreateAnimFrame(model, run, TJ_COUNT, frame, 300, offset, true);
	EXPECT_EQ(frame[0].ToVec3(), offset);

	const struct {
		int numJoints;
		axJointMat *frame;
		const char *message;
	} refusals[] = {
		{TJ_COUNT - 1, frame,
			"ANIM_CreateAnimFrame: different # of joints in renderEntity_t than in model (models/test/figure.md5mesh)"},
		{TJ_COUNT, nullptr, "ANIM_CreateAnimFrame: NULL joint frame pointer on model (models/test/figure.md5mesh)"},
	};
	for (const auto &r : refusals) {
		// Emptied for each case, so that a size of 1 means this call raised exactly one error. The
		// error is both recorded and thrown as an axException.
		common->errors.clear();
		EXPECT_THROW(gameEdit->ANIM_CreateAnimFrame(model, run, r.numJoints, r.frame, 0, offset, false), axException);
		ASSERT_EQ(common->errors.size(), 1u);
		EXPECT_EQ(common->errors[0], r.message);
	}
	// Nothing to pose without a model or an animation.
	gameEdit->ANIM_CreateAnimFrame(nullptr, run, 3, nullptr, 0, offset, false);
	// Three joints and a null frame would each be refused by the checks above; that neither call
	// throws shows that a missing model or animation ends the call first.
	gameEdit->ANIM_CreateAnimFrame(model, nullptr, 3, nullptr, 0, offset, false);

	// An animation of another skeleton leaves the joints at the offset.
	axMd5AnimDesc fewer = TestAnim(3, 24, 7, WavyValue);
	// With a joint gone the component numbering has to be assigned again, and each frame's values
	// cut to the new count, so that the written animation agrees with itself and differs from the
	// model only in its joints.
	fewer.joints.pop_back();
	AssignMd5AnimComponents(fewer);
	for (auto &values : fewer.frames) {
		values.resize(static_cast<size_t>(fewer.numAnimatedComponents));
	}
	files.AddFile("models/test/fewer.md5anim", WriteMd5Anim(fewer));
	const axMD5Anim *other = animManager.GetAnim("models/test/fewer.md5anim");
	// frame still holds the pose made for time 300, so the offsets and identity rotations below
	// show that every joint is written anew. The mismatch is only a warning, not an error that
	// throws.
	gameEdit->ANIM_CreateAnimFrame(model, other, TJ_COUNT, frame, 0, offset, false);
	EXPECT_TRUE(Warned("Model 'models/test/figure.md5mesh' has different # of joints than anim 'models/test/fewer.md5anim'"));
	for (int j = 0; j < TJ_COUNT; j++) {
		EXPECT_EQ(frame[j].ToVec3(), offset);
		EXPECT_TRUE(frame[j].ToMat3().IsIdentity());
	}
}

}  // namespace
