// Texture upload through Mesa's GL: megapixels per second of a created
// image with its whole mip chain and of a dynamic image's upload without
// mips, beside one plain glTexImage2D of the same pixels. Needs a display
// (run it under tests/support/with-xvfb.sh).
#include <GL/gl.h>
#include <GL/glx.h>
#include <SDL.h>

#include <string>
#include <vector>

#include "bench/BenchRatios.h"
#include "framework/CVarSystem.h"
#include "framework/CmdSystem.h"
#include "framework/Common.h"
#include "platform/GLimp.h"
#include "platform/Threads.h"
#include "renderer/image/ImageManager.h"
#include "framework/services/RenderSystem.h"
#include "renderer/image/TextureUpload.h"

namespace {

// One static buffer serves all callers: each call resizes and refills it, so a reference from an
// earlier call then sees the new size. The term i * 7 alone repeats every 256 bytes; i >> 12
// shifts the pattern by one every 4096 bytes, so byte 0 is 0 but byte 4096 is 1.
const std::vector<uint8_t> &Pixels(int size) {
	static std::vector<uint8_t> pixels;
	pixels.resize(static_cast<size_t>(size) * size * 4);
	for (size_t i = 0; i < pixels.size(); i++) {
		pixels[i] = static_cast<uint8_t>(i * 7 + (i >> 12));
	}
	return pixels;
}

// Call it after the timing loop, when iterations() holds the full count. The counter is divided by
// the elapsed time: 100 uploads of 512 x 512 are 26.2 megapixels, which in half a second show as
// 52.4 MP/s.
void Megapixels(benchmark::State &state, int size) {
	state.counters["MP/s"] = benchmark::Counter(static_cast<double>(state.iterations()) * size * size / 1.0e6,
		benchmark::Counter::kIsRate);
}

// The first level of a texture read back, for the pairs' checks: its size
// and a digest of its colour bytes (the plain upload keeps no alpha).
void RecordTexture(const std::string &benchmark, GLuint name) {
	glBindTexture(GL_TEXTURE_2D, name);
	GLint width = 0, height = 0;
	glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
	glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &height);
	std::vector<uint8_t> texels(static_cast<size_t>(width) * height * 3);
	// The default alignment of 4 pads rows: a width of 511 needs 1533 bytes but would be written
	// as 1536, past the end of texels. With 1 the rows are packed as the buffer was sized.
	glPixelStorei(GL_PACK_ALIGNMENT, 1);
	glGetTexImage(GL_TEXTURE_2D, 0, GL_RGB, GL_UNSIGNED_BYTE, texels.data());
	axBenchRecord(benchmark, std::to_string(width) + "x" + std::to_string(height) + " " +
			axBenchDigest(texels.data(), texels.size()));
}

void BM_CreateImageWithMips(benchmark::State &state) {
	const int size = static_cast<int>(state.range(0));
	const std::vector<uint8_t> &pixels = Pixels(size);
	axImage *image = imageManager->AllocImage("_benchMipped");
	for (auto _ : state) {
		image->R_CreateImage(pixels.data(), size, size, TF_DEFAULT, false, TR_REPEAT, TD_HIGH_QUALITY);
		// GL may queue the upload and return early; waiting here puts the whole work inside the
		// timed iteration.
		glFinish();
	}
	// The texture is read back before the purge, while textureId still names it.
	RecordTexture("BM_CreateImageWithMips/" + std::to_string(size), image->textureId);
	image->PurgeTexture(false);
	Megapixels(state, size);
}

void BM_UploadScratchNoMips(benchmark::State &state) {
	const int size = static_cast<int>(state.range(0));
	const std::vector<uint8_t> &pixels = Pixels(size);
	axImage *image = imageManager->AllocImage("_benchScratch");
	// The texture name is made by hand before the first UploadScratch.
	image->textureId = textureUpload->GenTexture();
	for (auto _ : state) {
		// A new size each time: the whole texture is specified again.
		image->uploadWidth = -1;
		image->UploadScratch(pixels.data(), size, size);
		glFinish();
	}
	RecordTexture("BM_UploadScratchNoMips/" + std::to_string(size), image->textureId);
	image->PurgeTexture(false);
	Megapixels(state, size);
}

void BM_PlainTexImage2D(benchmark::State &state) {
	const int size = static_cast<int>(state.range(0));
	const std::vector<uint8_t> &pixels = Pixels(size);
	GLuint name = 0;
	glGenTextures(1, &name);
	// Bound once, as nothing in the loop changes the binding.
	glBindTexture(GL_TEXTURE_2D, name);
	for (auto _ : state) {
		glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB8, size, size, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
		glFinish();
	}
	RecordTexture("BM_PlainTexImage2D/" + std::to_string(size), name);
	glDeleteTextures(1, &name);
	Megapixels(state, size);
}

// Each Arg adds "/512" or "/1024" to the benchmark's name; the names recorded above and the pairs
// in main must carry the same suffix.
BENCHMARK(BM_CreateImageWithMips)->Arg(512)->Arg(1024);
BENCHMARK(BM_UploadScratchNoMips)->Arg(512)->Arg(1024);
BENCHMARK(BM_PlainTexImage2D)->Arg(512)->Arg(1024);

void Started() {
	// Xlib wants this call before its other ones, so it precedes SDL's video start.
	XInitThreads();
	SDL_Init(SDL_INIT_TIMER | SDL_INIT_VIDEO);
	Sys_InitThreads();
	cmdSystem->Init();
	cvarSystem->Init();
	axLib::common = common;
	axLib::cvarSystem = cvarSystem;
	axCVar::RegisterPending();
	// Both settings come after the cvars are registered and before the GL start. Compressed
	// storage could alter the texels read back, and they would no longer match the plain GL_RGB8
	// upload.
	cvarSystem->SetCVarInteger("r_multiSamples", 0);
	cvarSystem->SetCVarBool("image_useCompression", false);
	GLimp_InitMultithread();
	imageManager->Startup();
	renderSystem->InitOpenGL();
}

} // namespace

int main(int argc, char **argv) {
	const std::vector<axBenchRatio> ratios = {
		axRecordedPair("BM_CreateImageWithMips/512", "BM_PlainTexImage2D/512",
			"upload the same 512 image, the same colour texels read back; ours also keeps their alpha and makes its mips"),
		axRecordedPair("BM_CreateImageWithMips/1024", "BM_PlainTexImage2D/1024",
			"upload the same 1024 image, the same colour texels read back; ours also keeps their alpha and makes its mips"),
		axRecordedPair("BM_UploadScratchNoMips/512", "BM_PlainTexImage2D/512", "upload the same 512 image, the same colour texels read back"),
		axRecordedPair("BM_UploadScratchNoMips/1024", "BM_PlainTexImage2D/1024", "upload the same 1024 image, the same colour texels read back"),
	};
	// The exit code is kept so that the renderer can shut down first.
	const int result = axRunBenchmarks(argc, argv, ratios, Started);
	renderSystem->Shutdown();
	return result;
}
