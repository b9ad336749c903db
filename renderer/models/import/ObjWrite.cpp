// Writing a model as an OBJ file.
#include "framework/Common.h"
#include "framework/filesystem/FileSystem.h"
#include "renderer/models/import/ObjModel.h"

namespace {

// The file's Printf would end lines in CR LF: every line end is written as
// its own single byte.
void NewLines(axFile *f, int count) {
	// The literal holds two line ends, so count may be 1 or 2 and no more.
	f->Write("\n\n", count);
}

}  // namespace

bool R_WriteOBJ(const axObjModel *model, const char *fileName) {
	axFile *f = axLib::fileSystem->OpenFileWrite(fileName, "fs_savepath");
	if (!f) {
		axLib::common->Printf("R_WriteOBJ: couldn't open %s\n", fileName);
		return false;
	}
	f->Printf("# object num %d", model->objects.Num());
	NewLines(f, 1);
	for (int i = 0; i < model->objects.Num(); i++) {
		const axObjObject *object = model->objects[i];
		// The "o" must come before "usemtl": the reader closes the previous object at the "o" with
		// the material then in force, so the other order would give that object this one's
		// material.
		f->Printf("o object_%d", i);
		NewLines(f, 1);
		f->Printf("usemtl %s", object->material.Text());
		NewLines(f, 2);
		// The reader skips such count lines, as their first word is not "parm".
		f->Printf("# vertex num %d", object->vertexes.Num());
		NewLines(f, 1);
		for (int j = 0; j < object->vertexes.Num(); j++) {
			const axVec3 &v = object->vertexes[j];
			f->Printf("v %f %f %f", v.x, v.y, v.z);
			NewLines(f, 1);
		}
		NewLines(f, 1);
		f->Printf("# texcoord num %d", object->texcoords.Num());
		NewLines(f, 1);
		for (int j = 0; j < object->texcoords.Num(); j++) {
			const axVec2 &st = object->texcoords[j];
			// Undoes the reader's flip: 0.75 in memory is written as 0.25 and read back as 0.75.
			f->Printf("vt %f %f", st.x, 1.0f - st.y);
			NewLines(f, 1);
		}
		NewLines(f, 1);
		f->Printf("# normal num %d", object->normals.Num());
		NewLines(f, 1);
		for (int j = 0; j < object->normals.Num(); j++) {
			const axVec3 &n = object->normals[j];
			f->Printf("vn %f %f %f", n.x, n.y, n.z);
			NewLines(f, 1);
		}
		NewLines(f, 1);
		f->Printf("# face num %d", object->indexes.Num());
		NewLines(f, 1);
		for (int j = 0; j + 2 < object->indexes.Num(); j += 3) {
			// Back to 1-based, one number serving all three lists: 0, 1, 2 become "f 1/1/1 2/2/2
			// 3/3/3". Numbers restart in each object because the reader empties its pools at each
			// "o".
			const int a = object->indexes[j] + 1, b = object->indexes[j + 1] + 1, c = object->indexes[j + 2] + 1;
			f->Printf("f %d/%d/%d %d/%d/%d %d/%d/%d", a, a, a, b, b, b, c, c, c);
			NewLines(f, 1);
		}
		NewLines(f, 2);
	}
	return axLib::fileSystem->CloseFile(f);
}
