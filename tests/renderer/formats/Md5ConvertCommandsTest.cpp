// The conversion commands: usage, written files, entries, save paths, failures and OBJ exports.
#include <algorithm>
#include <string>
#include <vector>

#include "renderer/formats/ConvertCommands.h"
#include "renderer/formats/Md5AnimFile.h"
#include "renderer/formats/Md5ConvertCommands.h"
#include "renderer/formats/Md5MeshFile.h"
#include "renderer/models/import/ObjModel.h"
#include "tests/renderer/formats/ConvertCommandsTest.h"
#include "tests/renderer/formats/Md5ConvertTest.h"
#include "tests/support/SkeletalConversions.h"
#include "tests/support/SkeletalWriters.h"

namespace {

// Runs conversion commands, by console line through Run or by direct calls to the R_Md5Convert
// functions, and judges them by what was printed and which files exist afterwards. Printed lines
// and warnings pile up in common until Clear, and written files stay in files until erased, so a
// check that could be met by an earlier command needs one or the other first. The larger cases go
// full circle: a source made from the vorn figure is converted, read back from the written text,
// and compared with the figure or with a conversion made directly in memory.
class Md5ConvertCommandsTest : public ConvertCommandsTest {};

// The bracket opened here is left open on purpose: each case adds its own ending, "]" for a mesh
// command, or the animation arguments and then "]" for the others.
const char *const options =
	"[-scale <scale> -addOrigin -renameOrigin -offset <\"x-axis y-axis z-axis\"> -rotation <\"pitch yaw roll\"> "
	"-savePath <output path>";

TEST_F(Md5ConvertCommandsTest, EachCommandWithoutItsArgumentsPrintsItsUsageWithItsName) {
	// Ending for iqm and gltf, whose animations sit inside the model file and are picked by name
	// or index; the psa, smd and v6 endings ask for animation files instead.
	const std::string named = " [ [-animation] <animation name or index>......] ]\n";
	const struct {
		const char *line;
		std::string usage;
	} cases[] = {
		{"md5meshV6ToV10", std::string("<v6 md5mesh file> ") + options + "]\n"},
		{"md5animV6ToV10 models/vorn/v6/figure_v6.md5mesh",
			std::string("<v6 md5mesh file> ") + options + " [-animation] <v6 md5anim>......]\n"},
		{"md5V6ToV10", std::string("<v6 md5mesh file> ") + options + " [-animation] <v6 md5anim>......]\n"},
		{"pskToMd5mesh", std::string("<psk file> ") + options + "]\n"},
		{"psaToMd5anim models/vorn/figure.psk", std::string("<psk file> ") + options + " [-animation] <psa>......]\n"},
		{"pskPsaToMd5", std::string("<psk file> ") + options + " [-animation] <psa>......]\n"},
		{"iqmToMd5mesh", std::string("<iqm file> ") + options + "]\n"},
		{"iqmToMd5anim", std::string("<iqm file> ") + options + named},
		{"iqmToMd5", std::string("<iqm file> ") + options + named},
		{"smdToMd5mesh", std::string("<smd file> ") + options + "]\n"},
		{"smdToMd5anim", std::string("<smd file> ") + options + " [-animation] <smd>......]\n"},
		{"smdToMd5", std::string("<smd file> ") + options + " [-animation] <smd>......]\n"},
		{"gltfToMd5mesh", std::string("<gltf/glb file> ") + options + "]\n"},
		{"gltfToMd5anim", std::string("<gltf/glb file> ") + options + named},
		{"gltfToMd5", std::string("<gltf/glb file> ") + options + named},
		{"convertMd5Def", "<entityDef>\n"},
		// Options without a model give the usage too.
		{"pskToMd5mesh -scale 2", std::string("<psk file> ") + options + "]\n"},
	};
	for (const auto &c : cases) {
		// Without this, usage printed for an earlier case could satisfy a later one.
		common->Clear();
		Run(c.line);
		std::string name = c.line;
		// The command's name is the text up to the first space. For a line without one, find gives
		// npos and substr keeps the whole line.
		name = name.substr(0, name.find(' '));
		EXPECT_TRUE(Printed("Usage: " + name + " " + c.usage)) << c.line << "\n" << common->printed;
		EXPECT_FALSE(Printed("successful")) << c.line;
	}
}

TEST_F(Md5ConvertCommandsTest, TheCommandsOfTheEndToEndConfigWriteEveryFileTheyReport) {
	// Each with the format of the direct conversion its files equal; the v6
	// files equal the figure itself.
	const struct {
		// The console line to run. The fields after it are what it should report and write.
		const char *line;
		const char *source;
		const char *mesh;
		const char *anim;
		// How the report names the animation's source: its path where it has a file of its own,
		// its name inside the model for glb and iqm.
		const char *animLabel;
		// Passed to ConvertSkeletalFiles for the direct conversion. The empty string marks the v6
		// case, which is compared with the figure and skips that step.
		const char *format;
	} cases[] = {
		{"md5V6ToV10 models/vorn/v6/figure_v6.md5mesh models/vorn/v6/walk_v6.md5anim -savePath models/vorn/v10",
			"models/vorn/v6/figure_v6.md5mesh", "models/vorn/v10/figure_v6.md5mesh", "models/vorn/v10/walk_v6.md5anim",
			"models/vorn/v6/walk_v6.md5anim", ""},
		{"gltfToMd5 models/vorn/figure.glb -savePath models/vorn/glb", "models/vorn/figure.glb",
			"models/vorn/glb/figure.md5mesh", "models/vorn/glb/walk.md5anim", "walk", "glb"},
		{"iqmToMd5 models/vorn/figure.iqm -savePath models/vorn/iqm", "models/vorn/figure.iqm",
			"models/vorn/iqm/figure.md5mesh", "models/vorn/iqm/walk.md5anim", "walk", "iqm"},
		{"pskPsaToMd5 models/vorn/figure.psk models/vorn/walk.psa -savePath models/vorn/psk", "models/vorn/figure.psk",
			"models/vorn/psk/figure.md5mesh", "models/vorn/psk/walk.md5anim", "models/vorn/walk.psa", "psa"},
		{"smdToMd5 models/vorn/figure.smd models/vorn/walk.smd -savePath models/vorn/smd", "models/vorn/figure.smd",
			"models/vorn/smd/figure.md5mesh", "models/vorn/smd/walk.md5anim", "models/vorn/walk.smd", "smd"},
	};
	const axSkeletalFigure figure = VornFigure();
	for (const auto &c : cases) {
		SCOPED_TRACE(c.line);
		common->Clear();
		Run(c.line);
		EXPECT_TRUE(Printed(std::string("Convert md5mesh successful: ") + c.source + " -> " + c.mesh + "\n"))
			<< common->printed;
		EXPECT_TRUE(Printed(std::string("Convert md5anim successful: ") + c.animLabel + " -> " + c.anim + "\n"));
		// Both load back through the engine's readers, named after their sources.
		axMd5MeshFile mesh;
		// Parsing must succeed before anything below reads the mesh, so a failure here ends the
		// whole test and not just this case.
		ASSERT_TRUE(mesh.Parse(c.mesh));
		axMd5AnimFile anim;
		ASSERT_TRUE(anim.Parse(c.anim));
		EXPECT_EQ(static_cast<int>(figure.frames.size()), anim.frames.Num());
		// The closing quote in the pattern pins the label to the very end of the quoted command
		// line, so a longer path that merely contains it does not match.
		EXPECT_NE(Text(c.anim).find(std::string(" - ") + c.animLabel + "\""), std::string::npos);
		if (!*c.format) {
			ExpectFigureJoints(figure, mesh);
			EXPECT_EQ(static_cast<int>(figure.meshes.size()), mesh.meshes.Num());
			continue;
		}
		// The reference result. It has not been through the written text, so the differences
		// allowed below are the rounding of writing and reading.
		axMd5MeshFile direct;
		axMd5AnimFile directAnim;
		ASSERT_TRUE(ConvertSkeletalFiles(c.format, FigureMeshPath("models/vorn", c.format),
			FigureAnimPath("models/vorn", c.format), direct, &directAnim));
		// The command adds " - " and the source path to the converter's own command line; the rest
		// must be identical.
		EXPECT_EQ(std::string(direct.commandline.Text()) + " - " + c.source, mesh.commandline.Text());
		// The loop indexes both lists by the count of one, so unequal counts have to stop here.
		// The mesh and frame counts below are asserted for the same reason.
		ASSERT_EQ(direct.joints.Num(), mesh.joints.Num());
		for (int j = 0; j < mesh.joints.Num(); j++) {
			EXPECT_STREQ(direct.joints[j].name.Text(), mesh.joints[j].name.Text());
			EXPECT_EQ(direct.joints[j].parent, mesh.joints[j].parent);
			EXPECT_TRUE(direct.joints[j].origin.Compare(mesh.joints[j].origin, 1e-4f)) << j;
			// The md5 text keeps x, y and z: a w near 0 comes back to about 2e-4.
			EXPECT_TRUE(direct.joints[j].orientation.ToMat3().Compare(mesh.joints[j].orientation.ToMat3(), 1e-3f)) << j;
		}
		ASSERT_EQ(direct.meshes.Num(), mesh.meshes.Num());
		for (int m = 0; m < mesh.meshes.Num(); m++) {
			EXPECT_EQ(direct.meshes[m].verts.Num(), mesh.meshes[m].verts.Num());
			EXPECT_EQ(direct.meshes[m].tris.Num(), mesh.meshes[m].tris.Num());
			EXPECT_EQ(direct.meshes[m].weights.Num(), mesh.meshes[m].weights.Num());
		}
		ASSERT_EQ(directAnim.frames.Num(), anim.frames.Num());
		for (int f = 0; f < anim.frames.Num(); f++) {
			for (int j = 0; j < anim.frames[f].joints.Num(); j++) {
				EXPECT_TRUE(directAnim.frames[f].joints[j].origin.Compare(anim.frames[f].joints[j].origin, 1e-4f));
			}
		}
	}
}

// The false argument keeps the mesh out of the written files, yet it is still converted, since the
// animations are built against it. The result counts written files: of three psa entries the
// missing one is reported and passed over, which leaves 2.
TEST_F(Md5ConvertCommandsTest, AnAnimationCommandConvertsTheMeshInMemoryAndWritesEachAnimation) {
	files.AddFile("models/vorn/walk2.psa", Text("models/vorn/walk.psa"));
	const axStrList psas = List({"models/vorn/walk.psa", "models/vorn/missing.psa", "models/vorn/walk2.psa"});
	EXPECT_EQ(R_Md5ConvertPSK("models/vorn/figure.psk", false, &psas, 0, nullptr, nullptr, "", -1.0f), 2);
	// No "-> file" part follows the source here, because the mesh was converted but not written.
	EXPECT_TRUE(Printed("Convert md5mesh successful: models/vorn/figure.psk\n"));
	EXPECT_TRUE(Printed("Parse psa fail: models/vorn/missing.psa\n"));
	EXPECT_FALSE(Has("models/vorn/figure.md5mesh"));
	EXPECT_TRUE(Has("models/vorn/walk.md5anim"));
	EXPECT_TRUE(Has("models/vorn/walk2.md5anim"));
}

// The expected counts include the mesh, as the second argument is true. For {"0", "00", ""} that
// is 1 mesh + 3 entries = 4, even though the entries all select the same animation; for {"1", "3",
// "03", "0"} only "0" is in range, so 1 + 1 = 2.
TEST_F(Md5ConvertCommandsTest, EntriesSelectByIndexOrByName) {
	const struct {
		const char *driver;
		// An entry of digits is an index, so "00" is 0. Other text is matched by name without
		// regard to case, and a path such as models/x/walk.md5anim matches by its base name. An
		// empty list converts the model's own animations.
		std::vector<std::string> entries;
		int written;
		std::vector<std::string> printed;
	} cases[] = {
		{"iqm", {"0", "00", ""}, 4, {"Convert iqm animation to md5anim: 0 -> walk\n"}},
		{"iqm", {"1", "3", "03", "0"}, 2, {"Invalid animation index '1'\n", "Invalid animation index '3'\n"}},
		{"iqm", {"run3", "models/x/walk.md5anim"}, 2,
			{"Convert iqm animation to md5anim: run3 -> run3\n", "Convert md5anim fail: run3\n",
				"Convert md5anim successful: models/x/walk.md5anim -> models/x/walk.md5anim\n"}},
		{"gltf", {"Walk"}, 2, {"Convert gltf/glb animation to md5anim: Walk -> Walk\n"}},
		{"gltf", {}, 2, {"Convert gltf/glb animation to md5anim: 0 -> walk\n"}},
	};
	// Nothing is cleared between cases, which is why the warning about 'run3' can still be checked
	// after the loop.
	for (const auto &c : cases) {
		const axStrList entries = List(c.entries);
		const int written = std::string(c.driver) == "iqm"
								? R_Md5ConvertIQM("models/vorn/figure.iqm", true, &entries, 0, nullptr, nullptr, "", -1.0f)
								: R_Md5ConvertGLTF("models/vorn/figure.glb", true, &entries, 0, nullptr, nullptr, "", -1.0f);
		EXPECT_EQ(written, c.written) << c.driver << " " << c.entries.size() << "\n" << common->printed;
		for (const std::string &line : c.printed) {
			EXPECT_TRUE(Printed(line)) << line << common->printed;
		}
	}
	EXPECT_TRUE(Warned("Animation 'run3' not found in iqm"));
	// Comes from the entries given by index: their output takes the animation's name and the
	// model's folder.
	EXPECT_TRUE(Has("models/vorn/walk.md5anim"));
}

TEST_F(Md5ConvertCommandsTest, OfTwoAnimationsOfOneNameTheFirstIsConverted) {
	// The second "walk" has no sampler and could not convert.
	std::string gltf = Text("models/vorn/figure_embedded.gltf");
	// The text before "buffers" closes the array of animations, so inserting at this bracket
	// appends one more animation to it.
	const size_t end = gltf.find("],\"buffers\"");
	ASSERT_NE(end, std::string::npos);
	gltf.insert(end, ",{\"name\":\"walk\",\"channels\":[],\"samplers\":[]}");
	files.AddFile("models/vorn/two.gltf", gltf);
	const axStrList walk = List({"Walk"});
	// The mesh is not written, so 1 is the one animation. Had the lookup gone on to the later
	// "walk", which has no samplers, the count would be 0.
	EXPECT_EQ(R_Md5ConvertGLTF("models/vorn/two.gltf", false, &walk, 0, nullptr, nullptr, "", -1.0f), 1)
		<< common->printed;
	// An entry given by name also names the output: it keeps the entry's capital W and, as the
	// entry has no folder and no save path is set, gets no folder either.
	EXPECT_TRUE(Printed("Convert md5anim successful: Walk -> Walk.md5anim\n"));
}

TEST_F(Md5ConvertCommandsTest, AnimationCommandsReadTheWholeIqmWhereTheMeshCommandNeedsJointsOnly) {
	// An empty list is not the same as nullptr: it asks for the model's animations, while nullptr
	// asks for the mesh alone.
	const axStrList none;
	EXPECT_EQ(R_Md5ConvertIQM("models/vorn/figure_v1.iqm", true, nullptr, 0, nullptr, nullptr, "", -1.0f), 1);
	common->Clear();
	// The result is 0 although the mesh was asked for too: the model is read once, in full, before
	// anything is written, so a failed read leaves no mesh behind.
	EXPECT_EQ(R_Md5ConvertIQM("models/vorn/figure_v1.iqm", true, &none, 0, nullptr, nullptr, "", -1.0f), 0);
	EXPECT_TRUE(Printed("Parse iqm fail: models/vorn/figure_v1.iqm\n")) << common->printed;
}

TEST_F(Md5ConvertCommandsTest, TheCommandLineAndTheSavePathNameTheSourceAndTheFolder) {
	files.AddFile("models/monster/hound.psk", Text("models/vorn/figure.psk"));
	// The option follows the model on the line and is recorded in the written command line as
	// scale=2, ahead of the source path.
	Run("pskToMd5mesh models/monster/hound.psk -scale 2");
	EXPECT_NE(Text("models/monster/hound.md5mesh")
				  .find("commandline \"Convert from unreal psk file: scale=2 - models/monster/hound.psk\""),
		std::string::npos);
	// The save path takes the place of models/monster; the base name stays hound.
	Run("pskToMd5mesh models/monster/hound.psk -savePath out");
	EXPECT_TRUE(Has("out/hound.md5mesh"));
	EXPECT_TRUE(Printed("Convert md5mesh successful: models/monster/hound.psk -> out/hound.md5mesh\n"));
}

// A dot in a folder's name once took the extension's place: every output
// of the source went to one misnamed file above it.
// A root bone whose parent says -1, as exporters write it, is taken; a later
// bone that says -1 too is reported as one more root, hangs from joint 0 and
// the conversion goes on.
TEST_F(Md5ConvertCommandsTest, BonesWithoutAParentAreRoots) {
	const axSkeletalFigure figure = VornFigure();
	std::string psk = WritePsk(figure);
	const int last = static_cast<int>(figure.joints.size()) - 1;
	// The parents are patched into the finished psk, so apart from these two values it is still
	// the figure's file.
	SetPskParent(psk, 0, -1);
	SetPskParent(psk, last, -1);
	files.AddFile("models/roots.psk", psk);
	Run("pskToMd5mesh models/roots.psk");
	EXPECT_TRUE(Printed("Convert md5mesh successful: models/roots.psk")) << common->printed;
	EXPECT_TRUE(Warned("Has more root bone: " + std::to_string(last)));
	axMd5MeshFile mesh;
	ASSERT_TRUE(mesh.Parse("models/roots.md5mesh"));
	// Both roots are kept as joints: nothing is dropped or added, so the index of the last bone is
	// still valid for the check below.
	ASSERT_EQ(mesh.joints.Num(), last + 1);
	EXPECT_EQ(mesh.joints[0].parent, -1);
	EXPECT_EQ(mesh.joints[last].parent, 0);
}

TEST_F(Md5ConvertCommandsTest, ADotInAFolderNameLeavesEveryOutputItsOwnFile) {
	files.AddFile("models/v1.2/figure.glb", Text("models/vorn/figure.glb"));
	files.AddFile("models/p.dir/fig.iqm", Text("models/vorn/figure.iqm"));
	Run("gltfToMd5 models/v1.2/figure.glb");
	Run("iqmToMd5 models/p.dir/fig.iqm");
	// The dotted folder is now in the save path and no longer in the source's, so both ways of
	// building an output path are covered.
	Run("iqmToMd5 models/p.dir/fig.iqm -savePath models/v1.2/out");
	for (const char *path : {"models/v1.2/figure.md5mesh", "models/v1.2/walk.md5anim", "models/p.dir/fig.md5mesh",
			 "models/p.dir/walk.md5anim", "models/v1.2/out/fig.md5mesh", "models/v1.2/out/walk.md5anim"}) {
		EXPECT_TRUE(Has(path)) << path << "\n" << common->printed;
	}
	// The names that come from cutting the path at its first dot: models/v1.2/figure becomes
	// models/v1, and models/p.dir/fig becomes models/p.
	for (const char *path : {"models/v1.md5mesh", "models/v1.md5anim", "models/p.md5mesh", "models/p.md5anim"}) {
		EXPECT_FALSE(Has(path)) << path;
	}
	// With no entries on the line the model's animations are converted, each named after itself
	// and put in the model's folder.
	EXPECT_TRUE(Printed("Convert md5anim successful: walk -> models/v1.2/walk.md5anim\n")) << common->printed;
}

TEST_F(Md5ConvertCommandsTest, AFileThatWasNotWrittenIsReportedAsAFailure) {
	// The sources still load; it is the writing that fails. So the reports must depend on the
	// write and not on a conversion that went well.
	files.refuseWrites = true;
	const axStrList walk = List({"models/vorn/walk.smd"});
	// The result counts files written, not conversions made, hence 0 with both a mesh and an
	// animation converted.
	EXPECT_EQ(R_Md5ConvertSMD("models/vorn/figure.smd", true, &walk, 0, nullptr, nullptr, "", -1.0f), 0);
	EXPECT_TRUE(Printed("Convert md5mesh fail: models/vorn/figure.smd\n"));
	EXPECT_TRUE(Printed("Convert md5anim fail: models/vorn/walk.smd\n"));
	EXPECT_FALSE(Printed("successful"));
	common->Clear();
	Run("gltfToObj models/vorn/figure.glb");
	EXPECT_TRUE(Printed("Convert obj fail: models/vorn/figure.glb\n"));
	EXPECT_FALSE(Printed("successful"));
}

TEST_F(Md5ConvertCommandsTest, AConversionNeverReplacesItsSourceInTheSaveFolder) {
	const std::string anim = "models/vorn/v6/walk_v6.md5anim";
	// Puts a copy of the source at its path in the save folder. With no -savePath and the same
	// extension, the output would land exactly on it.
	files.AddOSFile(files.RelativePathToOSPath(anim.c_str()), Text(anim));
	const std::string before = Text(anim);
	Run("md5animV6ToV10 models/vorn/v6/figure_v6.md5mesh models/vorn/v6/walk_v6.md5anim");
	EXPECT_TRUE(Printed("models/vorn/v6/walk_v6.md5anim would overwrite its source\n")) << common->printed;
	EXPECT_TRUE(Printed("Convert md5anim fail: models/vorn/v6/walk_v6.md5anim\n"));
	EXPECT_EQ(Text(anim), before);
	// Kept elsewhere, the same file converts beside itself.
	files.osFiles.clear();
	// Needed because the failure printed above must not mix with the second run, whose command
	// line is the same; the only change is that the save folder no longer holds the source.
	common->Clear();
	Run("md5animV6ToV10 models/vorn/v6/figure_v6.md5mesh models/vorn/v6/walk_v6.md5anim");
	EXPECT_TRUE(Printed("Convert md5anim successful: models/vorn/v6/walk_v6.md5anim -> models/vorn/v6/walk_v6.md5anim"));
}

TEST_F(Md5ConvertCommandsTest, ObjExportsWriteBesideTheSourceAndLoadBackAsItsTriangles) {
	const axSkeletalFigure figure = VornFigure();
	// The bounds start inverted, so the first vertex replaces both ends on each axis.
	axVec3 bindMins(1e30f, 1e30f, 1e30f), bindMaxs(-1e30f, -1e30f, -1e30f);
	for (size_t m = 0; m < figure.meshes.size(); m++) {
		for (const axVec3 &v : figure.BindPositions(static_cast<int>(m))) {
			for (int k = 0; k < 3; k++) {
				bindMins[k] = std::min(bindMins[k], v[k]);
				bindMaxs[k] = std::max(bindMaxs[k], v[k]);
			}
		}
	}
	for (const char *model : {"models/vorn/figure.psk", "models/vorn/figure.iqm", "models/vorn/figure.smd",
			 "models/vorn/figure.glb", "models/vorn/figure.gltf"}) {
		SCOPED_TRACE(model);
		common->Clear();
		const std::string ext = std::string(model).substr(std::string(model).rfind('.') + 1);
		// One command serves both glb and gltf; for the others the command is the extension
		// followed by ToObj.
		const std::string command = (ext == "glb" || ext == "gltf") ? "gltfToObj" : ext + "ToObj";
		// The extra word must neither stop the export nor change the name of its output.
		Run((command + " " + model + " ignored").c_str());
		std::string obj = model;
		// Cut at the last dot, so models/vorn/figure.psk gives models/vorn/figure.obj.
		obj = obj.substr(0, obj.rfind('.')) + ".obj";
		EXPECT_TRUE(Printed(std::string("Convert obj successful: ") + model + " -> " + obj + "\n")) << common->printed;
		axObjModel *loaded = LoadOBJFile(obj.c_str());
		ASSERT_NE(loaded, nullptr);
		ASSERT_EQ(loaded->objects.Num(), static_cast<int>(figure.meshes.size()));
		for (int m = 0; m < loaded->objects.Num(); m++) {
			EXPECT_EQ(loaded->objects[m]->indexes.Num(), static_cast<int>(figure.meshes[m].tris.size()));
			// IQM objects take their meshes' names.
			if (ext != "iqm") {
				EXPECT_STREQ(loaded->objects[m]->material.Text(), figure.meshes[m].shader.c_str());
			}
		}
		// The figure's bind bounds: the sources store model-space positions,
		// written as they are, which the reader turns from y up to z up.
		axVec3 mins(1e30f, 1e30f, 1e30f), maxs(-1e30f, -1e30f, -1e30f);
		for (int m = 0; m < loaded->objects.Num(); m++) {
			for (const axVec3 &read : loaded->objects[m]->vertexes) {
				// Undoes the reader's turn. A stored (1, 2, 3) is read as (1, -3, 2), and (x, z,
				// -y) of that is (1, 2, 3) again, which can be compared with the figure's own
				// positions.
				const axVec3 v(read.x, read.z, -read.y);
				for (int k = 0; k < 3; k++) {
					mins[k] = std::min(mins[k], v[k]);
					maxs[k] = std::max(maxs[k], v[k]);
				}
			}
		}
		// Bounds do not depend on the order of the vertices or on how often one is repeated, which
		// may differ between the source formats.
		EXPECT_TRUE(mins.Compare(bindMins, 1e-4f) && maxs.Compare(bindMaxs, 1e-4f));
		FreeOBJModel(loaded);
		if (ext == "psk") {
			// In each corner position, texture coordinate and normal share one number, and the
			// corners run 1, 3, 2, so the order of this face matters as well as its vertices.
			EXPECT_NE(Text(obj).find("\nf 1/1/1 3/3/3 2/2/2\n"), std::string::npos);
		}
		// Each of the five sources exports to models/vorn/figure.obj. Left in place, the file of
		// one would let the next pass without writing anything.
		files.files.erase(obj);
	}
	// Materials used in the order B, A, B give two objects, B's first with
	// both of its groups' faces.
	axSkeletalFigure bab = figure;
	// The figure has two meshes, so the copy of mesh 0 lands at index 2 and the shaders below read
	// B, A, B.
	bab.meshes.push_back(bab.meshes[0]);
	bab.meshes[0].shader = bab.meshes[2].shader = "B";
	bab.meshes[1].shader = "A";
	files.AddFile("models/bab.psk", WritePsk(bab));
	Run("pskToObj models/bab.psk");
	axObjModel *grouped = LoadOBJFile("models/bab.obj");
	ASSERT_NE(grouped, nullptr);
	ASSERT_EQ(grouped->objects.Num(), 2);
	EXPECT_STREQ(grouped->objects[0]->material.Text(), "B");
	// Mesh 0 and its copy are merged, so the object holds twice the indexes of mesh 0.
	EXPECT_EQ(grouped->objects[0]->indexes.Num(), static_cast<int>(2 * figure.meshes[0].tris.size()));
	EXPECT_STREQ(grouped->objects[1]->material.Text(), "A");
	FreeOBJModel(grouped);
	files.files.erase("models/bab.obj");
	common->Clear();
	// Without a model the export does not print a usage as the md5 commands do; it tries an empty
	// path and reports that, so nothing follows the colon.
	Run("pskToObj");
	EXPECT_TRUE(Printed("Parse psk fail: \n"));
	common->Clear();
	Run("iqmToObj models/none.iqm");
	EXPECT_TRUE(Warned("Load iqm file fail: models/none.iqm"));
	EXPECT_TRUE(Printed("Parse iqm fail: models/none.iqm\n"));
	// The expected exports were erased above, so an .obj still here would come from one of the two
	// failed commands.
	for (const auto &file : files.files) {
		EXPECT_EQ(file.first.find(".obj"), std::string::npos) << file.first;
	}
}

TEST_F(Md5ConvertCommandsTest, ASyntaxErrorAbandonsTheCommandWithEverythingFreed) {
	// The line under "time 0" has three numbers, where an smd bone line needs its index and six
	// values, and the file ends without closing the skeleton.
	files.AddFile("models/vorn/broken.smd", "version 1\nnodes\n0 \"a\" -1\nend\nskeleton\ntime 0\n0 1 2\n");
	// The error may leave Run as an exception. It is swallowed so that the state left behind can
	// be examined; the check on errors below proves that it was raised.
	try {
		Run("smdToMd5 models/vorn/figure.smd models/vorn/broken.smd models/vorn/walk.smd");
	} catch (const axException &) {
	}
	EXPECT_FALSE(common->errors.empty());
	// The mesh written before the error stays; the animation after it is never tried.
	EXPECT_TRUE(Has("models/vorn/figure.md5mesh"));
	EXPECT_FALSE(Has("models/vorn/walk.md5anim"));
	// Holds on the error path too: a file opened by the abandoned command must have been closed on
	// the way out.
	EXPECT_EQ(files.openFiles, 0);
}

}
