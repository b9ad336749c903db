// Surfaces of the older LightWave object form.
#include <cmath>
#include <cstring>
#include <memory>

#include "framework/filesystem/File.h"
#include "lib/core/Heap.h"
#include "renderer/models/import/LwoObject.h"
#include "renderer/models/import/LwoSubChunks.h"

namespace {

// Being constexpr, it can be used in the case labels below.
constexpr uint32_t ID(const char *t) {
	return LWO_ID(t[0], t[1], t[2], t[3]);
}

// Maps a colour byte to the range 0 to 1, as 1/255: 255 gives about 1 and 51 gives 0.2.
const float BYTE_TO_FLOAT = 0.003921569f;

// The sub-chunk's bytes as a terminated text; null (and the error) for none.
char *ReadText(axFile *fp, int size) {
	void *bytes = LWO_ReadBytes(fp, size);
	if (!bytes) {
		return nullptr;
	}
	char *text = static_cast<char *>(Mem_AllocZeroed(size + 1));
	std::memcpy(text, bytes, size);
	Mem_Free(bytes);
	return text;
}

// A clip for an old-format image name: a sequence when the name holds
// "(sequence)", cut before the character ahead of it; a still otherwise.
int AddClip(char *name, axLwoObject *object) {
	axLwoClip *clip = static_cast<axLwoClip *>(Mem_AllocZeroed(sizeof(axLwoClip)));
	clip->contrast.value = 1.0f;
	clip->brightness.value = 1.0f;
	clip->saturation.value = 1.0f;
	clip->gamma.value = 1.0f;
	if (const char *marker = name ? std::strstr(name, "(sequence)") : nullptr) {
		const int at = static_cast<int>(marker - name);
		// For "wall (sequence)" the marker is at 5, so the zero goes to 4, over the space, and
		// "wall" is left. A marker at 0 leaves an empty prefix instead of writing ahead of the
		// text.
		name[at > 0 ? at - 1 : 0] = '\0';
		clip->type = ID("ISEQ");
		clip->source.seq.prefix = name;
		clip->source.seq.digits = 3;
	} else {
		clip->type = ID("STIL");
		clip->source.still.name = name;
	}
	object->numClips++;
	clip->index = object->numClips;
	LWO_ListAdd(object->clips, clip);
	return clip->index;
}

// Three envelopes moving the texture's centre by its velocity per second.
void AddVelocityEnvelopes(const float velocity[3], axLwoTexture *tex, axLwoObject *object) {
	for (int i = 0; i < 3; i++) {
		axLwoEnvelope *env = static_cast<axLwoEnvelope *>(Mem_AllocZeroed(sizeof(axLwoEnvelope)));
		env->index = object->numEnvelopes + i + 1;
		env->type = 0x301 + i;
		// Ten characters and the terminator. Adding i to the last character turns X into Y and Z.
		env->name = static_cast<char *>(Mem_AllocZeroed(11));
		std::strcpy(env->name, "Position.X");
		env->name[9] = static_cast<char>(env->name[9] + i);
		env->behavior[0] = LWO_BEH_LINEAR;
		env->behavior[1] = LWO_BEH_LINEAR;
		axLwoKey *start = static_cast<axLwoKey *>(Mem_AllocZeroed(sizeof(axLwoKey)));
		axLwoKey *end = static_cast<axLwoKey *>(Mem_AllocZeroed(sizeof(axLwoKey)));
		start->shape = end->shape = ID("LINE");
		// The keys use the centre as read so far, so a TCTR has to come ahead of the TVEL to count
		// in them.
		start->value = tex->mapping.center.value[i];
		end->time = 1.0f;
		// The velocity is multiplied by 30 to get the change over one unit of time: centre 2 and
		// velocity 0.5 run from 2 at time 0 to 17 at time 1.
		end->value = tex->mapping.center.value[i] + velocity[i] * 30.0f;
		start->next = end;
		end->prev = start;
		env->keys = start;
		env->numKeys = 2;
		LWO_ListAdd(object->envelopes, env);
	}
	tex->mapping.center.envelope = object->numEnvelopes + 1;
	object->numEnvelopes += 3;
}

struct surfaceDeleter_t {
	void operator()(axLwoSurface *surface) const { LWO_FreeSurface(surface); }
};

}  // namespace

// Starts from the default surface and lets each sub-chunk overwrite its field, so of two that set
// the same field the later one wins. A failure drops the surface with its textures and shaders,
// while clips and envelopes made on the way stay with the object, which frees them.
axLwoSurface *LWO_ReadOldSurface(axFile *fp, int size, axLwoObject *object) {
	std::unique_ptr<axLwoSurface, surfaceDeleter_t> holder(LWO_DefaultSurface());
	axLwoSurface *surf = holder.get();
	const int start = fp->Tell();
	LWO_SetReadCount(0);
	surf->name = LWO_ReadString(fp);
	if (LWO_GetReadCount() < 0) {
		return nullptr;
	}
	// Texture and shader sub-chunks apply to the last ones made; before any
	// they have nothing to apply to and are passed over.
	axLwoTexture *tex = nullptr;
	axLwoPlugin *shader = nullptr;
	// Both helpers look at the current texture each time they are called and give null when there
	// is none or it is of another type. Sub-chunks that fit only one type of texture test the
	// result before writing.
	const auto imageMap = [&]() { return tex && tex->type == ID("IMAP") ? &tex->param.imageMap : nullptr; };
	const auto procedural = [&]() { return tex && tex->type == ID("PROC") ? &tex->param.procedural : nullptr; };
	const bool read = LWO_ReadSubChunks(fp, start, size, false, [&](uint32_t id, int sz) -> bool {
		switch (id) {
		case ID("COLR"):
			for (int k = 0; k < 3; k++) {
				surf->color.rgb[k] = LWO_ReadU1(fp) * BYTE_TO_FLOAT;
			}
			break;
		case ID("FLAG"): {
			// Each bit sets its own field and a clear bit changes nothing, so the defaults remain.
			// A SMAN sub-chunk further on replaces the smoothing value set here.
			const int flags = LWO_ReadU2(fp);
			if (flags & 4) {
				surf->smooth = 1.56207f;
			}
			if (flags & 8) {
				surf->colorHilite.value = 1.0f;
			}
			if (flags & 16) {
				surf->colorFilter.value = 1.0f;
			}
			if (flags & 128) {
				surf->difSharp.value = 0.5f;
			}
			if (flags & 256) {
				surf->sideFlags = 3;
			}
			if (flags & 512) {
				surf->addTrans.value = 1.0f;
			}
			break;
		}
		// The older channels are 16-bit fixed point with 256 for 1.0, so 128 gives 0.5. VLUM, VDIF
		// and VSPC carry the same values as floats and write to the same fields.
		case ID("LUMI"): surf->luminosity.value = LWO_ReadI2(fp) / 256.0f; break;
		case ID("VLUM"): surf->luminosity.value = LWO_ReadF4(fp); break;
		case ID("DIFF"): surf->diffuse.value = LWO_ReadI2(fp) / 256.0f; break;
		case ID("VDIF"): surf->diffuse.value = LWO_ReadF4(fp); break;
		case ID("SPEC"): surf->specularity.value = LWO_ReadI2(fp) / 256.0f; break;
		case ID("VSPC"): surf->specularity.value = LWO_ReadF4(fp); break;
		// The stored exponent is brought to a logarithmic scale: 1 gives 0, 16 about 0.133 and
		// 1024 about 0.333.
		case ID("GLOS"): surf->glossiness.value = std::log(static_cast<float>(LWO_ReadU2(fp))) * 0.048089873f; break;
		case ID("REFL"): surf->reflection.value.value = LWO_ReadI2(fp) / 256.0f; break;
		case ID("RFLT"): surf->reflection.options = LWO_ReadU2(fp); break;
		case ID("RIMG"):
			// The old form gives the image by name where the newer one gives a clip index, so a
			// clip is made here and its index stored. The options set next replace those of an
			// earlier RFLT.
			surf->reflection.clip = AddClip(LWO_ReadString(fp), object);
			surf->reflection.options = 3;
			break;
		case ID("RSAN"): surf->reflection.seamAngle = LWO_ReadF4(fp); break;
		case ID("TRAN"): surf->transparency.value.value = LWO_ReadI2(fp) / 256.0f; break;
		case ID("RIND"): surf->eta.value = LWO_ReadF4(fp); break;
		case ID("SMAN"): surf->smooth = LWO_ReadF4(fp); break;
		case ID("CTEX"):
		case ID("DTEX"):
		case ID("LTEX"):
		case ID("RTEX"):
		case ID("STEX"):
		case ID("TTEX"):
		case ID("BTEX"): {
			char *typeName = ReadText(fp, sz);
			if (!typeName) {
				return false;
			}
			// This texture becomes the current one, to which the following T sub-chunks apply
			// until the next texture name.
			tex = LWO_OldTextureFromName(typeName);
			axLwoTexture **list = id == ID("CTEX")   ? &surf->color.textures
								  : id == ID("DTEX") ? &surf->diffuse.textures
								  : id == ID("LTEX") ? &surf->luminosity.textures
								  : id == ID("RTEX") ? &surf->reflection.value.textures
								  : id == ID("STEX") ? &surf->specularity.textures
								  : id == ID("TTEX") ? &surf->transparency.value.textures
													 : &surf->bump.textures;
			// Textures are added in file order; the newer form sorts them by ordinal instead.
			LWO_ListAdd(*list, tex);
			break;
		}
		case ID("TFLG"): {
			const int flags = LWO_ReadU2(fp);
			if (!tex) {
				break;
			}
			// The highest of the axis bits decides: flags 6 has both 4 and 2 set and gives axis 2,
			// while 1 or none gives 0.
			const int axis = flags & 4 ? 2 : flags & 2 ? 1 : 0;
			tex->axis = static_cast<short>(axis);
			// The axis is kept in the texture and again in the data of its type, so both have to
			// be set together.
			if (imageMap()) {
				imageMap()->axis = axis;
			} else if (procedural()) {
				procedural()->axis = axis;
			}
			if (flags & 8) {
				tex->mapping.coordSys = 1;
			}
			if (flags & 16) {
				tex->negative = 1;
			}
			if ((flags & 32) && imageMap()) {
				imageMap()->pixelBlend = 1;
			}
			if ((flags & 64) && imageMap()) {
				imageMap()->aaStrength = 1.0f;
				imageMap()->aasFlags = 1;
			}
			break;
		}
		case ID("TSIZ"):
		case ID("TCTR"):
		case ID("TFAL"):
		case ID("TVEL"): {
			float v[3];
			for (int k = 0; k < 3; k++) {
				v[k] = LWO_ReadF4(fp);
			}
			if (!tex) {
				break;
			}
			// TVEL has no vector of its own in the mapping, so it leaves param null and becomes
			// envelopes on the centre.
			axLwoVParam *param = id == ID("TSIZ")   ? &tex->mapping.size
								 : id == ID("TCTR") ? &tex->mapping.center
								 : id == ID("TFAL") ? &tex->mapping.falloff
													: nullptr;
			if (param) {
				for (int k = 0; k < 3; k++) {
					param->value[k] = v[k];
				}
			} else {
				AddVelocityEnvelopes(v, tex, object);
			}
			break;
		}
		case ID("TCLR"): {
			float rgb[3];
			for (int k = 0; k < 3; k++) {
				rgb[k] = LWO_ReadU1(fp) * BYTE_TO_FLOAT;
			}
			if (procedural()) {
				for (int k = 0; k < 3; k++) {
					procedural()->value[k] = rgb[k];
				}
			}
			break;
		}
		case ID("TVAL"): {
			const float value = LWO_ReadI2(fp) / 256.0f;
			// Writes the first of the three values that TCLR fills, so the order of the two in the
			// file matters.
			if (procedural()) {
				procedural()->value[0] = value;
			}
			break;
		}
		case ID("TAMP"): {
			const float value = LWO_ReadF4(fp);
			if (imageMap()) {
				imageMap()->amplitude.value = value;
			}
			break;
		}
		case ID("TIMG"): {
			char *name = LWO_ReadString(fp);
			// The name passes to the clip, or is freed here when no image map can take it.
			if (imageMap()) {
				imageMap()->clip = AddClip(name, object);
			} else {
				Mem_Free(name);
			}
			break;
		}
		case ID("TAAS"): {
			const float value = LWO_ReadF4(fp);
			if (imageMap()) {
				imageMap()->aaStrength = value;
				imageMap()->aasFlags = 1;
			}
			break;
		}
		case ID("TREF"): {
			char *ref = ReadText(fp, sz);
			if (!ref) {
				return false;
			}
			if (tex) {
				// A repeated TREF replaces the earlier name, which is freed first. SDAT does the
				// same with a shader's data.
				Mem_Free(tex->mapping.refObject);
				tex->mapping.refObject = ref;
			} else {
				Mem_Free(ref);
			}
			break;
		}
		case ID("TOPC"): {
			const float value = LWO_ReadF4(fp);
			if (tex) {
				tex->opacity.value = value;
			}
			break;
		}
		case ID("TFP0"):
		case ID("TFP1"): {
			const float value = LWO_ReadF4(fp);
			if (imageMap()) {
				(id == ID("TFP0") ? imageMap()->wrapW : imageMap()->wrapH).value = value;
			}
			break;
		}
		case ID("SHDR"): {
			char *name = ReadText(fp, sz);
			if (!name) {
				return false;
			}
			// The new shader becomes the one that a following SDAT fills.
			shader = static_cast<axLwoPlugin *>(Mem_AllocZeroed(sizeof(axLwoPlugin)));
			shader->name = name;
			LWO_ListAdd(surf->shaders, shader);
			surf->numShaders++;
			break;
		}
		case ID("SDAT"): {
			void *data = LWO_ReadBytes(fp, sz);
			if (!data) {
				return false;
			}
			if (shader) {
				Mem_Free(shader->data);
				shader->data = data;
			} else {
				Mem_Free(data);
			}
			break;
		}
		// An unknown sub-chunk is no failure; LWO_ReadSubChunks skips whatever was not read.
		default: break;
		}
		return true;
	});
	// release() gives the surface to the caller; on failure the holder frees it.
	return read ? holder.release() : nullptr;
}
