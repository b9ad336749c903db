// RoQ decoding: frames per second of the player beside libavcodec's RoQ
// decoder on the same clips, which ffmpeg's RoQ encoder makes at start-up
// (512 x 512 and 640 x 480, 60 frames of its test pattern).
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include <unistd.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include "bench/BenchRatios.h"
#include "framework/CVarSystem.h"
#include "framework/CmdSystem.h"
#include "renderer/Cinematic.h"
#include "tests/support/MemoryFileSystem.h"

namespace {

constexpr int CLIP_FRAMES = 60;

axMemoryFileSystem *files;
std::string clipDirectory;

std::string ClipName(int width, int height) {
	return "clip" + std::to_string(width) + "x" + std::to_string(height) + ".roq";
}

void MakeClip(int width, int height) {
	const std::string path = clipDirectory + "/" + ClipName(width, height);
	const std::string command = "/usr/bin/ffmpeg -loglevel error -y -f lavfi -i testsrc=size=" +
		std::to_string(width) + "x" + std::to_string(height) + ":rate=30 -frames:v " + std::to_string(CLIP_FRAMES) +
		" -c:v roqvideo -f roq " + path;
	if (std::system(command.c_str()) != 0) {
		std::fprintf(stderr, "ffmpeg could not make %s\n", path.c_str());
		std::exit(1);
	}
	std::ifstream in(path, std::ios::binary);
	std::ostringstream bytes;
	bytes << in.rdbuf();
	files->AddFile("video/" + ClipName(width, height), bytes.str());
}

void BM_RoqPlayer(benchmark::State &state) {
	const std::string name = ClipName(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
	std::unique_ptr<axCinematic> cinematic(axCinematic::Create());
	int frames = 0;
	for (auto _ : state) {
		cinematic->InitFromFile(name.c_str(), true);
		// One request per frame at 30 frames per second.
		for (int frame = 1; frame <= CLIP_FRAMES; frame++) {
			benchmark::DoNotOptimize(cinematic->ImageForTime((frame * 1000 + 29) / 30).pixels);
		}
		frames += CLIP_FRAMES;
	}
	state.counters["frames/s"] = benchmark::Counter(frames, benchmark::Counter::kIsRate);
}

void BM_LibavcodecRoq(benchmark::State &state) {
	const std::string path =
		clipDirectory + "/" + ClipName(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
	int frames = 0;
	for (auto _ : state) {
		AVFormatContext *format = nullptr;
		avformat_open_input(&format, path.c_str(), nullptr, nullptr);
		avformat_find_stream_info(format, nullptr);
		const int stream = av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
		const AVCodec *codec = avcodec_find_decoder(format->streams[stream]->codecpar->codec_id);
		AVCodecContext *context = avcodec_alloc_context3(codec);
		avcodec_parameters_to_context(context, format->streams[stream]->codecpar);
		avcodec_open2(context, codec, nullptr);
		AVPacket *packet = av_packet_alloc();
		AVFrame *picture = av_frame_alloc();
		while (av_read_frame(format, packet) >= 0) {
			if (packet->stream_index == stream && avcodec_send_packet(context, packet) == 0) {
				while (avcodec_receive_frame(context, picture) == 0) {
					frames++;
				}
			}
			av_packet_unref(packet);
		}
		av_frame_free(&picture);
		av_packet_free(&packet);
		avcodec_free_context(&context);
		avformat_close_input(&format);
	}
	state.counters["frames/s"] = benchmark::Counter(frames, benchmark::Counter::kIsRate);
}

BENCHMARK(BM_RoqPlayer)->Args({512, 512})->Args({640, 480});
BENCHMARK(BM_LibavcodecRoq)->Args({512, 512})->Args({640, 480});

void Started() {
	cmdSystem->Init();
	cvarSystem->Init();
	axLib::cvarSystem = cvarSystem;
	axCVar::RegisterPending();
	files = new axMemoryFileSystem;
	char pattern[] = "/tmp/vorn3-roq-bench-XXXXXX";
	clipDirectory = mkdtemp(pattern);
	MakeClip(512, 512);
	MakeClip(640, 480);
	R_StartCinematicDecoder();
}

} // namespace

int main(int argc, char **argv) {
	const std::vector<axBenchRatio> ratios = {
		{"BM_RoqPlayer/512/512", "BM_LibavcodecRoq/512/512", "decode the same 512x512 RoQ clip", nullptr},
		{"BM_RoqPlayer/640/480", "BM_LibavcodecRoq/640/480", "decode the same 640x480 RoQ clip", nullptr},
	};
	const int result = axRunBenchmarks(argc, argv, ratios, Started);
	std::system(("rm -rf " + clipDirectory).c_str());
	return result;
}
