// The OBJ export of each format loaded as the source's own static model.
#include <string>

#include "lib/text/CmdArgs.h"
#include "framework/services/ModelManager.h"
#include "renderer/formats/Md5ConvertCommands.h"
#include "renderer/models/Model.h"
#include "tests/renderer/models/import/ImportTest.h"
#include "tests/support/SkeletalWriters.h"

namespace {

class ObjExportTest : public ImportTest {};

// The OBJ export of each format loads as the source's own static model: its
// triangles, its welded vertexes, and its bounds once the OBJ reader's turn
// from y up to z up is undone.
TEST_F(ObjExportTest, EachExportLoadsAsTheSourcesStaticModel) {
	for (const auto &file : SkeletalFixtures(VornFigure())) {
		files.AddFile("models/vorn/" + file.first, file.second);
	}
	const struct {
		const char *source;
		void (*command)(const axCmdArgs &);
	} cases[] = {
		{"models/vorn/figure.psk", PskToObj_f},
		{"models/vorn/figure.iqm", IqmToObj_f},
		{"models/vorn/figure.smd", SmdToObj_f},
		{"models/vorn/figure.glb", GltfToObj_f},
	};
	for (const auto &c : cases) {
		SCOPED_TRACE(c.source);
		c.command(axCmdArgs((std::string("toObj ") + c.source).c_str(), false));
		std::string obj = c.source;
		obj = obj.substr(0, obj.rfind('.')) + ".obj";
		const axRenderModel *source = renderModelManager->FindModel(c.source);
		const axRenderModel *exported = renderModelManager->FindModel(obj.c_str());
		ASSERT_FALSE(exported->IsDefaultModel());
		EXPECT_EQ(NumTris(source), NumTris(exported));
		EXPECT_EQ(NumVerts(source), NumVerts(exported));
		axVec3 mins, maxs, objMins, objMaxs;
		ModelBounds(source, mins, maxs);
		ModelBounds(exported, objMins, objMaxs);
		EXPECT_TRUE(axVec3(objMins.x, objMins.z, -objMaxs.y).Compare(mins, 1e-4f));
		EXPECT_TRUE(axVec3(objMaxs.x, objMaxs.z, -objMins.y).Compare(maxs, 1e-4f));
		files.files.erase(obj);
	}
}

}
