// Precompressed images: DDS files that stand for an image's source, checked
// whole before anything is uploaded, and written back from a texture.
#include "renderer/image/ImageDDS.h"

#include <cstring>

#include "framework/CVarSystem.h"
#include "framework/Common.h"
#include "framework/filesystem/FileSystem.h"
#include "renderer/GLConfig.h"
#include "renderer/image/Image.h"
#include "renderer/image/ImageCVars.h"
#include "renderer/image/ImageManager.h"
#include "renderer/image/ImageReaders.h"
#include "renderer/RenderMemory.h"
#include "renderer/image/TextureUpload.h"

namespace {

// Loads an image's texture from a DDS file and writes such files from textures already uploaded.
// On loading, TryPrecompressedImage checks the GL and the settings, CheckPrecompressedImage finds
// and reads the file, ReadLayout proves that its levels fit, and UploadPrecompressedImage hands
// them to the GL. On writing, R_WritePrecompressedImage reads the levels back from the texture, or
// queues a command with the image manager for offline compression. Both directions build the path
// with ImageProgramToDDSName and measure compressed levels with CompressedLevelBytes, so a change
// to either function affects reading and writing alike.
constexpr int MAX_TEXTURE_LEVELS = 14;
// The letters "DDS " with the first in the lowest byte, as ReadLittle32 delivers them.
constexpr uint32_t DDS_MAGIC = 0x20534444;

// The first letter goes into the lowest byte, to match ReadLittle32 and WriteLittle32: "DXT1"
// gives 0x31545844.
uint32_t FourCC(const char *code) {
	return static_cast<uint32_t>(code[0]) | (static_cast<uint32_t>(code[1]) << 8) |
		(static_cast<uint32_t>(code[2]) << 16) | (static_cast<uint32_t>(code[3]) << 24);
}

bool IsDXT(textureFormat_t format) {
	return format == FMT_DXT1 || format == FMT_DXT1_ALPHA ||
		format == FMT_DXT3 || format == FMT_DXT5;
}

// The bytes of one 4 x 4 block. Every format outside DXT1 gets 16, so the answer means something
// only for a DXT format.
int BlockBytes(textureFormat_t format) {
	return format == FMT_DXT1 || format == FMT_DXT1_ALPHA ? 8 : 16;
}

// Rounds each side up to whole blocks: 10 x 6 at 16 bytes is 3 * 2 * 16 = 96, and a 1 x 1 level
// still takes one block. The cast on the first factor keeps the whole product in 64 bits.
int64_t CompressedLevelBytes(int width, int height, int blockBytes) {
	return static_cast<int64_t>((width + 3) / 4) * ((height + 3) / 4) * blockBytes;
}

// A DDS file's compressed format and levels, once every one of them is known
// to lie inside the file.
struct ddsLayout_t {
	textureFormat_t internalFormat;
	int width;
	int height;
	int levels;
};

// False, with the warnings of the upload, for a format that is not one of
// the compressed ones or levels that run past the file's end.
bool ReadLayout(const uint8_t *data, int length, ddsLayout_t &layout) {
	// Header fields are read without a look at the length, so callers must first make sure of
	// DDS_HEADER_BYTES, as both do.
	const uint32_t pfFlags = ReadLittle32(data + DDS_PF_FLAGS);
	if (!(pfFlags & DDPF_FOURCC)) {
		axLib::common->Warning("Invalid uncompressed internal format\n");
		return false;
	}
	const uint32_t code = ReadLittle32(data + DDS_PF_FOURCC);
	if (code == FourCC("DXT1")) {
		// Both kinds of DXT1 share one code, and only the alpha flag tells them apart; the writer
		// sets the same flag.
		layout.internalFormat =
			(pfFlags & DDPF_ALPHAPIXELS) ? FMT_DXT1_ALPHA : FMT_DXT1;
	} else if (code == FourCC("DXT3")) {
		layout.internalFormat = FMT_DXT3;
	} else if (code == FourCC("DXT5") || code == FourCC("RXGB")) {
		// RXGB is DXT5 with the components stored in other places, so the block size and the
		// upload are the same.
		layout.internalFormat = FMT_DXT5;
	} else {
		axLib::common->Warning("Invalid compressed internal format\n");
		return false;
	}
	const uint32_t width = ReadLittle32(data + DDS_WIDTH);
	const uint32_t height = ReadLittle32(data + DDS_HEIGHT);
	// Tested while still unsigned, so that a huge value cannot become a negative int and slip
	// under the limit.
	if (width < 1 || height < 1 || width > MAX_IMAGE_SIDE || height > MAX_IMAGE_SIDE) {
		axLib::common->Warning("Invalid compressed image size %u x %u\n", width, height);
		return false;
	}
	layout.width = static_cast<int>(width);
	layout.height = static_cast<int>(height);
	// Without the flag the count field is ignored and the file is taken to hold one level.
	int64_t levels = 1;
	if (ReadLittle32(data + DDS_FLAGS) & DDSD_MIPMAPCOUNT) {
		levels = static_cast<int32_t>(ReadLittle32(data + DDS_MIPMAP_COUNT));
	}
	// Beyond a 1 x 1 level nothing is left to store.
	if (levels > 32) {
		levels = 32;
	}
	layout.levels = levels < 1 ? 0 : static_cast<int>(levels);
	// Adds up the levels as they lie in the file, largest first. An 8 x 8 DXT1 image with four
	// levels needs 32 + 8 + 8 + 8 = 56 bytes after the header.
	int64_t end = DDS_HEADER_BYTES;
	int w = layout.width;
	int h = layout.height;
	for (int i = 0; i < layout.levels; i++) {
		end += CompressedLevelBytes(w, h, BlockBytes(layout.internalFormat));
		w = w > 1 ? w >> 1 : 1;
		h = h > 1 ? h >> 1 : 1;
	}
	// Only a file that is too short fails; extra bytes after the last level are ignored.
	if (end > length) {
		axLib::common->Warning("Compressed levels run past the end of the file\n");
		return false;
	}
	return true;
}

// Writes byte by byte, so the file comes out the same whatever the machine's byte order.
void WriteLittle32(uint8_t *p, uint32_t value) {
	p[0] = static_cast<uint8_t>(value);
	p[1] = static_cast<uint8_t>(value >> 8);
	p[2] = static_cast<uint8_t>(value >> 16);
	p[3] = static_cast<uint8_t>(value >> 24);
}

// How an uploaded texture is read back and described in a DDS file.
struct ddsWriteFormat_t {
	// The format requested at read-back, which may differ from the texture's own: an
	// FMT_LUMINANCE8 texture is read as BGR.
	textureFormat_t readFormat;
	int bits;
	uint32_t pfFlags;
	bool alphaMask;
	bool rgbMasks;
};

// Narrow formats are widened to a common layout: luminance with alpha becomes 32-bit BGRA, plain
// luminance and intensity 24-bit BGR. False means that no file can be written for the format.
bool WriteFormatFor(textureFormat_t internalFormat, ddsWriteFormat_t &format) {
	switch (internalFormat) {
	case FMT_RGBA8:
	case FMT_LUMINANCE8_ALPHA8:
	case FMT_COMPONENTS_4:
		format = {FMT_BGRA, 32, DDPF_RGB | DDPF_ALPHAPIXELS, true, true};
		return true;
	case FMT_RGB8:
	case FMT_LUMINANCE8:
	case FMT_INTENSITY8:
	case FMT_COMPONENTS_1:
	case FMT_COMPONENTS_3:
		format = {FMT_BGR, 24, DDPF_RGB, false, true};
		return true;
	case FMT_ALPHA8:
		format = {FMT_ALPHA, 8, DDPF_ALPHAPIXELS, true, false};
		return true;
	case FMT_COLOR_INDEX8:
		format = {FMT_COLOR_INDEX, 24, DDPF_NORMAL_PALETTE | DDPF_RGB, false, true};
		return true;
	case FMT_COLOR_INDEX:
		format = {FMT_COLOR_INDEX, 24, DDPF_RGB, false, true};
		return true;
	default:
		return false;
	}
}

} // namespace

// Turns an image name or image program into a path below dds/. "addnormals(models/a_local,
// heightmap(models/a_h, 4))" becomes "dds/addnormals/models/a_local heightmap/models/a_h 4" plus
// the extension.
void ImageProgramToDDSName(const char *imageName, axStr &fileName, const char *extension) {
	fileName = "dds/";
	int separators = 0;
	for (const char *c = imageName; *c; c++) {
		switch (*c) {
		case '/':
		case '\\':
		case '(':
			// Only the first four separators open folders; later ones become blanks, which bounds
			// the depth of the path.
			fileName += separators < 4 ? '/' : ' ';
			separators++;
			break;
		case '<':
		case '>':
		case ':':
		case '|':
		case '"':
		case '.':
			fileName += '_';
			break;
		case ')':
		case ',':
			break;
		case ' ':
			// Drops a blank right after a slash, so no folder or file name starts with one. The
			// index is valid because the name already holds "dds/".
			if (fileName[fileName.Length() - 1] != '/') {
				fileName += ' ';
			}
			break;
		default:
			fileName += *c;
			break;
		}
	}
	fileName += extension;
}

// Passes no buffer, so only the time is asked for. The -1 remains the sign for no file, and
// fileName is filled in either case for the caller to open.
int32_t R_PrecompressedFileTime(const char *imageName, axStr &fileName) {
	ImageProgramToDDSName(imageName, fileName);
	int32_t fileTime = -1;
	axLib::fileSystem->ReadFile(fileName.Text(), nullptr, &fileTime);
	return fileTime;
}

bool axImage::TryPrecompressedImage(bool fullLoad) {
	if (!glConfig.isInitialized || !glConfig.hasTextureCompression || axLib::fileSystem->IsCopyingFiles()) {
		return false;
	}
	if (depth == TD_BUMP && image_useNormalCompression.GetInteger() != 2) {
		return false;
	}
	// Images under lights/ use their DDS files only when com_machineSpec is below 1.
	if (axLib::cvarSystem->GetCVarInteger("com_machineSpec") >= 1 &&
		axStr::CompareNoCaseN(imgName.Text(), "lights/", 7) == 0) {
		return false;
	}
	return CheckPrecompressedImage(fullLoad);
}

// Returns true only after an upload. The tests run from cheap to costly: file time, length, whole
// read, magic, then layout.
bool axImage::CheckPrecompressedImage(bool) {
	axStr fileName;
	const int32_t fileTime = R_PrecompressedFileTime(imgName.Text(), fileName);
	if (fileTime == -1) {
		return false;
	}
	// A source changed since its DDS file was made wins.
	if (!imageGenerator && timestamp > 0 && timestamp > fileTime) {
		// Generated images, and those with a timestamp of zero or less, skip this test and accept
		// a DDS file of any age.
		return false;
	}
	timestamp = fileTime;

	axFile *file = axLib::fileSystem->OpenFileRead(fileName.Text());
	if (!file) {
		return false;
	}
	const int length = file->Length();
	// Needed before the magic and the flags are read, since those reads do not check the length
	// themselves.
	if (length < DDS_HEADER_BYTES) {
		axLib::fileSystem->CloseFile(file);
		return false;
	}
	uint8_t *data = static_cast<uint8_t *>(R_StaticAlloc(length));
	const bool whole = file->Read(data, length) == length;
	axLib::fileSystem->CloseFile(file);

	bool uploaded = false;
	ddsLayout_t layout;
	if (!whole) {
		axLib::common->Warning("CheckPrecompressedImage( %s ): short read", imgName.Text());
	} else if (ReadLittle32(data) != DDS_MAGIC) {
		axLib::common->Printf("CheckPrecompressedImage( %s ): magic != 'DDS '\n", imgName.Text());
	} else {
		const uint32_t pfFlags = ReadLittle32(data + DDS_PF_FLAGS);
		if ((pfFlags & DDPF_NORMAL_PALETTE) && !glConfig.hasSharedPalette) {
			// No palette textures on this GL.
		} else if (pfFlags & DDPF_FOURCC && ReadLayout(data, length, layout)) {
			UploadPrecompressedImage(data, length);
			uploaded = true;
		}
	}
	R_StaticFree(data);
	return uploaded;
}

// Reads the layout again and changes nothing in the image until it is known to be good, so it does
// not depend on the caller's check.
void axImage::UploadPrecompressedImage(const uint8_t *data, int length) {
	ddsLayout_t layout;
	if (length < DDS_HEADER_BYTES || !ReadLayout(data, length, layout)) {
		return;
	}
	GenerateTextureName();
	precompressedFile = true;
	uploadWidth = layout.width;
	uploadHeight = layout.height;
	internalFormat = layout.internalFormat;
	type = TT_2D;
	Bind();

	// GetDownsize lowers these copies, while uploadWidth and uploadHeight keep the size stored in
	// the file.
	int scaledWidth = uploadWidth;
	int scaledHeight = uploadHeight;
	GetDownsize(scaledWidth, scaledHeight);
	const int blockBytes = BlockBytes(internalFormat);
	const uint8_t *level = data + DDS_HEADER_BYTES;
	int w = uploadWidth;
	int h = uploadHeight;
	int skipped = 0;
	for (int i = 0; i < layout.levels; i++) {
		const int size = static_cast<int>(CompressedLevelBytes(w, h, blockBytes));
		// Levels above the wanted size are passed over and the rest renumbered from 0. For a 1024
		// x 1024 file reduced to 256, levels 0 and 1 are skipped and level 2 is uploaded as level
		// 0.
		if (w > scaledWidth || h > scaledHeight) {
			skipped++;
		} else {
			textureUpload->CompressedTexImage2D(TGT_2D, i - skipped, internalFormat, w, h, size, level);
		}
		// Advances past skipped levels too; otherwise the next one would be read from the wrong
		// place.
		level += size;
		w = w > 1 ? w >> 1 : 1;
		h = h > 1 ? h >> 1 : 1;
	}
	SetTexParameters();
}

void axImage::R_WritePrecompressedImage() {
	if (!glConfig.isInitialized) {
		return;
	}
	// A build writes files whatever the settings say; otherwise both settings must be on.
	if (!axLib::cvarSystem->GetCVarBool("com_makingBuild") &&
		!(image_writePrecompressedTextures.GetBool() && image_usePrecompressedTextures.GetBool())) {
		return;
	}
	// Counts down to 1 x 1 along the longer side: 256 x 64 has nine levels. The limit of 14 is
	// reached at a side of 8192.
	int levels = 1;
	for (int w = uploadWidth, h = uploadHeight; w > 1 || h > 1; levels++) {
		w = w > 1 ? w >> 1 : 1;
		h = h > 1 ? h >> 1 : 1;
	}
	if (levels > MAX_TEXTURE_LEVELS) {
		axLib::common->Warning("R_WritePrecompressedImage: level > MAX_TEXTURE_LEVELS for image %s", imgName.Text());
		return;
	}
	axStr fileName;
	ImageProgramToDDSName(imgName.Text(), fileName);
	const bool compressed = IsDXT(internalFormat);

	// Leaves the work to an outside tool, which is to convert the .tga of the same path. Nothing
	// is read back from the texture here.
	if (compressed && image_useOfflineCompression.GetBool()) {
		const axStr outFile = axLib::fileSystem->RelativePathToOSPath(fileName.Text(), "fs_basepath");
		axStr inFile = outFile;
		inFile.SetFileExtension("tga");
		const char *format;
		// Tested before the formats, so a normal map gets RXGB whichever DXT format it was
		// uploaded in.
		if (depth == TD_BUMP) {
			format = "RXGB +red 0.0 +green 0.5 +blue 0.5";
		} else if (internalFormat == FMT_DXT3) {
			format = "DXT3";
		} else if (internalFormat == FMT_DXT5) {
			format = "DXT5";
		} else if (internalFormat == FMT_DXT1_ALPHA) {
			format = "DXT1 -alpha_threshold";
		} else {
			format = "DXT1";
		}
		axStr line;
		axStr::Format(line, "z:/gorb/compressonator/thecompressonator -convert \"%s\" \"%s\" %s -mipmaps\n",
			inFile.Text(), outFile.Text(), format);
		imageManager->AddDDSCommand(line.Text());
		return;
	}

	ddsWriteFormat_t writeFormat = {};
	// Comes before the file is opened, so an unsupported format does not leave an empty file
	// behind.
	if (!compressed && !WriteFormatFor(internalFormat, writeFormat)) {
		axLib::common->Warning("Unknown or unsupported format for %s", imgName.Text());
		return;
	}
	axFile *file = axLib::fileSystem->OpenFileWrite(fileName.Text());
	if (!file) {
		axLib::common->Warning("Could not open %s trying to write precompressed image", fileName.Text());
		return;
	}
	axLib::common->Printf("Writing precompressed image: %s\n", fileName.Text());

	// Starts as zeros, so fields not set below are written as 0.
	uint8_t header[DDS_HEADER_BYTES] = {};
	WriteLittle32(header, DDS_MAGIC);
	WriteLittle32(header + 4, 124);
	const bool mips = levels > 1;
	const int blockBytes = compressed ? BlockBytes(internalFormat) : 0;
	if (compressed) {
		WriteLittle32(header + DDS_FLAGS, mips ? 0xa1007 : 0x81007);
		WriteLittle32(header + DDS_PITCH,
			static_cast<uint32_t>(CompressedLevelBytes(uploadWidth, uploadHeight, blockBytes)));
	} else {
		WriteLittle32(header + DDS_FLAGS, mips ? 0x2100f : 0x100f);
		// The bytes of a row rounded up to a multiple of four: 10 pixels of 24 bits give (240 +
		// 31) / 8 = 33, cut to 32.
		WriteLittle32(header + DDS_PITCH, static_cast<uint32_t>(((uploadWidth * writeFormat.bits + 31) / 8) & ~3));
	}
	WriteLittle32(header + DDS_HEIGHT, uploadHeight);
	WriteLittle32(header + DDS_WIDTH, uploadWidth);
	// ReadLayout assumes one level when the count is not flagged, so a single level needs no
	// count.
	if (mips) {
		WriteLittle32(header + DDS_MIPMAP_COUNT, levels);
	}
	WriteLittle32(header + DDS_PF_SIZE, 32);
	if (compressed) {
		WriteLittle32(header + DDS_PF_FLAGS,
			internalFormat == FMT_DXT1_ALPHA ? DDPF_FOURCC | DDPF_ALPHAPIXELS : DDPF_FOURCC);
		const char *code = internalFormat == FMT_DXT3
			? "DXT3"
			: (internalFormat == FMT_DXT5 ? "DXT5" : "DXT1");
		WriteLittle32(header + DDS_PF_FOURCC, FourCC(code));
	} else {
		WriteLittle32(header + DDS_PF_FLAGS, writeFormat.pfFlags);
		WriteLittle32(header + DDS_PF_BITS, writeFormat.bits);
		if (writeFormat.rgbMasks) {
			// The pixels are read back as BGR or BGRA, so blue is the lowest byte and red the
			// third.
			WriteLittle32(header + DDS_PF_RED_MASK, 0xff0000);
			WriteLittle32(header + DDS_PF_RED_MASK + 4, 0xff00);
			WriteLittle32(header + DDS_PF_RED_MASK + 8, 0xff);
		}
		if (writeFormat.alphaMask) {
			WriteLittle32(header + DDS_PF_RED_MASK + 12, 0xff000000);
		}
	}
	WriteLittle32(header + DDS_CAPS1, mips ? 0x401008 : 0x1000);
	file->Write(header, DDS_HEADER_BYTES);

	Bind();
	// Rows must be packed without padding, because the sizes below count none. With the GL's
	// default alignment of 4, a row of two 24-bit pixels would take 8 bytes instead of 6.
	textureUpload->PixelStorePack(1);
	// One buffer serves all levels, since none is larger than the first. Four bytes a pixel covers
	// the widest format of WriteFormatFor, 32 bits.
	const int64_t levelZeroBytes = compressed ? CompressedLevelBytes(uploadWidth, uploadHeight, blockBytes)
											  : static_cast<int64_t>(uploadWidth) * uploadHeight * 4;
	uint8_t *buffer = static_cast<uint8_t *>(R_StaticAlloc(static_cast<int>(levelZeroBytes)));
	int w = uploadWidth;
	int h = uploadHeight;
	for (int level = 0; level < levels; level++) {
		int64_t size;
		if (compressed) {
			textureUpload->GetCompressedTexImage(TGT_2D, level, buffer);
			size = CompressedLevelBytes(w, h, blockBytes);
		} else {
			textureUpload->GetTexImage(TGT_2D, level, writeFormat.readFormat, PIX_UNSIGNED_BYTE, buffer);
			size = static_cast<int64_t>(w) * h * writeFormat.bits / 8;
		}
		file->Write(buffer, static_cast<int>(size));
		w = w > 1 ? w >> 1 : 1;
		h = h > 1 ? h >> 1 : 1;
	}
	R_StaticFree(buffer);
	axLib::fileSystem->CloseFile(file);
}
