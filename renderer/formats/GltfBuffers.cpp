// The bytes of a glTF file's buffers: data URIs and files beside it.
#include "framework/Common.h"
#include "framework/filesystem/File.h"
#include "framework/filesystem/FileSystem.h"
#include "lib/core/Base64.h"
#include "lib/text/JsonValue.h"
#include "renderer/formats/GltfModel.h"

namespace {

// The bytes a URI names: a base64 data URI of either buffer media type, the
// file as written, or the file beside the glTF file.
void LoadUri(const char *uri, const char *path, axList<uint8_t> &bytes) {
	if (axGltfModel::DecodeDataUri(uri, "application/octet-stream", bytes) > 0 ||
		axGltfModel::DecodeDataUri(uri, "application/gltf-buffer", bytes) > 0 ||
		axGltfModel::LoadBufferFile(uri, bytes) > 0) {
		return;
	}
	if (!path) {
		axLib::common->Warning("Load GLTF buffer absolute uri file fail: %s", uri);
		return;
	}
	axStr relative = path;
	relative.StripFilename();
	relative.AppendPath(uri);
	axLib::common->Warning("Load GLTF buffer absolute uri file fail: '%s', try relative path: '%s'", uri,
		relative.Text());
	if (axGltfModel::LoadBufferFile(relative.Text(), bytes) <= 0) {
		axLib::common->Warning("Load GLTF buffer relative uri file fail: %s", relative.Text());
	}
}

}

// A buffer holds the bytes found, cut to its byteLength; a shorter find is
// not lengthened, so that no accessor reads bytes that were never there.
int axGltfModel::ReadBuffers(const char *path) {
	const JSONValue &member = document->GetMember("buffers");
	if (!member.GetBool()) {
		return -1;
	}
	const int n = member.Size();
	if (n < 1) {
		buffers.Clear();
		return n;
	}
	buffers.SetNum(n);
	for (int i = 0; i < n; i++) {
		const JSONValue &element = member.GetElement(i);
		gltfBuffer_t &buffer = buffers[i];
		buffer = gltfBuffer_t();
		buffer.byteLength = element.GetMember("byteLength").GetInt();
		const char *name = element.GetMember("name").GetString();
		buffer.name = name ? name : "";
		const char *uri = element.GetMember("uri").GetString();
		if (!uri) {
			continue;
		}
		LoadUri(uri, path, buffer.data);
		const int held = buffer.data.Num() < buffer.byteLength ? buffer.data.Num() : buffer.byteLength;
		buffer.data.SetNum(held > 0 ? held : 0);
		if (held < buffer.byteLength) {
			axLib::common->Printf("GLTF buffer %d holds %d of its %d bytes\n", i, held, buffer.byteLength);
		}
	}
	return n;
}

int axGltfModel::DecodeDataUri(const char *uri, const char *mediaType, axList<uint8_t> &bytes) {
	bytes.Clear();
	axStr prefix = "data:";
	prefix += mediaType;
	prefix += ";base64,";
	if (axStr::CompareNoCaseN(uri, prefix.Text(), prefix.Length()) != 0) {
		return -1;
	}
	const axBase64 text(uri + prefix.Length());
	const int room = text.DecodeLength();
	if (room < 1) {
		return 0;
	}
	bytes.SetNum(room);
	bytes.SetNum(text.Decode(&bytes[0]));
	return bytes.Num();
}

int axGltfModel::LoadBufferFile(const char *path, axList<uint8_t> &bytes) {
	bytes.Clear();
	axFile *f = axLib::fileSystem->OpenFileRead(path);
	if (!f) {
		return -1;
	}
	const int length = f->Length();
	if (length < 1) {
		axLib::fileSystem->CloseFile(f);
		return -1;
	}
	bytes.SetNum(length);
	bytes.SetNum(f->Read(&bytes[0], length) == length ? length : 0);
	axLib::fileSystem->CloseFile(f);
	return bytes.Num() > 0 ? length : -1;
}
