// The offline media tools. The "roq" encode of the tests' generated clips
// (smooth and busy, 24 frames at 256 x 256, 320 x 240 and 512 x 512) beside
// ffmpeg's roqvideo encoder on the same frames at the same PSNR: ffmpeg's
// quality scale is searched, untimed, for the file whose mean PSNR against
// the sources lies nearest ours (where its range reaches it); then frames
// per second, bytes per frame, the frames ffmpeg decodes and their mean
// PSNR (a pair is compared only when both decode to every frame and their
// PSNRs agree within 0.25 dB; its line gives both sides' PSNR and bytes).
// Both sides are timed in processor time, ours in this process and
// ffmpeg's in its own less that of a run that starts, reads the same frames
// and writes nothing, as ours reads them from memory.
// The two vector-quantiser passes alone, each beside a
// plainer search. The normal-map baker's trace of texels into a
// high-polygon mesh beside a plain loop over every triangle.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench/BenchRatios.h"
#include "framework/CVarSystem.h"
#include "framework/CmdSystem.h"
#include "lib/core/Lib.h"
#include "lib/geometry/Winding.h"
#include "lib/math/Math.h"
#include "platform/Sys.h"
#include "renderer/trisurf/TriSurf.h"
#include "tests/support/GameTree.h"
#include "tests/support/ImageFileWriter.h"
#include "tests/support/MemoryFileSystem.h"
#include "tests/support/RecordingCommon.h"
#include "tests/support/VideoFrames.h"
#include "tools/renderbump/RenderBump.h"
#include "tools/roq/RoqEncoder.h"

namespace {

constexpr int CLIP_FRAMES = 24;
std::string workDirectory;

const char *ClipName(int clip) {
	return clip == VIDEO_SMOOTH ? "smooth" : "busy";
}

// The clip's frames as TGA files below the work directory (written once).
std::string FrameDirectory(videoClip_t clip, int width, int height) {
	const std::string directory =
		workDirectory + "/" + ClipName(clip) + std::to_string(width) + "x" + std::to_string(height);
	if (ReadWholeFile(directory + "/frame_0000.tga").empty()) {
		WriteVideoFrames(directory, "frame", clip, width, height, CLIP_FRAMES);
	}
	return directory;
}

// ffmpeg's decode of a RoQ file against the clip's sources: the frames it
// decoded and their mean PSNR.
struct clipDecode_t {
	int frames;
	double psnr;
};

// Runs ffmpeg with the arguments, its output and errors to /dev/null: the
// processor time (user and system) it took, -1 when it could not start or
// failed.
double RunFfmpeg(const std::vector<std::string> &arguments) {
	std::vector<char *> argv;
	std::string program = "/usr/bin/ffmpeg";
	argv.push_back(program.data());
	std::vector<std::string> copies = arguments;
	for (std::string &argument : copies) {
		argv.push_back(argument.data());
	}
	argv.push_back(nullptr);
	const pid_t child = fork();
	if (child == 0) {
		const int quiet = open("/dev/null", O_RDWR);
		dup2(quiet, STDIN_FILENO);
		dup2(quiet, STDOUT_FILENO);
		dup2(quiet, STDERR_FILENO);
		execv(argv[0], argv.data());
		_exit(127);
	}
	int status = 0;
	struct rusage usage;
	if (child < 0 || wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
		return -1.0;
	}
	return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec + 1e-6 * (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec);
}

clipDecode_t DecodeClip(const std::string &roqPath, videoClip_t clip, int width, int height) {
	const std::string raw = roqPath + ".rgb";
	RunFfmpeg({ "-loglevel", "quiet", "-y", "-i", roqPath, "-f", "rawvideo", "-pix_fmt", "rgb24", raw });
	const std::string decoded = ReadWholeFile(raw);
	const size_t frameBytes = static_cast<size_t>(width) * height * 3;
	double sum = 0.0;
	int frames = 0;
	for (int k = 0; k < CLIP_FRAMES && (k + 1) * frameBytes <= decoded.size(); k++, frames++) {
		const axTestPicture source = MakeVideoFrame(clip, width, height, k);
		sum += RgbPsnr(reinterpret_cast<const uint8_t *>(decoded.data()) + k * frameBytes, source.rgba.data(), width,
			height);
	}
	return { frames, frames ? sum / frames : 0.0 };
}

// Where ffmpeg's search for our PSNR ended: inside its range of quality
// scales, or at an end of it with the PSNR still short of ours (finest) or
// still beyond it (coarsest).
enum scaleEnd_t { SCALE_INSIDE, SCALE_FINEST, SCALE_COARSEST };

// What each encode left, by encoder (0 ours, 1 ffmpeg), clip and size: its
// bytes, the frames it decoded to and their mean PSNR; ffmpeg's quality
// scale and where its search ended.
struct clipEncode_t {
	size_t bytes;
	clipDecode_t decode;
	double scale;
	scaleEnd_t end;
};
std::map<std::string, clipEncode_t> encodes;

std::string ClipKey(int encoder, int clip, int width, int height) {
	return std::to_string(encoder) + "/" + std::to_string(clip) + "/" + std::to_string(width) + "/" +
		std::to_string(height);
}

void ReportClip(benchmark::State &state, int encoder, double seconds, size_t bytes, const clipDecode_t &decode,
	double scale = 0.0, scaleEnd_t end = SCALE_INSIDE) {
	state.counters["frames/s"] = seconds > 0.0 ? CLIP_FRAMES / seconds : 0.0;
	state.counters["bytes/frame"] = static_cast<double>(bytes) / CLIP_FRAMES;
	state.counters["PSNR dB"] = decode.psnr;
	state.counters["decoded"] = decode.frames;
	encodes[ClipKey(encoder, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)),
		static_cast<int>(state.range(2)))] = { bytes, decode, scale, end };
}

// How far apart the two files' mean PSNR may lie for their times to be
// compared; the search stops sooner, once it is within a fifth of that.
const double PSNR_TOLERANCE = 0.25;
const double PSNR_GOAL = 0.05;

// The two encodes of a pair, when both ran.
template <int CLIP, int WIDTH, int HEIGHT> bool ClipSides(const clipEncode_t *sides[2]) {
	for (const int encoder : {0, 1}) {
		const auto found = encodes.find(ClipKey(encoder, CLIP, WIDTH, HEIGHT));
		sides[encoder] = found == encodes.end() ? nullptr : &found->second;
	}
	return sides[0] != nullptr && sides[1] != nullptr;
}

// Both encodes of a pair must decode to every frame of the clip and be as
// faithful to the sources before the times are compared.
template <int CLIP, int WIDTH, int HEIGHT> std::string SameClipWork() {
	const clipEncode_t *sides[2];
	ClipSides<CLIP, WIDTH, HEIGHT>(sides);
	// A side that did not run decodes to no frames.
	for (const int encoder : {0, 1}) {
		const int frames = sides[encoder] ? sides[encoder]->decode.frames : 0;
		if (frames != CLIP_FRAMES) {
			return std::string(encoder ? "ffmpeg's" : "our") + " encode decodes to " + std::to_string(frames) +
				" of " + std::to_string(CLIP_FRAMES) + " frames";
		}
	}
	const double gap = sides[1]->decode.psnr - sides[0]->decode.psnr;
	if (std::fabs(gap) <= PSNR_TOLERANCE) {
		return std::string();
	}
	if (sides[1]->end != SCALE_INSIDE) {
		return axStr::FormatRotating("ffmpeg's PSNR at its %s quality scale stays %.2f dB %s ours",
			sides[1]->end == SCALE_FINEST ? "finest" : "coarsest", std::fabs(gap), gap < 0.0 ? "below" : "above");
	}
	return axStr::FormatRotating(
		"ffmpeg's PSNR at the nearest quality scale found lies %.2f dB from ours", std::fabs(gap));
}

// What both sides of a pair made, for its line.
template <int CLIP, int WIDTH, int HEIGHT> std::string ClipFigures() {
	const clipEncode_t *sides[2];
	if (!ClipSides<CLIP, WIDTH, HEIGHT>(sides)) {
		return std::string();
	}
	return axStr::FormatRotating("ours %.2f dB in %zu bytes, ffmpeg's %.2f dB in %zu bytes (%.2f of ours) at quality "
								 "scale %.3g",
		sides[0]->decode.psnr, sides[0]->bytes, sides[1]->decode.psnr, sides[1]->bytes,
		sides[0]->bytes ? static_cast<double>(sides[1]->bytes) / static_cast<double>(sides[0]->bytes) : 0.0,
		sides[1]->scale);
}

// The encoder in this process, each run over a fresh file system (no
// codebook caches), the frames read from memory; the processor time of the
// encode.
void BM_RoqEncode(benchmark::State &state) {
	const videoClip_t clip = static_cast<videoClip_t>(state.range(0));
	const int width = static_cast<int>(state.range(1));
	const int height = static_cast<int>(state.range(2));
	const std::string directory = FrameDirectory(clip, width, height);
	std::string roq;
	double seconds = 0.0;
	for (auto _ : state) {
		auto files = std::make_unique<axMemoryFileSystem>();
		for (int k = 0; k < CLIP_FRAMES; k++) {
			char name[32];
			std::snprintf(name, sizeof(name), "frame_%04d.tga", k);
			files->AddFile(std::string("frames/") + name, ReadWholeFile(directory + "/" + name));
		}
		files->AddFile("clip.par", "filename clip.roq\ninput_dir frames\ninput\nframe_*.tga [0000-" +
			std::to_string(CLIP_FRAMES - 1) + "]\nend_input\n");
		const std::clock_t start = std::clock();
		RoQFileEncode_f(axCmdArgs("roq clip.par", false));
		const double taken = static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC;
		state.SetIterationTime(taken);
		seconds += taken;
		roq = files->files["clip.roq"].bytes;
		RoQ_Shutdown();
		TestCommon().Clear();
		files.reset();
	}
	const std::string path = directory + "/ours.roq";
	WriteTreeFile(path, roq);
	ReportClip(state, 0, seconds / state.iterations(), roq.size(), DecodeClip(path, clip, width, height));
}

// ffmpeg's encode of the frames at a quality scale (its rate-distortion
// weight is the scale times 118; its default weight 2048 is a scale of
// about 17.4). A larger scale weighs size more: a smaller file, a lower PSNR.
const double DEFAULT_SCALE = 2048.0 / 118.0;
const double FINEST_SCALE = 0.05;
const double COARSEST_SCALE = 4000.0;

std::vector<std::string> FfmpegEncode(const std::string &directory, const std::string &path, double scale) {
	char quality[32];
	std::snprintf(quality, sizeof(quality), "%.3f", scale);
	return { "-loglevel", "quiet", "-y", "-framerate", "30", "-i", directory + "/frame_%04d.tga", "-c:v", "roqvideo",
		"-q:v", quality, "-f", "roq", path };
}

// ffmpeg's start and its read of the same frames, passed on unencoded to
// no file.
std::vector<std::string> FfmpegReadOnly(const std::string &directory) {
	return { "-loglevel", "quiet", "-y", "-framerate", "30", "-i", directory + "/frame_%04d.tga", "-f", "null", "-" };
}

// Runs of the start and read whose median is taken from each encode's time.
const int READ_RUNS = 5;

struct scaleMatch_t {
	double scale;
	scaleEnd_t end;
};

// The quality scale at which ffmpeg's file is as faithful to the sources as
// ours, searched untimed: the default scale, then the end of the range
// toward our PSNR (where ffmpeg cannot reach it, that end), then false
// position on the logarithm of the scale inside the bracket (an end kept
// again has its gap halved, so that a curved side cannot stall the search),
// until a file lies within the goal. The scale of the nearest file found;
// the default when ours did not run.
scaleMatch_t MatchingScale(const std::string &directory, const std::string &path, videoClip_t clip, int width,
	int height) {
	const auto ours = encodes.find(ClipKey(0, clip, width, height));
	if (ours == encodes.end() || ours->second.decode.frames == 0) {
		return { DEFAULT_SCALE, SCALE_INSIDE };
	}
	const double target = ours->second.decode.psnr;
	scaleMatch_t best = { DEFAULT_SCALE, SCALE_INSIDE };
	double bestGap = axMath::INFINITY_VALUE;
	// How far above ours ffmpeg's PSNR lies at a scale.
	auto gapAt = [&](double scale) {
		RunFfmpeg(FfmpegEncode(directory, path, scale));
		const double gap = DecodeClip(path, clip, width, height).psnr - target;
		if (std::fabs(gap) < std::fabs(bestGap)) {
			bestGap = gap;
			best.scale = scale;
		}
		return gap;
	};
	double a = DEFAULT_SCALE;
	double gapA = gapAt(a);
	if (std::fabs(gapA) <= PSNR_GOAL) {
		return best;
	}
	double b = gapA < 0.0 ? FINEST_SCALE : COARSEST_SCALE;
	double gapB = gapAt(b);
	if ((gapA < 0.0) == (gapB < 0.0)) {
		// Even the end of the range does not reach our PSNR.
		return { b, gapA < 0.0 ? SCALE_FINEST : SCALE_COARSEST };
	}
	for (int probe = 0; probe < 10 && std::fabs(bestGap) > PSNR_GOAL && std::fabs(std::log(b / a)) > 0.01; probe++) {
		const double c = std::exp(std::log(b) - gapB * (std::log(b) - std::log(a)) / (gapB - gapA));
		const double gapC = gapAt(c);
		if ((gapC < 0.0) != (gapB < 0.0)) {
			a = b;
			gapA = gapB;
		} else {
			gapA *= 0.5;
		}
		b = c;
		gapB = gapC;
	}
	return best;
}

void BM_FfmpegRoqEncode(benchmark::State &state) {
	const videoClip_t clip = static_cast<videoClip_t>(state.range(0));
	const int width = static_cast<int>(state.range(1));
	const int height = static_cast<int>(state.range(2));
	const std::string directory = FrameDirectory(clip, width, height);
	const std::string path = directory + "/ffmpeg.roq";
	const scaleMatch_t match = MatchingScale(directory, path, clip, width, height);
	const std::vector<std::string> encode = FfmpegEncode(directory, path, match.scale);
	std::vector<double> reads;
	for (int run = 0; run < READ_RUNS; run++) {
		reads.push_back(RunFfmpeg(FfmpegReadOnly(directory)));
	}
	std::sort(reads.begin(), reads.end());
	const double read = reads[READ_RUNS / 2];
	state.counters["quality scale"] = match.scale;
	state.counters["start and read ms"] = 1e3 * read;
	double seconds = 0.0;
	bool failed = read < 0.0;
	for (auto _ : state) {
		const double taken = RunFfmpeg(encode);
		failed |= taken < 0.0;
		state.SetIterationTime(std::max(taken - read, 0.0));
		seconds += std::max(taken - read, 0.0);
	}
	if (failed) {
		state.SkipWithError("ffmpeg failed");
		return;
	}
	ReportClip(state, 1, seconds / state.iterations(), ReadWholeFile(path).size(), DecodeClip(path, clip, width, height),
		match.scale, match.end);
}

void Clips(benchmark::internal::Benchmark *b) {
	for (const int clip : {VIDEO_SMOOTH, VIDEO_BUSY}) {
		for (const auto &size : {std::pair<int, int>{256, 256}, {320, 240}, {512, 512}}) {
			b->Args({clip, size.first, size.second});
		}
	}
	b->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);
}

BENCHMARK(BM_RoqEncode)->Apply(Clips);
BENCHMARK(BM_FfmpegRoqEncode)->Apply(Clips);

// The training vectors of the two passes from frame 0 of the smooth clip
// at 512 x 512: every 4 x 4 block (16384 vectors of 48 bytes), and the
// 2 x 2 quadrants of the first 256 of them (1024 of 12 bytes).
std::vector<uint8_t> Vectors(int dim) {
	const axTestPicture picture = MakeVideoFrame(VIDEO_SMOOTH, 512, 512, 0);
	std::vector<uint8_t> vectors;
	const int side = dim == 48 ? 4 : 2;
	const int count = dim == 48 ? 16384 : 1024;
	for (int v = 0; v < count; v++) {
		const int bx = (v % 128) * side;
		const int by = (v / 128) * side;
		for (int y = 0; y < side; y++) {
			for (int x = 0; x < side; x++) {
				const uint8_t *p = &picture.rgba[((by + y) * 512 + bx + x) * 4];
				vectors.insert(vectors.end(), p, p + 3);
			}
		}
	}
	return vectors;
}

// The codebook a side's merges left, the kept vectors in their order, for
// the search pairs' checks.
void RecordCodebook(const char *benchmark, const std::vector<uint8_t> &entries) {
	axBenchRecord(benchmark, axBenchDigest(entries.data(), entries.size()));
}

// How well a codebook stands for the vectors: the mean over the vectors of
// the squared distance to their nearest entry.
double CodebookError(const std::vector<uint8_t> &vectors, const std::vector<uint8_t> &entries, int dim) {
	const size_t count = vectors.size() / static_cast<size_t>(dim);
	const size_t numEntries = entries.size() / static_cast<size_t>(dim);
	double total = 0.0;
	for (size_t v = 0; v < count; v++) {
		int best = INT32_MAX;
		for (size_t e = 0; e < numEntries; e++) {
			int sum = 0;
			for (int c = 0; c < dim && sum < best; c++) {
				const int d = vectors[v * dim + c] - entries[e * dim + c];
				sum += d * d;
			}
			best = std::min(best, sum);
		}
		total += best;
	}
	return total / static_cast<double>(count);
}

void RunVQ(benchmark::State &state, const char *name, int dim, bool windowed) {
	const std::vector<uint8_t> vectors = Vectors(dim);
	const int count = static_cast<int>(vectors.size()) / dim;
	axRoqCodec codec;
	for (auto _ : state) {
		std::vector<float> weights(static_cast<size_t>(count), 1.0f);
		codec.VQ(count, dim, vectors.data(), weights.data(),
			dim == 48 ? codec.codebook4Entries() : codec.codebook2Entries(), windowed);
		TestCommon().Clear();
	}
	double **codebook = dim == 48 ? codec.codebook4Entries() : codec.codebook2Entries();
	std::vector<uint8_t> entries;
	for (int e = 0; e < 256; e++) {
		for (int c = 0; c < dim; c++) {
			entries.push_back(static_cast<uint8_t>(codebook[e][c]));
		}
	}
	RecordCodebook(name, entries);
	axBenchRecordNumbers(std::string(name) + " error", {CodebookError(vectors, entries, dim)});
	state.counters["vectors"] = count;
}

void BM_RoqVQ4x4(benchmark::State &state) {
	RunVQ(state, "BM_RoqVQ4x4", 48, true);
}

// The same vectors without the search windows: every pair of the list.
void BM_RoqVQ4x4Unwindowed(benchmark::State &state) {
	RunVQ(state, "BM_RoqVQ4x4Unwindowed", 48, false);
}

void BM_RoqVQ2x2(benchmark::State &state) {
	RunVQ(state, "BM_RoqVQ2x2", 12, false);
}

// The 2 x 2 pass as plainly written: each vector's weight goes to the first
// one identical to it, then after every merge a full scan of all pairs for
// the cheapest (the same pairs, in the same order).
void BM_RoqVQ2x2FullScans(benchmark::State &state) {
	const std::vector<uint8_t> vectors = Vectors(12);
	const int count = static_cast<int>(vectors.size()) / 12;
	std::vector<uint8_t> active;
	for (auto _ : state) {
		std::vector<float> weights(static_cast<size_t>(count), 1.0f);
		active.assign(static_cast<size_t>(count), 1);
		int numActive = count;
		for (int j = 0; j < count; j++) {
			for (int i = 0; i < j; i++) {
				if (std::memcmp(&vectors[i * 12], &vectors[j * 12], 12) == 0) {
					active[j] = 0;
					weights[i] += weights[j];
					numActive--;
					break;
				}
			}
		}
		while (numActive > 256) {
			float best = axMath::INFINITY_VALUE;
			int bi = -1;
			int bj = -1;
			for (int i = 0; i < count; i++) {
				for (int j = i + 1; active[i] && j < count; j++) {
					if (!active[j]) {
						continue;
					}
					float distance = 0.0f;
					for (int c = 0; c < 12; c += 3) {
						const uint8_t *a = &vectors[i * 12 + c];
						const uint8_t *b = &vectors[j * 12 + c];
						const float s = static_cast<float>((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) +
							(a[2] - b[2]) * (a[2] - b[2]));
						distance += s * axMath::InvSqrt16(s);
					}
					const float cost = weights[i] * weights[j] * distance;
					if (cost < best) {
						best = cost;
						bi = i;
						bj = j;
					}
				}
			}
			active[bi] = 0;
			weights[bj] += weights[bi];
			numActive--;
		}
		benchmark::DoNotOptimize(active.data());
	}
	std::vector<uint8_t> entries;
	for (int i = 0; i < count; i++) {
		if (active[i]) {
			entries.insert(entries.end(), &vectors[i * 12], &vectors[i * 12] + 12);
		}
	}
	RecordCodebook("BM_RoqVQ2x2FullScans", entries);
}

BENCHMARK(BM_RoqVQ4x4)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_RoqVQ4x4Unwindowed)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_RoqVQ2x2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RoqVQ2x2FullScans)->Unit(benchmark::kMillisecond)->Iterations(1);

// A bumpy height field of 100 x 100 quads (20000 triangles) over x and z
// of -50 ... 50, facing -y, and the texels of a 128 x 128 map over it.
constexpr int FIELD = 100;
constexpr int TEXELS = 128;

srfTriangles_t *HeightField() {
	srfTriangles_t *tri = R_AllocStaticTriSurf();
	const int side = FIELD + 1;
	R_AllocStaticTriSurfVerts(tri, side * side);
	R_AllocStaticTriSurfIndexes(tri, FIELD * FIELD * 6);
	for (int z = 0; z < side; z++) {
		for (int x = 0; x < side; x++) {
			axDrawVert &v = tri->verts[z * side + x];
			std::memset(static_cast<void *>(&v), 0, sizeof(v));
			v.xyz = axVec3(x - 50.0f, -2.0f * std::sin(x * 0.3f) * std::cos(z * 0.2f), z - 50.0f);
			v.normal = axVec3(0, -1, 0);
		}
	}
	int n = 0;
	for (int z = 0; z < FIELD; z++) {
		for (int x = 0; x < FIELD; x++) {
			const int c0 = z * side + x, c1 = c0 + 1, c2 = c0 + side + 1, c3 = c0 + side;
			for (const int corner : {c2, c1, c0, c3, c2, c0}) {
				tri->indexes[n++] = corner;
			}
		}
	}
	tri->numVerts = side * side;
	tri->numIndexes = n;
	R_BoundTriSurf(tri);
	R_DeriveFacePlanes(tri);
	return tri;
}

axVec3 TexelOrigin(int i) {
	return axVec3((i % TEXELS + 0.5f) * 100.0f / TEXELS - 50.0f, 0.0f, (i / TEXELS + 0.5f) * 100.0f / TEXELS - 50.0f);
}

void BM_RenderBumpTrace(benchmark::State &state) {
	renderBumpImage_t rb = {};
	rb.mesh = HeightField();
	rb.traceDist = 5.0f;
	CreateTriHash(rb);
	const axVec3 direction(0, -1, 0);
	int hits = 0;
	for (auto _ : state) {
		for (int i = 0; i < TEXELS * TEXELS; i++) {
			axVec3 normal;
			uint8_t color[4];
			hits += TraceToHighPoly(rb, TexelOrigin(i), direction, normal, color);
		}
	}
	state.counters["texels/s"] = benchmark::Counter(static_cast<double>(state.iterations()) * TEXELS * TEXELS,
		benchmark::Counter::kIsRate);
	state.counters["hit"] = static_cast<double>(hits) / state.iterations();
	axBenchRecord("BM_RenderBumpTrace", std::to_string(hits / state.iterations()) + " texels hit a pass");
	FreeTriHash(rb);
	R_FreeStaticTriSurf(rb.mesh);
	TestCommon().Clear();
}

// Every triangle tested for every texel, with the trace's own tests.
void BM_PlainTrace(benchmark::State &state) {
	srfTriangles_t *mesh = HeightField();
	const axVec3 direction(0, -1, 0);
	const float traceDist = 5.0f;
	int hits = 0;
	for (auto _ : state) {
		for (int i = 0; i < TEXELS * TEXELS; i++) {
			const axVec3 origin = TexelOrigin(i);
			float best = -traceDist;
			bool hit = false;
			for (int t = 0; t < mesh->numIndexes / 3; t++) {
				const axPlane &plane = mesh->facePlanes[t];
				const float along = plane.Normal() * direction;
				if (!(along > 0.0001f)) {
					continue;
				}
				const float d = -plane.Distance(origin) / along;
				if (!(d >= best && d <= traceDist)) {
					continue;
				}
				const axVec3 a = mesh->verts[mesh->indexes[t * 3]].xyz - origin;
				const axVec3 b = mesh->verts[mesh->indexes[t * 3 + 1]].xyz - origin;
				const axVec3 c = mesh->verts[mesh->indexes[t * 3 + 2]].xyz - origin;
				if (direction * a.Cross(b) > 0.0f || direction * b.Cross(c) > 0.0f || direction * c.Cross(a) > 0.0f) {
					continue;
				}
				best = d;
				hit = true;
			}
			hits += hit;
		}
	}
	state.counters["texels/s"] = benchmark::Counter(static_cast<double>(state.iterations()) * TEXELS * TEXELS,
		benchmark::Counter::kIsRate);
	state.counters["hit"] = static_cast<double>(hits) / state.iterations();
	axBenchRecord("BM_PlainTrace", std::to_string(hits / state.iterations()) + " texels hit a pass");
	R_FreeStaticTriSurf(mesh);
}

BENCHMARK(BM_RenderBumpTrace)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainTrace)->Unit(benchmark::kMillisecond)->Iterations(1);

std::vector<axBenchRatio> Ratios() {
	std::vector<axBenchRatio> ratios;
	const struct {
		const char *args;
		std::string (*sameWork)();
		std::string (*figures)();
	} pairs[] = {
		{ "0/256/256", SameClipWork<VIDEO_SMOOTH, 256, 256>, ClipFigures<VIDEO_SMOOTH, 256, 256> },
		{ "0/320/240", SameClipWork<VIDEO_SMOOTH, 320, 240>, ClipFigures<VIDEO_SMOOTH, 320, 240> },
		{ "0/512/512", SameClipWork<VIDEO_SMOOTH, 512, 512>, ClipFigures<VIDEO_SMOOTH, 512, 512> },
		{ "1/256/256", SameClipWork<VIDEO_BUSY, 256, 256>, ClipFigures<VIDEO_BUSY, 256, 256> },
		{ "1/320/240", SameClipWork<VIDEO_BUSY, 320, 240>, ClipFigures<VIDEO_BUSY, 320, 240> },
		{ "1/512/512", SameClipWork<VIDEO_BUSY, 512, 512>, ClipFigures<VIDEO_BUSY, 512, 512> },
	};
	for (const auto &pair : pairs) {
		ratios.push_back({ std::string("BM_RoqEncode/") + pair.args, std::string("BM_FfmpegRoqEncode/") + pair.args,
			axStr::FormatRotating("encode the same clip to RoQ at the same PSNR, ffmpeg's quality scale searched "
								  "(untimed) for the file nearest ours; each encoding checked to decode to every "
								  "frame, the PSNRs within %.2f dB; processor time, ffmpeg's less its start and "
								  "read of the frames",
				PSNR_TOLERANCE),
			pair.sameWork, pair.figures });
	}
	ratios.push_back(axBenchRatio("BM_RoqVQ4x4", "BM_RoqVQ4x4Unwindowed",
		"the same 4x4 blocks cut to 256 entries; the windows keep other vectors, the codebook's mean squared error "
		"within 15 % of the whole search's",
		axSameNumbers("BM_RoqVQ4x4 error", "BM_RoqVQ4x4Unwindowed error", 0.15)));
	ratios.push_back(axRecordedPair("BM_RoqVQ2x2", "BM_RoqVQ2x2FullScans",
		"the same 2x2 blocks' codebook search (duplicates first, then the cheapest pair), the same codebook left"));
	ratios.push_back(
		axRecordedPair("BM_RenderBumpTrace", "BM_PlainTrace", "the same texels' rays traced, as many of them hitting"));
	return ratios;
}

void Start() {
	cmdSystem->Init();
	cvarSystem->Init();
	axCVar::RegisterPending();
	R_InitTriSurfData();
	workDirectory = MakeTempDirectory("vorn3-bench-roq");
}

void Stop() {
	RemoveTree(workDirectory);
	R_ShutdownTriSurfData();
	cvarSystem->Shutdown();
	cmdSystem->Shutdown();
}

} // namespace

int main(int argc, char **argv) {
	axLib::common = &TestCommon();
	axLib::sys = sys;
	axLib::cvarSystem = cvarSystem;
	return axRunBenchmarks(argc, argv, Ratios(), Start, Stop);
}
