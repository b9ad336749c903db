// The AHI of our own: ports, I/O requests and unit 0's player thread, which
// replies each write once its samples have had their playing time.
#include "platform/AHIDevice.h"

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <mutex>
#include <thread>

struct axAHIPort {
	std::mutex lock;
	std::condition_variable replied;
};

// Unit 0: a player thread that takes the writes in the order they were sent
// and replies each once its samples have had their playing time.
struct axAHIUnit {
	struct sent_t {
		AHIRequest *request;
		std::chrono::steady_clock::time_point sentAt;
	};
	std::mutex lock;
	std::condition_variable queued;
	std::deque<sent_t> queue;
	std::thread player;
	bool closing = false;
	int openCount = 0;
	ahiPlayed_t played = {};
};

namespace {

// More than this is not kept (minutes of sound).
constexpr size_t MAX_PLAYED_BYTES = 64 << 20;

axAHIUnit unit0;

int BytesPerFrame(int32_t type) {
	switch (type) {
	case AHIST_M8S:
		return 1;
	case AHIST_M16S:
		return 2;
	case AHIST_S8S:
		return 2;
	case AHIST_S16S:
		return 4;
	case AHIST_M32S:
		return 4;
	case AHIST_S32S:
		return 8;
	default:
		return 0;
	}
}

void Reply(AHIRequest *request, int8_t error) {
	std::lock_guard<std::mutex> guard(request->replyPort->lock);
	request->error = error;
	request->pending = false;
	request->replyPort->replied.notify_all();
}

void Play(axAHIUnit &unit) {
	using clock = std::chrono::steady_clock;
	clock::time_point playedUntil = clock::now();
	const AHIRequest *previous = nullptr;
	std::unique_lock<std::mutex> guard(unit.lock);
	while (true) {
		unit.queued.wait(guard, [&] { return unit.closing || !unit.queue.empty(); });
		if (unit.queue.empty()) {
			return;
		}
		AHIRequest *request = unit.queue.front().request;
		const clock::time_point sentAt = unit.queue.front().sentAt;
		unit.queue.pop_front();
		const int frameBytes = BytesPerFrame(request->type);
		if (request->command != CMD_WRITE || !frameBytes || !request->frequency) {
			guard.unlock();
			Reply(request, -1);
			guard.lock();
			continue;
		}
		// A write sent while its link was playing starts where the link
		// ends; any other starts now, after a gap.
		const bool followsLink = request->link && request->link == previous && sentAt <= playedUntil;
		if (!followsLink) {
			playedUntil = clock::now();
		}
		ahiPlayed_t &played = unit.played;
		played.writes++;
		played.gaps += followsLink ? 0 : 1;
		played.type = request->type;
		played.frequency = request->frequency;
		played.volume = request->volume;
		played.position = request->position;
		if (played.samples.size() + request->length <= MAX_PLAYED_BYTES) {
			const uint8_t *data = static_cast<const uint8_t *>(request->data);
			played.samples.insert(played.samples.end(), data, data + request->length);
		}
		const double seconds = double(request->length / frameBytes) / request->frequency;
		playedUntil += std::chrono::duration_cast<clock::duration>(std::chrono::duration<double>(seconds));
		previous = request;
		guard.unlock();
		// The reply comes as the write has played; the next linked write
		// is already queued behind it.
		std::this_thread::sleep_until(playedUntil);
		Reply(request, 0);
		guard.lock();
	}
}

}

axAHIPort *AHI_CreatePort() {
	return new axAHIPort;
}

void AHI_DeletePort(axAHIPort *port) {
	delete port;
}

AHIRequest *AHI_CreateRequest(axAHIPort *replyPort) {
	if (!replyPort) {
		return nullptr;
	}
	AHIRequest *request = new AHIRequest{};
	request->replyPort = replyPort;
	return request;
}

AHIRequest *AHI_DuplicateRequest(const AHIRequest *request) {
	return request ? new AHIRequest(*request) : nullptr;
}

void AHI_DeleteRequest(AHIRequest *request) {
	delete request;
}

int AHI_OpenDevice(const char *name, uint32_t unit, AHIRequest *request, uint32_t) {
	if (!request || !name || std::strcmp(name, "ahi.device") != 0 || unit != 0) {
		return -1;
	}
	std::lock_guard<std::mutex> guard(unit0.lock);
	if (unit0.openCount++ == 0) {
		unit0.played = {};
		unit0.closing = false;
		unit0.player = std::thread(Play, std::ref(unit0));
	}
	request->unit = &unit0;
	return 0;
}

void AHI_CloseDevice(AHIRequest *request) {
	axAHIUnit *unit = request->unit;
	if (!unit) {
		return;
	}
	request->unit = nullptr;
	std::unique_lock<std::mutex> guard(unit->lock);
	if (--unit->openCount > 0) {
		return;
	}
	unit->closing = true;
	unit->queued.notify_all();
	guard.unlock();
	unit->player.join();
}

void AHI_SendIO(AHIRequest *request) {
	axAHIUnit *unit = request->unit;
	request->pending = true;
	if (!unit) {
		Reply(request, -1);
		return;
	}
	std::lock_guard<std::mutex> guard(unit->lock);
	unit->queue.push_back({request, std::chrono::steady_clock::now()});
	unit->queued.notify_all();
}

void AHI_WaitIO(AHIRequest *request) {
	std::unique_lock<std::mutex> guard(request->replyPort->lock);
	request->replyPort->replied.wait(guard, [&] { return !request->pending; });
}

ahiPlayed_t AHI_Played() {
	std::lock_guard<std::mutex> guard(unit0.lock);
	return unit0.played;
}
