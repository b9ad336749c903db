// The sliding-window compressors.
#ifndef VORN3_FRAMEWORK_COMPRESSOR_COMPRESSORLZSS_H
#define VORN3_FRAMEWORK_COMPRESSOR_COMPRESSORLZSS_H

#include <cstdint>

#include "framework/compressor/CompressorBitStream.h"

// Sliding-window coding over words of wordLength bits. The input is cut into
// blocks of at most 65535 bytes, each coded on its own; the bits of
// consecutive blocks follow each other without separator.
class axCompressor_LZSS : public axCompressor_BitStream {
public:
	static constexpr int BLOCK_BYTES = 65535;
	static constexpr int HASH_SIZE = 1024;
	// The words of a full block at a word length of 1.
	static constexpr int MAX_BLOCK_WORDS = BLOCK_BYTES * 8;

	void Init(axFile *file, bool compress, int wordLength) override;
	void FinishCompress() override;

	int Read(void *buffer, int len) override;
	int Write(const void *buffer, int len) override;

	virtual void CompressBlock();
	virtual void DecompressBlock();

protected:
	virtual void WriteLiteral(int word);
	virtual void WriteMatch(int distance, int words);
	// Reads one item: false for a literal (its word in literal), true for a match.
	virtual bool ReadItem(int &literal, int &distance, int &words);

	// The longest match in words.
	int LongestMatch() const { return (1 << lengthBits) + minMatchWords - 2; }

	int offsetBits = 0;
	int lengthBits = 0;
	int minMatchWords = 0;

private:
	bool FindMatch(int wordIndex, int word, int &start, int &words) const;
	int CountEqualBits(int bitA, int bitB, int maxBits) const;
	void AddToChain(int wordIndex, int word);
	// A word of the block decoded so far; bits past the block read as 0.
	int BlockWord(int wordIndex) const;

	uint8_t block[BLOCK_BYTES + 1];
	int blockSize = 0;
	int blockPos = 0;
	int chainHead[HASH_SIZE];
	int chainNext[MAX_BLOCK_WORDS];
	// Set by a match that reaches outside its block: nothing more is decoded.
	bool damaged = false;
};

// Matches of 4 or more words with a distance of twice the word length:
// a literal is a zero length field and its word.
class axCompressor_LZSS_WordAligned : public axCompressor_LZSS {
public:
	void Init(axFile *file, bool compress, int wordLength) override;

protected:
	void WriteLiteral(int word) override;
	void WriteMatch(int distance, int words) override;
	bool ReadItem(int &literal, int &distance, int &words) override;
};

#endif
