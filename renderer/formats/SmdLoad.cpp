// The SMD reader: its triangles grouped by material, its listing and its
// export to OBJ.
#include "framework/Common.h"
#include "lib/text/Lexer.h"
#include "lib/text/Token.h"
#include "platform/Sys.h"
#include "renderer/formats/FormatReads.h"
#include "renderer/formats/SmdModel.h"
#include "renderer/models/import/ImportSurfaces.h"
#include "renderer/models/import/ObjModel.h"

namespace {

// The model's lexer pointer lives as long as the read, also when an error
// leaves it.
struct lexerHold_t {
	// Binds the model to a lexer that lives on the reader's stack. The destructor runs on every
	// way out of the scope, so the parse methods cannot meet a pointer to a lexer that is gone.
	lexerHold_t(axSmdModel &model, axLexer &lexer) : model(model) { model.lexer = &lexer; }
	~lexerHold_t() { model.lexer = nullptr; }
	// A copy's destructor would null the pointer while the first holder's read still goes on.
	lexerHold_t(const lexerHold_t &) = delete;
	lexerHold_t &operator=(const lexerHold_t &) = delete;
	axSmdModel &model;
};

}

// Reads the version, then takes each top-level token as the start of a section and hands over to
// that section's parser, which reads through its "end". Clearing first means a file that fails to
// open or has another version leaves an empty model, not the previous one.
bool axSmdModel::Load(const char *path) {
	Clear();
	axLexer fileLexer;
	if (!R_LoadFormatText(fileLexer, path)) {
		axLib::common->Warning("Load smd file fail: %s", path);
		return false;
	}
	fileLexer.ExpectTokenString("version");
	const int fileVersion = fileLexer.ParseInt();
	if (fileVersion != 1) {
		fileLexer.Error("Unsupported smd version: %d\n", fileVersion);
		return false;
	}
	version = fileVersion;
	// Declared after fileLexer, so it is destroyed first and the pointer is null before the lexer
	// goes away. It also has to follow the Clear above, which nulls the pointer.
	const lexerHold_t hold(*this, fileLexer);
	axToken token;
	while (fileLexer.ReadToken(&token)) {
		int result = 0;
		if (token.CompareNoCase("nodes") == 0) {
			SetSectionFlag(SMD_NODES);
			result = ParseNodes();
		} else if (token.CompareNoCase("skeleton") == 0) {
			SetSectionFlag(SMD_SKELETON);
			// The number of poses per frame comes from the nodes, so a skeleton that precedes them
			// cannot be read. It is skipped and the load goes on, with the section flag set all
			// the same.
			if (nodes.Num() == 0) {
				fileLexer.Warning("Unread nodes when parsing frames");
				SkipSection();
			} else {
				result = ParseSkeleton();
			}
		} else if (token.CompareNoCase("triangles") == 0) {
			SetSectionFlag(SMD_TRIANGLES);
			result = ParseTriangles();
		} else if (token.CompareNoCase("vertexanimation") == 0) {
			SkipSection();
		} else {
			fileLexer.Warning("Unexpect token '%s'", token.Text());
			SkipSection();
		}
		// Only a negative result fails the load. An empty section returns 0 and is accepted, and
		// skipped sections leave the 0 set above.
		if (result < 0) {
			Clear();
			return false;
		}
	}
	return true;
}

// The material is every token of its line joined; then three vertex lines,
// stored last first.
int axSmdModel::ParseTriangles() {
	axToken token;
	for (;;) {
		if (!lexer->ReadToken(&token)) {
			lexer->Error("Read EOF when parsing triangles\n");
			return -1;
		}
		if (token.CompareNoCase("end") == 0) {
			return triangles.Num();
		}
		// The reference below is taken after the append and used only until the next round, so
		// growth of the list cannot leave it pointing at old storage.
		axGrowForAppend(triangles, 1024);
		smdTriangle_t &triangle = triangles[triangles.Append(smdTriangle_t())];
		// The loop has already read the line's first token to test it for "end", so the name
		// starts from it. Tokens are joined without a separator: "a" and "b" give "ab".
		triangle.material = token;
		while (lexer->ReadTokenOnLine(&token)) {
			triangle.material += token;
		}
		for (int k = 2; k >= 0; k--) {
			ParseVertex(triangle.vertexes[k]);
		}
	}
}

// Keeps names and groups in step, so one number serves both: materials a, b, a give the names a
// and b and the groups {0, 2} and {1}. The groups hold pointers into the model's triangle list and
// are valid only while that list stays unchanged.
int axSmdModel::GroupTrianglesByMaterial(axList<axList<const smdTriangle_t *>> &groups, axList<axStr> &names) const {
	groups.Clear();
	names.Clear();
	for (int i = 0; i < triangles.Num(); i++) {
		int group = names.FindIndex(triangles[i].material);
		if (group < 0) {
			group = names.Append(triangles[i].material);
			groups.Append(axList<const smdTriangle_t *>(16));
		}
		// Fetched after the possible append to groups, which may move the inner lists.
		axList<const smdTriangle_t *> &list = groups[group];
		axGrowForAppend(list, 1024);
		list.Append(&triangles[i]);
	}
	return names.Num();
}

void axSmdModel::Print() const {
	const char *const separator = "\n------------------------------------------------------\n";
	axLib::sys->DebugPrintf("node num: %d\n", nodes.Num());
	for (int i = 0; i < nodes.Num(); i++) {
		axLib::sys->DebugPrintf("%d: %d, name=%s, parent=%d   \n", i, nodes[i].index, nodes[i].name.Text(),
			nodes[i].parent);
	}
	axLib::sys->DebugPrintf("%s", separator);
	axLib::sys->DebugPrintf("frame num: %d\n", frames.Num());
	axLib::sys->DebugPrintf("%s", separator);
	axLib::sys->DebugPrintf("triangle num: %d\n", triangles.Num());
	axLib::sys->DebugPrintf("%s", separator);
}

// Vertexes are not shared; the indexes first, third, second name the file's
// third, first and second vertex lines.
bool R_ExtractSMDToOBJ(const axSmdModel &smd, axObjModel &obj) {
	// Tested before anything is appended, so a refusal leaves obj as it was.
	if (!smd.HasTriangles()) {
		axLib::common->Warning("No triangles in smd");
		return false;
	}
	axList<axList<const smdTriangle_t *>> groups;
	axList<axStr> names;
	smd.GroupTrianglesByMaterial(groups, names);
	for (int g = 0; g < groups.Num(); g++) {
		axObjObject *object = new axObjObject;
		obj.objects.Append(object);
		object->material = names[g];
		for (int t = 0; t < groups[g].Num(); t++) {
			// Taken before the three corners are appended. The second triangle of a group starts
			// at 3 and gets the indexes 3, 5, 4.
			const int first = object->vertexes.Num();
			for (const smdVertex_t &v : groups[g][t]->vertexes) {
				// The three lists grow together, one entry per corner, so a single index finds the
				// position, texture coordinate and normal.
				R_ImportAppend(object->vertexes, v.position);
				R_ImportAppend(object->texcoords, axVec2(v.s, v.t));
				R_ImportAppend(object->normals, v.normal);
			}
			for (int k : {0, 2, 1}) {
				R_ImportAppend(object->indexes, first + k);
			}
		}
	}
	return true;
}
