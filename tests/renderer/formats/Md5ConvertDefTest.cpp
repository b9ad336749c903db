// Conversions from definitions: the vorn's fixtures, their keys, marks, failures and cleaning.
#include <string>
#include <vector>

#include "framework/DeclEntityDef.h"
#include "renderer/formats/GltfModel.h"
#include "renderer/formats/GltfToMd5.h"
#include "renderer/formats/IqmModel.h"
#include "renderer/formats/IqmToMd5.h"
#include "renderer/formats/Md5AnimFile.h"
#include "renderer/formats/Md5ConvertOptions.h"
#include "renderer/formats/Md5MeshFile.h"
#include "renderer/formats/Md5ConvertCommands.h"
#include "tests/renderer/formats/ConvertCommandsTest.h"

namespace {

// Drives the same conversions from entityDefs in place of command arguments. StartDefs loads the
// definitions, R_ParseMd5ConvertDef turns one into options, and R_ConvertMd5Def or a console
// command converts from it, while cleaning works out the same output paths in order to remove
// them. StartDefs therefore comes before any lookup by name. The last case leaves definitions
// aside and calls the functions that convert a whole model's animations into a list.
class Md5ConvertDefTest : public ConvertCommandsTest {
protected:
	const axDeclEntityDef *Def(const char *name) {
		// The cast relies on asking for DECL_ENTITYDEF, which limits the result to entityDefs.
		return static_cast<const axDeclEntityDef *>(declManager->FindType(DECL_ENTITYDEF, name, false));
	}
};

// One mesh and one animation for each of the five vorn definitions. The same list checks
// converting by name, converting all and cleaning, so a new definition needs its files added here.
const char *const outputs[] = {
	"models/vorn/def/gltf/figure.md5mesh",
	"models/vorn/def/gltf/walk.md5anim",
	"models/vorn/def/iqm/figure.md5mesh",
	"models/vorn/def/iqm/walk.md5anim",
	"models/vorn/def/psk/figure.md5mesh",
	"models/vorn/def/psk/walk.md5anim",
	"models/vorn/def/smd/figure.md5mesh",
	"models/vorn/def/smd/walk.md5anim",
	"models/vorn/def/v6/figure_v6.md5mesh",
	"models/vorn/def/v6/walk_v6.md5anim",
};

TEST_F(Md5ConvertDefTest, TheVornDefinitionsConvertEveryFixtureAndCleanTheirOutputsAway) {
	StartDefs();
	for (const char *name : {"vorn_gltf", "vorn_iqm", "vorn_psk", "vorn_smd", "vorn_v6"}) {
		EXPECT_TRUE(R_ConvertMd5DefByName(name)) << name << "\n" << common->printed;
	}
	for (const char *path : outputs) {
		EXPECT_TRUE(Has(path)) << path;
		// Erased so that convertMd5AllDefs has to write each file again and cannot pass on what
		// the conversions by name left.
		files.files.erase(path);
	}
	Run("convertMd5AllDefs");
	for (const char *path : outputs) {
		EXPECT_TRUE(Has(path)) << path;
	}
	common->Clear();
	Run("cleanConvertedMd5");
	for (const char *path : outputs) {
		EXPECT_FALSE(Has(path)) << path;
	}
	// Cleaning reports the full name, with its md5convert/ prefix, though the definition was
	// converted above by its short name. The mesh is removed before the animation.
	EXPECT_TRUE(Printed("Cleaning converted md5 model from 'md5convert/vorn_psk'\n"
						"Remove md5mesh 'models/vorn/def/psk/figure.md5mesh'\n"
						"Remove md5anim 'models/vorn/def/psk/walk.md5anim'\nClean done\n"));
	// Cleaning takes away the outputs and must leave the source they were made from.
	EXPECT_TRUE(Has("models/vorn/figure.psk"));
}

TEST_F(Md5ConvertDefTest, DefinitionKeysFillTheOptions) {
	// The key "anim  walk " has a doubled and a trailing space, which must not end up in the name:
	// it is expected as plain "walk".
	StartDefs("entityDef a {\n\"mesh\" \"models/a.iqm\"\n\"allFlags\" \"addOrigin,renameOrigin\"\n"
			  "\"anim  walk \" \"walk\"\n\"anim run\" \"run\"\n\"scale\" \"2\"\n\"offset\" \"1 -0 0\"\n"
			  "\"rotation\" \"0 90 0\"\n}\n"
			  "entityDef b {\n\"md5convert\" \"1\"\n\"mesh\" \"x.psk\"\n\"flag1\" \"addOrigin\"\n}\n"
			  "entityDef c {\n\"md5convert\" \"1\"\n\"type\" \"psk\"\n}\n"
			  "entityDef d {\n\"mesh\" \"noextension\"\n}\n");
	axMd5ConvertOptions options;
	ASSERT_TRUE(R_ParseMd5ConvertDef(options, Def("a"), true));
	EXPECT_TRUE(Warned("Missing animation model type in entityDef 'a', try fetch from mesh name 'models/a.iqm'"));
	EXPECT_TRUE(Printed("Found type 'iqm' from mesh in entityDef 'a'\n"));
	EXPECT_STREQ(options.type.Text(), "iqm");
	// Definition b shows that addOrigin alone gives 1. Listing addOrigin and renameOrigin together
	// gives 2 and not 3, so the two are not combined: renameOrigin wins.
	EXPECT_EQ(options.flags, 2);
	ASSERT_EQ(options.animNames.Num(), 2);
	EXPECT_STREQ(options.animNames[0].Text(), "walk");
	EXPECT_STREQ(options.animations[1].Text(), "run");
	EXPECT_EQ(options.scale, 2.0f);
	EXPECT_EQ(options.entityDef, Def("a"));

	axMd5ConvertOptions b;
	ASSERT_TRUE(R_ParseMd5ConvertDef(b, Def("b"), false));
	EXPECT_EQ(b.flags, 1);
	// -1 is what the scale holds when the definition has no such key.
	EXPECT_EQ(b.scale, -1.0f);
	EXPECT_TRUE(Warned("Missing animation in entityDef 'b'"));
	axMd5ConvertOptions a2;
	// Definition a has no md5convert mark. It is accepted when the last argument is true, as
	// above, and refused when it is false; the marked b passes with false.
	EXPECT_FALSE(R_ParseMd5ConvertDef(a2, Def("a"), false));

	common->Clear();
	axMd5ConvertOptions c;
	EXPECT_FALSE(R_ParseMd5ConvertDef(c, Def("c"), true));
	EXPECT_TRUE(Printed("Missing mesh in entityDef 'c'\n"));
	// The same definition passes here: a missing mesh is an error only when the last argument is
	// true.
	EXPECT_TRUE(R_ParseMd5ConvertDef(c, Def("c"), false));
	axMd5ConvertOptions d;
	EXPECT_FALSE(R_ParseMd5ConvertDef(d, Def("d"), true));
	EXPECT_TRUE(Printed("Unable to get animation model type by mesh 'noextension' in entityDef 'd'\n"));
}

TEST_F(Md5ConvertDefTest, TheMarkOnlyLimitsTheWalkOverAllDefinitions) {
	StartDefs("entityDef md5convert/off {\n\"md5convert\" \"0\"\n\"mesh\" \"models/vorn/figure.iqm\"\n"
			  "\"savePath\" \"off\"\n\"anim walk\" \"walk\"\n}\n"
			  "entityDef odd {\n\"mesh\" \"models/vorn/figure.xyz\"\n}\n");
	// The definition is marked "0", so the walk passes it by; naming it in the next command
	// converts it all the same.
	Run("convertMd5AllDefs");
	EXPECT_FALSE(Has("off/figure.md5mesh"));
	// The short name is looked up first, then again with md5convert/ in front, and the warning
	// tells of the second attempt.
	Run("convertMd5Def off");
	EXPECT_TRUE(Warned("Source animation model entityDef 'off' not found, try find 'md5convert/off'"));
	EXPECT_TRUE(Has("off/figure.md5mesh"));
	EXPECT_TRUE(Has("off/walk.md5anim"));
	common->Clear();
	EXPECT_FALSE(R_ConvertMd5DefByName("nothing"));
	EXPECT_TRUE(Printed("Source animation model entityDef 'md5convert/nothing' not found\n"));
	// The type is taken from the mesh's extension, xyz, so parsing gets through and it is the
	// choice of converter that fails.
	EXPECT_FALSE(R_ConvertMd5Def(Def("odd")));
	EXPECT_TRUE(Printed("Unsupported animation model type 'xyz' in entityDef 'odd'\n"));
}

TEST_F(Md5ConvertDefTest, OneFailedAnimationOfThreeFailsTheDefinition) {
	files.AddFile("models/vorn/walk2.psa", Text("models/vorn/walk.psa"));
	StartDefs("entityDef three {\n\"md5convert\" \"1\"\n\"mesh\" \"models/vorn/figure.psk\"\n"
			  "\"anim a\" \"models/vorn/walk.psa\"\n\"anim b\" \"models/vorn/gone.psa\"\n"
			  "\"anim c\" \"models/vorn/walk2.psa\"\n}\n");
	// The result is false although two of the three animations are written: a failure in the
	// middle neither stops those after it nor removes the ones before.
	EXPECT_FALSE(R_ConvertMd5Def(Def("three")));
	EXPECT_TRUE(Printed("Convert psk/psa to md5mesh/md5anim fail in entityDef 'three'\n"));
	EXPECT_TRUE(Has("models/vorn/walk.md5anim"));
	EXPECT_TRUE(Has("models/vorn/walk2.md5anim"));
}

TEST_F(Md5ConvertDefTest, CleaningRemovesOnlyConvertedFilesOnce) {
	StartDefs("entityDef anims {\n\"md5convert\" \"1\"\n\"anim a\" \"models/vorn/walk.psa\"\n"
			  "\"savePath\" \"out\"\n}\n"
			  "entityDef save {\n\"md5convert\" \"1\"\n\"type\" \"md5meshv6\"\n\"anim a\" \"savegames/quick.save\"\n}\n"
			  "entityDef packed {\n\"md5convert\" \"1\"\n\"mesh\" \"models/p.psk\"\n}\n"
			  "entityDef cfg {\n\"md5convert\" \"1\"\n\"mesh\" \"models/vorn/v6/figure_v6.md5mesh\"\n"
			  "\"type\" \"md5meshv6\"\n\"savePath\" \"v10\"\n\"anim walk\" \"models/vorn/v6/walk.cfg\"\n}\n");
	// The contents are not md5 text, and need not be: cleaning goes by the path worked out from
	// the definition. Here walk.psa and the save path "out" give out/walk.md5anim.
	files.AddFile("out/walk.md5anim", "x");
	// The definition anims names no mesh, so a mesh lying in its save path is not its output and
	// has to stay.
	files.AddFile("out/figure.md5mesh", "kept");
	files.AddFile("savegames/quick.save", "game");
	files.AddFile("models/p.md5mesh", "in a pak");
	files.packed.insert("models/p.md5mesh");
	Run("cleanConvertedMd5 anims save packed unknown");
	EXPECT_FALSE(Has("out/walk.md5anim"));
	EXPECT_TRUE(Has("out/figure.md5mesh"));
	EXPECT_TRUE(Has("savegames/quick.save"));
	// The extension is replaced before removing, so quick.save becomes quick.md5anim. The line is
	// printed although no such file was added, and the saved game itself is left alone.
	EXPECT_TRUE(Printed("Remove md5anim 'savegames/quick.md5anim'\n"));
	EXPECT_TRUE(Printed("Can't remove 'models/p.md5mesh' outside the save folder\n"));

	// A v6 animation of another extension is written as an md5anim.
	files.AddFile("models/vorn/v6/walk.cfg", Text("models/vorn/v6/walk_v6.md5anim"));
	// The source ends in .cfg, but the type md5meshv6 is stated in the definition, so the
	// animation is still read as v6.
	EXPECT_TRUE(R_ConvertMd5Def(Def("cfg")));
	EXPECT_TRUE(Has("v10/walk.md5anim"));
	EXPECT_EQ(Text("models/vorn/v6/walk.cfg"), Text("models/vorn/v6/walk_v6.md5anim"));
}

TEST_F(Md5ConvertDefTest, WholeModelAnimationListsKeepWhatConverted) {
	axGltfModel gltf;
	ASSERT_TRUE(gltf.Load("models/vorn/figure.glb", GLTF_READ_ALL));
	axMd5MeshFile mesh;
	ASSERT_TRUE(GLTF_ConvertMd5Mesh(gltf, mesh, 0, nullptr, nullptr, -1.0f));
	axList<axMd5AnimFile> anims;
	anims.Append(axMd5AnimFile());
	// Marks an entry that was in the list before the call, to show that the conversion appends and
	// does not clear.
	anims[0].commandline = "kept";
	// A copy, so clearing its samplers leaves the model's own animation whole for the copy called
	// third.
	gltfAnimation_t broken = gltf.animations[0];
	broken.name = "broken";
	broken.samplers.Clear();
	gltfAnimation_t third = gltf.animations[0];
	third.name = "third";
	gltf.animations.Append(broken);
	gltf.animations.Append(third);
	// The model now holds its own animation, broken and third. Broken fails and is skipped, so 2
	// are added to the 1 already there, which makes 3.
	EXPECT_EQ(R_ConvertAllGLTFAnimsToMD5Anims(gltf, anims, mesh, 0, nullptr, nullptr, -1.0f), 2);
	ASSERT_EQ(anims.Num(), 3);
	EXPECT_STREQ(anims[0].commandline.Text(), "kept");
	EXPECT_EQ(anims[1].frames.Num(), anims[2].frames.Num());
	// Compares the whole list of warnings, so anything beyond this single one fails as well.
	EXPECT_EQ(common->warnings, std::vector<std::string>{"Animation 'broken' convert fail"});

	gltf.animations.Clear();
	// A model without animations gives 0 and leaves the list at its 3 entries.
	EXPECT_EQ(R_ConvertAllGLTFAnimsToMD5Anims(gltf, anims, mesh, 0, nullptr, nullptr, -1.0f), 0);
	EXPECT_EQ(anims.Num(), 3);

	axIqmModel iqm;
	ASSERT_TRUE(iqm.Load("models/vorn/figure.iqm", IQM_READ_ALL));
	axMd5MeshFile iqmMesh;
	ASSERT_TRUE(IQM_ConvertMd5Mesh(iqm, iqmMesh, 0, nullptr, nullptr, -1.0f));
	axList<axMd5AnimFile> iqmAnims;
	EXPECT_EQ(R_ConvertAllIQMAnimsToMD5Anims(iqm, iqmAnims, iqmMesh, 0, nullptr, nullptr, -1.0f), 1);
	EXPECT_EQ(iqmAnims.Num(), 1);
}

}
