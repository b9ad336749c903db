// Sliding-window coding: match search over hash chains, literals and
// matches, byte-wise and word-aligned.
#include "framework/compressor/CompressorLZSS.h"

#include <algorithm>
#include <cstring>

// Cuts the data into blocks and codes each as literal words and references to earlier words of the
// same block. Write gathers bytes and calls CompressBlock when the block is full; FinishCompress
// codes the rest and flushes the bits, so it must end the writing. Read hands out bytes through
// ReadFromBlocks, which calls DecompressBlock for more. Both sides need the same word length,
// since field widths and match limits follow from it. The item format lies in WriteLiteral,
// WriteMatch and ReadItem, which the word-aligned kind replaces.
void axCompressor_LZSS::Init(axFile *f, bool c, int length) {
	// Windows of twice the word length must stay below 31 bits.
	axCompressor_BitStream::Init(f, c, std::min(ClampWordLength(length), 12));
	offsetBits = 11;
	lengthBits = 5;
	// A match costs 1 + 11 + 5 = 17 bits, and this is the smallest number of words with at least
	// that many: 3 at a word length of 8.
	minMatchWords = (wordLength + 16) / wordLength;
	blockSize = 0;
	blockPos = 0;
	damaged = false;
	std::memset(block, 0, sizeof(block));
}

void axCompressor_LZSS_WordAligned::Init(axFile *f, bool c, int length) {
	axCompressor_LZSS::Init(f, c, length);
	// These replace the values set by the base Init, which has to run first because it limits
	// wordLength. At 8 bits the distance takes 16 bits and the length 8.
	offsetBits = 2 * wordLength;
	lengthBits = wordLength;
	minMatchWords = 4;
}

int axCompressor_LZSS::Write(const void *buffer, int len) {
	if (!compress || len < 1) {
		return 0;
	}
	const uint8_t *bytes = static_cast<const uint8_t *>(buffer);
	for (int done = 0; done < len;) {
		// Never takes more than the block has room for; CompressBlock resets blockSize, so the
		// next pass starts an empty block.
		const int n = std::min(len - done, BLOCK_BYTES - blockSize);
		std::memcpy(block + blockSize, bytes + done, static_cast<size_t>(n));
		blockSize += n;
		done += n;
		if (blockSize == BLOCK_BYTES) {
			CompressBlock();
		}
	}
	return len;
}

void axCompressor_LZSS::FinishCompress() {
	if (!compress) {
		return;
	}
	if (blockSize > 0) {
		CompressBlock();
	}
	FlushStagingBuffer();
}

void axCompressor_LZSS::AddToChain(int wordIndex, int word) {
	// The newest word goes to the front and links to the older ones, so distances grow along a
	// chain. Words that share their low 10 bits share a chain, which is why FindMatch still
	// compares the bits.
	chainNext[wordIndex] = chainHead[word & (HASH_SIZE - 1)];
	chainHead[word & (HASH_SIZE - 1)] = wordIndex;
}

int axCompressor_LZSS::CountEqualBits(int bitA, int bitB, int maxBits) const {
	int equal = 0;
	// Whole bytes at once while both sides are byte-aligned.
	if ((bitA & 7) == 0 && (bitB & 7) == 0) {
		const uint8_t *a = block + (bitA >> 3);
		const uint8_t *b = block + (bitB >> 3);
		const int bytes = maxBits >> 3;
		int i = 0;
		while (i < bytes && a[i] == b[i]) {
			i++;
		}
		equal = i * 8;
		if (i < bytes) {
			// Words are packed from the low bit up, so the lowest differing bit ends the match: 0C
			// against 04 differs in 08, which gives 3 equal bits. The bytes differ here, so the
			// argument is never 0.
			return equal + __builtin_ctz(static_cast<unsigned>(a[i] ^ b[i]));
		}
	}
	for (; equal < maxBits; equal++) {
		const int x = bitA + equal;
		const int y = bitB + equal;
		if (((block[x >> 3] >> (x & 7)) ^ (block[y >> 3] >> (y & 7))) & 1) {
			break;
		}
	}
	return equal;
}

bool axCompressor_LZSS::FindMatch(int wordIndex, int word, int &start, int &words) const {
	// Starting one below the minimum means that a candidate must be long enough to be taken at
	// all.
	words = minMatchWords - 1;
	start = wordIndex;
	// Keeps the distance within offsetBits: with 11 bits, word 5000 looks back to word 2953, a
	// distance of 2047. Chains run toward older words, so the search can stop at the first one
	// below this.
	const int lowest = std::max(0, wordIndex - (1 << offsetBits) + 1);
	const int bitsLeft = blockSize * 8 - wordIndex * wordLength;
	const int longest = LongestMatch() + 1;
	for (int c = chainHead[word & (HASH_SIZE - 1)]; c >= lowest; c = chainNext[c]) {
		// A match never overlaps the word being coded; a longer one than the
		// limit changes nothing.
		const int maxBits = std::min({ wordLength * (wordIndex - c), bitsLeft, longest * wordLength });
		const int equal = CountEqualBits(c * wordLength, wordIndex * wordLength, maxBits);
		if (equal > words * wordLength) {
			words = equal / wordLength;
			start = c;
			if (words >= longest) {
				// The comparison runs one word past the limit, so a full-length result is cut back
				// to LongestMatch, which is 33 for the byte-wise kind at a word length of 8.
				words = longest - 1;
				break;
			}
		}
	}
	return words >= minMatchWords;
}

void axCompressor_LZSS::WriteLiteral(int word) {
	WriteBits(0, 1);
	WriteBits(static_cast<uint32_t>(word), wordLength);
}

void axCompressor_LZSS::WriteMatch(int distance, int words) {
	WriteBits(1, 1);
	WriteBits(static_cast<uint32_t>(distance), offsetBits);
	// The length is stored less the minimum: at a word length of 8, 5 words are sent as 2.
	WriteBits(static_cast<uint32_t>(words - minMatchWords), lengthBits);
}

bool axCompressor_LZSS::ReadItem(int &literal, int &distance, int &words) {
	if (ReadBits(1)) {
		distance = ReadBits(offsetBits);
		words = ReadBits(lengthBits) + minMatchWords;
		return true;
	}
	literal = ReadBits(wordLength);
	return false;
}

void axCompressor_LZSS_WordAligned::WriteLiteral(int word) {
	WriteBits(0, lengthBits);
	WriteBits(static_cast<uint32_t>(word), wordLength);
}

void axCompressor_LZSS_WordAligned::WriteMatch(int distance, int words) {
	// The added 1 keeps 0 free to mark a literal: 4 words are sent as 1, and at a word length of 8
	// the longest match, 258 words, as 255.
	WriteBits(static_cast<uint32_t>(words - minMatchWords + 1), lengthBits);
	WriteBits(static_cast<uint32_t>(distance), offsetBits);
}

bool axCompressor_LZSS_WordAligned::ReadItem(int &literal, int &distance, int &words) {
	const int length = ReadBits(lengthBits);
	if (length == 0) {
		literal = ReadBits(wordLength);
		return false;
	}
	distance = ReadBits(offsetBits);
	words = length + minMatchWords - 1;
	return true;
}

void axCompressor_LZSS::CompressBlock() {
	InitCompressionBuffer(block, blockSize);
	// Chains from the previous block would point to words the decoder no longer has.
	std::fill(chainHead, chainHead + HASH_SIZE, -1);
	const int blockWords = std::min(MAX_BLOCK_WORDS, (blockSize * 8 + wordLength - 1) / wordLength + 1);
	std::fill(chainNext, chainNext + blockWords, -1);

	int wordIndex = 0;
	while (inByte < blockSize) {
		const int word = ReadBits(wordLength);
		int start;
		int words;
		if (FindMatch(wordIndex, word, start, words)) {
			WriteMatch(wordIndex - start, words);
			// The word read for the search belongs to the match. It is put back so that the loop
			// can enter each matched word into the chains, where later matches may start.
			UnreadBits(wordLength);
			for (int i = 0; i < words; i++) {
				AddToChain(wordIndex++, ReadBits(wordLength));
			}
		} else {
			WriteLiteral(word);
			AddToChain(wordIndex++, word);
		}
	}
	blockSize = 0;
}

int axCompressor_LZSS::BlockWord(int wordIndex) const {
	if (wordLength == 8) {
		return wordIndex < BLOCK_BYTES ? block[wordIndex] : 0;
	}
	int word = 0;
	// Decoded output starts at bit 0 of the block, so a word's position follows from its index
	// alone.
	const int first = wordIndex * wordLength;
	for (int i = 0; i < wordLength; i++) {
		const int bit = first + i;
		if ((bit >> 3) < BLOCK_BYTES) {
			word |= ((block[bit >> 3] >> (bit & 7)) & 1) << i;
		}
	}
	return word;
}

void axCompressor_LZSS::DecompressBlock() {
	blockSize = 0;
	blockPos = 0;
	if (damaged) {
		// The empty block makes ReadFromBlocks stop.
		return;
	}
	// Staged input is kept, so this block continues at the bit where the last one ended.
	InitDecompressionBuffer(block, BLOCK_BYTES);
	if (inLength < 0) {
		return;
	}
	int wordIndex = 0;
	while (outByte < BLOCK_BYTES && !InputExhausted()) {
		int literal = 0;
		int distance = 0;
		int words = 0;
		const bool match = ReadItem(literal, distance, words);
		// An item read across the end of the input is padding.
		if (InputExhausted()) {
			break;
		}
		if (!match) {
			WriteBits(static_cast<uint32_t>(literal), wordLength);
			wordIndex++;
			continue;
		}
		// A match reaches only into what this block has decoded.
		if (distance == 0 || distance > wordIndex) {
			// What was decoded before this item is still handed out; later calls give empty
			// blocks.
			damaged = true;
			break;
		}
		for (int i = 0; i < words; i++) {
			// Each word is written before the next is fetched, so a copy may also read words it
			// has just produced.
			WriteBits(static_cast<uint32_t>(BlockWord(wordIndex - distance + i)), wordLength);
		}
		wordIndex += words;
	}
	// WriteBits keeps counting past a full area, so outByte can exceed the block when the last
	// item crosses its end.
	blockSize = std::min(outByte, BLOCK_BYTES);
}

int axCompressor_LZSS::Read(void *buffer, int len) {
	if (compress || len < 1) {
		return 0;
	}
	// blockSize and blockPos go in by reference, because DecompressBlock changes them during the
	// copy.
	return ReadFromBlocks(buffer, len, block, blockSize, blockPos, [this] { DecompressBlock(); });
}

axCompressor *axCompressor::AllocLZSS() {
	return new axCompressor_LZSS;
}

axCompressor *axCompressor::AllocLZSS_WordAligned() {
	return new axCompressor_LZSS_WordAligned;
}
