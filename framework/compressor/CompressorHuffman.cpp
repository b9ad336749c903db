// Adaptive Huffman coding: the tree both sides grow, and the bits sent.
#include "framework/compressor/CompressorHuffman.h"

#include <cstring>
#include <utility>

// Codes bytes with a tree that changes after each one: Write sends a byte through Transmit and
// then calls AddSymbol, while Read decodes a byte and then makes the same AddSymbol call. That
// order keeps both trees equal, because the decoder knows a byte only after decoding it. The nodes
// also form a list ordered by weight, which Increment uses to find a node's new place before its
// weight grows. FinishCompress must end the writing, or the last bits stay in codeBuffer.
void axCompressor_Huffman::Init(axFile *f, bool c, int length) {
	axCompressor_None::Init(f, c, length);
	bitPos = bytesFromFile = blockNumber = 0;
	nodesUsed = cellsUsed = 0;
	compressedSize = uncompressedSize = 0;
	std::memset(symbolLeaf, 0, sizeof(symbolLeaf));
	std::memset(nodePool, 0, sizeof(nodePool));
	std::memset(cellPool, 0, sizeof(cellPool));
	std::memset(codeBuffer, 0, sizeof(codeBuffer));
	freeCells = nullptr;
	// A lone NYT leaf is the whole tree at first. Its code has no bits, so the first byte goes out
	// as just its 8 plain bits.
	root = listHead = symbolLeaf[SYMBOL_NYT] = NewNode(SYMBOL_NYT, 0);
}

axCompressor_Huffman::huffmanNode_t *axCompressor_Huffman::NewNode(int symbol, int weight) {
	huffmanNode_t *node = &nodePool[nodesUsed++];
	*node = huffmanNode_t{};
	node->symbol = symbol;
	node->weight = weight;
	return node;
}

axCompressor_Huffman::huffmanCell_t *axCompressor_Huffman::NewCell(huffmanNode_t *leader) {
	huffmanCell_t *cell;
	// Increment gives up and takes cells all the time, so used ones are taken again before the
	// pool is touched.
	if (freeCells) {
		cell = freeCells;
		freeCells = cell->nextFree;
	} else {
		cell = &cellPool[cellsUsed++];
	}
	cell->leader = leader;
	return cell;
}

void axCompressor_Huffman::FreeCell(huffmanCell_t *cell) {
	// The link shares its storage with leader, so the cell's leader is gone from here on.
	cell->nextFree = freeCells;
	freeCells = cell;
}

// Exchanges the places of two nodes together with their subtrees, as the child pointers stay
// untouched. Neither may be an ancestor of the other, or the tree would contain a loop.
void axCompressor_Huffman::SwapInTree(huffmanNode_t *a, huffmanNode_t *b) {
	if (a->parent) {
		if (a->parent->left == a) {
			a->parent->left = b;
		} else {
			a->parent->right = b;
		}
	} else {
		root = b;
	}
	if (b->parent) {
		if (b->parent->left == b) {
			b->parent->left = a;
		} else {
			b->parent->right = a;
		}
	} else {
		root = a;
	}
	std::swap(a->parent, b->parent);
}

void axCompressor_Huffman::SwapInList(huffmanNode_t *a, huffmanNode_t *b) {
	std::swap(a->next, b->next);
	std::swap(a->prev, b->prev);
	// When b directly follows a, the swap leaves b->next pointing to b and a->prev to a. The next
	// link is corrected here, the prev link below.
	if (a->next == a) {
		a->next = b;
	}
	if (b->next == b) {
		b->next = a;
	}
	// Relinking in this order also mends the neighbours' self-links.
	if (a->next) {
		a->next->prev = a;
	}
	if (b->next) {
		b->next->prev = b;
	}
	if (a->prev) {
		a->prev->next = a;
	}
	if (b->prev) {
		b->prev->next = b;
	}
}

void axCompressor_Huffman::Increment(huffmanNode_t *node) {
	if (!node) {
		// AddSymbol passes null when the new internal node has become the root.
		return;
	}
	// An equal weight ahead means the node is not the last of its group. Trading places with the
	// leader first lets its weight grow without breaking the list order. If the leader is the
	// node's own parent, only the list places are swapped.
	if (node->next && node->next->weight == node->weight) {
		huffmanNode_t *leader = node->leaderCell->leader;
		if (leader != node->parent) {
			SwapInTree(leader, node);
		}
		SwapInList(leader, node);
	}
	// The node now leaves its group: the one before it becomes the leader, or the cell is released
	// if the group is empty.
	if (node->prev && node->prev->weight == node->weight) {
		node->leaderCell->leader = node->prev;
	} else {
		node->leaderCell->leader = nullptr;
		FreeCell(node->leaderCell);
	}
	node->weight++;
	// The node enters the next group at its low end, so that group's leader stays as it is.
	if (node->next && node->next->weight == node->weight) {
		node->leaderCell = node->next->leaderCell;
	} else {
		node->leaderCell = NewCell(node);
	}
	if (node->parent) {
		Increment(node->parent);
		// If the parent now stands directly before its child, the two change places, and a leader
		// entry naming the child passes to the parent.
		if (node->prev == node->parent) {
			SwapInList(node, node->parent);
			if (node->leaderCell->leader == node) {
				node->leaderCell->leader = node->parent;
			}
		}
	}
}

void axCompressor_Huffman::AddSymbol(int symbol) {
	if (symbolLeaf[symbol]) {
		Increment(symbolLeaf[symbol]);
		return;
	}
	huffmanNode_t *nyt = symbolLeaf[SYMBOL_NYT];
	huffmanNode_t *leaf = NewNode(symbol, 1);
	huffmanNode_t *internal = NewNode(SYMBOL_INTERNAL, 1);

	// The list becomes NYT, leaf, internal, then the former followers. Both new nodes have weight
	// 1 and join an existing group of that weight, whose leader remains valid.
	internal->next = nyt->next;
	if (nyt->next) {
		nyt->next->prev = internal;
		if (nyt->next->weight == 1) {
			internal->leaderCell = nyt->next->leaderCell;
		}
	}
	if (!internal->leaderCell) {
		internal->leaderCell = NewCell(internal);
	}
	internal->prev = leaf;
	leaf->next = internal;
	leaf->prev = nyt;
	nyt->next = leaf;
	leaf->leaderCell = internal->leaderCell;

	if (nyt->parent) {
		if (nyt->parent->left == nyt) {
			nyt->parent->left = internal;
		} else {
			nyt->parent->right = internal;
		}
	} else {
		root = internal;
	}
	// The internal node takes the place of NYT in the tree, with NYT on the left and the new leaf
	// on the right, so the NYT code grows by one bit.
	internal->left = nyt;
	internal->right = leaf;
	internal->parent = nyt->parent;
	nyt->parent = internal;
	leaf->parent = internal;

	symbolLeaf[symbol] = leaf;
	// The internal node already has its weight of 1, so counting starts at its parent.
	Increment(internal->parent);
}

void axCompressor_Huffman::PutBit(int bit) {
	uint8_t &byte = codeBuffer[bitPos >> 3];
	if ((bitPos & 7) == 0) {
		// Clears what an earlier block left in the byte, since bits are only ORed in.
		byte = 0;
	}
	byte |= static_cast<uint8_t>(bit << (bitPos & 7));
	bitPos++;
}

void axCompressor_Huffman::LoadBlock() {
	// While reading, bitPos counts from the start of the stream and is not wrapped; bit 524288 is
	// the first of block 1. If the file gives nothing, bytesFromFile stays put and Read stops.
	if (bitPos / (BUFFER_SIZE * 8) != blockNumber) {
		const int count = file ? file->Read(codeBuffer, BUFFER_SIZE) : 0;
		if (count > 0) {
			bytesFromFile += count;
		}
		blockNumber++;
	}
}

int axCompressor_Huffman::GetBit() {
	LoadBlock();
	const int bit = (codeBuffer[(bitPos >> 3) & (BUFFER_SIZE - 1)] >> (bitPos & 7)) & 1;
	bitPos++;
	return bit;
}

void axCompressor_Huffman::Transmit(int symbol) {
	const huffmanNode_t *node = symbolLeaf[symbol] ? symbolLeaf[symbol] : symbolLeaf[SYMBOL_NYT];
	// The path is found leaf upward and sent root downward.
	int path[POOL_SIZE];
	int depth = 0;
	for (; node->parent; node = node->parent) {
		path[depth++] = node->parent->right == node ? 1 : 0;
	}
	while (depth > 0) {
		PutBit(path[--depth]);
	}
	if (!symbolLeaf[symbol]) {
		// The high bit goes first, matching the shift in DecodeSymbol.
		for (int i = 7; i >= 0; i--) {
			PutBit((symbol >> i) & 1);
		}
	}
}

int axCompressor_Huffman::Write(const void *buffer, int len) {
	if (!compress || len <= 0) {
		return 0;
	}
	const uint8_t *bytes = static_cast<const uint8_t *>(buffer);
	for (int i = 0; i < len; i++) {
		Transmit(bytes[i]);
		AddSymbol(bytes[i]);
		// Flushing at half the buffer leaves ample room for the next code. The unfinished byte
		// moves to the front: at bitPos 262157, 32769 bytes are written and 5 bits remain.
		if ((bitPos >> 3) > BUFFER_SIZE / 2) {
			const int whole = bitPos >> 3;
			if (file) {
				file->Write(codeBuffer, whole);
			}
			codeBuffer[0] = codeBuffer[whole];
			bitPos &= 7;
			compressedSize += whole;
		}
	}
	uncompressedSize += len;
	return len;
}

void axCompressor_Huffman::FinishCompress() {
	if (!compress) {
		return;
	}
	// Rounds up to whole bytes: 13 bits take 2 bytes, and 16 bits also take 2. With bitPos then at
	// 0, another call writes nothing.
	bitPos += 7;
	const int whole = bitPos >> 3;
	if (whole > 0 && file) {
		file->Write(codeBuffer, whole);
	}
	compressedSize += whole;
	bitPos = 0;
}

int axCompressor_Huffman::DecodeSymbol() {
	const huffmanNode_t *node = root;
	while (node) {
		if (node->symbol == SYMBOL_INTERNAL) {
			node = GetBit() ? node->right : node->left;
		} else if (node->symbol == SYMBOL_NYT) {
			int symbol = 0;
			for (int i = 0; i < 8; i++) {
				symbol = (symbol << 1) | GetBit();
			}
			return symbol;
		} else {
			return node->symbol;
		}
	}
	return 0;
}

int axCompressor_Huffman::Read(void *buffer, int len) {
	if (compress || len < 1) {
		return 0;
	}
	// Position 0 means nothing has been decoded yet. LoadBlock acts only on a change of block, so
	// the first one is loaded here.
	if (bitPos == 0) {
		const int count = file ? file->Read(codeBuffer, BUFFER_SIZE) : 0;
		bytesFromFile = count > 0 ? count : 0;
		blockNumber = 0;
	}
	uint8_t *bytes = static_cast<uint8_t *>(buffer);
	int produced = 0;
	// A symbol starts only in a byte that came from the file (the next block
	// is loaded first): the padding after the last one decodes to nothing.
	while (produced < len) {
		LoadBlock();
		if (bytesFromFile <= (bitPos >> 3)) {
			break;
		}
		const int symbol = DecodeSymbol();
		bytes[produced++] = static_cast<uint8_t>(symbol);
		AddSymbol(symbol);
	}
	// Assigned rather than added, because bitPos already covers all earlier reads.
	compressedSize = bitPos >> 3;
	uncompressedSize += produced;
	return produced;
}

float axCompressor_Huffman::GetCompressionRatio() const {
	if (uncompressedSize == 0) {
		return 0.0f;
	}
	return static_cast<float>(uncompressedSize - compressedSize) * 100.0f / static_cast<float>(uncompressedSize);
}

axCompressor *axCompressor::AllocHuffman() {
	return new axCompressor_Huffman;
}
