// The codings of a RoQ cell and the quadtree slot of a cell.
#ifndef VORN3_TOOLS_ROQ_ROQQUADCEL_H
#define VORN3_TOOLS_ROQ_ROQQUADCEL_H

#include <cstdint>

// The codings of a RoQ cell; the value is the cell's type.
enum roqCoding_t {
	SPLIT = 0, // represented by its four children (always so for 16 x 16 cells)
	FCC = 1,   // a block of the previous reconstruction at the offset in mot
	CCC = 2,   // a 4 x 4 cell of four 2 x 2 codebook entries
	SLD = 3,   // an 8 x 8 cell of one 4 x 4 entry enlarged twice
	PAT = 4,   // a 4 x 4 cell of one 4 x 4 entry
	MOT = 5,   // left as the reconstruction holds it
	DEAD = 6,  // never produced; refused by the writer
	NUM_ROQ_CODINGS = 7
};

// One cell slot of the quadtree over a picture.
struct roqQuadCel_t {
	uint8_t size;		// edge in pixels (16, 8 or 4); 0: not in use this frame
	uint16_t xat;
	uint16_t yat;
	float rmse;		// error of the chosen coding
	uint16_t mot;		// high byte 128 + (xat - source x), low byte 128 + (yat - source y)
	uint16_t cb4Index;
	uint16_t cb2Index[4];	// top-left, top-right, bottom-left, bottom-right
	int32_t type;
	uint8_t unchanged;	// such a cell is always coded MOT
	float snr[6];		// error of each coding tried, 9999 when not tried
};

// Error of a coding not tried, and of a slot not laid out yet.
constexpr float ROQ_UNTRIED = 9999.0f;
constexpr float ROQ_FRESH_RMSE = 999999.0f;

// Bits the size estimate charges for a coding (0 outside the codings).
int RoQ_CodingBits(int type);
// Bytes of a frame: the bit costs of the 8 x 8 and 4 x 4 cells in use,
// shifted right by 3, plus 2.
int RoQ_EstimatedSize(const roqQuadCel_t *cels, int numQuadCels);
// The error average over the cells in use, neither SPLIT nor DEAD, an 8 x 8
// cell weighing four times a 4 x 4 one (not a number without such cells).
float RoQ_AverageError(const roqQuadCel_t *cels, int numQuadCels);
// Slots for a picture: 21 per 16 x 16 square of the size rounded down to 16.
int RoQ_NumQuadCels(int width, int height);

#endif
