// The IQM header and the vertex arrays it points to.
#include <cstring>

#include "framework/Common.h"
#include "framework/filesystem/File.h"
#include "renderer/formats/IqmModel.h"

// Checks an IQM header word by word and then picks the vertex arrays that the readers can use.
// ReadHeader does not seek, so the open file must stand at its start; it fills the shared header
// that FindVertexArrays and NumVertexes work from, so it has to run first. FindVertexArrays walks
// the array records and yields file offsets, with 0 for a kind that is absent or unusable.
int axIqmModel::ReadHeader() {
	const int length = file->Length();
	if (length < 16) {
		axLib::common->Warning("Unexpected end of file(%d < %zu bytes).", length, static_cast<size_t>(16));
		return -1;
	}
	std::memset(&header, 0, sizeof(header));
	file->Read(header.magic, 16);
	if (axStr::CompareNoCaseN(header.magic, "INTERQUAKEMODEL", 15) != 0) {
		axLib::common->Warning("Unexpected magic '%.16s'", header.magic);
		return -1;
	}
	file->ReadUnsignedInt(header.version);
	if (header.version != 1 && header.version != 2) {
		axLib::common->Warning("unsupported IQM version '%u'", header.version);
		return -1;
	}
	file->ReadUnsignedInt(header.filesize);
	if (header.filesize != static_cast<uint32_t>(length)) {
		axLib::common->Warning("IQM file size(%d) != header's file size(%u)", length, header.filesize);
		return -1;
	}
	// The 25 words from flags to ofs_extensions are filled as one run, so the member order in
	// iqmHeader_t must stay the file's order.
	uint32_t *rest = &header.flags;
	for (int i = 0; i < 25; i++) {
		file->ReadUnsignedInt(rest[i]);
	}
	return 124;
}

int axIqmModel::NumVertexes() const {
	return header.num_vertexes > 0x7fffffffu ? 0 : static_cast<int>(header.num_vertexes);
}

// An array is kept only in the forms the readers take and only when all of
// its bytes lie inside the file; a vertex count past 2^31 - 1 leaves none.
bool axIqmModel::FindVertexArrays(iqmVertexArrays_t &arrays) {
	std::memset(&arrays, 0, sizeof(arrays));
	file->Seek(header.ofs_vertexarrays, FS_FROM_START);
	const bool countUsable = header.num_vertexes <= 0x7fffffffu;
	for (uint32_t i = 0; i < header.num_vertexarrays; i++) {
		uint32_t type = 0, flags = 0, format = 0, size = 0, offset = 0;
		file->ReadUnsignedInt(type);
		file->ReadUnsignedInt(flags);
		file->ReadUnsignedInt(format);
		file->ReadUnsignedInt(size);
		file->ReadUnsignedInt(offset);
		// All five words are read before a record is skipped, which leaves the file at the next
		// 20-byte record.
		if (format != IQM_FORMAT_UBYTE && format != IQM_FORMAT_FLOAT) {
			continue;
		}
		// Three floats for 1000 vertexes take 3 * 1000 * 4 = 12000 bytes.
		const uint64_t bytes =
			static_cast<uint64_t>(size) * header.num_vertexes * (format == IQM_FORMAT_FLOAT ? 4u : 1u);
		if (!countUsable || static_cast<uint64_t>(offset) + bytes > static_cast<uint64_t>(file->Length())) {
			continue;
		}
		const bool isFloat = format == IQM_FORMAT_FLOAT;
		uint32_t *slot = nullptr;
		switch (type) {
		case IQM_POSITION:
			slot = isFloat && size == 3 ? &arrays.positions : nullptr;
			break;
		case IQM_TEXCOORD:
			slot = isFloat && size == 2 ? &arrays.texCoords : nullptr;
			break;
		case IQM_NORMAL:
			slot = isFloat && size == 3 ? &arrays.normals : nullptr;
			break;
		case IQM_TANGENT:
			slot = isFloat && size == 4 ? &arrays.tangents : nullptr;
			break;
		case IQM_BLENDINDEXES:
			slot = !isFloat && size == 4 ? &arrays.blendIndexes : nullptr;
			break;
		case IQM_BLENDWEIGHTS:
			slot = !isFloat && size == 4 ? &arrays.blendWeights : nullptr;
			break;
		case IQM_COLOR:
			slot = size == 4 ? (isFloat ? &arrays.floatColors : &arrays.byteColors) : nullptr;
			break;
		default:
			break;
		}
		// When a type occurs twice, the later usable record wins; an unusable one leaves the
		// earlier offset in place.
		if (slot) {
			*slot = offset;
		}
	}
	if (header.num_vertexes == 0) {
		return true;
	}
	// Frames or animations make the blend arrays compulsory, and only byte weights count, so an
	// animated model with float weights is refused.
	const bool animated = header.num_frames != 0 || header.num_anims != 0;
	if (!arrays.positions || !arrays.texCoords || (animated && (!arrays.blendIndexes || !arrays.blendWeights))) {
		axLib::common->Warning("Missing vertex array data");
		return false;
	}
	return true;
}
