// The binary glTF container: its header and chunks.
#include <cstring>

#include "framework/Common.h"
#include "framework/filesystem/File.h"
#include "framework/filesystem/FileSystem.h"
#include "lib/text/Lexer.h"
#include "renderer/formats/GltfModel.h"

namespace {

// Reads a binary glTF file front to back: header, JSON chunk, then binary chunk. LoadGLB drives
// the two readers through the shared file member and one reused chunk, passes the JSON text to
// Parse, and puts the binary bytes into buffer 0. The readers continue from the current file
// position, so their order cannot change. Every failure after opening ends in Clear, which closes
// the file.
int BytesLeft(axFile *file) {
	return file->Length() - file->Tell();
}

}

int axGltfModel::ReadGlbHeader(glbHeader_t &header) {
	const int left = BytesLeft(file);
	if (left < 12) {
		axLib::common->Warning("Unexpected end of file(%d/12 bytes).", left);
		return -1;
	}
	file->ReadUnsignedInt(header.magic);
	file->ReadUnsignedInt(header.version);
	file->ReadUnsignedInt(header.length);
	return 12;
}

// A chunk's data is read only when the file holds all of it, so a length
// past the file's end allocates nothing and reads 0 bytes.
int axGltfModel::ReadGlbChunk(glbChunk_t &chunk, int parts) {
	if (parts <= 0) {
		parts = 3;
	}
	int read = 0;
	if (parts & 1) {
		if (BytesLeft(file) < 8) {
			// A header cut short gives 0 whatever parts asks for, and the data is not tried.
			return 0;
		}
		file->ReadUnsignedInt(chunk.length);
		file->ReadUnsignedInt(chunk.type);
		read = 8;
	}
	if (parts & 2) {
		chunk.data.Clear();
		// The length stays unsigned here, so 0xFFFFFFFF counts as too long and not as -1. An empty
		// chunk leaves before &chunk.data[0] is formed.
		if (chunk.length == 0 || chunk.length > static_cast<uint32_t>(BytesLeft(file))) {
			return read;
		}
		chunk.data.SetNum(static_cast<int>(chunk.length));
		read += file->Read(&chunk.data[0], static_cast<int>(chunk.length));
	}
	return read;
}

bool axGltfModel::LoadGLB(const char *fileName, int readLevel) {
	Clear();
	file = axLib::fileSystem->OpenFileRead(fileName);
	if (!file) {
		axLib::common->Warning("Load GLB file fail: %s", fileName);
		return false;
	}
	const auto fail = [this](const char *fmt, const char *name, uint32_t a = 0, uint32_t b = 0) {
		axLib::common->Warning(fmt, name, a, b);
		Clear();
		return false;
	};
	glbHeader_t header;
	if (ReadGlbHeader(header) < 1) {
		return fail("Read GLB header error in '%s'", fileName);
	}
	if (header.magic != GLB_MAGIC) {
		return fail("GLB header magic not match in '%s': 0x%X != 0x%X", fileName, header.magic, GLB_MAGIC);
	}
	// The lengths must be equal, so trailing bytes refuse the file as a truncated one does.
	if (header.length != static_cast<uint32_t>(file->Length())) {
		return fail("GLB header length not match in '%s': %d != %d", fileName, header.length,
			static_cast<uint32_t>(file->Length()));
	}
	glbChunk_t chunk;
	if (ReadGlbChunk(chunk, 1) < 1) {
		return fail("Read GLB json chunk error in '%s'", fileName);
	}
	if (chunk.type != GLB_CHUNK_JSON) {
		return fail("GLB first chunk is not json in '%s': 0x%X != 0x%X", fileName, chunk.type, GLB_CHUNK_JSON);
	}
	// Uses the length that the header read left in the same chunk.
	if (ReadGlbChunk(chunk, 2) < 1) {
		return fail("Read GLB json chunk data error in '%s'", fileName);
	}
	int textLength = chunk.data.Num();
	// Trailing spaces pad the JSON chunk; "{} " followed by one more space leaves a textLength of
	// 2.
	while (textLength > 0 && chunk.data[textLength - 1] == ' ') {
		textLength--;
	}
	{
		// The inner scope ends the lexer before the binary read refills chunk.data, the memory it
		// was loaded from.
		axLexer lexer;
		if (!lexer.LoadMemory(reinterpret_cast<const char *>(&chunk.data[0]), textLength, fileName, 1)) {
			return fail("Load GLB json chunk data error in '%s'", fileName);
		}
		if (!Parse(lexer, readLevel, fileName)) {
			// Parse has already reported its error, so fail and its second message are not used.
			Clear();
			return false;
		}
	}
	if (ReadGlbChunk(chunk, 1) < 1) {
		return fail("Read GLB bin chunk error in '%s'", fileName);
	}
	if (chunk.type != GLB_CHUNK_BIN) {
		return fail("GLB second chunk is not bin in '%s': 0x%X != 0x%X", fileName, chunk.type, GLB_CHUNK_BIN);
	}
	if (ReadGlbChunk(chunk, 2) < 1) {
		return fail("Read GLB bin chunk data error in '%s'", fileName);
	}
	// Element 0 exists because Parse refuses a document whose buffers section is missing or empty.
	gltfBuffer_t &buffer = buffers[0];
	// A chunk of 1024 bytes for a byteLength of 1022 keeps 1022, dropping padding; a negative
	// byteLength keeps none.
	const int held = chunk.data.Num() < buffer.byteLength ? chunk.data.Num() : buffer.byteLength;
	buffer.data = chunk.data;
	buffer.data.SetNum(held > 0 ? held : 0);
	if (held < buffer.byteLength) {
		axLib::common->Printf("GLTF buffer %d holds %d of its %d bytes\n", 0, held, buffer.byteLength);
	}
	axLib::fileSystem->CloseFile(file);
	file = nullptr;
	return true;
}
