// RoQ files written chunk by chunk for tests, and their frames' code streams.
#ifndef VORN3_TESTS_SUPPORT_ROQWRITER_H
#define VORN3_TESTS_SUPPORT_ROQWRITER_H

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// The code stream of one vector-quantised RoQ frame: 2-bit codes packed
// into 16-bit little-endian words, most significant first, each word placed
// where its first code is used, with the bytes each code needs after it.
class axRoqCodeStream {
public:
	void Code(int code);
	void Byte(int value);
	const std::string &Bytes() const { return bytes; }

private:
	std::string bytes;
	size_t wordAt = 0;
	int codesInWord = 8;
};

// A 2 x 2 codebook vector: luma of the top-left, top-right, bottom-left and
// bottom-right pixels, then the shared U and V.
typedef std::array<uint8_t, 6> roqCell2_t;
// A 4 x 4 codebook vector: the 2 x 2 vectors of its four quarters.
typedef std::array<uint8_t, 4> roqCell4_t;

// RoQ files written chunk by chunk: the signature first, then whatever
// chunks the test asks for, valid or not.
class axRoqWriter {
public:
	explicit axRoqWriter(int frameRateByte = 30);

	// Any chunk: kind, body and argument; the size is the body's unless given.
	void Chunk(int kind, const std::string &body, int argument = 0, int size = -1);
	void Info(int width, int height);
	// The argument carries the counts as the player reads them (256 as 0).
	void Codebook(const std::vector<roqCell2_t> &cells2, const std::vector<roqCell4_t> &cells4);
	void Frame(const std::string &codeStream, int meanX = 0, int meanY = 0);
	void JPEGFrame(const std::string &jpeg) { Chunk(0x1012, jpeg); }

	std::string bytes;
};

// The simplest whole-picture frame: every 8 x 8 block and every 4 x 4
// quarter split (code 3), each 2 x 2 cell drawn from the vector that
// cellAt(column, row) of the cell names.
std::string RoqCellFrame(int width, int height, const std::function<int(int column, int row)> &cellAt);

// A frame that leaves every block (code 0).
std::string RoqKeepFrame(int width, int height);

// A full-range Y, U, V through the player's colour tables: red, green and
// blue in the low three bytes.
uint32_t RoqTablePixel(int y, int u, int v);

#endif
