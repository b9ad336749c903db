// The demo file and the tokens of its records.
#ifndef VORN3_FRAMEWORK_DEMOFILE_H
#define VORN3_FRAMEWORK_DEMOFILE_H

#include <cstdint>

#include "framework/filesystem/File.h"
#include "lib/core/List.h"
#include "lib/core/Str.h"

class axCompressor;
class axDict;

// The records of a render demo, each introduced by its token: the render
// world's, the sound world's and the session's version.
enum demoStreamToken_t {
	DS_FINISHED = 0,
	DS_RENDER = 1,
	DS_SOUND = 2,
	DS_VERSION = 3,
};

// A recorded demo: a header naming the compression scheme, then everything
// written through the compressor of that scheme. Repeated names are stored
// once in a string table and then referred to by index; writer and reader
// build the table in the same order.
class axDemoFile : public axFile {
public:
	// The first 36 bytes of a demo with a header; the rest is zero.
	static constexpr const char *HEADER = "Vorn3 1.5.6 Vitreo AmigaOS4 RDEMO";
	static constexpr int HEADER_BYTES = 36;

	axDemoFile();
	~axDemoFile() override;
	axDemoFile(const axDemoFile &) = delete;
	axDemoFile &operator=(const axDemoFile &) = delete;

	const char *GetName() const override;
	const char *GetFullPath() const override;
	// At the end of the data nothing is read and a typed int reads 0.
	int Read(void *buffer, int len) override;
	int Write(const void *buffer, int len) override;

	// Found anywhere on the search path.
	bool OpenForReading(const char *fileName);
	// Below the save path, compressed as com_compressDemos says.
	bool OpenForWriting(const char *fileName);
	// Safe to call repeatedly.
	void Close();

	// Valid until Close; a bad index closes the demo and raises an Error.
	const char *ReadHashString();
	void WriteHashString(const char *text);
	void ReadDict(axDict &dict);
	void WriteDict(const axDict &dict);

	// A read since opening found the end of the data: the last value read
	// was cut short.
	bool ReachedEnd() const { return atEnd; }

	// Writes the text to the debug log, when there is one.
	void Log(const char *text);
	void SetLog(bool enable, const char *prefix);

	// 0 none, 2 LZSS, 3 Huffman, any other LZW.
	static axCompressor *AllocCompressor(int scheme);

private:
	bool writing = false;
	uint8_t *fileImage = nullptr;
	axFile *source = nullptr;
	axCompressor *compressor = nullptr;
	axList<axStr *> demoStrings;
	axFile *logFile = nullptr;
	bool logEnabled = false;
	axStr logPrefix;
	// Set when a read found the end of the data.
	bool atEnd = false;
};

#endif
