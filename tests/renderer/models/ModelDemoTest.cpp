// Models in demos: the record of the loaded surfaces, areas and damaged records.
#include <cstdint>
#include <cstring>
#include <string>

#include "framework/DemoFile.h"
#include "framework/decl/DeclManager.h"
#include "lib/core/Exception.h"
#include "renderer/material/Material.h"
#include "renderer/models/ModelStatic.h"
#include "renderer/trisurf/TriSurf.h"
#include "tests/renderer/models/ModelTest.h"

namespace {

// The little-endian bytes of the demo record, assembled independently.
std::string Int(int32_t v) {
	// Lowest byte first: Int(11) gives 0b 00 00 00 and Int(-1) gives four ff bytes. The unsigned
	// cast keeps the shift free of sign extension.
	std::string out(4, '\0');
	for (int i = 0; i < 4; i++) {
		out[i] = static_cast<char>((static_cast<uint32_t>(v) >> (8 * i)) & 0xff);
	}
	return out;
}
std::string Float(float f) {
	// The float's bit pattern is copied, not its value converted, so 0.5 is stored as its IEEE
	// bits.
	int32_t bits;
	std::memcpy(&bits, &f, 4);
	return Int(bits);
}
std::string NewString(const std::string &text) {
	// A string not seen before is marked by -1, then come its length and its characters with no
	// closing zero. textures/demo takes 4 + 4 + 13 = 21 bytes.
	return Int(-1) + Int(static_cast<int32_t>(text.size())) + text;
}

// The length is given because the text ends in three zero bytes, which a constructor taking only
// the pointer would drop: 33 characters + 3 = 36.
const std::string header("Vorn3 1.5.6 Vitreo AmigaOS4 RDEMO\0\0\0", 36);

class ModelDemoTest : public ModelTest {
protected:
	void SetUp() override {
		ModelTest::SetUp();
		// Without compression the written bytes can be compared directly with Fixture.
		cvarSystem->SetCVarInteger("com_compressDemos", 0);
		cvarSystem->SetCVarBool("com_preloadDemos", true);
		cvarSystem->SetCVarBool("com_logDemos", false);
	}

	// A model with one loaded triangle and, after it, an overlay surface.
	axRenderModelStatic *MakeModel() {
		axRenderModelStatic *model = static_cast<axRenderModelStatic *>(renderModelManager->AllocModel());
		model->InitEmpty("models/demo.ase");
		srfTriangles_t *tri = model->AllocSurfaceTriangles(3, 3);
		tri->numVerts = 3;
		tri->numIndexes = 3;
		for (int i = 0; i < 3; i++) {
			// Zeroes the whole vertex, so the parts not set below have a known value; Fixture
			// expects nine zero floats and two zero colour bytes for them.
			std::memset(static_cast<void *>(&tri->verts[i]), 0, sizeof(axDrawVert));
			// The corners are (0, 0), (1, 0) and (0, 1) at height 0.5, a right triangle with an
			// area of 0.5.
			tri->verts[i].xyz = axVec3(static_cast<float>(i == 1), static_cast<float>(i == 2), 0.5f);
			tri->verts[i].st = axVec2(0.25f * i, 1.0f);
			tri->verts[i].color[0] = static_cast<unsigned char>(10 + i);
			tri->verts[i].color[3] = 255;
			tri->indexes[i] = 2 - i;
		}
		R_BoundTriSurf(tri);
		model->AddSurface({0, declManager->FindMaterial("textures/demo"), tri});
		// The overlay must come last, since the overlay count of 1 refers to the end of the list.
		// The record is expected to leave it out.
		model->AddSurface({-1, declManager->FindMaterial("splat"), model->AllocSurfaceTriangles(0, 0)});
		model->SetOverlaySurfaceCount(1);
		return model;
	}

	std::string Fixture() {
		// The leading 0 belongs to the file's opening, as the first integer ReadBack gets is the
		// 11. Then come the model's name and a surface count of 1, without the overlay.
		std::string body = Int(0) + Int(11) + NewString("models/demo.ase") + Int(1);
		body += NewString("textures/demo") + Int(3) + Int(2) + Int(1) + Int(0) + Int(3);
		for (int i = 0; i < 3; i++) {
			body += Float(static_cast<float>(i == 1)) + Float(static_cast<float>(i == 2)) + Float(0.5f);
			body += Float(0.25f * i) + Float(1.0f);
			// Nine zero floats lie between the texture coordinates and the colour, making a vertex
			// 12 + 8 + 36 + 4 = 60 bytes.
			body += std::string(9 * 4, '\0');
			body += std::string(1, static_cast<char>(10 + i)) + std::string(2, '\0') + std::string(1, '\xff');
		}
		return header + body;
	}

	void ReadBack(const std::string &bytes, axRenderModelStatic *into) {
		files.AddFile("demos/read.demo", bytes);
		axDemoFile demo;
		ASSERT_TRUE(demo.OpenForReading("demos/read.demo"));
		int command = 0;
		demo.ReadInt(command);
		ASSERT_EQ(11, command);
		// The command number is already consumed here, as the model reads only what follows it. An
		// exception for a damaged record passes on to the caller.
		into->ReadFromDemoFile(&demo);
	}
};

TEST_F(ModelDemoTest, ARecordHoldsTheLoadedSurfacesAndReadsBack) {
	axRenderModelStatic *model = MakeModel();
	{
		// The inner block ends the demo file's life, so its output is complete before the bytes
		// are looked at.
		axDemoFile demo;
		ASSERT_TRUE(demo.OpenForWriting("demos/model.demo"));
		model->WriteToDemoFile(&demo);
	}
	const std::string written = files.files["demos/model.demo"].bytes;
	EXPECT_EQ(Fixture(), written);

	axRenderModelStatic *copy = static_cast<axRenderModelStatic *>(renderModelManager->AllocModel());
	ReadBack(written, copy);
	EXPECT_STREQ("models/demo.ase", copy->Name());
	EXPECT_FALSE(copy->IsReloadable());
	ASSERT_EQ(1, copy->NumSurfaces());
	const modelSurface_t *surf = copy->Surface(0);
	EXPECT_STREQ("textures/demo", surf->material->GetName());
	EXPECT_EQ(3, surf->geometry->numIndexes);
	EXPECT_EQ(2, surf->geometry->indexes[0]);
	for (int i = 0; i < 3; i++) {
		EXPECT_EQ(model->Surface(0)->geometry->verts[i].xyz, surf->geometry->verts[i].xyz);
		EXPECT_EQ(model->Surface(0)->geometry->verts[i].st, surf->geometry->verts[i].st);
		EXPECT_EQ(10 + i, surf->geometry->verts[i].color[0]);
	}
	// Finishing rebuilt the derived data.
	EXPECT_NE(nullptr, surf->geometry->silIndexes);
	renderModelManager->FreeModel(copy);
	renderModelManager->FreeModel(model);
}

TEST_F(ModelDemoTest, FinishedSurfacesAddTheirAreaToTheirMaterial) {
	const axMaterial *material = declManager->FindMaterial("textures/demo");
	const float before = material->GetSurfaceArea();
	axRenderModelStatic *copy = static_cast<axRenderModelStatic *>(renderModelManager->AllocModel());
	ReadBack(Fixture(), copy);
	EXPECT_FLOAT_EQ(before + 0.5f, material->GetSurfaceArea());
	// Reading into the same model again adds another 0.5: the material's total grows with each
	// finished read and nothing is taken off for the replaced surface.
	ReadBack(Fixture(), copy);
	EXPECT_FLOAT_EQ(before + 1.0f, material->GetSurfaceArea());
	renderModelManager->FreeModel(copy);
}

TEST_F(ModelDemoTest, DamagedRecordsAreRefused) {
	const std::string good = Fixture();
	// Header 36, the 0, the command, the string mark, the length and 15 characters of name put the
	// surface count at byte 67. The index count follows at 67 + 4 + 8 + 13 = 92.
	const size_t surfaceCount = 36 + 4 + 4 + 4 + 4 + 15;
	const size_t indexCount = surfaceCount + 4 + 8 + 13;
	// Each case replaces one count or cuts the end. Taking off 30 bytes leaves half of the last
	// 60-byte vertex.
	struct {
		const char *what;
		std::string bytes;
	} cases[] = {
		{"negative surfaces", good.substr(0, surfaceCount) + Int(-2) + good.substr(surfaceCount + 4)},
		{"negative indexes", good.substr(0, indexCount) + Int(-3) + good.substr(indexCount + 4)},
		{"indexes past the end", good.substr(0, indexCount) + Int(1000000000) + good.substr(indexCount + 4)},
		{"truncated vertices", good.substr(0, good.size() - 30)},
		{"surfaces past the end", good.substr(0, surfaceCount) + Int(5) + good.substr(surfaceCount + 4)},
	};
	for (const auto &c : cases) {
		axRenderModelStatic *model = static_cast<axRenderModelStatic *>(renderModelManager->AllocModel());
		try {
			ReadBack(c.bytes, model);
			ADD_FAILURE() << c.what;
		} catch (const axException &e) {
			// The message must name the model, so every one of these faults has to be found after
			// the name was read.
			EXPECT_NE(std::string::npos, std::string(e.GetError()).find("ReadFromDemoFile: model 'models/demo.ase'"))
				<< c.what << ": " << e.GetError();
		}
		renderModelManager->FreeModel(model);
	}
}

}

namespace {

// Truncated and altered records read back or are refused, never crash.
TEST_F(ModelDemoTest, DamagedBytesNeverBreakTheReader) {
	const std::string good = Fixture();
	// A fixed seed gives the same damaged records on every run, so a failure can be repeated.
	uint32_t seed = 777;
	auto next = [&seed]() {
		seed = seed * 69069 + 1;
		return (seed >> 8) & 0xffff;
	};
	int refused = 0;
	for (int i = 0; i < 300; i++) {
		std::string bytes = good;
		if (i % 2) {
			// The first 44 bytes, which are the header, the 0 and the command, stay whole so that
			// ReadBack's own assertions hold. The 292-byte record is cut to between 44 and 291
			// bytes.
			bytes.resize(44 + next() % (good.size() - 44));
		} else {
			// The limit is drawn anew on each pass and is at least 1, so one to three writes are
			// made, possibly to the same byte.
			for (int k = 0; k < 1 + static_cast<int>(next() % 3); k++) {
				bytes[44 + next() % (bytes.size() - 44)] = static_cast<char>(next());
			}
		}
		axRenderModelStatic *model = static_cast<axRenderModelStatic *>(renderModelManager->AllocModel());
		try {
			ReadBack(bytes, model);
		} catch (const axException &) {
			refused++;
		}
		renderModelManager->FreeModel(model);
	}
	// Half of the 300 records are truncated, so more than 150 refusals means that at least one
	// altered record was refused too. Altered bytes that still form a valid record may read back.
	EXPECT_GT(refused, 150);
}

}
