// DDS file layout and the DDS names of images.
#ifndef VORN3_RENDERER_IMAGE_IMAGEDDS_H
#define VORN3_RENDERER_IMAGE_IMAGEDDS_H

#include <cstdint>

#include "lib/core/Str.h"

// DDS files: "DDS " and a 124-byte header of little-endian words, then the
// levels back to back.
constexpr int DDS_HEADER_BYTES = 128;

// Header word offsets from the start of the file.
constexpr int DDS_FLAGS = 8;
constexpr int DDS_HEIGHT = 12;
constexpr int DDS_WIDTH = 16;
constexpr int DDS_PITCH = 20;
constexpr int DDS_MIPMAP_COUNT = 28;
constexpr int DDS_PF_SIZE = 76;
constexpr int DDS_PF_FLAGS = 80;
constexpr int DDS_PF_FOURCC = 84;
constexpr int DDS_PF_BITS = 88;
constexpr int DDS_PF_RED_MASK = 92;
constexpr int DDS_CAPS1 = 108;

constexpr uint32_t DDSD_MIPMAPCOUNT = 0x20000;
constexpr uint32_t DDPF_ALPHAPIXELS = 0x1;
constexpr uint32_t DDPF_FOURCC = 0x4;
constexpr uint32_t DDPF_RGB = 0x40;
// The system's own flag: 8-bit indexes into the normal-map palette.
constexpr uint32_t DDPF_NORMAL_PALETTE = 0x10000000;

// The DDS path of an image name or image program: "dds/", the name with
// separators and the characters a path may not hold mapped, then the
// extension (another one names the debugging files beside it).
void ImageProgramToDDSName(const char *imageName, axStr &fileName, const char *extension = ".dds");
// The time of an image's DDS file, -1 when there is none; its name goes to
// fileName.
int32_t R_PrecompressedFileTime(const char *imageName, axStr &fileName);

#endif
