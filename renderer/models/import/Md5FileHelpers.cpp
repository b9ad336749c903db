// Output paths of the md5 converters.
#include "renderer/models/import/Md5FileHelpers.h"

#include <algorithm>

#include "renderer/formats/Md5MeshFile.h"

axStr R_Md5OutputPath(const char *source, const char *extension, const char *folder) {
	axStr result;
	if (folder && folder[0]) {
		result = folder;
		axStr tail = source;
		tail.StripPath();
		result.AppendPath(tail.Text());
	} else {
		result = source;
	}
	if (extension && extension[0]) {
		// On the last component only: a folder named "v1.2" keeps its name,
		// and every animation of a source in it its own file.
		const int slash = std::max(result.FindLastChar('/'), result.FindLastChar('\\'));
		const int dot = result.FindLastChar('.');
		if (dot > slash) {
			result.CapLength(dot);
		}
		if (extension[0] != '.') {
			result.Append('.');
		}
		result.Append(extension);
	}
	return result;
}

axStr MD5AnimOutputPath(const char *name, const char *folder) {
	return R_Md5OutputPath(name, ".md5anim", folder);
}

void axMd5MeshFile::Clear() {
	version = 10;
	commandline.FreeData();
	joints.Clear();
	meshes.Clear();
}
