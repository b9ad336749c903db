// Writing zip archives with stored and deflated members, and their damaged forms.
#include "tests/support/ZipWriter.h"

#include <zlib.h>

#include "lib/hash/Crc32.h"
#include "tests/support/GameTree.h"

namespace {

// Builds a zip archive in a string. One pass over the members appends each local record and its
// data to the archive, and the matching entry to a separate directory string; the directory then
// follows the members, and the end record gives its size and offset. The damage a member asks for
// changes single fields on the way. Integers go out low byte first, as zip stores them.
void Put16(std::string &out, uint32_t v) {
	out += static_cast<char>(v & 0xff);
	out += static_cast<char>((v >> 8) & 0xff);
}

void Put32(std::string &out, uint32_t v) {
	Put16(out, v & 0xffff);
	Put16(out, v >> 16);
}

std::string RawDeflate(const std::string &bytes) {
	z_stream stream = {};
	// Negative window bits leave out zlib's header and checksum, as zip's method 8 holds a bare
	// deflate stream.
	deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
	// The bound is large enough for a single deflate call with Z_FINISH; total_out then trims the
	// buffer.
	std::string out(deflateBound(&stream, bytes.size()), '\0');
	stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(bytes.data()));
	stream.avail_in = static_cast<uInt>(bytes.size());
	stream.next_out = reinterpret_cast<Bytef *>(&out[0]);
	stream.avail_out = static_cast<uInt>(out.size());
	deflate(&stream, Z_FINISH);
	out.resize(stream.total_out);
	deflateEnd(&stream);
	return out;
}

// 3 August 2004, noon, in DOS form.
constexpr uint32_t DOS_TIME = 12 << 11;
// Years since 1980 from bit 9, the month from bit 5, the day below: 12288 + 256 + 3 = 12547.
constexpr uint32_t DOS_DATE = ((2004 - 1980) << 9) | (8 << 5) | 3;

}

std::string BuildZip(const std::vector<zipMember_t> &members, int declaredCount) {
	std::string archive;
	std::string directory;
	for (const zipMember_t &member : members) {
		const std::string data = member.deflate ? RawDeflate(member.bytes) : member.bytes;
		const uint32_t method = member.deflate ? 8 : 0;
		// Taken over the uncompressed bytes for deflated members too, as zip requires.
		uint32_t crc = CRC32_BlockChecksum(member.bytes.data(), static_cast<int>(member.bytes.size()));
		if (member.wrongCrc) {
			crc ^= 1;
		}
		// Replaces the uncompressed size in both records; the compressed size stays that of the
		// data.
		const uint32_t size = member.declaredSize >= 0 ? static_cast<uint32_t>(member.declaredSize)
													   : static_cast<uint32_t>(member.bytes.size());
		// Read before the local record is appended, so the directory entry points at its
		// signature: 0 for the first member.
		const uint32_t offset = static_cast<uint32_t>(archive.size());
		const bool isDirectory = !member.name.empty() && member.name.back() == '/';

		Put32(archive, member.brokenLocalHeader ? 0x12345678 : 0x04034b50);
		Put16(archive, 20);
		Put16(archive, 0);
		Put16(archive, method);
		Put16(archive, DOS_TIME);
		Put16(archive, DOS_DATE);
		Put32(archive, crc);
		Put32(archive, static_cast<uint32_t>(data.size()));
		Put32(archive, size);
		Put16(archive, static_cast<uint32_t>(member.name.size()));
		Put16(archive, 0);
		archive += member.name;
		archive += data;

		Put32(directory, 0x02014b50);
		Put16(directory, 20);
		Put16(directory, 20);
		Put16(directory, 0);
		Put16(directory, method);
		Put16(directory, DOS_TIME);
		Put16(directory, DOS_DATE);
		Put32(directory, crc);
		Put32(directory, static_cast<uint32_t>(data.size()));
		Put32(directory, size);
		Put16(directory, static_cast<uint32_t>(member.name.size()));
		Put16(directory, 0);
		Put16(directory, 0);
		Put16(directory, 0);
		Put16(directory, 0);
		Put32(directory, isDirectory ? 0x10 : 0);
		Put32(directory, offset);
		directory += member.name;
	}
	const uint32_t count = declaredCount >= 0 ? static_cast<uint32_t>(declaredCount)
											  : static_cast<uint32_t>(members.size());
	const uint32_t directoryOffset = static_cast<uint32_t>(archive.size());
	archive += directory;
	Put32(archive, 0x06054b50);
	Put16(archive, 0);
	Put16(archive, 0);
	// The count on this disk and the total count both carry the declared number.
	Put16(archive, count);
	Put16(archive, count);
	Put32(archive, static_cast<uint32_t>(directory.size()));
	Put32(archive, directoryOffset);
	Put16(archive, 0);
	return archive;
}

void WriteZip(const std::string &path, const std::vector<zipMember_t> &members, int declaredCount) {
	WriteTreeFile(path, BuildZip(members, declaredCount));
}
