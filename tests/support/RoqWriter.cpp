// Writing RoQ chunks, codebooks and frames, and the code streams of their cells.
#include "tests/support/RoqWriter.h"

// Builds RoQ data in memory. A code stream reserves a word at its first code and patches it for
// the next seven, so bytes appended meanwhile land behind the word. The frame helpers return such
// streams, which the writer, like its other bodies, puts behind an eight-byte header, the
// signature chunk first. The last function computes expected colours.
void axRoqCodeStream::Code(int code) {
	if (codesInWord == 8) {
		wordAt = bytes.size();
		bytes.append(2, '\0');
		codesInWord = 0;
	}
	// The first code of a word takes bits 15 and 14, the eighth bits 1 and 0: a lone 3 gives
	// 0xc000, stored as 00 c0.
	const int shift = 2 * (7 - codesInWord);
	int word = static_cast<uint8_t>(bytes[wordAt]) | (static_cast<uint8_t>(bytes[wordAt + 1]) << 8);
	word |= (code & 3) << shift;
	bytes[wordAt] = static_cast<char>(word & 0xff);
	bytes[wordAt + 1] = static_cast<char>(word >> 8);
	codesInWord++;
}

void axRoqCodeStream::Byte(int value) {
	bytes.push_back(static_cast<char>(value));
}

axRoqWriter::axRoqWriter(int frameRateByte) {
	Chunk(0x1084, std::string(), frameRateByte, 0xffffff);
}

void axRoqWriter::Chunk(int kind, const std::string &body, int argument, int size) {
	const uint32_t length = size < 0 ? static_cast<uint32_t>(body.size()) : static_cast<uint32_t>(size);
	const uint8_t header[8] = {static_cast<uint8_t>(kind), static_cast<uint8_t>(kind >> 8),
		static_cast<uint8_t>(length), static_cast<uint8_t>(length >> 8), static_cast<uint8_t>(length >> 16),
		static_cast<uint8_t>(length >> 24), static_cast<uint8_t>(argument), static_cast<uint8_t>(argument >> 8)};
	bytes.append(reinterpret_cast<const char *>(header), 8);
	bytes += body;
}

void axRoqWriter::Info(int width, int height) {
	const char body[8] = {static_cast<char>(width), static_cast<char>(width >> 8), static_cast<char>(height),
		static_cast<char>(height >> 8), 8, 0, 4, 0};
	// The length is given because the body holds zero bytes, which would end a C string early.
	Chunk(0x1001, std::string(body, 8));
}

void axRoqWriter::Codebook(const std::vector<roqCell2_t> &cells2, const std::vector<roqCell4_t> &cells4) {
	std::string body;
	for (const roqCell2_t &cell : cells2) {
		body.append(reinterpret_cast<const char *>(cell.data()), cell.size());
	}
	for (const roqCell4_t &cell : cells4) {
		body.append(reinterpret_cast<const char *>(cell.data()), cell.size());
	}
	Chunk(0x1002, body, static_cast<int>(((cells2.size() & 0xff) << 8) | (cells4.size() & 0xff)));
}

// The means are packed as two's complement bytes: -1 and 2 give 0xff02.
void axRoqWriter::Frame(const std::string &codeStream, int meanX, int meanY) {
	Chunk(0x1011, codeStream, ((meanX & 0xff) << 8) | (meanY & 0xff));
}

std::string RoqCellFrame(int width, int height, const std::function<int(int column, int row)> &cellAt) {
	axRoqCodeStream stream;
	// Whole 16 x 16 blocks are written, so a width of 24 also asks cellAt for columns 12 to 15.
	for (int y = 0; y < height; y += 16) {
		for (int x = 0; x < width; x += 16) {
			for (int block = 0; block < 4; block++) {
				const int bx = x + (block & 1) * 8;
				const int by = y + (block >> 1) * 8;
				stream.Code(3);
				for (int quarter = 0; quarter < 4; quarter++) {
					const int qx = bx + (quarter & 1) * 4;
					const int qy = by + (quarter >> 1) * 4;
					stream.Code(3);
					for (int cell = 0; cell < 4; cell++) {
						stream.Byte(cellAt((qx + (cell & 1) * 2) / 2, (qy + (cell >> 1) * 2) / 2));
					}
				}
			}
		}
	}
	return stream.Bytes();
}

std::string RoqKeepFrame(int width, int height) {
	axRoqCodeStream stream;
	for (int block = 0; block < (width / 8) * (height / 8); block++) {
		stream.Code(0);
	}
	return stream.Bytes();
}

uint32_t RoqTablePixel(int y, int u, int v) {
	auto clamp = [](int c) { return c < 0 ? 0 : (c > 255 ? 255 : c); };
	// Luma in 64ths, its top bits repeated below: 255 gives 16383, which shifts back to 255.
	const int yt = (y << 6) | (y >> 2);
	const int xu = 2 * u - 255;
	const int xv = 2 * v - 255;
	const int red = clamp((yt + static_cast<int>(45.364 * xv + 32)) >> 6);
	// The two chroma terms are truncated separately; summing them first could change the result by
	// one. For y, u and v all 0: (2935 + 5986) >> 6 = 139.
	const int green =
		clamp((yt + static_cast<int>(-11.51248 * xu) + static_cast<int>(-23.35248 * xv + 32)) >> 6);
	const int blue = clamp((yt + static_cast<int>(57.204 * xu + 32)) >> 6);
	return static_cast<uint32_t>(red) | (green << 8) | (blue << 16);
}
