// Encoding Ogg Vorbis and MP3 files for tests, and the reference Ogg Vorbis decode.
#include "tests/support/CompressedSoundWriter.h"

#include <cstring>
#include <lame/lame.h>
#include <stdexcept>
#include <vorbis/vorbisenc.h>
#include <vorbis/vorbisfile.h>

namespace {

// Encodes 16-bit samples to Ogg Vorbis or MP3 in memory and decodes Ogg Vorbis back to floats. The
// Ogg encoder passes samples through analysis blocks, packets and pages, and AppendPage collects
// the pages in a string. Decoding reads such a string through ReadMemory. The granule functions
// edit a finished image in place, and ClaimFramesPastEnd uses the decoder to learn how many frames
// the packets hold.
void AppendPage(std::string &out, const ogg_page &page) {
	out.append(reinterpret_cast<const char *>(page.header), static_cast<size_t>(page.header_len));
	out.append(reinterpret_cast<const char *>(page.body), static_cast<size_t>(page.body_len));
}

struct memoryReader_t {
	const std::string *image;
	size_t position;
};

// Follows fread's contract for libvorbisfile: the request is cut to the bytes left, and the result
// counts items, so 0 at the end of the image signals the end of the data.
size_t ReadMemory(void *buffer, size_t size, size_t count, void *source) {
	memoryReader_t *reader = static_cast<memoryReader_t *>(source);
	size_t bytes = size * count;
	const size_t left = reader->image->size() - reader->position;
	bytes = bytes < left ? bytes : left;
	std::memcpy(buffer, reader->image->data() + reader->position, bytes);
	reader->position += bytes;
	return size ? bytes / size : 0;
}

// Ogg's page checksum, worked bit by bit from the top bit down. It starts at 0 and has no final
// inversion, so the common zlib CRC-32 gives other values.
uint32_t OggCrc(const uint8_t *data, size_t length) {
	uint32_t crc = 0;
	for (size_t i = 0; i < length; i++) {
		crc ^= static_cast<uint32_t>(data[i]) << 24;
		for (int b = 0; b < 8; b++) {
			crc = crc & 0x80000000u ? (crc << 1) ^ 0x04C11DB7u : crc << 1;
		}
	}
	return crc;
}

}  // namespace

std::string MakeOggFile(const std::vector<int16_t> &values, int channels, int rate) {
	vorbis_info info;
	vorbis_info_init(&info);
	if (vorbis_encode_init_vbr(&info, channels, rate, 0.6f) != 0) {
		throw std::runtime_error("vorbis_encode_init_vbr failed");
	}
	vorbis_comment comment;
	vorbis_comment_init(&comment);
	vorbis_dsp_state dsp;
	vorbis_analysis_init(&dsp, &info);
	vorbis_block block;
	vorbis_block_init(&dsp, &block);
	ogg_stream_state stream;
	ogg_stream_init(&stream, 1);
	ogg_packet header, commentHeader, codeHeader;
	vorbis_analysis_headerout(&dsp, &comment, &header, &commentHeader, &codeHeader);
	ogg_stream_packetin(&stream, &header);
	ogg_stream_packetin(&stream, &commentHeader);
	ogg_stream_packetin(&stream, &codeHeader);
	std::string out;
	ogg_page page;
	// Flushing here closes the header pages, because Vorbis requires the first audio packet to
	// begin on a fresh page.
	while (ogg_stream_flush(&stream, &page)) {
		AppendPage(out, page);
	}
	const int frames = static_cast<int>(values.size()) / channels;
	// With 2500 frames the rounds take 1024, 1024 and 452, then n is negative and the encoder is
	// told 0. Empty input reaches that closing round at once.
	for (int start = 0;; start += 1024) {
		// The last round writes nothing: the end of the stream.
		const int n = frames - start < 1024 ? frames - start : 1024;
		if (n > 0) {
			float **buffer = vorbis_analysis_buffer(&dsp, n);
			for (int f = 0; f < n; f++) {
				for (int c = 0; c < channels; c++) {
					// Splits the interleaved values into one plane per channel and scales them, so
					// -32768 becomes -1 and 32767 stays just below 1.
					buffer[c][f] = values[static_cast<size_t>((start + f) * channels + c)] / 32768.0f;
				}
			}
		}
		vorbis_analysis_wrote(&dsp, n > 0 ? n : 0);
		// One write may complete no block or several, so blocks, packets and pages are each
		// drained until none is ready.
		while (vorbis_analysis_blockout(&dsp, &block) == 1) {
			vorbis_analysis(&block, nullptr);
			vorbis_bitrate_addblock(&block);
			ogg_packet packet;
			while (vorbis_bitrate_flushpacket(&dsp, &packet)) {
				ogg_stream_packetin(&stream, &packet);
				while (ogg_stream_pageout(&stream, &page)) {
					AppendPage(out, page);
				}
			}
		}
		if (n <= 0) {
			break;
		}
	}
	// pageout holds back a page that is not full yet; the flush forces out what remains, including
	// the end of the stream.
	while (ogg_stream_flush(&stream, &page)) {
		AppendPage(out, page);
	}
	// The info goes last because the encoder state still refers to it.
	ogg_stream_clear(&stream);
	vorbis_block_clear(&block);
	vorbis_dsp_clear(&dsp);
	vorbis_comment_clear(&comment);
	vorbis_info_clear(&info);
	return out;
}

std::string MakeMp3File(const std::vector<int16_t> &values, int channels, int rate) {
	lame_global_flags *lame = lame_init();
	lame_set_num_channels(lame, channels);
	lame_set_in_samplerate(lame, rate);
	lame_set_out_samplerate(lame, rate);
	lame_set_mode(lame, channels == 1 ? MONO : STEREO);
	lame_set_brate(lame, 128);
	lame_set_bWriteVbrTag(lame, 1);
	if (lame_init_params(lame) < 0) {
		lame_close(lame);
		throw std::runtime_error("lame_init_params failed");
	}
	const int frames = static_cast<int>(values.size()) / channels;
	// LAME's worst case is 1.25 bytes per sample plus 7200; the second 7200 leaves room for the
	// flush. 1000 frames give 15650 bytes.
	std::vector<unsigned char> buffer(static_cast<size_t>(frames) * 5 / 4 + 7200 * 2);
	std::vector<int16_t> data(values);
	int bytes = channels == 1
		? lame_encode_buffer(lame, data.data(), nullptr, frames, buffer.data(), static_cast<int>(buffer.size()))
		: lame_encode_buffer_interleaved(lame, data.data(), frames, buffer.data(), static_cast<int>(buffer.size()));
	if (bytes < 0) {
		lame_close(lame);
		throw std::runtime_error("lame_encode_buffer failed");
	}
	// The encoder keeps samples back between calls, so the final frames appear only with this
	// flush, right behind the bytes already written.
	bytes += lame_encode_flush(lame, buffer.data() + bytes, static_cast<int>(buffer.size()) - bytes);
	std::string out(reinterpret_cast<const char *>(buffer.data()), static_cast<size_t>(bytes));
	// The LAME tag at the front tells the decoder the delay and padding.
	unsigned char tag[2880];
	// Fetched after the flush, once the totals are known. It overwrites the frame LAME reserved at
	// the front, so the length stays the same.
	const size_t tagBytes = lame_get_lametag_frame(lame, tag, sizeof(tag));
	if (tagBytes > 0 && tagBytes <= out.size()) {
		out.replace(0, tagBytes, reinterpret_cast<const char *>(tag), tagBytes);
	}
	lame_close(lame);
	return out;
}

std::vector<float> DecodeOggReference(const std::string &image, int &channels) {
	memoryReader_t reader = { &image, 0 };
	// Without a seek callback libvorbisfile treats the image as a stream read forward only, and
	// without a close callback it leaves the reader alone.
	ov_callbacks callbacks = { ReadMemory, nullptr, nullptr, nullptr };
	OggVorbis_File file;
	if (ov_open_callbacks(&reader, &file, nullptr, 0, callbacks) != 0) {
		throw std::runtime_error("ov_open_callbacks failed");
	}
	channels = ov_info(&file, -1)->channels;
	std::vector<float> out;
	for (;;) {
		float **pcm = nullptr;
		int section = 0;
		const long frames = ov_read_float(&file, &pcm, 4096, &section);
		if (frames <= 0) {
			break;
		}
		for (long f = 0; f < frames; f++) {
			for (int c = 0; c < channels; c++) {
				out.push_back(pcm[c][f]);
			}
		}
	}
	ov_clear(&file);
	return out;
}

void SetLastGranule(std::string &image, uint64_t granule) {
	const size_t page = image.rfind("OggS");
	if (page == std::string::npos || page + 27 > image.size()) {
		throw std::runtime_error("no Ogg page");
	}
	// In the page header, bytes 6 to 13 hold the granule position and bytes 22 to 25 the checksum,
	// both low byte first.
	uint8_t *p = reinterpret_cast<uint8_t *>(&image[page]);
	for (int i = 0; i < 8; i++) {
		p[6 + i] = static_cast<uint8_t>(granule >> (8 * i));
	}
	// The checksum is computed with its own field zeroed, over the page from its header to the end
	// of the image.
	std::memset(p + 22, 0, 4);
	const uint32_t crc = OggCrc(p, image.size() - page);
	for (int i = 0; i < 4; i++) {
		p[22 + i] = static_cast<uint8_t>(crc >> (8 * i));
	}
}

void ClaimFramesPastEnd(std::string &image, int frames) {
	// With the end position out of reach nothing is cut: every frame the
	// packets hold comes out.
	std::string whole = image;
	SetLastGranule(whole, uint64_t(1) << 24);
	int channels = 0;
	const size_t values = DecodeOggReference(whole, channels).size();
	const size_t held = values / static_cast<size_t>(channels);
	// If two channels decode to 9600 values, 4800 frames are held, and claiming 100 more sets the
	// end to 4900.
	SetLastGranule(image, held + static_cast<uint64_t>(frames));
}
