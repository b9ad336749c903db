// Collision model files and level patches built and traced, one input each.
#include "tests/fuzz/engine/CollisionFuzzHarness.h"

#include "lib/core/Exception.h"
#include "lib/text/MapEntity.h"
#include "lib/text/MapPatch.h"

namespace {

// LoadModel is given the first name, while the collision data is stored and read under the second.
const char *const FUZZ_MODEL = "models/fuzz.ase";
const char *const FUZZ_MODEL_FILE = "models/fuzz.cm";
const char *const FUZZ_MAP = "maps/fuzz";

}  // namespace

void axCollisionFuzzHarness::Start() {
	SetUp();
	axMapFile source;
	AddBoxRoomMap(source);
	LoadMap(source);
}

// Traces every model from the given handle up, with a point and with a box 8 units wide, down
// through the origin and across it. The results are dropped: the calls only have to return.
void axCollisionFuzzHarness::TraceModels(int first) {
	axTraceModel box;
	box.SetupBox(axBounds(axVec3(-4, -4, -4), axVec3(4, 4, 4)));
	for (cmHandle_t handle = first; handle < cm.NumModels(); handle++) {
		axTraceResult result;
		cm.Translation(&result, axVec3(0, 0, 300), axVec3(0, 0, -300), nullptr, axMat3::identity, -1, handle,
					   axVec3(0, 0, 0), axMat3::identity);
		cm.Translation(&result, axVec3(-300, 10, 20), axVec3(300, -10, 20), &box, axMat3::identity, -1, handle,
					   axVec3(0, 0, 0), axMat3::identity);
		cm.Contents(axVec3(1, 2, 3), nullptr, axMat3::identity, -1, handle, axVec3(0, 0, 0), axMat3::identity);
		cm.Contents(axVec3(1, 2, 3), &box, axMat3::identity, -1, handle, axVec3(0, 0, 0), axMat3::identity);
	}
}

void axCollisionFuzzHarness::ReadCollisionFile(const std::string &bytes) {
	files.AddFile(FUZZ_MODEL_FILE, bytes);
	// New models take handles from this count up, so tracing starts there and leaves out the
	// room's own.
	const int before = cm.NumModels();
	// Precaching: a refused file does not fall back to a render model.
	if (cm.LoadModel(FUZZ_MODEL, true) || cm.NumModels() > before) {
		TraceModels(before);
		// Freeing everything and loading the room again brings the next input back to the same
		// starting models.
		cm.FreeMap();
		cm.LoadMap(&map);
	}
}

void axCollisionFuzzHarness::BuildMap(const std::string &bytes) {
	files.AddFile((std::string(FUZZ_MAP) + ".map").c_str(), bytes);
	// Built from the source every time, not from the file the last build wrote.
	files.files.erase(std::string(FUZZ_MAP) + ".cm");
	// The room goes first, so handle 0 onward belongs to the level built from the input.
	cm.FreeMap();
	try {
		axMapFile level;
		if (level.Parse(FUZZ_MAP)) {
			for (int i = 0; i < level.GetNumEntities(); i++) {
				const axMapEntity *entity = level.GetEntity(i);
				for (int j = 0; j < entity->GetNumPrimitives(); j++) {
					if (entity->GetPrimitive(j)->GetType() != axMapPrimitive::TYPE_PATCH) {
						continue;
					}
					const axMapPatch *patch = static_cast<const axMapPatch *>(entity->GetPrimitive(j));
					// This mesh is thrown away after subdividing; the collision models are built
					// separately by LoadMap below.
					axSurface_Patch mesh(*patch);
					if (patch->GetExplicitlySubdivided()) {
						mesh.SubdivideExplicit(patch->GetHorzSubdivisions(), patch->GetVertSubdivisions(), true);
					} else {
						mesh.Subdivide(4.0f, 4.0f, -1.0f, true);
					}
				}
			}
			cm.LoadMap(&level);
			TraceModels(0);
		}
	} catch (const axException &) {
	}
	// Reached after a traced level, a failed parse or a caught error alike, so a half-built level
	// is also cleared before the room returns.
	cm.FreeMap();
	cm.LoadMap(&map);
}

std::string axCollisionFuzzHarness::CrateFile() {
	axMapEntity *crate = NewMapEntity("func_static");
	AddBoxBrush(crate, axBounds(axVec3(-16, -16, 0), axVec3(16, 16, 32)), "textures/wall");
	AddFlatPatch(crate, axVec3(-16, -16, 40), 32, "textures/trim", 3);
	// The crate never joins a map file, so it is deleted here once its model is written.
	cm.WriteCollisionModelForMapEntity(crate, FUZZ_MODEL);
	delete crate;
	return files.files[FUZZ_MODEL_FILE].bytes;
}

std::string axCollisionFuzzHarness::PatchMap() {
	axMapFile source;
	AddBoxRoomMap(source);
	axMapEntity *patches = NewMapEntity("func_static", "patches");
	AddFlatPatch(patches, axVec3(-64, -64, 16), 128, "textures/wall", 4);
	// A curved one, tessellated to its error.
	axMapPatch *bump = new axMapPatch(3, 3);
	bump->SetSize(3, 3);
	// The nine points form a 3 by 3 grid, k % 3 giving x and k / 3 giving y. The middle one, k =
	// 4, lies at (40, 40, 60) and the other eight at height 8, which makes the bump.
	for (int k = 0; k < 9; k++) {
		(*bump)[k].xyz.Set((k % 3) * 40.0f, (k / 3) * 40.0f, k == 4 ? 60.0f : 8.0f);
		(*bump)[k].st.Set((k % 3) * 0.5f, (k / 3) * 0.5f);
	}
	bump->SetMaterial("textures/trim");
	patches->AddPrimitive(bump);
	source.AddEntity(patches);
	// Writing goes to the in-memory files, under the same name BuildMap later parses.
	source.Write(FUZZ_MAP, "map");
	return files.files[std::string(FUZZ_MAP) + ".map"].bytes;
}
