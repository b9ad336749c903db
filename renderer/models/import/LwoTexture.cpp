// LightWave textures and shaders: image maps, procedurals and gradients.
#include <cstring>
#include <memory>

#include "framework/filesystem/File.h"
#include "lib/core/Heap.h"
#include "renderer/models/import/LwoObject.h"
#include "renderer/models/import/LwoSubChunks.h"

namespace {

// Builds texture and shader records from an open LWO file, reading nested sub-chunks into zeroed
// heap records. LWO_ReadTexture reads the header, then gives the rest of the block to a reader
// picked by the type tag; that reader passes LWO_ReadSubChunks a callback that switches on
// sub-chunk tags. The parts share the count behind LWO_SetReadCount and LWO_GetReadCount: a
// negative value means a read failed, and a part that succeeds sets it to the bytes it spanned.
// Records sit in a unique_ptr until complete, so a failed read frees what was filled and returns
// null.
constexpr uint32_t ID(const char *t) {
	return LWO_ID(t[0], t[1], t[2], t[3]);
}

// The calls follow the file's layout: three floats, then the envelope index. Reordering them would
// misread everything after.
void ReadVParam(axFile *fp, axLwoVParam &param) {
	for (int k = 0; k < 3; k++) {
		param.value[k] = LWO_ReadF4(fp);
	}
	param.envelope = LWO_ReadIndex(fp);
}

void ReadEParam(axFile *fp, axLwoEParam &param) {
	param.value = LWO_ReadF4(fp);
	param.envelope = LWO_ReadIndex(fp);
}

// A texture part that read its sub-chunks: its count is what it spanned, so
// the caller's check covers it whole.
bool EndPart(axFile *fp, int start, bool read) {
	if (read) {
		LWO_SetReadCount(fp->Tell() - start);
	}
	return read;
}

bool ReadTextureHeader(axFile *fp, int size, axLwoTexture *tex) {
	const int start = fp->Tell();
	// Cleared so that the test below judges the ordinal string alone and not an earlier read.
	LWO_SetReadCount(0);
	tex->ord = LWO_ReadString(fp);
	if (LWO_GetReadCount() < 0) {
		return false;
	}
	// Sub-chunks are measured from start, taken before the ordinal string, so size covers the
	// string as well. A tag without a case is accepted and leaves the defaults from NewTexture in
	// place.
	return EndPart(fp, start, LWO_ReadSubChunks(fp, start, size, false, [&](uint32_t id, int) {
		switch (id) {
		case ID("CHAN"): tex->channel = LWO_ReadU4(fp); break;
		case ID("OPAC"):
			tex->opacityType = static_cast<short>(LWO_ReadU2(fp));
			ReadEParam(fp, tex->opacity);
			break;
		case ID("ENAB"): tex->enabled = static_cast<short>(LWO_ReadU2(fp)); break;
		case ID("NEGA"): tex->negative = static_cast<short>(LWO_ReadU2(fp)); break;
		case ID("AXIS"): tex->axis = static_cast<short>(LWO_ReadU2(fp)); break;
		default: break;
		}
		return true;
	}));
}

bool ReadTexMap(axFile *fp, int size, axLwoTexMap &map) {
	const int start = fp->Tell();
	return EndPart(fp, start, LWO_ReadSubChunks(fp, start, size, false, [&](uint32_t id, int) {
		switch (id) {
		case ID("SIZE"): ReadVParam(fp, map.size); break;
		case ID("CNTR"): ReadVParam(fp, map.center); break;
		case ID("ROTA"): ReadVParam(fp, map.rotate); break;
		case ID("FALL"):
			map.fallType = LWO_ReadU2(fp);
			ReadVParam(fp, map.falloff);
			break;
		case ID("OREF"):
			// The sub-chunk may occur twice; the earlier string is freed first, or it would leak.
			// The same holds for the other strings and arrays read in this file.
			Mem_Free(map.refObject);
			map.refObject = LWO_ReadString(fp);
			break;
		case ID("CSYS"): map.coordSys = LWO_ReadU2(fp); break;
		default: break;
		}
		return true;
	}));
}

bool ReadImageMap(axFile *fp, int size, axLwoTexture *tex) {
	axLwoImageMap &map = tex->param.imageMap;
	const int start = fp->Tell();
	return EndPart(fp, start, LWO_ReadSubChunks(fp, start, size, false, [&](uint32_t id, int sz) {
		switch (id) {
		// The mapping belongs to the texture itself and not to param, so image maps, procedurals
		// and gradients all fill the same field.
		case ID("TMAP"): return ReadTexMap(fp, sz, tex->mapping);
		case ID("PROJ"): map.projection = LWO_ReadU2(fp); break;
		case ID("VMAP"):
			Mem_Free(map.vmapName);
			map.vmapName = LWO_ReadString(fp);
			break;
		case ID("AXIS"): map.axis = LWO_ReadU2(fp); break;
		case ID("IMAG"): map.clip = LWO_ReadIndex(fp); break;
		case ID("WRAP"):
			map.wrapWType = LWO_ReadU2(fp);
			map.wrapHType = LWO_ReadU2(fp);
			break;
		case ID("WRPW"): ReadEParam(fp, map.wrapW); break;
		case ID("WRPH"): ReadEParam(fp, map.wrapH); break;
		case ID("AAST"):
			map.aasFlags = LWO_ReadU2(fp);
			map.aaStrength = LWO_ReadF4(fp);
			break;
		case ID("PIXB"): map.pixelBlend = LWO_ReadU2(fp); break;
		case ID("STCK"): ReadEParam(fp, map.sticky); break;
		case ID("TAMP"): ReadEParam(fp, map.amplitude); break;
		default: break;
		}
		return true;
	}));
}

// A name followed by the rest of its sub-chunk as raw bytes.
bool ReadNameAndData(axFile *fp, int size, char *&name, void *&data) {
	// Both old values go before the new read, and data is nulled at once: if the string fails, the
	// record's deleter must not find a pointer that was already freed.
	Mem_Free(name);
	Mem_Free(data);
	data = nullptr;
	name = LWO_ReadString(fp);
	const int count = LWO_GetReadCount();
	if (count < 0) {
		return false;
	}
	// The count must hold just the bytes of the name here, so size - count is what remains. With a
	// size of 20 and a name taking 8, 12 bytes are read.
	data = LWO_ReadBytes(fp, size - count);
	return data != nullptr;
}

bool ReadProcedural(axFile *fp, int size, axLwoTexture *tex) {
	axLwoProcedural &proc = tex->param.procedural;
	const int start = fp->Tell();
	return EndPart(fp, start, LWO_ReadSubChunks(fp, start, size, false, [&](uint32_t id, int sz) {
		switch (id) {
		case ID("TMAP"): return ReadTexMap(fp, sz, tex->mapping);
		case ID("AXIS"): proc.axis = LWO_ReadU2(fp); break;
		case ID("VALU"):
			// One to three floats are stored, as far as the size allows: 4 bytes fill value[0], 8
			// also value[1], 12 all three. Those absent stay 0.
			proc.value[0] = LWO_ReadF4(fp);
			if (sz >= 8) {
				proc.value[1] = LWO_ReadF4(fp);
			}
			if (sz >= 12) {
				proc.value[2] = LWO_ReadF4(fp);
			}
			break;
		case ID("FUNC"): return ReadNameAndData(fp, sz, proc.name, proc.data);
		default: break;
		}
		return true;
	}));
}

bool ReadGradient(axFile *fp, int size, axLwoTexture *tex) {
	axLwoGradient &grad = tex->param.gradient;
	const int start = fp->Tell();
	return EndPart(fp, start, LWO_ReadSubChunks(fp, start, size, false, [&](uint32_t id, int sz) {
		switch (id) {
		case ID("TMAP"): return ReadTexMap(fp, sz, tex->mapping);
		case ID("PNAM"):
			Mem_Free(grad.paramName);
			grad.paramName = LWO_ReadString(fp);
			break;
		case ID("INAM"):
			Mem_Free(grad.itemName);
			grad.itemName = LWO_ReadString(fp);
			break;
		case ID("GRST"): grad.start = LWO_ReadF4(fp); break;
		case ID("GREN"): grad.end = LWO_ReadF4(fp); break;
		case ID("GRPT"): grad.repeat = LWO_ReadU2(fp); break;
		case ID("FKEY"): {
			Mem_Free(grad.keys);
			grad.keys = nullptr;
			// A key is five 4-byte floats, a value and four colour components, hence 20 bytes. A
			// 60-byte sub-chunk gives 3 keys; one under 20 bytes gives none and keys stays null.
			grad.numKeys = sz / 20;
			if (grad.numKeys > 0) {
				grad.keys = static_cast<axLwoGradKey *>(Mem_AllocZeroed(grad.numKeys * sizeof(axLwoGradKey)));
			}
			for (int i = 0; i < grad.numKeys; i++) {
				grad.keys[i].value = LWO_ReadF4(fp);
				for (int k = 0; k < 4; k++) {
					grad.keys[i].rgba[k] = LWO_ReadF4(fp);
				}
			}
			break;
		}
		case ID("IKEY"): {
			Mem_Free(grad.interpolations);
			grad.interpolations = nullptr;
			// Each entry is a 2-byte number, so 6 bytes give 3 entries.
			grad.numInterpolations = sz / 2;
			if (grad.numInterpolations > 0) {
				grad.interpolations = static_cast<short *>(Mem_AllocZeroed(grad.numInterpolations * sizeof(short)));
			}
			for (int i = 0; i < grad.numInterpolations; i++) {
				grad.interpolations[i] = static_cast<short>(LWO_ReadU2(fp));
			}
			break;
		}
		default: break;
		}
		return true;
	}));
}

// Zeroing makes every pointer null and every envelope 0; only defaults that differ from zero are
// set here. The type must be stored now, because LWO_FreeTexture uses it to choose which part of
// param to free.
axLwoTexture *NewTexture(uint32_t type) {
	axLwoTexture *tex = static_cast<axLwoTexture *>(Mem_AllocZeroed(sizeof(axLwoTexture)));
	tex->type = type;
	tex->enabled = 1;
	tex->opacity.value = 1.0f;
	for (int k = 0; k < 3; k++) {
		tex->mapping.size.value[k] = 1.0f;
	}
	return tex;
}

// Plain delete would not do: the record comes from Mem_AllocZeroed and owns strings and arrays of
// its own.
struct textureDeleter_t {
	void operator()(axLwoTexture *tex) const { LWO_FreeTexture(tex); }
};

}  // namespace

axLwoTexture *LWO_ReadTexture(axFile *fp, int blockSize, uint32_t type) {
	std::unique_ptr<axLwoTexture, textureDeleter_t> tex(NewTexture(type));
	LWO_SetReadCount(0);
	const int headerSize = LWO_ReadU2(fp);
	if (LWO_GetReadCount() < 0 || !ReadTextureHeader(fp, headerSize, tex.get())) {
		return nullptr;
	}
	// The 6 bytes are the header's 4-byte tag and 2-byte size, which blockSize includes but
	// headerSize does not. A block of 100 with a header of 30 leaves 64. The mask keeps the result
	// within 16 bits.
	const int rest = static_cast<int>(static_cast<unsigned int>(blockSize - headerSize - 6) & 0xFFFF);
	bool read;
	if (type == ID("IMAP")) {
		read = ReadImageMap(fp, rest, tex.get());
	} else if (type == ID("PROC")) {
		read = ReadProcedural(fp, rest, tex.get());
	} else if (type == ID("GRAD")) {
		read = ReadGradient(fp, rest, tex.get());
	} else {
		// A type with no reader still yields a texture with its header fields; its body is only
		// skipped.
		read = fp->Seek(rest, FS_FROM_CURRENT) == 0;
	}
	if (!read) {
		return nullptr;
	}
	// The whole block is reported as read, whatever the readers counted, so the caller's size
	// check matches.
	LWO_SetReadCount(blockSize);
	return tex.release();
}

axLwoPlugin *LWO_ReadShader(axFile *fp, int blockSize) {
	std::unique_ptr<axLwoPlugin, void (*)(axLwoPlugin *)> shader(
		static_cast<axLwoPlugin *>(Mem_AllocZeroed(sizeof(axLwoPlugin))), LWO_FreePlugin);
	const int start = fp->Tell();
	LWO_SetReadCount(0);
	int headerLeft = LWO_ReadU2(fp);
	shader->ord = LWO_ReadString(fp);
	// The header's sub-chunks: only "ENAB" is kept, and it ends them.
	while (headerLeft > 0 && LWO_GetReadCount() >= 0) {
		const unsigned int id = LWO_ReadU4(fp);
		int size = LWO_ReadU2(fp);
		// Sub-chunks are padded to an even length: a size of 5 takes 6 bytes, and headerLeft drops
		// by 12 with the tag and size field.
		size += size & 1;
		headerLeft -= size + 6;
		if (id == ID("ENAB")) {
			shader->flags = LWO_ReadU2(fp);
			break;
		}
		if (fp->Seek(size, FS_FROM_CURRENT) != 0) {
			return nullptr;
		}
	}
	if (LWO_GetReadCount() < 0) {
		return nullptr;
	}
	axLwoPlugin *s = shader.get();
	const bool read = LWO_ReadSubChunks(fp, start, blockSize, false, [&](uint32_t id, int sz) {
		// Tags other than "FUNC" are accepted unread; a "FUNC" whose name or data fails rejects
		// the whole shader.
		return id != ID("FUNC") || ReadNameAndData(fp, sz, s->name, s->data);
	});
	if (!read) {
		return nullptr;
	}
	LWO_SetReadCount(fp->Tell() - start);
	return shader.release();
}

// Takes ownership of typeName: an image map frees it here, otherwise it becomes the procedural's
// name and LWO_FreeTexture frees it. The caller must not use it afterwards.
axLwoTexture *LWO_OldTextureFromName(char *typeName) {
	if (std::strstr(typeName, "Image Map")) {
		axLwoTexture *tex = NewTexture(ID("IMAP"));
		const char *projections[] = {"Planar", "Cylindrical", "Spherical", "Cubic", "Front"};
		for (int i = 0; i < 5; i++) {
			if (std::strstr(typeName, projections[i])) {
				// The projection is the position in the list, so "Cubic" gives 3. Without a match
				// it stays 0, the same as "Planar".
				tex->param.imageMap.projection = i;
				break;
			}
		}
		tex->param.imageMap.aaStrength = 1.0f;
		tex->param.imageMap.amplitude.value = 1.0f;
		Mem_Free(typeName);
		return tex;
	}
	axLwoTexture *tex = NewTexture(ID("PROC"));
	tex->param.procedural.name = typeName;
	return tex;
}

void LWO_FreeTexture(axLwoTexture *tex) {
	if (!tex) {
		return;
	}
	Mem_Free(tex->ord);
	// The type decides which part of param holds pointers, so a new type that owns memory needs a
	// branch here.
	if (tex->type == ID("IMAP")) {
		Mem_Free(tex->param.imageMap.vmapName);
	} else if (tex->type == ID("PROC")) {
		Mem_Free(tex->param.procedural.name);
		Mem_Free(tex->param.procedural.data);
	} else if (tex->type == ID("GRAD")) {
		Mem_Free(tex->param.gradient.paramName);
		Mem_Free(tex->param.gradient.itemName);
		Mem_Free(tex->param.gradient.keys);
		Mem_Free(tex->param.gradient.interpolations);
	}
	Mem_Free(tex->mapping.refObject);
	Mem_Free(tex);
}
