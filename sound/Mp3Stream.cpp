// axMp3Stream over mpg123: opening a file image, reading 16-bit frames,
// seeking and counting the frames.
#include "sound/Mp3Stream.h"

#include <cstring>
#include <cstdio>
#include <mpg123.h>

namespace {

// mpg123's many errors folded onto the five the MP3 paths report.
int MapError(int error) {
	// MPG123_DONE counts as no error, which Open has to allow for. Codes not listed here are
	// reported as decode errors.
	switch (error) {
	case MPG123_OK:
	case MPG123_DONE:
		return MP3_ERROR_NONE;
	case MPG123_OUT_OF_MEM:
		return MP3_ERROR_MEMORY;
	case MPG123_BAD_PARAM:
	case MPG123_BAD_HANDLE:
	case MPG123_BAD_RATE:
	case MPG123_BAD_CHANNEL:
	case MPG123_BAD_OUTFORMAT:
	case MPG123_NO_BUFFERS:
		return MP3_ERROR_PARAM;
	case MPG123_NO_SEEK:
	case MPG123_NO_READER:
	case MPG123_BAD_FILE:
	case MPG123_LSEEK_FAILED:
	case MPG123_NO_SEEK_FROM_END:
	case MPG123_NO_RELSEEK:
		return MP3_ERROR_IOERROR;
	case MPG123_BAD_CUSTOM_IO:
		return MP3_ERROR_USER;
	default:
		return MP3_ERROR_DECODE;
	}
}

// mpg123's read callback; the handle is the stream given to mpg123_open_handle. It copies what is
// left at most: with 100 bytes left a request for 4096 yields 100, and the next yields 0, which
// mpg123 takes as the end.
ssize_t ReadImage(void *handle, void *buffer, size_t bytes) {
	axMp3Stream *stream = static_cast<axMp3Stream *>(handle);
	const int64_t left = stream->length - stream->position;
	const size_t n = left < static_cast<int64_t>(bytes) ? static_cast<size_t>(left) : bytes;
	std::memcpy(buffer, stream->image + stream->position, n);
	stream->position += static_cast<int64_t>(n);
	return static_cast<ssize_t>(n);
}

off_t SeekImage(void *handle, off_t offset, int whence) {
	axMp3Stream *stream = static_cast<axMp3Stream *>(handle);
	int64_t base = 0;
	if (whence == SEEK_CUR) {
		base = stream->position;
	} else if (whence == SEEK_END) {
		base = stream->length;
	} else if (whence != SEEK_SET) {
		return -1;
	}
	const int64_t target = base + static_cast<int64_t>(offset);
	// Standing exactly at the end is allowed. Anything outside fails and leaves the position as it
	// was, so ReadImage never sees a negative remainder.
	if (target < 0 || target > stream->length) {
		return -1;
	}
	stream->position = target;
	return static_cast<off_t>(target);
}

bool LibraryReady() {
	// A static local is initialised once, so the library is set up on first use and a failure is
	// remembered for good.
	static const bool ready = mpg123_init() == MPG123_OK;
	return ready;
}

}  // namespace

const char *MP3ErrorName(int error) {
	switch (error) {
	case MP3_ERROR_PARAM: return "PARAM";
	case MP3_ERROR_MEMORY: return "MEMORY";
	case MP3_ERROR_IOERROR: return "IOERROR";
	case MP3_ERROR_USER: return "USER";
	case MP3_ERROR_DECODE: return "DECODE";
	default: return "No Error";
	}
}

int axMp3Stream::Fail(int mpg123Error) {
	lastError = MapError(mpg123Error);
	return lastError;
}

int axMp3Stream::Open(const uint8_t *data, int bytes) {
	// Closing first lets one object open several images in turn.
	Close();
	lastError = MP3_ERROR_NONE;
	if (!data || bytes <= 0) {
		return lastError = MP3_ERROR_PARAM;
	}
	if (!LibraryReady()) {
		return lastError = MP3_ERROR_MEMORY;
	}
	// The image is not copied: the caller must keep the bytes alive for as long as the stream is
	// read.
	image = data;
	length = bytes;
	position = 0;
	int error = MPG123_OK;
	handle = mpg123_new(nullptr, &error);
	if (!handle) {
		return Fail(error);
	}
	// Only 16-bit output, at whatever rate and channel count the file has.
	mpg123_param(handle, MPG123_ADD_FLAGS, MPG123_QUIET, 0);
	mpg123_format_none(handle);
	const long *rates = nullptr;
	size_t numRates = 0;
	mpg123_rates(&rates, &numRates);
	for (size_t i = 0; i < numRates; i++) {
		mpg123_format(handle, rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16);
	}
	long rate = 0;
	int numChannels = 0, encoding = 0;
	// The callbacks must be in place before the handle is opened. Asking for the format makes
	// mpg123 read up to the first frame, so data without any audio fails here and not in Read.
	if ((error = mpg123_replace_reader_handle(handle, ReadImage, SeekImage, nullptr)) != MPG123_OK ||
		(error = mpg123_open_handle(handle, this)) != MPG123_OK ||
		(error = mpg123_getformat(handle, &rate, &numChannels, &encoding)) != MPG123_OK) {
		Fail(error);
		Close();
		// An image that ends before any frame can report MPG123_DONE, which maps to no error; it
		// is turned into a decode error so that a failed Open never returns success.
		return lastError == MP3_ERROR_NONE ? lastError = MP3_ERROR_DECODE : lastError;
	}
	sampleRate = static_cast<int>(rate);
	channels = numChannels;
	return MP3_ERROR_NONE;
}

// Can be called repeatedly, and leaves lastError alone, so Open can still report the cause after
// closing.
void axMp3Stream::Close() {
	if (handle) {
		mpg123_close(handle);
		mpg123_delete(handle);
		handle = nullptr;
	}
	channels = 0;
	sampleRate = 0;
}

int axMp3Stream::Read(int16_t *buffer, int values) {
	if (!handle || values <= 0) {
		return 0;
	}
	size_t done = 0;
	// Values are single 16-bit samples across all channels, two bytes each: 4608 bytes decoded are
	// 2304 values, or 1152 per channel in stereo.
	const int error = mpg123_read(handle, buffer, static_cast<size_t>(values) * 2, &done);
	// The end of the data and a format notice are not failures. Even after a real error, the
	// values decoded so far are returned.
	if (error != MPG123_OK && error != MPG123_DONE && error != MPG123_NEW_FORMAT) {
		Fail(error);
	}
	return static_cast<int>(done / 2);
}

bool axMp3Stream::Seek(int value) {
	if (!handle || channels <= 0 || value < 0) {
		lastError = MP3_ERROR_PARAM;
		return false;
	}
	// mpg123 counts samples per channel, so the value is divided by the channels: in stereo 1001
	// becomes 500, which starts at value 1000.
	const off_t got = mpg123_seek(handle, static_cast<off_t>(value / channels), SEEK_SET);
	if (got < 0) {
		// MPG123_ERR only says that something failed, and the handle holds the actual code; other
		// negative results are the code themselves.
		Fail(static_cast<int>(got) == MPG123_ERR ? mpg123_errcode(handle) : static_cast<int>(got));
		return false;
	}
	return true;
}

// Counts by decoding from the current position to the end, then rewinds to the start, so the
// caller's position is lost.
int64_t axMp3Stream::CountByFrames() {
	int64_t values = 0;
	if (!handle) {
		return 0;
	}
	for (;;) {
		off_t frame = 0;
		unsigned char *audio = nullptr;
		size_t bytes = 0;
		const int error = mpg123_decode_frame(handle, &frame, &audio, &bytes);
		// The end and any real error both stop the count; a format notice does not.
		if (error != MPG123_OK && error != MPG123_NEW_FORMAT) {
			break;
		}
		values += static_cast<int64_t>(bytes / 2);
	}
	mpg123_seek(handle, 0, SEEK_SET);
	return values;
}
