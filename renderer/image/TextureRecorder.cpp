// The texture recorder: every texture level, parameter and binding kept in
// memory while no GL context uploads for real.
#include "renderer/image/TextureUpload.h"

#include <cstddef>
#include <utility>


namespace {

// Stores in memory what the texture calls hand over, so that it can be looked up later by texture
// name. Uploads and parameters go to the texture bound to their target on the active unit, so the
// unit must be chosen and the texture bound first. With no known texture bound, such a call is
// counted and otherwise ignored.
int BytesPerPixel(textureFormat_t format) {
	switch (format) {
	case FMT_COLOR_INDEX:
		return 1;
	case FMT_RGB:
		return 3;
	default:
		return 4;
	}
}

}

axTextureRecorder textureRecorder;
axTextureUpload *textureUpload = &textureRecorder;

int axTextureRecorder::GenTexture() {
	calls++;
	// Names count upwards and are not given out again, not even after Clear, so an old name cannot
	// reach a newer texture.
	const int name = nextName++;
	textures[name] = texture_t();
	return name;
}

void axTextureRecorder::DeleteTexture(int texnum) {
	calls++;
	textures.erase(texnum);
	for (auto &unit : bound) {
		for (auto &target : unit) {
			if (target.second == texnum) {
				// 0 means nothing bound. Without this reset the units would go on naming a texture
				// that is gone.
				target.second = 0;
			}
		}
	}
}

void axTextureRecorder::EnableTarget(textureTarget_t target, bool enable) {
	calls++;
	enabled[activeUnit][target] = enable;
}

void axTextureRecorder::BindTexture(textureTarget_t target, int texnum) {
	calls++;
	bound[activeUnit][target] = texnum;
	auto found = textures.find(texnum);
	// Only the first bind sets the target. A name that was not made is still noted as bound, but
	// uploads to it find no texture.
	if (found != textures.end() && !found->second.target) {
		found->second.target = target;
	}
}

axTextureRecorder::texture_t *axTextureRecorder::BoundTexture(textureTarget_t target) {
	// The faces of a cube map belong to the texture bound on the cube target.
	if (target >= TGT_CUBE_FACE0 && target <= TGT_CUBE_FACE5) {
		target = TGT_CUBE_MAP;
	}
	// A target not bound before gets the entry 0 here, and names start at 1, so the lookup fails
	// as it should.
	auto found = textures.find(bound[activeUnit][target]);
	return found == textures.end() ? nullptr : &found->second;
}

void axTextureRecorder::TexImage2D(textureTarget_t target, int level, textureFormat_t internalFormat, int width,
	int height, textureFormat_t format, pixelType_t type, const void *pixels) {
	// A flat picture is stored with depth 1; the call is counted there, so it is not counted here.
	TexImage3D(target, level, internalFormat, width, height, 1, format, type, pixels);
}

void axTextureRecorder::TexSubImage2D(textureTarget_t target, int level, int x, int y, int width, int height,
	textureFormat_t format, pixelType_t, const void *pixels) {
	calls++;
	texture_t *texture = BoundTexture(target);
	if (!texture) {
		return;
	}
	texture->subImageUploads++;
	for (level_t &stored : texture->levels) {
		// Levels stored without pixels have no bytes to overwrite, so the upload is just counted.
		if (stored.target != target || stored.level != level || stored.pixels.empty()) {
			continue;
		}
		const int bpp = BytesPerPixel(format);
		const uint8_t *source = static_cast<const uint8_t *>(pixels);
		// Parts beyond the right or bottom edge are cut off: 4 columns placed at x = 6 in a level
		// 8 wide store two. Source rows are still stepped by the full width given.
		for (int row = 0; row < height && y + row < stored.height; row++) {
			for (int column = 0; column < width && x + column < stored.width; column++) {
				for (int byte = 0; byte < bpp; byte++) {
					// The offset uses the pixel size of the incoming format, so it must match the
					// format the level was uploaded with.
					stored.pixels[(static_cast<size_t>(y + row) * stored.width + x + column) * bpp + byte] =
						source[(static_cast<size_t>(row) * width + column) * bpp + byte];
				}
			}
		}
	}
}

void axTextureRecorder::TexImage3D(textureTarget_t target, int level, textureFormat_t internalFormat, int width,
	int height, int depth, textureFormat_t format, pixelType_t, const void *pixels) {
	calls++;
	texture_t *texture = BoundTexture(target);
	if (!texture) {
		return;
	}
	level_t stored = {target, level, internalFormat, width, height, depth, {}};
	// Null pixels leave the byte list empty, which marks storage alone. Otherwise the bytes are
	// copied: 4 x 4 x 1 in FMT_RGB takes 48.
	if (pixels) {
		const uint8_t *bytes = static_cast<const uint8_t *>(pixels);
		stored.pixels.assign(bytes, bytes + static_cast<size_t>(width) * height * depth * BytesPerPixel(format));
	}
	// A level given again replaces the old one.
	for (level_t &old : texture->levels) {
		// Cube faces keep their own target here, so the six faces of one level do not replace one
		// another.
		if (old.target == target && old.level == level) {
			old = std::move(stored);
			return;
		}
	}
	texture->levels.push_back(std::move(stored));
}

void axTextureRecorder::TexParameterf(textureTarget_t target, textureParameter_t name, float value) {
	calls++;
	if (texture_t *texture = BoundTexture(target)) {
		texture->parameters[name] = value;
	}
}


void axTextureRecorder::TexParameterfv(textureTarget_t target, textureParameter_t name, const float *values) {
	// The record has one float per parameter, so the first value stands for the whole array.
	TexParameterf(target, name, values[0]);
}

void axTextureRecorder::PrioritizeTexture(int texnum, float priority) {
	calls++;
	auto found = textures.find(texnum);
	if (found != textures.end()) {
		found->second.priority = priority;
	}
}

const axTextureRecorder::texture_t *axTextureRecorder::Texture(int texnum) const {
	auto found = textures.find(texnum);
	return found == textures.end() ? nullptr : &found->second;
}

// The name counter is left running, and the program locals are kept.
void axTextureRecorder::Clear() {
	calls = 0;
	activeUnit = 0;
	for (int i = 0; i < 8; i++) {
		bound[i].clear();
		enabled[i].clear();
	}
	textures.clear();
}
