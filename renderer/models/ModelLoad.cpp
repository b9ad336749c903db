// Loading a static model from its file by type, the model slop variables,
// and a model's record in a render demo.
#include <cmath>
#include <cstring>
#include <memory>

#include "framework/CVarSystem.h"
#include "framework/Common.h"
#include "framework/DemoFile.h"
#include "framework/decl/DeclManager.h"
#include "renderer/material/Material.h"
#include "renderer/models/ModelStatic.h"
#include "renderer/models/import/AseModel.h"
#include "renderer/models/import/LwoObject.h"
#include "renderer/models/import/MayaModel.h"
#include "renderer/scene/RenderDemo.h"
#include "renderer/trisurf/TriSurf.h"

// Read by the converters of the imported formats on every call.
axCVar r_mergeModelSurfaces("r_mergeModelSurfaces", "1", CVAR_BOOL | CVAR_RENDERER,
	"combine model surfaces with the same material");
axCVar r_slopVertex("r_slopVertex", "0.01", CVAR_RENDERER, "merge xyz coordinates this far apart");
axCVar r_slopTexCoord("r_slopTexCoord", "0.001", CVAR_RENDERER, "merge texture coordinates this far apart");
axCVar r_slopNormal("r_slopNormal", "0.02", CVAR_RENDERER, "merge normals that dot less than this");

namespace {

// A reader's record, freed when the load ends either way.
template <class record_t, void (*release)(record_t *)> struct recordDeleter_t {
	// unique_ptr calls its deleter only for a non-null pointer, so release is not handed a null
	// record when a reader fails.
	void operator()(record_t *record) const { release(record); }
};
template <class record_t, void (*release)(record_t *)>
using recordHolder_t = std::unique_ptr<record_t, recordDeleter_t<record_t, release>>;

bool LoadASE(axRenderModelStatic &model, const char *fileName) {
	recordHolder_t<axAseModel, ASE_Free> ase(ASE_Load(fileName));
	// A null record gives false without converting. Otherwise the comma discards what the
	// converter returns and yields true, so only a failed read counts as a failure here. The
	// holder frees the record even if the converter throws.
	return ase && (model.ConvertASEToModelSurfaces(ase.get()), true);
}

bool LoadLWO(axRenderModelStatic &model, const char *fileName) {
	unsigned int failId = 0;
	int failPos = 0;
	// The reader wants somewhere to put its failure details; they are dropped, and InitFromFile
	// gives the warning.
	recordHolder_t<axLwoObject, LWO_FreeObject> lwo(LWO_ReadObject(fileName, &failId, &failPos));
	return lwo && (model.ConvertLWOToModelSurfaces(lwo.get()), true);
}

bool LoadMA(axRenderModelStatic &model, const char *fileName) {
	recordHolder_t<axMayaModel, MA_Free> ma(MA_Load(fileName));
	return ma && (model.ConvertMAToModelSurfaces(ma.get()), true);
}

// The file types a static model is read from, in the order they are tried.
const struct {
	// Without the dot, and matched without regard to case. InitFromFile stops at the first match,
	// so a second entry with the same extension would never be tried.
	const char *extension;
	// False makes InitFromFile put the default box in place of whatever was read. Lambdas in the
	// table must capture nothing in order to convert to this pointer.
	bool (*load)(axRenderModelStatic &model, const char *fileName);
} staticModelReaders[] = {
	{"ase", LoadASE},
	{"lwo", LoadLWO},
	{"flt", [](axRenderModelStatic &model, const char *fileName) { return model.ImportFLTHeightmap(fileName); }},
	{"ma", LoadMA},
	{"md5meshs", [](axRenderModelStatic &model, const char *fileName) { return model.LoadMD5Mesh(fileName); }},
	{"obj", [](axRenderModelStatic &model, const char *fileName) { return model.LoadOBJ(fileName); }},
	{"dae", [](axRenderModelStatic &model, const char *fileName) { return model.LoadDAE(fileName); }},
	{"psk", [](axRenderModelStatic &model, const char *fileName) { return model.LoadPSK(fileName); }},
	{"iqm", [](axRenderModelStatic &model, const char *fileName) { return model.LoadIQM(fileName); }},
	{"smd", [](axRenderModelStatic &model, const char *fileName) { return model.LoadSMD(fileName); }},
	{"gltf", [](axRenderModelStatic &model, const char *fileName) { return model.LoadGLTF(fileName); }},
	{"glb", [](axRenderModelStatic &model, const char *fileName) { return model.LoadGLTF(fileName); }},
};

[[noreturn]] void DemoRecordError(const char *modelName, const char *what, int count) {
	axLib::Error("axRenderModelStatic::ReadFromDemoFile: model '%s' has %s %i", modelName, what, count);
}

}

void axRenderModelStatic::InitFromFile(const char *fileName) {
	// Comes first because the extension is taken from name, not from the argument.
	InitEmpty(fileName);
	axStr extension;
	name.ExtractFileExtension(extension);
	for (const auto &reader : staticModelReaders) {
		if (extension.CompareNoCase(reader.extension) != 0) {
			continue;
		}
		// Set before reading, so a file that fails to load still leaves the model reloadable; an
		// unknown type never gets here.
		reloadable = true;
		// A copy: the readers are handed the name while the model changes.
		const axStr modelName = name;
		bool loaded = false;
		try {
			loaded = reader.load(*this, modelName.Text());
		} catch (...) {
			// A file refused by an error leaves the box, and the error goes on.
			BuildDefaultBox();
			throw;
		}
		// Tested before FinishSurfaces, so nothing is worked out from bad positions. A failure
		// here ends in the same warning and default box as a failed read.
		if (loaded && !VertexesAreFinite()) {
			axLib::common->Printf("Couldn't load model: '%s': a vertex is no finite number\n", name.Text());
			loaded = false;
		}
		if (loaded) {
			purged = false;
			FinishSurfaces();
			return;
		}
		axLib::common->Warning("Couldn't load model: '%s'", name.Text());
		BuildDefaultBox();
		return;
	}
	axLib::common->Warning("axRenderModelStatic::InitFromFile: unknown type for model: '%s'", name.Text());
	axLib::common->Warning("Couldn't load model: '%s'", name.Text());
	BuildDefaultBox();
}

// A value no float holds would make the model's bounds, and every test
// against them, infinite.
bool axRenderModelStatic::VertexesAreFinite() const {
	for (const modelSurface_t &surf : surfaces) {
		const srfTriangles_t *tri = surf.geometry;
		// Surfaces without geometry are passed over, and a model without surfaces counts as
		// finite.
		for (int i = 0; tri && i < tri->numVerts; i++) {
			const axDrawVert &v = tri->verts[i];
			// Catches NaN as well as infinity. Only positions and texture coordinates are tested,
			// not normals or tangents.
			if (!std::isfinite(v.xyz.x) || !std::isfinite(v.xyz.y) || !std::isfinite(v.xyz.z) ||
				!std::isfinite(v.st.x) || !std::isfinite(v.st.y)) {
				return false;
			}
		}
	}
	return true;
}

void axRenderModelStatic::WriteToDemoFile(axDemoFile *f) {
	// ReadFromDemoFile must read the same values in the same order. It starts at the name, so this
	// tag has to be consumed before it is called.
	f->WriteInt(DC_DEFINE_MODEL);
	f->WriteHashString(Name());
	const int numLoaded = NumLoadedSurfaces();
	f->WriteInt(numLoaded);
	// Each surface written must have a material and geometry, as both are used without a test.
	for (int i = 0; i < numLoaded; i++) {
		const modelSurface_t &surf = surfaces[i];
		f->WriteHashString(surf.material->GetName());
		const srfTriangles_t *tri = surf.geometry;
		f->WriteInt(tri->numIndexes);
		for (int j = 0; j < tri->numIndexes; j++) {
			f->WriteInt(tri->indexes[j]);
		}
		f->WriteInt(tri->numVerts);
		for (int j = 0; j < tri->numVerts; j++) {
			const axDrawVert &v = tri->verts[j];
			// Written field by field, so the record does not depend on the padding or member order
			// of axDrawVert. Any change here must also be made in the reader, along with its byte
			// count.
			f->WriteVec3(v.xyz);
			f->WriteVec2(v.st);
			f->WriteVec3(v.normal);
			f->WriteVec3(v.tangents[0]);
			f->WriteVec3(v.tangents[1]);
			for (int k = 0; k < 4; k++) {
				f->WriteUnsignedChar(v.color[k]);
			}
		}
	}
}

// Every count is checked against the data actually present: a surface's
// arrays are allocated only once they have been read whole.
void axRenderModelStatic::ReadFromDemoFile(axDemoFile *f) {
	PurgeModel();
	InitEmpty(f->ReadHashString());
	// Starting at zero gives a model without surfaces if the read stores nothing.
	int numSurfaces = 0;
	f->ReadInt(numSurfaces);
	if (numSurfaces < 0) {
		DemoRecordError(name.Text(), "a surface count of", numSurfaces);
	}
	axList<int> indexes;
	axList<axDrawVert> verts;
	// The lists grow in blocks as data arrives instead of being sized from the count. A huge count
	// in a short demo then fails at the first missing value, before memory for the whole count is
	// asked for.
	indexes.SetGranularity(1024);
	verts.SetGranularity(1024);
	for (int i = 0; i < numSurfaces; i++) {
		const axMaterial *material = declManager->FindMaterial(f->ReadHashString(), true);
		int numIndexes = -1;
		// ReadInt returns the bytes it read, so anything but 4 means the demo ended inside the
		// number.
		if (f->ReadInt(numIndexes) != 4 || numIndexes < 0) {
			DemoRecordError(name.Text(), "an index count of", numIndexes);
		}
		indexes.SetNum(0);
		for (int j = 0; j < numIndexes; j++) {
			int index;
			if (f->ReadInt(index) != 4) {
				DemoRecordError(name.Text(), "indexes past the demo's end, count", numIndexes);
			}
			indexes.Append(index);
		}
		int numVerts = -1;
		if (f->ReadInt(numVerts) != 4 || numVerts < 0) {
			DemoRecordError(name.Text(), "a vertex count of", numVerts);
		}
		verts.SetNum(0);
		for (int j = 0; j < numVerts; j++) {
			axDrawVert v;
			int read = f->ReadVec3(v.xyz);
			read += f->ReadVec2(v.st);
			read += f->ReadVec3(v.normal);
			read += f->ReadVec3(v.tangents[0]);
			read += f->ReadVec3(v.tangents[1]);
			for (int k = 0; k < 4; k++) {
				read += f->ReadUnsignedChar(v.color[k]);
			}
			// One sum checks the whole vertex: four vectors of 12 bytes, 8 for the texture
			// coordinates and 4 for the colour make 60.
			if (read != 60) {
				DemoRecordError(name.Text(), "vertices past the demo's end, count", numVerts);
			}
			verts.Append(v);
		}
		// Has to wait until here because the vertex count follows the indexes in the record. If
		// there are no vertices, any index is an error.
		for (int j = 0; j < numIndexes; j++) {
			if (indexes[j] < 0 || indexes[j] >= numVerts) {
				DemoRecordError(name.Text(), "an index beyond its vertices,", indexes[j]);
			}
		}
		// Allocated only after the last check that can raise an error, so a bad record leaves no
		// half-built surface behind.
		srfTriangles_t *tri = R_AllocStaticTriSurf();
		tri->numIndexes = numIndexes;
		tri->numVerts = numVerts;
		R_AllocStaticTriSurfIndexes(tri, numIndexes);
		R_AllocStaticTriSurfVerts(tri, numVerts);
		// An empty list has no first element to take the address of, so a count of zero skips the
		// copy.
		if (numIndexes) {
			std::memcpy(tri->indexes, &indexes[0], static_cast<size_t>(numIndexes) * sizeof(int));
		}
		if (numVerts) {
			std::memcpy(static_cast<void *>(tri->verts), &verts[0], static_cast<size_t>(numVerts) * sizeof(axDrawVert));
		}
		// The id is the surface's position in the record, since the writer stores no ids.
		AddSurface({i, material, tri});
	}
	// Runs once, after the last surface is added, as it does after a load from a file.
	FinishSurfaces();
}
