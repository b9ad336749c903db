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
#include "renderer/cinematic/Cinematic.h"
#include "tests/support/MemoryFileSystem.h"

namespace {

// The one count sets both the length of the clip ffmpeg makes and the number of requests
// BM_RoqPlayer sends, so the two stay in step. At 30 frames per second, 60 frames last two
// seconds.
constexpr int CLIP_FRAMES = 60;

// Started must set this before the first MakeClip, which stores the clip through it.
axMemoryFileSystem *files;
std::string clipDirectory;

std::string ClipName(int width, int height) {
	return "clip" + std::to_string(width) + "x" + std::to_string(height) + ".roq";
}

// Puts the same bytes in two places: the file on disk, which BM_LibavcodecRoq opens by path, and
// the memory file system, under "video/" and the bare name that BM_RoqPlayer passes. A failed
// ffmpeg run ends the program, since neither side would have a clip to decode.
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

// What a side decoded, under its benchmark's name: its frames a pass, and
// the mean brightness of the clip's last frame (0-255, from full-range RGB
// or the decoder's Y plane).
void RecordClip(const std::string &benchmark, int frames, double meanLuma) {
	axBenchRecord(benchmark + " frames", frames);
	axBenchRecordNumbers(benchmark, {meanLuma});
}

// Both sides decoded every frame alike in number, the last as bright within
// 2 %.
axBenchRatio SameClip(const std::string &ours, const std::string &alternative, const std::string &alike) {
	// main builds the ratios before a benchmark has run, so there is nothing recorded to compare
	// yet. The two checks are therefore kept as callables and copied into the closure, which
	// outlives this function's locals. An empty string means alike; brightness is compared only
	// when the frame counts agree.
	const auto frames = axSameRecorded(ours + " frames", alternative + " frames");
	const auto brightness = axSameNumbers(ours, alternative, 2e-2);
	return axBenchRatio(ours, alternative, alike, [frames, brightness]() {
		const std::string different = frames();
		return different.empty() ? brightness() : "frames: " + different;
	});
}

void BM_RoqPlayer(benchmark::State &state) {
	const std::string name = ClipName(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
	std::unique_ptr<axCinematic> cinematic(axCinematic::Create());
	int frames = 0;
	int shown = 0;
	cinFrame_t last = {};
	for (auto _ : state) {
		cinematic->InitFromFile(name.c_str(), true);
		// One request per frame at 30 frames per second.
		shown = 0;
		for (int frame = 1; frame <= CLIP_FRAMES; frame++) {
			// Rounds the frame's time up to a whole millisecond, so that a request never falls
			// just before its frame is due: frame 1 gives 1029 / 30 = 34 rather than 33, frame 3
			// gives 100 and frame 60 gives 2000.
			const cinFrame_t image = cinematic->ImageForTime((frame * 1000 + 29) / 30);
			benchmark::DoNotOptimize(image.pixels);
			if (image.pixels != nullptr) {
				shown++;
				last = image;
			}
		}
		frames += CLIP_FRAMES;
	}
	// The last frame stays in the player's buffer.
	double luma = 0.0;
	// If no picture came, last is still all zero: the count is 0, the loop is skipped and the
	// division below is by 1, which records a brightness of 0.
	const size_t count = static_cast<size_t>(last.width) * last.height;
	for (size_t i = 0; last.pixels != nullptr && i < count; i++) {
		const uint8_t *p = last.pixels + i * 4;
		// The weights add up to 1, so a white pixel gives 255 and the mean stays on the 0-255
		// scale.
		luma += 0.299 * p[0] + 0.587 * p[1] + 0.114 * p[2];
	}
	luma /= count ? count : 1;
	RecordClip("BM_RoqPlayer/" + std::to_string(state.range(0)) + "/" + std::to_string(state.range(1)), shown, luma);
	state.counters["frames/s"] = benchmark::Counter(frames, benchmark::Counter::kIsRate);
}

void BM_LibavcodecRoq(benchmark::State &state) {
	const std::string path =
		clipDirectory + "/" + ClipName(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
	int frames = 0;
	int decoded = 0;
	AVFrame *last = av_frame_alloc();
	for (auto _ : state) {
		decoded = 0;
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
					decoded++;
					av_frame_unref(last);
					// Holds a reference to the picture's buffers, so the last frame outlives the
					// picture and the codec context freed at the end of the pass. The unref before
					// it drops the previous frame, as av_frame_ref needs an empty destination.
					av_frame_ref(last, picture);
				}
			}
			// av_read_frame hands over a new reference each time, so it is dropped here for
			// packets of other streams too.
			av_packet_unref(packet);
		}
		av_frame_free(&picture);
		av_packet_free(&packet);
		avcodec_free_context(&context);
		avformat_close_input(&format);
	}
	// The Y plane is limited range (16-235): spread to full range.
	double luma = 0.0;
	for (int y = 0; y < last->height; y++) {
		for (int x = 0; x < last->width; x++) {
			// 16 becomes 0 and 235 becomes 255. Rows are linesize bytes apart, which can be more
			// than the width because of padding.
			luma += (last->data[0][y * last->linesize[0] + x] - 16) * (255.0 / 219.0);
		}
	}
	luma /= last->width * last->height > 0 ? last->width * last->height : 1;
	av_frame_free(&last);
	RecordClip("BM_LibavcodecRoq/" + std::to_string(state.range(0)) + "/" + std::to_string(state.range(1)), decoded, luma);
	state.counters["frames/s"] = benchmark::Counter(frames, benchmark::Counter::kIsRate);
}

// The arguments become part of the benchmark's name, as in "BM_RoqPlayer/512/512". RecordClip's
// names and the pairs in main must spell it the same way.
BENCHMARK(BM_RoqPlayer)->Args({512, 512})->Args({640, 480});
BENCHMARK(BM_LibavcodecRoq)->Args({512, 512})->Args({640, 480});

void Started() {
	cmdSystem->Init();
	cvarSystem->Init();
	axLib::cvarSystem = cvarSystem;
	axCVar::RegisterPending();
	files = new axMemoryFileSystem;
	// mkdtemp writes the directory's real name over the X's, so the pattern has to be a writable
	// array and not a string literal.
	char pattern[] = "/tmp/vorn3-roq-bench-XXXXXX";
	clipDirectory = mkdtemp(pattern);
	MakeClip(512, 512);
	MakeClip(640, 480);
	R_StartCinematicDecoder();
}

} // namespace

int main(int argc, char **argv) {
	const std::vector<axBenchRatio> ratios = {
		SameClip("BM_RoqPlayer/512/512", "BM_LibavcodecRoq/512/512",
			"decode the same 512x512 RoQ clip: as many frames, the last as bright within 2 %"),
		SameClip("BM_RoqPlayer/640/480", "BM_LibavcodecRoq/640/480",
			"decode the same 640x480 RoQ clip: as many frames, the last as bright within 2 %"),
	};
	// The result is kept until the clips' directory is removed, so that the clean-up does not
	// change the exit code.
	const int result = axRunBenchmarks(argc, argv, ratios, Started);
	std::system(("rm -rf " + clipDirectory).c_str());
	return result;
}
