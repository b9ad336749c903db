// The render demo stream: every record's bytes, old versions, bad records and cut demos.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "framework/CVarSystem.h"
#include "framework/DemoFile.h"
#include "framework/decl/DeclManager.h"
#include "framework/decl/DeclSkin.h"
#include "lib/math/JointTransform.h"
#include "renderer/material/Material.h"
#include "framework/services/ModelManager.h"
#include "renderer/RenderLightLocal.h"
#include "renderer/frontend/RenderSystemLocal.h"
#include "renderer/gui/GuiModel.h"
#include "renderer/models/ModelStatic.h"
#include "renderer/scene/RenderDemo.h"
#include "renderer/world/RenderEntityLocal.h"
#include "tests/renderer/world/WorldTest.h"

namespace {

// The little-endian bytes of a record, assembled by value on either host.
struct axBytes {
	// Raw bytes, zeros included. The methods append here and return the object, so a record can be
	// written as one chain in field order.
	std::string out;
	axBytes &Int(int32_t v) {
		for (int i = 0; i < 4; i++) {
			// Shifting the value puts the lowest byte first whatever the host's byte order: 216
			// becomes d8 00 00 00.
			out += static_cast<char>((static_cast<uint32_t>(v) >> (8 * i)) & 0xff);
		}
		return *this;
	}
	axBytes &Float(float f) {
		int32_t bits;
		// Copies the bit pattern instead of converting the number: 0.5f becomes 0x3f000000 and is
		// stored as 00 00 00 3f.
		std::memcpy(&bits, &f, 4);
		return Int(bits);
	}
	axBytes &Floats(const float *f, int n) {
		for (int i = 0; i < n; i++) {
			Float(f[i]);
		}
		return *this;
	}
	axBytes &Byte(int b) {
		out += static_cast<char>(b);
		return *this;
	}
	axBytes &NewString(const std::string &text) {
		// The characters follow -1 and their length, with no terminator, so a name of 11
		// characters takes 4 + 4 + 11 = 19 bytes.
		Int(-1).Int(static_cast<int32_t>(text.size()));
		out += text;
		return *this;
	}
};

// A session recording or playing a demo of the test's world.
class axDemoSession : public axQuietSession {
public:
	// The record writers take no file argument and find the demo through the session, so this is
	// null except while Written runs its callback.
	axDemoFile *RenderDemoBeingWritten() override { return demo; }
	int RenderDemoVersion() const override { return version; }
	axDemoFile *demo = nullptr;
	int version = 2;
};

renderView_t SampleView() {
	renderView_t view = {};
	view.viewId = 3;
	view.x = 10;
	view.y = 20;
	view.width = 320;
	view.height = 240;
	view.fovX = 90.0f;
	view.fovY = 73.5f;
	view.viewOrigin.Set(1.5f, -2.0f, 64.25f);
	// A quarter turn about z: unlike the identity it differs from its transpose, so exchanged rows
	// and columns would show.
	view.viewAxis = axMat3(0.0f, 1.0f, 0.0f, -1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f);
	view.forceUpdate = true;
	view.time = 12345;
	for (int i = 0; i < MAX_GLOBAL_SHADER_PARMS; i++) {
		// Multiples of a quarter are exact in a float, and no two slots are alike, so a shifted
		// slot cannot go unnoticed.
		view.shaderParms[i] = 0.25f * i;
	}
	return view;
}

class RenderDemoStreamTest : public WorldTest {
protected:
	void SetUp() override {
		WorldTest::SetUp();
		// Compression is off so that the bytes can be compared as written. Preloading is on, and
		// the messages expected below name the demo as preloaded(demos/in.demo).
		cvarSystem->SetCVarInteger("com_compressDemos", 0);
		cvarSystem->SetCVarBool("com_preloadDemos", true);
		cvarSystem->SetCVarBool("com_logDemos", false);
		session = &demoSession;
		ASSERT_EQ(Load("two", TwoRoomProc()), "");
		demoSession.rw = world;
		// The level's area models are the models of the records.
		model = renderModelManager->FindModel("_area0");
		joints[0].SetRotation(axMat3::identity);
		joints[0].SetTranslation(axVec3(1.0f, 2.0f, 3.0f));
		joints[1].SetRotation(axMat3(0.0f, 1.0f, 0.0f, -1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f));
		joints[1].SetTranslation(axVec3(-4.0f, 0.5f, 8.0f));
	}

	// The bytes the writer wrote after the demo's header.
	std::string Written(const std::function<void()> &write) {
		{
			// The demo lives in a block of its own, so it is destroyed, and its file finished,
			// before the bytes are looked up.
			axDemoFile demo;
			EXPECT_TRUE(demo.OpenForWriting("demos/out.demo"));
			demoSession.demo = &demo;
			write();
			// The pointer refers to a local, so it is cleared before that goes out of scope.
			demoSession.demo = nullptr;
		}
		const std::string &bytes = files.files["demos/out.demo"].bytes;
		// The header takes 40 bytes. A shorter file gives an empty string, because substr would
		// throw for a start beyond the end.
		return bytes.size() >= 40 ? bytes.substr(40) : std::string();
	}
	// The records read back from a demo without a header (the stream from
	// its first byte): what each call returned, and the error raised.
	std::string Played(const std::string &stream, int records = 1) {
		files.AddFile("demos/in.demo", stream);
		axDemoFile demo;
		EXPECT_TRUE(demo.OpenForReading("demos/in.demo"));
		std::string results;
		const std::string error = ErrorOf([&] {
			for (int i = 0; i < records; i++) {
				// Starts at 0 so that a marker that could not be read fails the check below. The
				// marker is consumed here, as ProcessDemoCommand begins at the record's code.
				int marker = 0;
				demo.ReadInt(marker);
				EXPECT_EQ(1, marker);
				// One letter per record: T for the end of a frame, F for the others tried here.
				// The view and time offset are members, so a test can look at what a record put
				// there.
				results += world->ProcessDemoCommand(&demo, &view, &timeOffset) ? "T" : "F";
			}
		});
		// An error replaces the letters gathered so far, so one string tells both outcomes apart.
		return error.empty() ? results : error;
	}

	// An entity with a skin and a model but no override material, two
	// joints, no emitter nor GUIs.
	renderEntity_t SampleEntity() {
		renderEntity_t ent = {};
		ent.hModel = model;
		ent.entityNum = 77;
		ent.bodyId = 2;
		ent.bounds = axBounds(axVec3(-8.0f, -8.0f, 0.0f), axVec3(8.0f, 8.0f, 72.0f));
		ent.suppressSurfaceInView = 5;
		ent.allowSurfaceInView = 6;
		ent.origin.Set(-64.0f, 0.0f, 16.0f);
		ent.axis = axMat3::identity;
		ent.overrideSkin = declManager->FindSkin("skins/demo");
		for (int i = 0; i < MAX_ENTITY_SHADER_PARMS; i++) {
			ent.shaderParms[i] = 1.0f - 0.125f * i;
		}
		ent.numJoints = 2;
		// Points at the fixture's own array, which must outlive every use of the entity.
		ent.joints = joints;
		ent.depthHackAmount = 0.5f;
		ent.noShadow = true;
		ent.viewModelDepthHack = true;
		ent.timeScaleGroup = 1;
		ent.xrayMode = 2;
		return ent;
	}
	// The record of SampleEntity at the index; version 1 leaves out the
	// time group and the x-ray mode.
	std::string EntityRecord(int index, int version = 2) {
		const renderEntity_t ent = SampleEntity();
		axBytes b;
		// The record opens with marker 1, code 2 and the entity's index. The next 1 stands for the
		// model being present; its name comes only after the fixed fields.
		b.Int(1).Int(2).Int(index).Int(1).Int(77).Int(2).Floats(ent.bounds[0].ToFloatPtr(), 3);
		b.Floats(ent.bounds[1].ToFloatPtr(), 3).Int(0).Int(0).Int(5).Int(0).Int(0).Int(6);
		b.Floats(ent.origin.ToFloatPtr(), 3).Floats(ent.axis.ToFloatPtr(), 9);
		// Among these four flags only the skin's is 1, as the sample has no override material.
		b.Int(0).Int(0).Int(1).Int(0).Floats(ent.shaderParms, MAX_ENTITY_SHADER_PARMS);
		// The 2 is the joint count, and the two bytes of 1 are noShadow and viewModelDepthHack.
		b.Int(0).Int(0).Int(0).Int(0).Int(2).Int(0).Float(0.5f).Byte(0).Byte(1).Byte(0).Byte(1).Int(0);
		// Skin name first, then model name, then the joints of 12 floats each; the reader depends
		// on this order.
		b.NewString("skins/demo").NewString("_area0");
		b.Floats(joints[0].mat, 12).Floats(joints[1].mat, 12);
		if (version > 1) {
			// These 8 bytes close the record, so a version 1 record is the same one cut short by
			// them.
			b.Int(1).Int(2);
		}
		return b.out;
	}
	renderLight_t SampleLight() {
		renderLight_t light = PointLight(axVec3(-64.0f, 0.0f, 64.0f), 100.0f);
		light.lightCenter.Set(0.0f, 0.0f, 8.0f);
		light.noSpecular = true;
		light.lightNumber = 9;
		light.shader = declManager->FindMaterial("lights/demo");
		for (int i = 0; i < MAX_ENTITY_SHADER_PARMS; i++) {
			light.shaderParms[i] = 0.5f * i;
		}
		return light;
	}

	axDemoSession demoSession;
	axRenderModel *model = nullptr;
	axJointMat joints[2];
	renderView_t view = {};
	int timeOffset = 0;
};

} // namespace

TEST_F(RenderDemoStreamTest, EveryRecordIsWrittenInItsBytesAndReadBackWhole) {
	const renderView_t sampleView = SampleView();
	const renderEntity_t sampleEntity = SampleEntity();
	const renderLight_t sampleLight = SampleLight();
	axBytes viewBytes;
	viewBytes.Int(1).Int(1).Int(3).Int(10).Int(20).Int(320).Int(240).Float(90.0f).Float(73.5f);
	viewBytes.Floats(sampleView.viewOrigin.ToFloatPtr(), 3).Floats(sampleView.viewAxis.ToFloatPtr(), 9);
	// The byte of 1 is forceUpdate, and the closing 0 says that the view has no material.
	viewBytes.Byte(0).Byte(1).Byte(0).Byte(0).Int(12345).Floats(sampleView.shaderParms, 12).Int(0);
	axBytes lightBytes;
	lightBytes.Int(1).Int(4).Int(4).Floats(sampleLight.axis.ToFloatPtr(), 9).Floats(sampleLight.origin.ToFloatPtr(), 3);
	lightBytes.Int(0).Int(0).Byte(0).Byte(1).Byte(1).Byte(0);
	for (const axVec3 *v : {&sampleLight.lightRadius, &sampleLight.lightCenter, &sampleLight.target,
			 &sampleLight.right, &sampleLight.up, &sampleLight.start, &sampleLight.end}) {
		lightBytes.Floats(v->ToFloatPtr(), 3);
	}
	lightBytes.Int(0).Int(9).Int(1).Floats(sampleLight.shaderParms, 12).Int(0).NewString("lights/demo");

	const struct {
		const char *record;
		std::function<void()> write;
		std::string bytes;
	} cases[] = {
		{"view", [&] { world->WriteViewRecord(&sampleView); }, viewBytes.out},
		{"entity", [&] { world->WriteEntityDefRecord(7, &sampleEntity); }, EntityRecord(7)},
		{"entity freed", [&] { world->WriteFreeEntityRecord(7); }, axBytes().Int(1).Int(3).Int(7).out},
		{"light", [&] { world->WriteLightDefRecord(4, &sampleLight); }, lightBytes.out},
		{"light freed", [&] { world->WriteFreeLightRecord(4); }, axBytes().Int(1).Int(5).Int(4).out},
		{"portal", [&] { world->WritePortalStateRecord(1, 3); }, axBytes().Int(1).Int(12).Int(1).Int(3).out},
	};
	for (const auto &c : cases) {
		EXPECT_EQ(c.bytes, Written(c.write)) << c.record;
	}

	// Played back in the order written, into the same world.
	EXPECT_EQ("F", Played(viewBytes.out));
	// The view just read is written again: equal bytes show that every field in the record
	// survived the trip.
	EXPECT_EQ(std::string(viewBytes.out), Written([&] { world->WriteViewRecord(&view); }));
	EXPECT_EQ(nullptr, view.viewMaterial);
	EXPECT_EQ("F", Played(EntityRecord(7)));
	// Stops the test here if the list did not grow to hold handle 7, since the next line indexes
	// it.
	ASSERT_LT(7, world->entityDefs.Num());
	const axRenderEntityLocal *def = world->entityDefs[7];
	ASSERT_NE(nullptr, def);
	EXPECT_EQ(model, def->parms.hModel);
	EXPECT_EQ(sampleEntity.overrideSkin, def->parms.overrideSkin);
	EXPECT_EQ(nullptr, def->parms.overrideMaterial);
	EXPECT_EQ(77, def->parms.entityNum);
	EXPECT_EQ(sampleEntity.origin, def->parms.origin);
	EXPECT_EQ(0, std::memcmp(sampleEntity.shaderParms, def->parms.shaderParms, sizeof(def->parms.shaderParms)));
	ASSERT_EQ(2, def->parms.numJoints);
	ASSERT_NE(nullptr, def->parms.joints);
	// Compares the contents and not the pointers: the joints were read from the stream, not taken
	// from the fixture.
	EXPECT_EQ(0, std::memcmp(joints, def->parms.joints, sizeof(joints)));
	EXPECT_EQ(1, def->parms.timeScaleGroup);
	EXPECT_EQ(2, def->parms.xrayMode);
	EXPECT_TRUE(def->parms.noShadow && def->parms.viewModelDepthHack && !def->parms.noSelfShadow);
	EXPECT_EQ("F", Played(lightBytes.out));
	ASSERT_LT(4, world->lightDefs.Num());
	ASSERT_NE(nullptr, world->lightDefs[4]);
	EXPECT_EQ(sampleLight.shader, world->lightDefs[4]->parms.shader);
	EXPECT_EQ(sampleLight.lightCenter, world->lightDefs[4]->parms.lightCenter);
	EXPECT_EQ(9, world->lightDefs[4]->parms.lightNumber);
	EXPECT_EQ("F", Played(axBytes().Int(1).Int(12).Int(1).Int(3).out));
	EXPECT_EQ(3, world->GetPortalState(1));
	// Two records in one stream free entity 7 and light 4. The pointer def must not be used past
	// this line.
	EXPECT_EQ("FF", Played(axBytes().Int(1).Int(3).Int(7).Int(1).Int(5).Int(4).out, 2));
	EXPECT_EQ(nullptr, world->entityDefs[7]);
	EXPECT_EQ(nullptr, world->lightDefs[4]);
	// Code 10 ends a frame, and is the one record here that returns true.
	EXPECT_EQ("T", Played(axBytes().Int(1).Int(10).out));
}

TEST_F(RenderDemoStreamTest, TheMapRecordHoldsTheFirst255CharactersOfTheName) {
	world->mapName = std::string(300, 'm').c_str();
	axBytes expected;
	expected.Int(1).Int(6).Int(4).Int(216).Int(208);
	// The name field is 256 bytes long, so of the 300 characters 255 are kept and the last byte
	// stays a terminating zero.
	expected.out += std::string(255, 'm') + std::string(1, '\0');
	EXPECT_EQ(expected.out, Written([&] { world->WriteLoadMapRecord(); }));
	// Recording starts with the map and the closed portals.
	world->SetPortalState(1, 1);
	world->mapName = "maps/two.map";
	axBytes start;
	start.Int(1).Int(6).Int(4).Int(216).Int(208);
	// A shorter name is padded to the same 256 bytes: 12 characters and 244 zeros.
	start.out += std::string("maps/two.map") + std::string(256 - 12, '\0');
	start.Int(1).Int(12).Int(1).Int(1);
	EXPECT_EQ(start.out, Written([&] { world->StartWritingDemo(demoSession.demo); }));
}

TEST_F(RenderDemoStreamTest, AVersion1EntityHasNoTimeGroupNorXRayMode) {
	// The reader learns the version from the session and not from the record; under version 2 it
	// would look for 8 bytes that are not there.
	demoSession.version = 1;
	EXPECT_EQ("F", Played(EntityRecord(3, 1)));
	ASSERT_NE(nullptr, world->entityDefs[3]);
	EXPECT_EQ(0, world->entityDefs[3]->parms.timeScaleGroup);
	EXPECT_EQ(0, world->entityDefs[3]->parms.xrayMode);
}

TEST_F(RenderDemoStreamTest, BadRecordsEndPlaybackWithTheirMessagesAndMakeNothing) {
	const std::string entity = EntityRecord(3);
	// Offsets into the entity record: its index, its joint count, the
	// length of its first name.
	const size_t index = 8;
	// The terms count the 4-byte fields before the joint count, from the index on, in the order
	// EntityRecord writes them. They add up to 48, which puts it at 8 + 192 = 200. A field added
	// to the record must be added here too.
	const size_t jointCount = 8 + 4 * (1 + 1 + 2 + 6 + 2 + 4 + 3 + 9 + 4 + 12 + 3 + 1);
	// Skips the joint count, four more 4-byte groups and the -1 that opens the name, arriving at
	// byte 224.
	const size_t nameLength = jointCount + 4 + 4 + 4 + 4 + 4 + 4;
	const auto patched = [&](size_t at, int32_t value) {
		std::string bytes = entity;
		// Overwrites four bytes in a copy, so the length and all other fields stay valid and the
		// patched value alone decides the outcome.
		bytes.replace(at, 4, axBytes().Int(value).out);
		return bytes;
	};
	// The result is what Played returns: the error's text, or F where the stream runs out and the
	// record is dropped without an error.
	const struct {
		const char *name;
		std::string stream;
		std::string result;
	} cases[] = {
		{"code 13", axBytes().Int(1).Int(13).out, "Bad token in demo stream"},
		{"code 0", axBytes().Int(1).Int(0).out, "Bad token in demo stream"},
		{"negative entity", patched(index, -1), "ReadRenderEntity: index < 0"},
		{"entity beyond the handles", patched(index, 10001),
			"ReadRenderEntity: index 10001 beyond 10000 in demo preloaded(demos/in.demo)"},
		{"joints -1", patched(jointCount, -1), "ReadRenderEntity: -1 joints in demo preloaded(demos/in.demo)"},
		{"joints 2^31-1", patched(jointCount, 0x7fffffff),
			"ReadRenderEntity: 2147483647 joints in demo preloaded(demos/in.demo)"},
		{"a name of 2^31-1", patched(nameLength, 0x7fffffff), "F"},
		{"a long name", axBytes().Int(1).Int(9).NewString(std::string(1024, 'n')).out,
			"ProcessDemoCommand: an image name of 1024 characters in demo preloaded(demos/in.demo)"},
		{"negative light", axBytes().Int(1).Int(4).Int(-1).out, "ReadRenderLight: index < 0 "},
		{"version 3", axBytes().Int(1).Int(6).Int(3).Int(216).Int(208).out + std::string(256, '\0'),
			"Demo version mismatch.\n"},
		{"cut entity", entity.substr(0, entity.size() - 5), "F"},
		{"cut view", axBytes().Int(1).Int(1).Int(3).out, "F"},
	};
	for (const auto &c : cases) {
		common->Clear();
		EXPECT_EQ(c.result, Played(c.stream)) << c.name;
		// The list may be too short to have a slot 3, so its size is tested before indexing.
		EXPECT_TRUE(world->entityDefs.Num() <= 3 || world->entityDefs[3] == nullptr) << c.name;
	}
	// A record the demo ends inside is reported.
	common->Clear();
	// The five bytes take the x-ray mode and one byte of the time group: even with names and
	// joints complete, no entity is made.
	EXPECT_EQ("F", Played(entity.substr(0, entity.size() - 5)));
	EXPECT_TRUE(Printed("preloaded(demos/in.demo) ends inside a DC_UPDATE_ENTITYDEF record"));
}

TEST_F(RenderDemoStreamTest, ADemoCutAnywhereEndsInsideItsRecordOrAtItsEnd) {
	R_InitGuiModels();
	const renderView_t sampleView = SampleView();
	renderEntity_t sampleEntity = SampleEntity();
	const renderLight_t sampleLight = SampleLight();
	axGuiModel gui;
	gui.Clear();
	// One picture gives the model vertices, so that its record has a body to cut and a drawing
	// that could wrongly appear.
	gui.DrawStretchPic(10, 20, 30, 40, 0, 0, 1, 1, declManager->FindMaterial("gui/a"));
	// A frame of every record kind, in the order a recording writes them.
	world->SetPortalState(1, 1);
	const struct {
		const char *record;
		std::function<void()> write;
	} records[] = {
		{"DC_LOADMAP", [&] { world->WriteLoadMapRecord(); }},
		{"DC_SET_PORTAL_STATE", [&] { world->WritePortalStateRecord(1, 1); }},
		{"DC_RENDERVIEW", [&] { world->WriteViewRecord(&sampleView); }},
		{"DC_UPDATE_ENTITYDEF", [&] { world->WriteEntityDefRecord(7, &sampleEntity); }},
		{"DC_UPDATE_LIGHTDEF", [&] { world->WriteLightDefRecord(4, &sampleLight); }},
		{"DC_DEFINE_MODEL",
			[&] {
				// WriteToDemoFile supplies the record's code but not the marker, so that is
				// written here. R_BeginDemoRecord, used for the kinds below, writes both.
				demoSession.demo->WriteInt(DS_RENDER);
				static_cast<axRenderModelStatic *>(model)->WriteToDemoFile(demoSession.demo);
			}},
		{"DC_GUI_MODEL",
			[&] {
				R_BeginDemoRecord(DC_GUI_MODEL);
				gui.WriteToDemo(demoSession.demo);
			}},
		{"DC_CAPTURE_RENDER",
			[&] {
				R_BeginDemoRecord(DC_CAPTURE_RENDER);
				demoSession.demo->WriteHashString("_scratch");
			}},
		{"DC_DELETE_ENTITYDEF", [&] { world->WriteFreeEntityRecord(7); }},
		{"DC_DELETE_LIGHTDEF", [&] { world->WriteFreeLightRecord(4); }},
		{"DC_END_FRAME", [&] { R_BeginDemoRecord(DC_END_FRAME); }},
	};
	std::string stream;
	std::vector<size_t> ends;
	for (const auto &r : records) {
		// Each record is recorded in a demo of its own and joined without its header. Afterwards
		// record r runs from ends[r - 1], or 0 for the first, up to ends[r].
		stream += Written(r.write);
		ends.push_back(stream.size());
	}
	// Played whole: every record, the frame's end last.
	EXPECT_EQ(std::string(ends.size() - 1, 'F') + "T", Played(stream, static_cast<int>(ends.size())));

	// Cut at every byte: the records before the cut are applied, the one it
	// falls in is reported or refused by its error, and playback ends.
	size_t begin = 0;
	for (size_t r = 0; r < ends.size(); r++) {
		for (size_t cut = begin; cut < ends[r]; cut++) {
			// Cleared for every cut, so that a report from an earlier one cannot satisfy the
			// checks.
			common->Clear();
			files.AddFile("demos/cut.demo", stream.substr(0, cut));
			axDemoFile demo;
			ASSERT_TRUE(demo.OpenForReading("demos/cut.demo"));
			size_t applied = 0;
			const std::string error = ErrorOf([&] {
				for (;;) {
					// Set anew on every turn to something other than DS_RENDER, so a read that
					// brings nothing ends the loop instead of repeating the last marker.
					int marker = DS_FINISHED;
					demo.ReadInt(marker);
					if (marker != DS_RENDER) {
						break;
					}
					world->ProcessDemoCommand(&demo, &view, &timeOffset);
					// Also counts a cut record whose reader returned without an error, so the
					// total is compared only for cuts that fall between records.
					applied++;
				}
			});
			const std::string where = std::string(records[r].record) + " cut at " + std::to_string(cut);
			if (cut == begin) {
				// At a record's start: the records before it, nothing more.
				EXPECT_EQ("", error) << where;
				// With a cut at the start of record r exactly r records are whole; for the first
				// the demo is empty and the count 0.
				EXPECT_EQ(r, applied) << where;
				EXPECT_FALSE(Printed("ends inside")) << where;
			} else if (error.empty()) {
				// Inside its marker or code nothing is read of it; past them
				// its reader finds the end.
				const bool named = Printed(std::string("ends inside a ") + records[r].record + " record");
				// The marker and the code take 4 bytes each, so up to 8 bytes in a missing report
				// is accepted. From the ninth on it must name the record, unless an error was
				// raised.
				EXPECT_TRUE(named || cut - begin <= 8) << where << common->printed;
			}
			// A cut 2-D drawing draws nothing.
			if (r == 6 && cut > begin) {
				// Index 6 is DC_GUI_MODEL in the table above; adding a record before it means
				// changing this number.
				EXPECT_EQ(0, renderSystemLocal.demoGuiDrawModel->Verts().Num()) << where;
			}
		}
		begin = ends[r];
	}
	R_ShutdownGuiModels();
}
