// The model manager: the default box, built-in models, unknown files, level loads and commands.
#include <algorithm>
#include <string>

#include "framework/Common.h"
#include "lib/core/Exception.h"
#include "renderer/models/ModelStatic.h"
#include "renderer/trisurf/TriSurf.h"
#include "tests/renderer/models/ModelTest.h"
#include "tests/support/Md5MeshWriter.h"

namespace {

// Drives the manager through lookups and console commands, and judges it by the models it returns
// and the text it prints. Counts are compared with a value taken earlier in the same test, since
// the manager already holds models of its own after start-up.
class ModelManagerTest : public ModelTest {
protected:
	int LoadedCount() {
		// Takes the number from the summary line: from "\n   4 loaded models\n" it cuts the part
		// after the preceding line break and reads 4, as stoi skips leading spaces. Running the
		// command also empties whatever was printed before.
		const std::string listing = Printed("listModels");
		const size_t end = listing.find(" loaded models\n");
		const size_t start = listing.rfind('\n', end) + 1;
		return std::stoi(listing.substr(start, end - start));
	}
};

TEST_F(ModelManagerTest, ANameWithoutExtensionIsTheDefaultBox) {
	EXPECT_EQ(nullptr, renderModelManager->FindModel(nullptr));
	EXPECT_EQ(nullptr, renderModelManager->FindModel(""));
	axRenderModel *model = renderModelManager->FindModel("models/plain");
	ASSERT_NE(nullptr, model);
	EXPECT_TRUE(common->warnings.empty());
	EXPECT_TRUE(model->IsDefaultModel());
	EXPECT_FALSE(model->IsReloadable());
	EXPECT_STREQ("models/plain", model->Name());
	const axBounds bounds = model->Bounds(nullptr);
	EXPECT_EQ(axVec3(-8, -8, -8), bounds[0]);
	EXPECT_EQ(axVec3(8, 8, 8), bounds[1]);
	ASSERT_EQ(1, model->NumSurfaces());
	const srfTriangles_t *tri = model->Surface(0)->geometry;
	// Six faces with four vertices of their own make 24, and two triangles per face make 12
	// triangles or 36 indexes. The listing below shows the same as 1 surface, 24 vertices and 12
	// triangles.
	EXPECT_EQ(24, tri->numVerts);
	EXPECT_EQ(36, tri->numIndexes);
	const std::string line = Listed(model);
	EXPECT_EQ('C', line[0]) << line;
	EXPECT_NE(std::string::npos, line.find("   1   24   12 models/plain (DEFAULTED)\n")) << line;
	// The lookup ignores case, so this finds the existing model, which keeps the spelling it was
	// first asked for.
	EXPECT_EQ(model, renderModelManager->FindModel("MODELS/Plain"));
}

TEST_F(ModelManagerTest, TheBuiltInModelsAndWorldAreas) {
	EXPECT_EQ(renderModelManager->DefaultModel(), renderModelManager->FindModel("_DEFAULT"));
	EXPECT_STREQ("_BEAM", renderModelManager->FindModel("_beam")->Name());
	EXPECT_STREQ("_SPRITE", renderModelManager->FindModel("_SPRITE")->Name());
	EXPECT_TRUE(renderModelManager->FindModel("_area3")->IsStaticWorldModel());
	// Unlike the lookup of names, the test for the world area prefix depends on case: "_area3" is
	// a world model and "_AREA4" is not.
	EXPECT_FALSE(renderModelManager->FindModel("_AREA4")->IsStaticWorldModel());
	// The failure line is reached only when FreeModel doesn't throw, so a silent return is caught
	// as well as a wrong message.
	try {
		renderModelManager->FreeModel(renderModelManager->DefaultModel());
		ADD_FAILURE();
	} catch (const axException &e) {
		EXPECT_STREQ("axRenderModelManager::FreeModel: can't free the default model", e.GetError());
	}
	renderModelManager->FreeModel(renderModelManager->AllocModel());
}

TEST_F(ModelManagerTest, UnknownAndUnreadableFiles) {
	const int before = LoadedCount();
	// CheckModel returns null for a file that can't be loaded and leaves the list as it was.
	// FindModel below registers a default box under the name instead, and from then on CheckModel
	// finds that box too.
	EXPECT_EQ(nullptr, renderModelManager->CheckModel("models/missing.ase"));
	EXPECT_EQ(before, LoadedCount());
	axRenderModel *ase = renderModelManager->FindModel("models/missing.ase");
	EXPECT_TRUE(ase->IsDefaultModel());
	EXPECT_TRUE(ase->IsReloadable());
	EXPECT_TRUE(Warned("Couldn't load model: 'models/missing.ase'"));
	EXPECT_EQ(ase, renderModelManager->FindModel("models/missing.ase"));
	EXPECT_EQ(ase, renderModelManager->CheckModel("models/missing.ase"));

	// An md5mesh under "md5meshs" loads as a static model in its bind pose.
	common->Clear();
	files.AddFile("models/x.md5meshs", WriteMd5Mesh(SampleMd5()));
	axRenderModel *meshes = renderModelManager->FindModel("models/x.md5meshs");
	EXPECT_FALSE(meshes->IsDefaultModel());
	EXPECT_EQ(DM_STATIC, meshes->IsDynamicModel());
	EXPECT_FALSE(Warned("unknown model type"));
	// The two additions are the box for the missing ase file and the md5meshs model.
	EXPECT_EQ(before + 2, LoadedCount());

	// A missing MD3 file leaves its model without data, a missing liquid
	// file the box; a particle model stands for its declaration, the default
	// one when it has none.
	axRenderModel *md3 = renderModelManager->CheckModel("models/w.md3");
	ASSERT_NE(nullptr, md3);
	EXPECT_FALSE(md3->IsDefaultModel());
	// A model without data still returns a snapshot, only an empty one, and the caller has to
	// delete it.
	axRenderModel *snapshot = md3->InstantiateDynamicModel(nullptr, nullptr, nullptr);
	EXPECT_EQ(0, snapshot->NumSurfaces());
	delete snapshot;
	EXPECT_EQ(nullptr, renderModelManager->CheckModel("models/l.liquid"));
	EXPECT_TRUE(renderModelManager->FindModel("models/l.liquid")->IsDefaultModel());
	axRenderModel *particles = renderModelManager->CheckModel("p.prt");
	ASSERT_NE(nullptr, particles);
	EXPECT_FALSE(particles->IsDefaultModel());
	EXPECT_EQ(DM_CONTINUOUS, particles->IsDynamicModel());
	// The five are missing.ase, x.md5meshs, w.md3, l.liquid and p.prt. CheckModel registered the
	// md3 and the particle model itself because neither counts as a default model, while the
	// liquid came in through FindModel.
	EXPECT_EQ(before + 5, LoadedCount());
}

// An extension that names no model kind is said, under the lower-cased
// name, every time a lookup meets it; the default box then stands for it.
TEST_F(ModelManagerTest, AnUnknownExtensionIsSaidAndGivesTheDefaultBox) {
	// The file exists, so it is the extension and not a missing file that makes the lookup fail.
	files.AddFile("models/x.xyz", "data");
	common->printed.clear();
	EXPECT_EQ(nullptr, renderModelManager->CheckModel("models/X.xyz"));
	axRenderModel *box = renderModelManager->FindModel("models/X.xyz");
	ASSERT_NE(nullptr, box);
	EXPECT_TRUE(box->IsDefaultModel());
	EXPECT_STREQ("models/X.xyz", box->Name());
	// One line comes from CheckModel and one from FindModel. The text has the lower-cased name,
	// although the box keeps the capital X it was asked for with.
	EXPECT_EQ("unknown model type 'models/x.xyz'\nunknown model type 'models/x.xyz'\n", common->printed);
	common->printed.clear();
	EXPECT_TRUE(renderModelManager->FindModel("models/plain")->IsDefaultModel());
	EXPECT_EQ("", common->printed);
}

TEST_F(ModelManagerTest, AMissingMeshAppearsOnceItsFileExists) {
	EXPECT_EQ(nullptr, renderModelManager->CheckModel("models/guy.md5mesh"));
	axRenderModel *model = renderModelManager->FindModel("models/guy.md5mesh");
	ASSERT_NE(nullptr, model);
	EXPECT_NE(std::string::npos, Listed(model).find("(MD5) (DEFAULTED)\n"));
	EXPECT_EQ(DM_CACHED, model->IsDynamicModel());

	// With the file still absent a reload leaves the box in place. The same model object is filled
	// in once the file appears, so pointers held elsewhere stay valid.
	Printed("reloadModels");
	EXPECT_TRUE(model->IsDefaultModel());
	// The explicit time stamp of 500 lets the test see that the model took over the time of the
	// file it was loaded from.
	files.AddFile("models/guy.md5mesh", WriteMd5Mesh(SampleMd5()), 500);
	const std::string printed = Printed("reloadModels");
	EXPECT_NE(std::string::npos, printed.find("Checking for changed model files...\n"));
	EXPECT_FALSE(model->IsDefaultModel());
	EXPECT_EQ(3, model->NumJoints());
	EXPECT_EQ(500, model->Timestamp());
	EXPECT_EQ(std::string::npos, Listed(model).find("DEFAULTED"));
	EXPECT_NE(std::string::npos, Printed("reloadModels ALL").find("Reloading all model files...\n"));
	EXPECT_EQ(3, model->NumJoints());
}

TEST_F(ModelManagerTest, LevelLoadsPurgeKeepAndLoad) {
	axRenderModel *a = renderModelManager->FindModel("models/a.ase");
	axRenderModel *b = renderModelManager->FindModel("models/b.ase");
	renderModelManager->BeginLevelLoad();
	// Finding a model between the two calls marks it as used by the new level. Model b isn't asked
	// for, so EndLevelLoad purges it.
	EXPECT_EQ(a, renderModelManager->FindModel("models/a.ase"));
	common->printed.clear();
	renderModelManager->EndLevelLoad();
	// The five models are a, b and three that were there before the test. Only b is purged, which
	// leaves 1 + 3 = 4 kept.
	EXPECT_EQ("----- axRenderModelManagerLocal::EndLevelLoad -----\n"
			  "    1 models purged from previous level,     4 models kept.\n",
		common->printed);
	EXPECT_TRUE(a->IsLoaded());
	EXPECT_FALSE(b->IsLoaded());

	// A purged model found again is loaded before it is handed out.
	EXPECT_EQ(b, renderModelManager->FindModel("models/b.ase"));
	// Purging drops the data but not the object, so the same pointer comes back and is filled
	// again.
	EXPECT_TRUE(b->IsLoaded());

	// BeginLevelLoad reads this variable and unloads the models at once. It is switched off
	// straight afterwards because variables outlive the test.
	cvarSystem->SetCVarBool("com_purgeAll", true);
	renderModelManager->BeginLevelLoad();
	cvarSystem->SetCVarBool("com_purgeAll", false);
	EXPECT_FALSE(a->IsLoaded());
	EXPECT_FALSE(b->IsLoaded());
	// Marks a by hand, since finding it would load it at once. EndLevelLoad must then do the
	// loading itself: a is the one new model, and b, unmarked and already unloaded, isn't counted
	// as purged.
	a->SetLevelLoadReferenced(true);
	common->printed.clear();
	renderModelManager->EndLevelLoad();
	EXPECT_NE(std::string::npos, common->printed.find("    0 models purged from previous level,     5 models kept.\n"));
	EXPECT_NE(std::string::npos, common->printed.find("    1 new models loaded in "));
	EXPECT_TRUE(a->IsLoaded());
	EXPECT_FALSE(b->IsLoaded());
}

TEST_F(ModelManagerTest, CommandsAndTheMemoryReport) {
	EXPECT_EQ("usage: printModel <modelName>\n", Printed("printModel"));
	// The command takes exactly one name, so two arguments bring up the usage line just as none
	// does.
	EXPECT_EQ("usage: printModel <modelName>\n", Printed("printModel a b"));
	EXPECT_EQ("model \"nothing.ase\" not found\n", Printed("printModel nothing.ase"));
	EXPECT_EQ("usage: touchModel <modelName>\n", Printed("touchModel"));
	EXPECT_EQ("touchModel models/t.lwo\n...not found\n", Printed("touchModel models/t.lwo"));
	files.AddFile("models/guy.md5mesh", WriteMd5Mesh(SampleMd5()));
	const std::string printed = Printed("printModel models/guy.md5mesh");
	EXPECT_NE(std::string::npos, printed.find("Dynamic model.\n")) << printed;
	EXPECT_NE(std::string::npos, printed.find("   3 joints.\n")) << printed;

	axMemoryFile precache("precache");
	// Only the model loaded from a real file gets a line. The manager's own models and the failed
	// touch of t.lwo leave nothing behind.
	renderModelManager->WritePrecacheCommands(&precache);
	// Text files end their lines as the file class writes them.
	EXPECT_EQ("touchModel models/guy.md5mesh\r\n", precache.bytes);

	axMemInfo info;
	info.mapName = "maps/test";
	renderModelManager->PrintMemInfo(&info);
	const std::string report = files.files["maps/test_models.txt"].bytes;
	EXPECT_NE(std::string::npos, report.find(" models/guy.md5mesh\r\n")) << report;
	// Largest first, with thousands separated by commas.
	int previous = 0x7fffffff;
	int total = 0;
	// Each line starts with a right-aligned byte count followed by a space. A count such as
	// "1,234" is cut out, seen to be grouped, and read as 1234 once its comma is gone. The loop
	// ends at the blank line before the total, recognised by a carriage return at the start of a
	// line.
	for (size_t at = 0; at < report.size() && report[at] != '\r';) {
		at = report.find_first_not_of(' ', at);
		std::string number = report.substr(at, report.find(' ', at) - at);
		const bool grouped = number.find(',') != std::string::npos;
		number.erase(std::remove(number.begin(), number.end(), ','), number.end());
		const int bytes = std::stoi(number);
		EXPECT_EQ(bytes >= 1000, grouped) << report;
		EXPECT_LE(bytes, previous);
		previous = bytes;
		total += bytes;
		at = report.find('\n', at) + 1;
	}
	// The report also hands its total back through the info structure, and it has to equal the sum
	// of the lines.
	EXPECT_EQ(total, info.modelBytes);
	EXPECT_NE(std::string::npos, report.find("\r\nTotal model bytes allocated: "));
}

}
