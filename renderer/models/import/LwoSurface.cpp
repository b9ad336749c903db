// LightWave surfaces: their channels, values and texture layers.
#include <memory>

#include "framework/filesystem/File.h"
#include "lib/core/Heap.h"
#include "renderer/models/import/LwoObject.h"
#include "renderer/models/import/LwoSubChunks.h"

namespace {

// Constexpr for the case labels, as the switch statements below need constants.
constexpr uint32_t ID(const char *t) {
	return LWO_ID(t[0], t[1], t[2], t[3]);
}

// The ten parameters a texture layer can modulate, by channel.
axLwoTexture **ChannelTextures(axLwoSurface *surf, uint32_t channel) {
	switch (channel) {
	case ID("COLR"): return &surf->color.textures;
	case ID("LUMI"): return &surf->luminosity.textures;
	case ID("DIFF"): return &surf->diffuse.textures;
	case ID("SPEC"): return &surf->specularity.textures;
	case ID("GLOS"): return &surf->glossiness.textures;
	case ID("REFL"): return &surf->reflection.value.textures;
	case ID("TRAN"): return &surf->transparency.value.textures;
	case ID("RIND"): return &surf->eta.textures;
	case ID("TRNL"): return &surf->translucency.textures;
	case ID("BUMP"): return &surf->bump.textures;
	default: return nullptr;
	}
}

// A value and its envelope.
template <class param_t> void ReadValue(axFile *fp, param_t &param) {
	param.value = LWO_ReadF4(fp);
	param.envelope = LWO_ReadIndex(fp);
}

struct surfaceDeleter_t {
	void operator()(axLwoSurface *surface) const { LWO_FreeSurface(surface); }
};

}  // namespace

// What a surface holds for channels the file does not mention; all else is 0 or null. Both surface
// readers start from it, so a change here reaches the old and the new form. The result is freed
// with LWO_FreeSurface.
axLwoSurface *LWO_DefaultSurface() {
	axLwoSurface *surf = static_cast<axLwoSurface *>(Mem_AllocZeroed(sizeof(axLwoSurface)));
	for (int k = 0; k < 3; k++) {
		surf->color.rgb[k] = 0.78431f;
	}
	surf->diffuse.value = 1.0f;
	surf->glossiness.value = 0.4f;
	surf->bump.value = 1.0f;
	surf->eta.value = 1.0f;
	surf->sideFlags = 1;
	return surf;
}

// The record begins with two strings, and the sub-chunks fill the rest in whatever order they
// come. The start is taken before the strings because size covers them too.
axLwoSurface *LWO_ReadSurface(axFile *fp, int size) {
	std::unique_ptr<axLwoSurface, surfaceDeleter_t> holder(LWO_DefaultSurface());
	axLwoSurface *surf = holder.get();
	const int start = fp->Tell();
	LWO_SetReadCount(0);
	surf->name = LWO_ReadString(fp);
	surf->sourceName = LWO_ReadString(fp);
	// An empty name also comes back as null, so only the count can tell a failed read.
	if (LWO_GetReadCount() < 0) {
		return nullptr;
	}
	const bool read = LWO_ReadSubChunks(fp, start, size, false, [&](uint32_t id, int sz) -> bool {
		switch (id) {
		case ID("COLR"):
			for (int k = 0; k < 3; k++) {
				surf->color.rgb[k] = LWO_ReadF4(fp);
			}
			surf->color.envelope = LWO_ReadIndex(fp);
			break;
		case ID("LUMI"): ReadValue(fp, surf->luminosity); break;
		case ID("DIFF"): ReadValue(fp, surf->diffuse); break;
		case ID("SPEC"): ReadValue(fp, surf->specularity); break;
		case ID("GLOS"): ReadValue(fp, surf->glossiness); break;
		case ID("REFL"): ReadValue(fp, surf->reflection.value); break;
		case ID("RFOP"): surf->reflection.options = LWO_ReadU2(fp); break;
		case ID("RIMG"): surf->reflection.clip = LWO_ReadIndex(fp); break;
		case ID("RSAN"): surf->reflection.seamAngle = LWO_ReadF4(fp); break;
		case ID("TRAN"): ReadValue(fp, surf->transparency.value); break;
		case ID("TROP"): surf->transparency.options = LWO_ReadU2(fp); break;
		case ID("TIMG"): surf->transparency.clip = LWO_ReadIndex(fp); break;
		case ID("RIND"): ReadValue(fp, surf->eta); break;
		case ID("TRNL"): ReadValue(fp, surf->translucency); break;
		case ID("BUMP"): ReadValue(fp, surf->bump); break;
		case ID("SMAN"): surf->smooth = LWO_ReadF4(fp); break;
		case ID("SIDE"): surf->sideFlags = LWO_ReadU2(fp); break;
		case ID("CLRH"): ReadValue(fp, surf->colorHilite); break;
		case ID("CLRF"): ReadValue(fp, surf->colorFilter); break;
		case ID("ADTR"): ReadValue(fp, surf->addTrans); break;
		case ID("SHRP"): ReadValue(fp, surf->difSharp); break;
		case ID("GVAL"): ReadValue(fp, surf->glow); break;
		// The chunk may stop after any of its parts: 2 bytes hold the flags, 6 add the size and 8
		// its envelope. Its mere presence enables the lines, even with no data.
		case ID("LINE"):
			surf->line.enabled = 1;
			if (sz >= 2) {
				surf->line.flags = static_cast<unsigned short>(LWO_ReadU2(fp));
			}
			if (sz >= 6) {
				surf->line.size.value = LWO_ReadF4(fp);
			}
			if (sz >= 8) {
				surf->line.size.envelope = LWO_ReadIndex(fp);
			}
			break;
		case ID("ALPH"):
			surf->alphaMode = LWO_ReadU2(fp);
			surf->alpha = LWO_ReadF4(fp);
			break;
		case ID("AVAL"): surf->alpha = LWO_ReadF4(fp); break;
		case ID("BLOK"): {
			// The type decides who reads the block. For other types only these 4 bytes are read,
			// and the sub-chunk loop skips the rest.
			const uint32_t type = LWO_ReadU4(fp);
			if (type == ID("IMAP") || type == ID("PROC") || type == ID("GRAD")) {
				axLwoTexture *tex = LWO_ReadTexture(fp, sz - 4, type);
				if (!tex) {
					return false;
				}
				// A texture for an unknown channel is freed and the surface still read, while a
				// texture that cannot be read refuses the surface.
				if (axLwoTexture **list = ChannelTextures(surf, tex->channel)) {
					LWO_ListInsertByOrdinal(*list, tex);
				} else {
					LWO_FreeTexture(tex);
				}
				// The block's type was read here, outside the texture reader, so its 4 bytes are
				// added to the count. The sub-chunk loop skips by size less count and would
				// otherwise go 4 bytes too far.
				LWO_SetReadCount(LWO_GetReadCount() + 4);
			} else if (type == ID("SHDR")) {
				axLwoPlugin *shader = LWO_ReadShader(fp, sz - 4);
				if (!shader) {
					return false;
				}
				// Shaders are kept in the order of their ordinals, not of the file.
				LWO_ListInsertByOrdinal(surf->shaders, shader);
				surf->numShaders++;
				LWO_SetReadCount(LWO_GetReadCount() + 4);
			}
			break;
		}
		default:
			break;
		}
		return true;
	});
	// On failure the holder frees the surface with the textures and shaders linked so far.
	return read ? holder.release() : nullptr;
}

void LWO_FreeSurface(axLwoSurface *surf) {
	if (!surf) {
		return;
	}
	Mem_Free(surf->name);
	Mem_Free(surf->sourceName);
	LWO_ListFree(surf->shaders, LWO_FreePlugin);
	// The same ten lists that ChannelTextures hands out. A channel added there has to be added
	// here too, or its textures are never freed.
	axLwoTexture *lists[] = {surf->color.textures, surf->luminosity.textures, surf->diffuse.textures,
		surf->specularity.textures, surf->glossiness.textures, surf->reflection.value.textures,
		surf->transparency.value.textures, surf->eta.textures, surf->translucency.textures, surf->bump.textures};
	for (axLwoTexture *list : lists) {
		LWO_ListFree(list, LWO_FreeTexture);
	}
	Mem_Free(surf);
}

// Frees one entry, not those linked behind it; LWO_ListFree calls it for a surface's shaders.
void LWO_FreePlugin(axLwoPlugin *plugin) {
	if (!plugin) {
		return;
	}
	Mem_Free(plugin->ord);
	Mem_Free(plugin->name);
	Mem_Free(plugin->data);
	Mem_Free(plugin);
}
