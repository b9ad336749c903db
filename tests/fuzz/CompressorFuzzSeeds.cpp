// Writes the seed inputs of one kind's fuzz target into a directory: the
// compressed forms of the round-trip cases, each after the byte that
// selects a word length of 8.
#include <cstdio>
#include <memory>
#include <string>

#include "tests/fuzz/FuzzKinds.h"

namespace {

std::string Pattern(size_t length, uint32_t seed, int alphabet) {
	std::string bytes;
	while (bytes.size() < length) {
		seed = seed * 1664525u + 1013904223u;
		bytes.append(1 + (seed >> 28), static_cast<char>('a' + (seed >> 8) % static_cast<uint32_t>(alphabet)));
	}
	bytes.resize(length);
	return bytes;
}

}

int main(int argc, char **argv) {
	if (argc != 3 || !FindFuzzKind(argv[1])) {
		std::fprintf(stderr, "usage: %s <kind> <directory>\n", argv[0]);
		return 1;
	}
	const fuzzKind_t &kind = *FindFuzzKind(argv[1]);
	const std::string inputs[] = {
		"", "a", std::string(1, '\0'), std::string(1, '\xff'), "abcabcabc", std::string(35, 'x'),
		std::string(300, '\7'), Pattern(4000, 1, 256), Pattern(4000, 2, 4), Pattern(20000, 3, 26),
		std::string(70000, 'r'),
	};
	int n = 0;
	for (const std::string &input : inputs) {
		axFuzzFile out(nullptr, 0);
		std::unique_ptr<axCompressor> compressor(kind.alloc());
		compressor->Init(&out, true, 8);
		compressor->Write(input.data(), static_cast<int>(input.size()));
		compressor->FinishCompress();
		const std::string path = std::string(argv[2]) + "/seed" + std::to_string(n++);
		FILE *f = std::fopen(path.c_str(), "wb");
		if (!f) {
			return 1;
		}
		// An even first byte: words of 8 bits, reads of 2 bytes.
		std::fputc(0x10, f);
		std::fwrite(out.bytes.data(), 1, out.bytes.size(), f);
		std::fclose(f);
	}
	return 0;
}
