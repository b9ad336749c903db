#include "renderer/models/import/Md5FileHelpers.h"

#include "renderer/formats/Md5MeshFile.h"

axStr MD5AnimOutputPath(const char *name, const char *folder) {
	axStr result;
	if (folder && folder[0]) {
		result = folder;
		axStr tail = name;
		tail.StripPath();
		result.AppendPath(tail.Text());
	} else {
		result = name;
	}
	result.SetFileExtension(".md5anim");
	return result;
}

void axMd5MeshFile::Clear() {
	version = 10;
	commandline.FreeData();
	joints.Clear();
	meshes.Clear();
}
