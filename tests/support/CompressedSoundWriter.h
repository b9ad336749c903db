// Ogg Vorbis and MP3 files of 16-bit values for tests, and their reference decode.
#ifndef VORN3_TESTS_SUPPORT_COMPRESSEDSOUNDWRITER_H
#define VORN3_TESTS_SUPPORT_COMPRESSEDSOUNDWRITER_H

#include <cstdint>
#include <string>
#include <vector>

// Ogg Vorbis and MP3 files of interleaved 16-bit values, encoded by
// libvorbisenc and libmp3lame, and the reference decode of libvorbisfile.
std::string MakeOggFile(const std::vector<int16_t> &values, int channels, int rate);
std::string MakeMp3File(const std::vector<int16_t> &values, int channels, int rate);

// libvorbisfile's decode of an Ogg Vorbis file image: floats of -1 to 1,
// channels interleaved.
std::vector<float> DecodeOggReference(const std::string &image, int &channels);

// Sets the granule position (the end in frames) of the file's last page and
// recomputes the page's checksum.
void SetLastGranule(std::string &image, uint64_t granule);
// Makes the stream claim frames beyond all that its packets hold.
void ClaimFramesPastEnd(std::string &image, int frames);

#endif
