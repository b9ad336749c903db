// The pass-through compressor every kind is based on.
#ifndef VORN3_FRAMEWORK_COMPRESSOR_COMPRESSORNONE_H
#define VORN3_FRAMEWORK_COMPRESSOR_COMPRESSORNONE_H

#include "framework/compressor/Compressor.h"

// Passes bytes through unchanged; the base of every kind, which forwards
// the file queries to the underlying file.
class axCompressor_None : public axCompressor {
public:
	void Init(axFile *file, bool compress, int wordLength) override;
	void FinishCompress() override {}
	float GetCompressionRatio() const override { return 0.0f; }

	const char *GetName() const override;
	const char *GetFullPath() const override;
	int Read(void *buffer, int len) override;
	int Write(const void *buffer, int len) override;
	int Length() const override;
	int32_t Timestamp() const override;
	int Tell() const override;
	void ForceFlush() override;
	void Flush() override;
	// A compressed stream has no positions to seek to: an Error.
	int Seek(long offset, fsSeekOrigin_t origin) override;

protected:
	axFile *file = nullptr;
	bool compress = true;
};

#endif
