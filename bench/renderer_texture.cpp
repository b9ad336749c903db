// Texture upload through Mesa's GL: megapixels per second of a created
// image with its whole mip chain and of a dynamic image's upload without
// mips, beside one plain glTexImage2D of the same pixels. Needs a display
// (run it under tests/support/with-xvfb.sh).
#include <GL/gl.h>
#include <GL/glx.h>
#include <SDL.h>

#include <vector>

#include "bench/BenchRatios.h"
#include "framework/CVarSystem.h"
#include "framework/CmdSystem.h"
#include "framework/Common.h"
#include "platform/GLimp.h"
#include "platform/Threads.h"
#include "renderer/ImageManager.h"
#include "renderer/RenderSystem.h"
#include "renderer/TextureUpload.h"

namespace {

const std::vector<uint8_t> &Pixels(int size) {
	static std::vector<uint8_t> pixels;
	pixels.resize(static_cast<size_t>(size) * size * 4);
	for (size_t i = 0; i < pixels.size(); i++) {
		pixels[i] = static_cast<uint8_t>(i * 7 + (i >> 12));
	}
	return pixels;
}

void Megapixels(benchmark::State &state, int size) {
	state.counters["MP/s"] = benchmark::Counter(static_cast<double>(state.iterations()) * size * size / 1.0e6,
		benchmark::Counter::kIsRate);
}

void BM_CreateImageWithMips(benchmark::State &state) {
	const int size = static_cast<int>(state.range(0));
	const std::vector<uint8_t> &pixels = Pixels(size);
	axImage *image = imageManager->AllocImage("_benchMipped");
	for (auto _ : state) {
		image->R_CreateImage(pixels.data(), size, size, TF_DEFAULT, false, TR_REPEAT, TD_HIGH_QUALITY);
		glFinish();
	}
	image->PurgeTexture(false);
	Megapixels(state, size);
}

void BM_UploadScratchNoMips(benchmark::State &state) {
	const int size = static_cast<int>(state.range(0));
	const std::vector<uint8_t> &pixels = Pixels(size);
	axImage *image = imageManager->AllocImage("_benchScratch");
	image->textureId = textureUpload->GenTexture();
	for (auto _ : state) {
		// A new size each time: the whole texture is specified again.
		image->uploadWidth = -1;
		image->UploadScratch(pixels.data(), size, size);
		glFinish();
	}
	image->PurgeTexture(false);
	Megapixels(state, size);
}

void BM_PlainTexImage2D(benchmark::State &state) {
	const int size = static_cast<int>(state.range(0));
	const std::vector<uint8_t> &pixels = Pixels(size);
	GLuint name = 0;
	glGenTextures(1, &name);
	glBindTexture(GL_TEXTURE_2D, name);
	for (auto _ : state) {
		glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB8, size, size, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
		glFinish();
	}
	glDeleteTextures(1, &name);
	Megapixels(state, size);
}

BENCHMARK(BM_CreateImageWithMips)->Arg(512)->Arg(1024);
BENCHMARK(BM_UploadScratchNoMips)->Arg(512)->Arg(1024);
BENCHMARK(BM_PlainTexImage2D)->Arg(512)->Arg(1024);

void Started() {
	XInitThreads();
	SDL_Init(SDL_INIT_TIMER | SDL_INIT_VIDEO);
	Sys_InitThreads();
	cmdSystem->Init();
	cvarSystem->Init();
	axLib::common = common;
	axLib::cvarSystem = cvarSystem;
	axCVar::RegisterPending();
	cvarSystem->SetCVarInteger("r_multiSamples", 0);
	cvarSystem->SetCVarBool("image_useCompression", false);
	GLimp_InitMultithread();
	imageManager->Startup();
	renderSystem->InitOpenGL();
}

} // namespace

int main(int argc, char **argv) {
	const std::vector<axBenchRatio> ratios = {
		{"BM_CreateImageWithMips/512", "BM_PlainTexImage2D/512", "upload the same 512 image; ours also makes its mips", nullptr},
		{"BM_CreateImageWithMips/1024", "BM_PlainTexImage2D/1024", "upload the same 1024 image; ours also makes its mips", nullptr},
		{"BM_UploadScratchNoMips/512", "BM_PlainTexImage2D/512", "upload the same 512 image", nullptr},
		{"BM_UploadScratchNoMips/1024", "BM_PlainTexImage2D/1024", "upload the same 1024 image", nullptr},
	};
	const int result = axRunBenchmarks(argc, argv, ratios, Started);
	renderSystem->Shutdown();
	return result;
}
