// The adaptive Huffman compressor.
#ifndef VORN3_FRAMEWORK_COMPRESSOR_COMPRESSORHUFFMAN_H
#define VORN3_FRAMEWORK_COMPRESSOR_COMPRESSORHUFFMAN_H

#include <cstdint>

#include "framework/compressor/CompressorNone.h"

// Adaptive Huffman coding of bytes: coder and decoder grow the same tree as
// the data flows, so no table is stored. A byte seen for the first time is
// sent as the code of the not-yet-transmitted leaf and its 8 bits.
class axCompressor_Huffman : public axCompressor_None {
public:
	static constexpr int SYMBOL_NYT = 256;
	static constexpr int SYMBOL_INTERNAL = 257;
	// More than the 513 nodes the tree can need (NYT and two per byte value).
	static constexpr int POOL_SIZE = 768;

	union huffmanCell_t;
	struct huffmanNode_t {
		huffmanNode_t *left;
		huffmanNode_t *right;
		huffmanNode_t *parent;
		// The list runs from the NYT leaf toward higher weights.
		huffmanNode_t *next;
		huffmanNode_t *prev;
		// Shared by the adjacent nodes of one weight; holds the last of them.
		huffmanCell_t *leaderCell;
		int weight;
		int symbol;
	};
	union huffmanCell_t {
		huffmanNode_t *leader;
		huffmanCell_t *nextFree;
	};

	void Init(axFile *file, bool compress, int wordLength) override;
	void FinishCompress() override;
	float GetCompressionRatio() const override;

	int Read(void *buffer, int len) override;
	int Write(const void *buffer, int len) override;

	const huffmanNode_t *ListHead() const { return listHead; }
	const huffmanNode_t *Root() const { return root; }
	int NodesUsed() const { return nodesUsed; }

private:
	static constexpr int BUFFER_SIZE = 65536;

	huffmanNode_t *NewNode(int symbol, int weight);
	huffmanCell_t *NewCell(huffmanNode_t *leader);
	void FreeCell(huffmanCell_t *cell);

	void Transmit(int symbol);
	void AddSymbol(int symbol);
	void Increment(huffmanNode_t *node);
	void SwapInTree(huffmanNode_t *a, huffmanNode_t *b);
	static void SwapInList(huffmanNode_t *a, huffmanNode_t *b);

	void PutBit(int bit);
	// Reads the next block of the stream when bitPos has entered it.
	void LoadBlock();
	int GetBit();
	int DecodeSymbol();

	uint8_t codeBuffer[BUFFER_SIZE];
	int bitPos = 0;
	int bytesFromFile = 0;
	int blockNumber = 0;
	int nodesUsed = 0;
	int cellsUsed = 0;
	int compressedSize = 0;
	int uncompressedSize = 0;
	huffmanNode_t *root = nullptr;
	huffmanNode_t *listHead = nullptr;
	huffmanNode_t *symbolLeaf[257];
	huffmanCell_t *freeCells = nullptr;
	huffmanNode_t nodePool[POOL_SIZE];
	huffmanCell_t cellPool[POOL_SIZE];
};

#endif
