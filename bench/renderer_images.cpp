// Image decoding and mip maps: MB/s of decoded RGBA per format beside the
// libraries called directly (libjpeg-turbo, libpng), stb_image for TGA and
// BMP, a plain run-length loop for PCX and a plain 2x2 box loop for mip maps.
#include <csetjmp>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include <jpeglib.h>
#include <png.h>

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_TGA
#define STBI_ONLY_BMP
#include <stb/stb_image.h>

#include "bench/BenchRatios.h"
#include "renderer/image/ImageFiles.h"
#include "renderer/image/ImageProcess.h"
#include "renderer/RenderMemory.h"
#include "tests/support/ImageFileWriter.h"
#include "tests/support/MemoryFileSystem.h"

namespace {

// Points to an object local to main, set before the benchmarks run.
axMemoryFileSystem *files;

// Makes a picture once per size and returns a reference into the vector. Adding another size can
// move the vector's elements, so a caller must not hold the reference across a call for a new
// size; the callers here work with one size at a time.
const axTestPicture &Picture(int size) {
	static std::vector<axTestPicture> pictures;
	for (const axTestPicture &p : pictures) {
		if (p.width == size) {
			return p;
		}
	}
	pictures.push_back(MakeTestPicture(size, size, 200));
	return pictures.back();
}

std::string EncodePNG(const axTestPicture &picture) {
	png_image image = {};
	image.version = PNG_IMAGE_VERSION;
	image.width = picture.width;
	image.height = picture.height;
	image.format = PNG_FORMAT_RGBA;
	png_alloc_size_t size = 0;
	// With no buffer this call only works out the size needed. The second call writes the file and
	// sets size to the bytes used, to which the string is then cut. A row stride of 0 means
	// tightly packed rows.
	png_image_write_to_memory(&image, nullptr, &size, 0, picture.rgba.data(), 0, nullptr);
	std::string out(size, '\0');
	png_image_write_to_memory(&image, &out[0], &size, 0, picture.rgba.data(), 0, nullptr);
	out.resize(size);
	return out;
}

std::string EncodeJPG(const axTestPicture &picture) {
	jpeg_compress_struct info;
	jpeg_error_mgr error;
	// The error handler has to be in place before jpeg_create_compress, which already reports
	// through it.
	info.err = jpeg_std_error(&error);
	jpeg_create_compress(&info);
	unsigned char *buffer = nullptr;
	unsigned long size = 0;
	jpeg_mem_dest(&info, &buffer, &size);
	info.image_width = picture.width;
	info.image_height = picture.height;
	info.input_components = 4;
	// An extension of libjpeg-turbo: it takes four-byte pixels as they are and ignores the fourth
	// byte, so no RGB copy of the picture is needed.
	info.in_color_space = JCS_EXT_RGBA;
	jpeg_set_defaults(&info);
	jpeg_set_quality(&info, 90, TRUE);
	jpeg_start_compress(&info, TRUE);
	while (info.next_scanline < info.image_height) {
		// jpeg_write_scanlines moves next_scanline on, so this address advances a row with each
		// pass and the loop ends by itself.
		JSAMPROW row = const_cast<uint8_t *>(picture.rgba.data()) + info.next_scanline * picture.width * 4;
		jpeg_write_scanlines(&info, &row, 1);
	}
	jpeg_finish_compress(&info);
	// buffer and size are final only after jpeg_finish_compress. The library allocated the buffer
	// with malloc and leaves it to the caller, hence the copy and the free.
	std::string out(reinterpret_cast<char *>(buffer), size);
	free(buffer);
	jpeg_destroy_compress(&info);
	return out;
}

// Encodes each kind and size once, under a key such as "tga1024", so both sides of a pair decode
// the same bytes. The result may be held while other files are made, since a std::map does not
// move its entries on insertion. A kind not named in the chain is encoded as JPEG.
const std::string &File(const char *kind, int size) {
	static std::map<std::string, std::string> made;
	const std::string key = std::string(kind) + std::to_string(size);
	auto it = made.find(key);
	if (it != made.end()) {
		return it->second;
	}
	const axTestPicture &picture = Picture(size);
	std::string bytes;
	if (!std::strcmp(kind, "tga")) {
		bytes = MakeTGA(picture, 2, 32, true);
	} else if (!std::strcmp(kind, "bmp")) {
		bytes = MakeBMP(picture, 24, 40, false);
	} else if (!std::strcmp(kind, "pcx")) {
		bytes = MakePCX(picture);
	} else if (!std::strcmp(kind, "png")) {
		bytes = EncodePNG(picture);
	} else {
		bytes = EncodeJPG(picture);
	}
	files->AddFile(std::string("bench.") + kind, bytes);
	return made[key] = bytes;
}

// What a side decoded, recorded under its benchmark's name for the pair's
// check: each side's output is hashed once, outside its timed loop, so that
// neither side's time holds the hash.
void Record(const char *benchmark, int size, const uint8_t *pixels, size_t bytes) {
	axBenchRecord(std::string(benchmark) + "/" + std::to_string(size), axBenchDigest(pixels, bytes));
}

void Count(benchmark::State &state, int size) {
	// Counts RGBA bytes of the full-size image, for the mip map benchmarks too, whose output is a
	// quarter of that. The 64-bit cast comes first because 2048 x 2048 x 4 is 16777216 bytes, and
	// 128 iterations of that would already overflow a 32-bit int.
	state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * size * size * 4);
}

void Ours(benchmark::State &state, const char *kind, const char *benchmark) {
	const int size = static_cast<int>(state.range(0));
	// Called for its effect: it puts the encoded file where R_LoadImageFile finds it by name.
	File(kind, size);
	const std::string name = std::string("bench.") + kind;
	uint8_t *pic = nullptr;
	int w = 0;
	int h = 0;
	R_LoadImageFile(name.c_str(), &pic, &w, &h, nullptr, false);
	// A load that fails or gives another size records nothing, so the digest is never taken over
	// pixels that are not there.
	if (pic != nullptr && w == size && h == size) {
		Record(benchmark, size, pic, static_cast<size_t>(w) * h * 4);
	}
	R_StaticFree(pic);
	for (auto _ : state) {
		pic = nullptr;
		R_LoadImageFile(name.c_str(), &pic, &w, &h, nullptr, false);
		benchmark::DoNotOptimize(pic);
		R_StaticFree(pic);
	}
	Count(state, size);
}

void BM_LoadTGA(benchmark::State &state) { Ours(state, "tga", "BM_LoadTGA"); }
void BM_LoadBMP(benchmark::State &state) { Ours(state, "bmp", "BM_LoadBMP"); }
void BM_LoadPCX(benchmark::State &state) { Ours(state, "pcx", "BM_LoadPCX"); }
void BM_LoadPNG(benchmark::State &state) { Ours(state, "png", "BM_LoadPNG"); }
void BM_LoadJPG(benchmark::State &state) { Ours(state, "jpg", "BM_LoadJPG"); }

void Stb(benchmark::State &state, const char *kind, const char *benchmark) {
	const int size = static_cast<int>(state.range(0));
	const std::string &bytes = File(kind, size);
	// The final 4 asks stb_image for RGBA whatever the file holds; n receives the file's own
	// channel count, which is not needed.
	const auto load = [&bytes](int &w, int &h) {
		int n;
		return stbi_load_from_memory(reinterpret_cast<const stbi_uc *>(bytes.data()), static_cast<int>(bytes.size()),
			&w, &h, &n, 4);
	};
	int w = 0;
	int h = 0;
	stbi_uc *pic = load(w, h);
	if (pic != nullptr && w == size && h == size) {
		Record(benchmark, size, pic, static_cast<size_t>(w) * h * 4);
	}
	stbi_image_free(pic);
	for (auto _ : state) {
		pic = load(w, h);
		benchmark::DoNotOptimize(pic);
		stbi_image_free(pic);
	}
	Count(state, size);
}

void BM_StbTGA(benchmark::State &state) { Stb(state, "tga", "BM_StbTGA"); }
void BM_StbBMP(benchmark::State &state) { Stb(state, "bmp", "BM_StbBMP"); }

void BM_LibpngDirect(benchmark::State &state) {
	const int size = static_cast<int>(state.range(0));
	const std::string &bytes = File("png", size);
	std::vector<uint8_t> out(static_cast<size_t>(size) * size * 4);
	for (auto _ : state) {
		png_image image = {};
		image.version = PNG_IMAGE_VERSION;
		png_image_begin_read_from_memory(&image, bytes.data(), bytes.size());
		// The begin call fills in the format found in the file, so RGBA must be set after it and
		// before the finish call, which converts to it.
		image.format = PNG_FORMAT_RGBA;
		png_image_finish_read(&image, nullptr, out.data(), 0, nullptr);
		benchmark::DoNotOptimize(out.data());
	}
	// out is written anew by each iteration and outlives the loop, so the last decoded image can
	// be hashed here without an extra decode.
	Record("BM_LibpngDirect", size, out.data(), out.size());
	Count(state, size);
}

void BM_LibjpegDirect(benchmark::State &state) {
	const int size = static_cast<int>(state.range(0));
	const std::string &bytes = File("jpg", size);
	std::vector<uint8_t> out(static_cast<size_t>(size) * size * 4);
	for (auto _ : state) {
		jpeg_decompress_struct info;
		jpeg_error_mgr error;
		info.err = jpeg_std_error(&error);
		jpeg_create_decompress(&info);
		jpeg_mem_src(&info, reinterpret_cast<const unsigned char *>(bytes.data()), bytes.size());
		jpeg_read_header(&info, TRUE);
		// jpeg_read_header picks a default output colour space, so this has to come after it and
		// before jpeg_start_decompress, which fixes the choice. libjpeg-turbo fills the alpha byte
		// with 255.
		info.out_color_space = JCS_EXT_RGBA;
		jpeg_start_decompress(&info);
		while (info.output_scanline < info.output_height) {
			JSAMPROW row = out.data() + info.output_scanline * size * 4;
			jpeg_read_scanlines(&info, &row, 1);
		}
		jpeg_finish_decompress(&info);
		jpeg_destroy_decompress(&info);
		benchmark::DoNotOptimize(out.data());
	}
	Record("BM_LibjpegDirect", size, out.data(), out.size());
	Count(state, size);
}

// The plain loop: run-length bytes expanded through the palette, no checks
// beyond the row's end.
void BM_PlainPCXLoop(benchmark::State &state) {
	const int size = static_cast<int>(state.range(0));
	const std::string &bytes = File("pcx", size);
	// The palette is the file's last 768 bytes, 256 colours of three bytes each; the pixel data
	// starts after the 128-byte header.
	const uint8_t *palette = reinterpret_cast<const uint8_t *>(bytes.data()) + bytes.size() - 768;
	// Encoded rows have an even length: a width of 1023 is stored as 1024 bytes, while 1024 stays
	// as it is.
	const int bytesPerLine = (size + 1) & ~1;
	std::vector<uint8_t> out(static_cast<size_t>(size) * size * 4);
	for (auto _ : state) {
		const uint8_t *in = reinterpret_cast<const uint8_t *>(bytes.data()) + 128;
		uint8_t *o = out.data();
		for (int y = 0; y < size; y++) {
			for (int x = 0; x < bytesPerLine;) {
				int value = *in++;
				int run = 1;
				// A byte with its two top bits set is a run length in the low six bits, followed
				// by the value: 197 means five times the next byte. A colour index of 192 or more
				// therefore has to be stored as a run, even for a single pixel.
				if (value >= 192) {
					run = value & 0x3f;
					value = *in++;
				}
				for (; run > 0; run--, x++) {
					// A padding byte past the width moves x on but writes nothing, so the output
					// rows stay packed.
					if (x < size) {
						o[0] = palette[value * 3];
						o[1] = palette[value * 3 + 1];
						o[2] = palette[value * 3 + 2];
						o[3] = 255;
						o += 4;
					}
				}
			}
		}
		benchmark::DoNotOptimize(out.data());
	}
	Record("BM_PlainPCXLoop", size, out.data(), out.size());
	Count(state, size);
}

void BM_MipMap(benchmark::State &state) {
	const int size = static_cast<int>(state.range(0));
	const axTestPicture &picture = Picture(size);
	uint8_t *out = R_MipMap(picture.rgba.data(), size, size, false);
	Record("BM_MipMap", size, out, static_cast<size_t>(size / 2) * (size / 2) * 4);
	R_StaticFree(out);
	for (auto _ : state) {
		out = R_MipMap(picture.rgba.data(), size, size, false);
		benchmark::DoNotOptimize(out);
		R_StaticFree(out);
	}
	Count(state, size);
}

void BM_PlainBoxLoop(benchmark::State &state) {
	const int size = static_cast<int>(state.range(0));
	const axTestPicture &picture = Picture(size);
	std::vector<uint8_t> out(static_cast<size_t>(size / 2) * (size / 2) * 4);
	for (auto _ : state) {
		const uint8_t *in = picture.rgba.data();
		for (int y = 0; y < size / 2; y++) {
			for (int x = 0; x < size / 2; x++) {
				for (int c = 0; c < 4; c++) {
					// The top left of the four source pixels; + 4 is its right neighbour and +
					// size * 4 the one below. At size 1024, x = 1, y = 1 and c = 0 it is (2048 +
					// 2) * 4 = 8200, and the result goes to (512 + 1) * 4 = 2052.
					const size_t at = (static_cast<size_t>(y) * 2 * size + x * 2) * 4 + c;
					// The shift rounds down: 10, 11, 11 and 11 add up to 43 and give 10. The pair
					// compares digests, so a different rounding on one side would make the two
					// unlike.
					out[(static_cast<size_t>(y) * (size / 2) + x) * 4 + c] = static_cast<uint8_t>(
						(in[at] + in[at + 4] + in[at + size * 4] + in[at + size * 4 + 4]) >> 2);
				}
			}
		}
		benchmark::DoNotOptimize(out.data());
	}
	Record("BM_PlainBoxLoop", size, out.data(), out.size());
	Count(state, size);
}

} // namespace

BENCHMARK(BM_LoadTGA)->Arg(1024)->Arg(2048);
BENCHMARK(BM_StbTGA)->Arg(1024)->Arg(2048);
BENCHMARK(BM_LoadBMP)->Arg(1024)->Arg(2048);
BENCHMARK(BM_StbBMP)->Arg(1024)->Arg(2048);
// PCX runs at 1024 alone, so its pair is added after main's loop over the sizes and not inside it.
BENCHMARK(BM_LoadPCX)->Arg(1024);
BENCHMARK(BM_PlainPCXLoop)->Arg(1024);
BENCHMARK(BM_LoadPNG)->Arg(1024)->Arg(2048);
BENCHMARK(BM_LibpngDirect)->Arg(1024)->Arg(2048);
BENCHMARK(BM_LoadJPG)->Arg(1024)->Arg(2048);
BENCHMARK(BM_LibjpegDirect)->Arg(1024)->Arg(2048);
BENCHMARK(BM_MipMap)->Arg(1024)->Arg(2048);
BENCHMARK(BM_PlainBoxLoop)->Arg(1024)->Arg(2048);

int main(int argc, char **argv) {
	axMemoryFileSystem memoryFiles;
	files = &memoryFiles;
	std::vector<axBenchRatio> ratios;
	for (const char *size : {"1024", "2048"}) {
		const std::string s = std::string("/") + size;
		ratios.push_back(axRecordedPair("BM_LoadTGA" + s, "BM_StbTGA" + s, "decode the same TGA image to the same RGBA bytes"));
		ratios.push_back(axRecordedPair("BM_LoadBMP" + s, "BM_StbBMP" + s, "decode the same BMP image to the same RGBA bytes"));
		ratios.push_back(
			axRecordedPair("BM_LoadPNG" + s, "BM_LibpngDirect" + s, "decode the same PNG image to the same RGBA bytes"));
		ratios.push_back(
			axRecordedPair("BM_LoadJPG" + s, "BM_LibjpegDirect" + s, "decode the same JPEG image to the same RGBA bytes"));
		ratios.push_back(
			axRecordedPair("BM_MipMap" + s, "BM_PlainBoxLoop" + s, "the same image's next mip by a 2x2 box, the same bytes"));
	}
	ratios.push_back(
		axRecordedPair("BM_LoadPCX/1024", "BM_PlainPCXLoop/1024", "decode the same 1024 PCX image to the same RGBA bytes"));
	return axRunBenchmarks(argc, argv, ratios);
}
