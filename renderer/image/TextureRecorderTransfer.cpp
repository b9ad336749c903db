// The recorder's precompressed levels, read-backs and screen copies.
#include <algorithm>
#include <cstring>

#include "renderer/image/TextureUpload.h"

namespace {

// Records compressed uploads and screen copies as further levels of the bound texture, and answers
// read-backs from the recorded bytes. Levels are appended here without removing an older one, so
// the search runs from the back and the newest wins. When no texture or level is found, a
// read-back leaves the caller's buffer as it was.
const axTextureRecorder::level_t *FindLevel(const axTextureRecorder::texture_t *texture, textureTarget_t target,
	int level) {
	if (!texture) {
		return nullptr;
	}
	// The last upload of a level stands.
	for (auto it = texture->levels.rbegin(); it != texture->levels.rend(); ++it) {
		if (it->target == target && it->level == level) {
			return &*it;
		}
	}
	return nullptr;
}

} // namespace

void axTextureRecorder::CompressedTexImage2D(textureTarget_t target, int level, textureFormat_t internalFormat,
	int width, int height, int size, const void *data) {
	calls++;
	if (texture_t *texture = BoundTexture(target)) {
		const uint8_t *bytes = static_cast<const uint8_t *>(data);
		// A negative size counts as 0 and gives a level without bytes.
		texture->levels.push_back({target, level, internalFormat, width, height, 1,
			std::vector<uint8_t>(bytes, bytes + std::max(size, 0))});
	}
}

void axTextureRecorder::GetTexImage(textureTarget_t target, int level, textureFormat_t format, pixelType_t,
	void *pixels) {
	calls++;
	const level_t *found = FindLevel(BoundTexture(target), target, level);
	if (!found) {
		return;
	}
	// Levels are recorded as RGBA bytes.
	uint8_t *out = static_cast<uint8_t *>(pixels);
	// The count comes from the stored bytes, not from width and height: 64 bytes give 16 texels,
	// and a level without pixels writes nothing.
	const size_t texels = found->pixels.size() / 4;
	for (size_t i = 0; i < texels; i++) {
		const uint8_t *in = &found->pixels[i * 4];
		switch (format) {
		case FMT_BGRA:
			*out++ = in[2];
			*out++ = in[1];
			*out++ = in[0];
			*out++ = in[3];
			break;
		case FMT_BGR:
			*out++ = in[2];
			*out++ = in[1];
			*out++ = in[0];
			break;
		case FMT_RGBA:
			memcpy(out, in, 4);
			out += 4;
			break;
		// Formats not named above get one byte per texel, the fourth one.
		default:
			*out++ = in[3];
			break;
		}
	}
}

// A level uploaded from RGBA pixels into a compressed format gives the
// first bytes of those pixels, as many as its blocks take.
void axTextureRecorder::GetCompressedTexImage(textureTarget_t target, int level, void *data) {
	calls++;
	const level_t *found = FindLevel(BoundTexture(target), target, level);
	if (!found) {
		return;
	}
	const bool dxt1 = found->internalFormat == FMT_DXT1 ||
		found->internalFormat == FMT_DXT1_ALPHA;
	// Sides round up to whole blocks of 4 x 4: a 5 x 5 level has 2 x 2 = 4 blocks, which is 32
	// bytes for the two DXT1 formats and 64 for the others.
	const size_t blocks = static_cast<size_t>((found->width + 3) / 4) * ((found->height + 3) / 4);
	// The smaller of the two sizes is copied, so the read stays inside the recorded bytes.
	memcpy(data, found->pixels.data(), std::min(found->pixels.size(), blocks * (dxt1 ? 8 : 16)));
}

void axTextureRecorder::CopyTexImage2D(textureTarget_t target, int level, textureFormat_t internalFormat, int, int,
	int width, int height) {
	calls++;
	if (texture_t *texture = BoundTexture(target)) {
		// The copy has no pixels, and as the newest entry it hides an earlier upload of the same
		// level from read-backs.
		texture->levels.push_back({target, level, internalFormat, width, height, 1, {}});
	}
}

void axTextureRecorder::CopyTexSubImage2D(textureTarget_t target, int, int, int, int, int, int, int) {
	calls++;
	if (texture_t *texture = BoundTexture(target)) {
		// The copied area is not recorded; the stored levels stay as they are.
		texture->subImageUploads++;
	}
}
