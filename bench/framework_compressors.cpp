// The compressors of the file system beside zlib's deflate and inflate of the
// same input: MB/s of compression and decompression on text, random and
// run-heavy data, and LZSS on one repeated byte.
#include <benchmark/benchmark.h>

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "bench/BenchRatios.h"
#include "framework/compressor/Compressor.h"

namespace {

// A compressor under test: its label and the factory that makes it. The label ends up in the
// benchmark names, and Register also matches its first letters to choose inputs.
struct kind_t {
	const char *name;
	axCompressor *(*alloc)();
};
// Register hands out pointers to these entries and the benchmarks use them after it has returned,
// so the table must last for the whole run.
const kind_t kinds[] = {
	{ "RunLength", axCompressor::AllocRunLength },
	{ "RunLength_ZeroBased", axCompressor::AllocRunLength_ZeroBased },
	{ "Huffman", axCompressor::AllocHuffman },
	{ "Arithmetic", axCompressor::AllocArithmetic },
	{ "LZSS", axCompressor::AllocLZSS },
	{ "LZSS_WordAligned", axCompressor::AllocLZSS_WordAligned },
	{ "LZW", axCompressor::AllocLZW },
};

// Words drawn by a generator with a fixed seed, so each run compresses the same bytes and its
// figures can be compared with earlier ones.
std::string Text(size_t length) {
	static const char *const words[] = { "the ", "engine ", "reads ", "a ", "map ", "and ", "writes ", "demo ",
		"files, ", "compressed\n", "textures ", "of ", "stone ", "light ", "{\n", "}\n", "\"origin\" " };
	std::string text;
	uint32_t seed = 7;
	while (text.size() < length) {
		seed = seed * 1664525u + 1013904223u;
		// The index comes from the upper half of the seed because the low bits of such a generator
		// repeat after short periods.
		text += words[(seed >> 16) % (sizeof(words) / sizeof(words[0]))];
	}
	// The last word may run past the length, so the excess is cut off.
	text.resize(length);
	return text;
}

std::string Random(size_t length) {
	std::string bytes(length, '\0');
	uint32_t seed = 1;
	for (char &c : bytes) {
		seed = seed * 1664525u + 1013904223u;
		c = static_cast<char>(seed >> 24);
	}
	return bytes;
}

std::string Runs(size_t length) {
	std::string bytes;
	uint32_t seed = 3;
	while (bytes.size() < length) {
		seed = seed * 1664525u + 1013904223u;
		// Runs of 1 to 500 bytes with values 0 to 3: a draw of 4095 gives 4095 % 500 = 95, so 96
		// bytes. Neighbouring runs may draw the same value and join into a longer one.
		bytes.append(1 + (seed >> 20) % 500, static_cast<char>((seed >> 8) % 4));
	}
	bytes.resize(length);
	return bytes;
}

struct input_t {
	const char *name;
	std::string bytes;
};

// Built once on the first call and constant afterwards, so pointers to its elements stay valid for
// the registered benchmarks.
const std::vector<input_t> &Inputs() {
	static const std::vector<input_t> inputs = {
		{ "text", Text(1 << 20) },
		{ "random", Random(1 << 20) },
		{ "runs", Runs(1 << 20) },
		{ "onebyte", std::string(65536, 'x') },
	};
	return inputs;
}

std::string Compress(const kind_t &kind, const std::string &input) {
	axFile_Memory out("compressed");
	std::unique_ptr<axCompressor> compressor(kind.alloc());
	// True selects compression. Decompress passes false with the same 8, and the two must agree.
	compressor->Init(&out, true, 8);
	compressor->Write(input.data(), static_cast<int>(input.size()));
	compressor->FinishCompress();
	// Copied with an explicit length, since coded bytes may include zeros and the memory file ends
	// with this call.
	return std::string(out.GetDataPtr(), static_cast<size_t>(out.Length()));
}

// What a side records when the input came back whole from what it coded.
const char *const BACK_WHOLE = "the input back whole";

// The caller supplies the original length, which sets how much is asked of the decoder.
std::string Decompress(const kind_t &kind, const std::string &coded, size_t length) {
	axFile_Memory in("compressed", coded.data(), static_cast<int>(coded.size()));
	std::unique_ptr<axCompressor> compressor(kind.alloc());
	compressor->Init(&in, false, 8);
	std::string out(length, '\0');
	// A negative result becomes an empty string and a short read a shorter one, so either compares
	// unequal to a non-empty input.
	out.resize(static_cast<size_t>(std::max(0, compressor->Read(&out[0], static_cast<int>(length)))));
	return out;
}

void Compression(benchmark::State &state, const kind_t *kind, const input_t *input) {
	size_t coded = 0;
	for (auto _ : state) {
		coded = Compress(*kind, input->bytes).size();
		benchmark::DoNotOptimize(coded);
	}
	// Counts uncompressed bytes, as the decompression side does, so both speeds share one scale.
	state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * input->bytes.size()));
	// Coded size as a percentage of the input: 65536 bytes coded into 16384 give 25, and lower is
	// better.
	state.counters["ratio%"] = 100.0 * static_cast<double>(coded) / static_cast<double>(input->bytes.size());
	// The loop kept only the size, so the input is coded once more here, outside the measured
	// time.
	const bool whole = Decompress(*kind, Compress(*kind, input->bytes), input->bytes.size()) == input->bytes;
	axBenchRecord(std::string("BM_Compress_") + kind->name + "_" + input->name, whole ? BACK_WHOLE : "other bytes back");
}

void Decompression(benchmark::State &state, const kind_t *kind, const input_t *input) {
	const std::string coded = Compress(*kind, input->bytes);
	axFile_Memory in("compressed", coded.data(), static_cast<int>(coded.size()));
	std::string out(input->bytes.size(), '\0');
	for (auto _ : state) {
		// The previous pass moved the read position, so each new decoder needs the file back at
		// its start.
		in.Rewind();
		std::unique_ptr<axCompressor> compressor(kind->alloc());
		compressor->Init(&in, false, 8);
		benchmark::DoNotOptimize(compressor->Read(&out[0], static_cast<int>(out.size())));
	}
	// Compared after the loop, on what the last pass left in the buffer, so the check adds nothing
	// to the timing.
	if (out != input->bytes) {
		state.SkipWithError("decompressed bytes differ");
	}
	axBenchRecord(std::string("BM_Decompress_") + kind->name + "_" + input->name,
		out == input->bytes ? BACK_WHOLE : "other bytes back");
	state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * input->bytes.size()));
}

void Deflate(benchmark::State &state, const input_t *input) {
	// compressBound gives zlib's worst case, so even the random input fits.
	std::vector<Bytef> coded(compressBound(input->bytes.size()));
	uLongf size = 0;
	for (auto _ : state) {
		// compress2 takes the capacity in size and replaces it with the coded length, so it is set
		// again before each call.
		size = coded.size();
		compress2(coded.data(), &size, reinterpret_cast<const Bytef *>(input->bytes.data()), input->bytes.size(),
			Z_DEFAULT_COMPRESSION);
		benchmark::DoNotOptimize(size);
	}
	state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * input->bytes.size()));
	state.counters["ratio%"] = 100.0 * static_cast<double>(size) / static_cast<double>(input->bytes.size());
	std::vector<Bytef> back(input->bytes.size());
	uLongf backSize = back.size();
	// The sizes are compared first, so memcmp runs only over buffers of equal length.
	const bool whole = uncompress(back.data(), &backSize, coded.data(), size) == Z_OK &&
					   backSize == input->bytes.size() && std::memcmp(back.data(), input->bytes.data(), backSize) == 0;
	axBenchRecord(std::string("BM_Deflate_") + input->name, whole ? BACK_WHOLE : "other bytes back");
}

void Inflate(benchmark::State &state, const input_t *input) {
	std::vector<Bytef> coded(compressBound(input->bytes.size()));
	uLongf size = coded.size();
	compress2(coded.data(), &size, reinterpret_cast<const Bytef *>(input->bytes.data()), input->bytes.size(),
		Z_DEFAULT_COMPRESSION);
	std::vector<Bytef> out(input->bytes.size());
	uLongf outSize = 0;
	for (auto _ : state) {
		// As with compress2, the capacity goes in and the decoded length comes out.
		outSize = out.size();
		uncompress(out.data(), &outSize, coded.data(), size);
		benchmark::DoNotOptimize(outSize);
	}
	const bool whole = outSize == input->bytes.size() && std::memcmp(out.data(), input->bytes.data(), outSize) == 0;
	axBenchRecord(std::string("BM_Inflate_") + input->name, whole ? BACK_WHOLE : "other bytes back");
	state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * input->bytes.size()));
}

// Every kind on every input but the one-byte block, which only LZSS takes.
std::vector<axBenchRatio> Register() {
	std::vector<axBenchRatio> ratios;
	for (const input_t &input : Inputs()) {
		const std::string deflate = std::string("BM_Deflate_") + input.name;
		const std::string inflate = std::string("BM_Inflate_") + input.name;
		benchmark::RegisterBenchmark(deflate.c_str(), Deflate, &input)->Unit(benchmark::kMillisecond);
		benchmark::RegisterBenchmark(inflate.c_str(), Inflate, &input)->Unit(benchmark::kMillisecond);
		for (const kind_t &kind : kinds) {
			// Comparing four letters lets both LZSS and LZSS_WordAligned through. The zlib pair is
			// registered above, so it covers this input too.
			if (std::string(input.name) == "onebyte" && std::strncmp(kind.name, "LZSS", 4) != 0) {
				continue;
			}
			const std::string compress = std::string("BM_Compress_") + kind.name + "_" + input.name;
			const std::string decompress = std::string("BM_Decompress_") + kind.name + "_" + input.name;
			benchmark::RegisterBenchmark(compress.c_str(), Compression, &kind, &input)->Unit(benchmark::kMillisecond);
			benchmark::RegisterBenchmark(decompress.c_str(), Decompression, &kind, &input)
				->Unit(benchmark::kMillisecond);
			// Each kind is paired with zlib on the same input, so one deflate result serves as the
			// baseline of several pairs.
			ratios.push_back(axRecordedPair(compress, deflate, std::string("compress the same ") + input.name + " bytes, each output checked to decode back whole"));
			ratios.push_back(axRecordedPair(decompress, inflate, std::string("decompress one's own coding of the same ") + input.name + " bytes, checked equal to them"));
		}
	}
	return ratios;
}

}

int main(int argc, char **argv) {
	// Register runs before the call it is an argument of, so the inputs are built and the
	// benchmarks registered before any is run.
	return axRunBenchmarks(argc, argv, Register());
}
