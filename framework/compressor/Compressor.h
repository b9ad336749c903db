// The compressor interface: a file that codes into, or decodes out of,
// another file, and the makers of its nine kinds.
#ifndef VORN3_FRAMEWORK_COMPRESSOR_COMPRESSOR_H
#define VORN3_FRAMEWORK_COMPRESSOR_COMPRESSOR_H

#include "framework/filesystem/File.h"

// A file in front of another file: what is written to it is compressed into
// the underlying file, what is read from it is decompressed out of it. One
// object works in one direction, chosen by Init. No stream records its own
// length, so a reader asks for no more bytes than were written.
class axCompressor : public axFile {
public:
	// The underlying file is not owned; wordLength is the symbol size in
	// bits of the kinds that code words.
	virtual void Init(axFile *file, bool compress, int wordLength) = 0;
	// Codes what is pending and writes the last bits, padded with zeros.
	virtual void FinishCompress() = 0;
	// Percent of the input saved.
	virtual float GetCompressionRatio() const = 0;

	// Each returns a new compressor, to be given Init and deleted by the caller.
	static axCompressor *AllocNone();
	static axCompressor *AllocBitStream();
	static axCompressor *AllocRunLength();
	static axCompressor *AllocRunLength_ZeroBased();
	static axCompressor *AllocHuffman();
	static axCompressor *AllocArithmetic();
	static axCompressor *AllocLZSS();
	static axCompressor *AllocLZSS_WordAligned();
	static axCompressor *AllocLZW();
};

#endif
