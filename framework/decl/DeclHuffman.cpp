// The fixed Huffman code of declaration texts: its tree, the coding and
// decoding, and the frequency listing.
#include "framework/decl/DeclHuffman.h"

#include <cstdint>

#include "framework/Common.h"

namespace axDeclHuffman {
namespace {

// Byte counts of typical declaration text; every byte value counts at
// least once, so every byte has a code.
int huffmanFrequencies[256] = {
	1, 1, 1, 1, 1, 1, 1, 1,
	1, 495542, 217767, 2, 1, 162142, 1, 1,
	1, 1, 1, 1, 1, 1, 1, 1,
	1, 1, 1, 1, 1, 1, 1, 1,
	300544, 221, 100146, 90, 7, 146, 10, 2329,
	17671, 307, 55, 407, 127582, 10791, 58451, 139664,
	131040, 114819, 145752, 94972, 86973, 16356, 15329, 16696,
	5559, 85051, 211, 27298, 51, 1771, 7713, 2,
	48, 22103, 11448, 254, 21236, 43095, 35, 8584,
	234, 2, 2426, 34593, 738, 353, 73677, 21279,
	16581, 942, 115, 60426, 5006, 2, 62, 4597,
	2, 147, 1185, 83, 18125, 2, 2, 77143,
	1, 279022, 74928, 129599, 155941, 369681, 58639, 71712,
	31248, 489, 40369, 22853, 132513, 764, 177821, 259717,
	133183, 21291, 151260, 147158, 246387, 11609, 272, 4844,
	37442, 31986, 10249, 23069, 1, 23069, 1, 1,
	1, 1, 1, 1, 1, 1, 1, 1,
	1, 1, 1, 1, 1, 1, 1, 1,
	1, 1, 1, 1, 1, 1, 1, 1,
	1, 1, 1, 1, 1, 1, 1, 1,
	1, 1, 1, 1, 1, 1, 1, 1,
	1, 1, 1, 1, 1, 1, 1, 1,
	1, 1, 1, 1, 1, 1, 1, 1,
	1, 1, 1, 1, 1, 1, 1, 1,
	1, 1, 1, 1, 1, 1, 1, 1,
	1, 1, 1, 1, 1, 1, 1, 1,
	1, 1, 1, 1, 1, 1, 1, 1,
	1, 1, 1, 1, 1, 1, 1, 1,
	1, 1, 1, 1, 1, 1, 1, 1,
	1, 1, 1, 1, 1, 1, 1, 1,
	1, 1, 1, 1, 1, 1, 1, 1,
	1, 1, 1, 1, 1, 1, 1, 1,
};

struct Node {
	int symbol;
	int frequency;
	Node *next;
	Node *children[2];
};

struct Code {
	uint32_t bits[8];
	int numBits;
};

// 256 leaves and 255 inner nodes; the root is the last node made.
Node nodes[511];
Node *root = nullptr;
Code codes[256];
int maxHuffmanBits = 0;
int64_t totalUncompressed = 0;
int64_t totalCompressed = 0;

// Inserts before the first node that is not less frequent, so among equal
// frequencies the later node comes first.
void InsertSorted(Node *&head, Node *node) {
	Node **link = &head;
	while (*link && (*link)->frequency < node->frequency) {
		link = &(*link)->next;
	}
	node->next = *link;
	*link = node;
}

void AssignCodes(const Node *node, const Code &code) {
	if (node->symbol >= 0) {
		codes[node->symbol] = code;
		if (code.numBits > maxHuffmanBits) {
			maxHuffmanBits = code.numBits;
		}
		return;
	}
	for (int bit = 0; bit < 2; bit++) {
		Code child = code;
		if (bit) {
			child.bits[code.numBits >> 5] |= 1u << (code.numBits & 31);
		}
		child.numBits = code.numBits + 1;
		AssignCodes(node->children[bit], child);
	}
}

} // namespace

void SetupHuffman() {
	Node *head = nullptr;
	for (int i = 0; i < 256; i++) {
		nodes[i] = Node{i, huffmanFrequencies[i], nullptr, {nullptr, nullptr}};
		InsertSorted(head, &nodes[i]);
	}
	for (int i = 256; i < 511; i++) {
		Node *a = head;
		Node *b = a->next;
		head = b->next;
		nodes[i] = Node{-1, a->frequency + b->frequency, nullptr, {a, b}};
		InsertSorted(head, &nodes[i]);
	}
	root = head;
	maxHuffmanBits = 0;
	AssignCodes(root, Code{});
}

void Shutdown() {
	root = nullptr;
}

int MaxBits() {
	return maxHuffmanBits;
}

// Bits go into each byte from bit 0 upward, as a bit message writes them.
int HuffmanCompressText(const char *text, int textLength, unsigned char *out, int maxOutBytes) {
	uint64_t pending = 0;
	int pendingBits = 0;
	int size = 0;
	for (int i = 0; i < textLength; i++) {
		const Code &code = codes[static_cast<unsigned char>(text[i])];
		for (int done = 0; done < code.numBits;) {
			const int take = code.numBits - done < 32 ? code.numBits - done : 32;
			const uint64_t bits = code.bits[done >> 5] & (take == 32 ? 0xffffffffu : (1u << take) - 1u);
			pending |= bits << pendingBits;
			pendingBits += take;
			done += take;
			while (pendingBits >= 8 && size < maxOutBytes) {
				out[size++] = static_cast<unsigned char>(pending);
				pending >>= 8;
				pendingBits -= 8;
			}
		}
	}
	if (pendingBits > 0 && size < maxOutBytes) {
		out[size++] = static_cast<unsigned char>(pending);
	}
	totalUncompressed += textLength;
	totalCompressed += size;
	return size;
}

void DecompressText(char *out, int length, const unsigned char *in, int inLength) {
	const int totalBits = inLength * 8;
	int bit = 0;
	for (int i = 0; i < length; i++) {
		const Node *node = root;
		while (node->symbol < 0) {
			// Past the coded bits the walk reads ones, so it still ends at a leaf.
			const int value = bit < totalBits ? (in[bit >> 3] >> (bit & 7)) & 1 : 1;
			node = node->children[value];
			bit++;
		}
		out[i] = static_cast<char>(node->symbol);
	}
	out[length] = '\0';
}

void ListFrequencies_f(const axCmdArgs &) {
	const int ratio = totalUncompressed ? static_cast<int>(totalCompressed * 100 / totalUncompressed) : 100;
	axLib::common->Printf("// compression ratio = %d%%\n", ratio);
	axLib::common->Printf("static int huffmanFrequencies[] = {\n");
	for (int i = 0; i < 256; i += 8) {
		const int *f = &huffmanFrequencies[i];
		axLib::common->Printf("\t0x%08x, 0x%08x, 0x%08x, 0x%08x, 0x%08x, 0x%08x, 0x%08x, 0x%08x,\n", f[0], f[1], f[2], f[3],
			f[4], f[5], f[6], f[7]);
	}
	axLib::common->Printf("}\n");
}

} // namespace axDeclHuffman
