// Reading a level's reverb file: each effect's parameters into an OpenAL
// EAX-reverb effect.
#include "sound/EFXFile.h"

#include <AL/efx.h>
#include <cmath>

#include "framework/Common.h"
#include "lib/text/Lexer.h"
#include "sound/SoundSystemLocal.h"

namespace {

// Hundredths of a decibel to a gain, clamped.
float GainOfMillibels(float mB, float low, float high) {
	// The factor is 1/2000, from 100 millibels to the decibel and 20 decibels to a factor of ten:
	// 0 gives 1.0 and -2000 gives 0.1.
	float gain = std::pow(10.0f, mB * 0.0005f);
	gain = gain < low ? low : gain;
	return gain > high ? high : gain;
}

// The kind decides how SetParameter reads a value and what it does to it before OpenAL sees it.
// The MB kinds turn millibels into a gain, and SIZE turns a room size into a density.
enum class efxValue_t { INTEGER_MB, FLOAT, FLOAT_MB, VECTOR, SIZE, IGNORED, FLAGS };

// One row per keyword of the file. The limits count only for the MB and SIZE kinds and are 0
// elsewhere. The failure text is a printf format whose arguments must suit the kind: one float,
// three floats for VECTOR or an integer for FLAGS, then the error code.
struct efxParameter_t {
	const char *keyword;
	efxValue_t kind;
	int parameter;
	float low, high;
	const char *failure;
};

// The limits are on the converted gain, not on the number in the file. For "reflections", 1000
// millibels give 3.162, cut to 3.16; for "air absorption hf", -100 give 0.891, raised to 0.892.
// "environment" sets nothing but needs its row, or it would be reported as invalid.
const efxParameter_t efxParameters[] = {
	{ "environment", efxValue_t::IGNORED, 0, 0, 0, nullptr },
	{ "environment size", efxValue_t::SIZE, AL_EAXREVERB_DENSITY, 0.0f, 1.0f,
		"alEffectf(AL_EAXREVERB_DENSITY, %.3f) failed: 0x%x" },
	{ "environment diffusion", efxValue_t::FLOAT, AL_EAXREVERB_DIFFUSION, 0, 0,
		"alEffectf(AL_EAXREVERB_DIFFUSION, %.3f) failed: 0x%x" },
	{ "room", efxValue_t::INTEGER_MB, AL_EAXREVERB_GAIN, 0.0f, 1.0f, "alEffectf(AL_EAXREVERB_GAIN, %.3f) failed: 0x%x" },
	{ "room hf", efxValue_t::INTEGER_MB, AL_EAXREVERB_GAINHF, 0.0f, 1.0f,
		"alEffectf(AL_EAXREVERB_GAINHF, %.3f) failed: 0x%x" },
	{ "room lf", efxValue_t::INTEGER_MB, AL_EAXREVERB_GAINLF, 0.0f, 1.0f,
		"alEffectf(AL_EAXREVERB_GAINLF, %.3f) failed: 0x%x" },
	{ "decay time", efxValue_t::FLOAT, AL_EAXREVERB_DECAY_TIME, 0, 0,
		"alEffectf(AL_EAXREVERB_DECAY_TIME, %.3f) failed: 0x%x" },
	{ "decay hf ratio", efxValue_t::FLOAT, AL_EAXREVERB_DECAY_HFRATIO, 0, 0,
		"alEffectf(AL_EAXREVERB_DECAY_HFRATIO, %.3f) failed: 0x%x" },
	{ "decay lf ratio", efxValue_t::FLOAT, AL_EAXREVERB_DECAY_LFRATIO, 0, 0,
		"alEffectf(AL_EAXREVERB_DECAY_LFRATIO, %.3f) failed: 0x%x" },
	{ "reflections", efxValue_t::INTEGER_MB, AL_EAXREVERB_REFLECTIONS_GAIN, 0.0f, 3.16f,
		"alEffectf(AL_EAXREVERB_REFLECTIONS_GAIN, %.3f) failed: 0x%x" },
	{ "reflections delay", efxValue_t::FLOAT, AL_EAXREVERB_REFLECTIONS_DELAY, 0, 0,
		"alEffectf(AL_EAXREVERB_REFLECTIONS_DELAY, %.3f) failed: 0x%x" },
	{ "reflections pan", efxValue_t::VECTOR, AL_EAXREVERB_REFLECTIONS_PAN, 0, 0,
		"alEffectfv(AL_EAXREVERB_REFLECTIONS_PAN, %.3f, %.3f, %.3f) failed: 0x%x" },
	{ "reverb", efxValue_t::INTEGER_MB, AL_EAXREVERB_LATE_REVERB_GAIN, 0.0f, 10.0f,
		"alEffectf(AL_EAXREVERB_LATE_REVERB_GAIN, %.3f) failed: 0x%x" },
	{ "reverb delay", efxValue_t::FLOAT, AL_EAXREVERB_LATE_REVERB_DELAY, 0, 0,
		"alEffectf(AL_EAXREVERB_LATE_REVERB_DELAY, %.3f) failed: 0x%x" },
	{ "reverb pan", efxValue_t::VECTOR, AL_EAXREVERB_LATE_REVERB_PAN, 0, 0,
		"alEffectfv(AL_EAXREVERB_LATE_REVERB_PAN, %.3f, %.3f, %.3f) failed: 0x%x" },
	{ "echo time", efxValue_t::FLOAT, AL_EAXREVERB_ECHO_TIME, 0, 0,
		"alEffectf(AL_EAXREVERB_ECHO_TIME, %.3f) failed: 0x%x" },
	{ "echo depth", efxValue_t::FLOAT, AL_EAXREVERB_ECHO_DEPTH, 0, 0,
		"alEffectf(AL_EAXREVERB_ECHO_DEPTH, %.3f) failed: 0x%x" },
	{ "modulation time", efxValue_t::FLOAT, AL_EAXREVERB_MODULATION_TIME, 0, 0,
		"alEffectf(AL_EAXREVERB_MODULATION_TIME, %.3f) failed: 0x%x" },
	{ "modulation depth", efxValue_t::FLOAT, AL_EAXREVERB_MODULATION_DEPTH, 0, 0,
		"alEffectf(AL_EAXREVERB_MODULATION_DEPTH, %.3f) failed: 0x%x" },
	{ "air absorption hf", efxValue_t::FLOAT_MB, AL_EAXREVERB_AIR_ABSORPTION_GAINHF, 0.892f, 1.0f,
		"alEffectf(AL_EAXREVERB_AIR_ABSORPTION_GAINHF, %.3f) failed: 0x%x" },
	{ "hf reference", efxValue_t::FLOAT, AL_EAXREVERB_HFREFERENCE, 0, 0,
		"alEffectf(AL_EAXREVERB_HFREFERENCE, %.3f) failed: 0x%x" },
	{ "lf reference", efxValue_t::FLOAT, AL_EAXREVERB_LFREFERENCE, 0, 0,
		"alEffectf(AL_EAXREVERB_LFREFERENCE, %.3f) failed: 0x%x" },
	{ "room rolloff factor", efxValue_t::FLOAT, AL_EAXREVERB_ROOM_ROLLOFF_FACTOR, 0, 0,
		"alEffectf(AL_EAXREVERB_ROOM_ROLLOFF_FACTOR, %.3f) failed: 0x%x" },
	{ "flags", efxValue_t::FLAGS, AL_EAXREVERB_DECAY_HFLIMIT, 0, 0, "alEffecti(AL_EAXREVERB_DECAY_HFLIMIT, %d) failed: 0x%x" },
};

// Compares the whole token, so "room" does not catch "room hf". The result points into the static
// table and is null for an unknown keyword.
const efxParameter_t *FindParameter(const axToken &token) {
	for (const efxParameter_t &p : efxParameters) {
		if (token == p.keyword) {
			return &p;
		}
	}
	return nullptr;
}

// Reads the parameter's value(s) and sets them on the effect.
void SetParameter(axLexer &src, const efxParameter_t &p, uint32_t effect) {
	axSoundSystemLocal &system = soundSystemLocal;
	ALenum error = AL_NO_ERROR;
	if (p.kind == efxValue_t::IGNORED) {
		// The value must still be consumed, or the next read would take it for a keyword.
		src.ParseInt();
		return;
	}
	if (p.kind == efxValue_t::FLAGS) {
		axToken token;
		int bits = 0;
		// The value is looked for on the keyword's own line, so a missing one does not swallow the
		// next keyword. Without a number the bits stay 0 and the limit is switched off.
		if (src.ReadTokenOnLine(&token) && token.type == TOKEN_NUMBER) {
			bits = token.IntValue();
		}
		// Only bit 0x20 is used: flags of 63 have it and give 1, flags of 31 do not and give 0.
		const int limit = (bits & 0x20) ? 1 : 0;
		system.alEffecti(effect, p.parameter, limit);
		// alGetError also resets the error, so each report belongs to the call just made. A
		// rejected value only warns; the effect keeps its previous setting and the block goes on.
		if ((error = alGetError()) != AL_NO_ERROR) {
			axLib::common->Warning(p.failure, limit, error);
		}
		return;
	}
	if (p.kind == efxValue_t::VECTOR) {
		float v[3];
		for (float &f : v) {
			f = src.ParseFloat();
		}
		system.alEffectfv(effect, p.parameter, v);
		if ((error = alGetError()) != AL_NO_ERROR) {
			axLib::common->Warning(p.failure, v[0], v[1], v[2], error);
		}
		return;
	}
	float value;
	if (p.kind == efxValue_t::INTEGER_MB) {
		value = GainOfMillibels(static_cast<float>(src.ParseInt()), p.low, p.high);
	} else if (p.kind == efxValue_t::FLOAT_MB) {
		value = GainOfMillibels(src.ParseFloat(), p.low, p.high);
	} else if (p.kind == efxValue_t::SIZE) {
		const float s = src.ParseFloat();
		// The density is the size cubed over 16: 1 gives 0.0625, 2 gives 0.5, and 3 gives 1.6875,
		// which is clamped to 1.
		value = s * s * 0.0625f * s;
		value = value < p.low ? p.low : value > p.high ? p.high : value;
	} else {
		// Plain floats are passed on unclamped; one outside OpenAL's range shows up as the warning
		// below.
		value = src.ParseFloat();
	}
	system.alEffectf(effect, p.parameter, value);
	if ((error = alGetError()) != AL_NO_ERROR) {
		axLib::common->Warning(p.failure, value, error);
	}
}

}  // namespace

axEFXFile::~axEFXFile() {
	// The list holds bare pointers, so each effect has to be freed by hand.
	for (int i = 0; i < effects.Num(); i++) {
		FreeEffect(effects[i]);
	}
}

void axEFXFile::FreeEffect(axEFXEffect *effect) {
	axSoundSystemLocal &system = soundSystemLocal;
	// An effect number of 0 means none was generated, and the entry point may be null where the
	// extension was not loaded. The structure is deleted in either case.
	if (effect->effect && system.alIsEffect && system.alIsEffect(effect->effect)) {
		system.alDeleteEffects(1, &effect->effect);
	}
	delete effect;
}

void axEFXFile::Clear() {
	for (int i = 0; i < effects.Num(); i++) {
		FreeEffect(effects[i]);
	}
	effects.Clear();
}

// Leaves the output untouched when the name is not found, so the result must be checked. Of
// duplicate names the earliest in the file wins.
bool axEFXFile::FindEffect(const char *name, uint32_t &effect) const {
	for (int i = 0; i < effects.Num(); i++) {
		if (effects[i]->name == name) {
			effect = effects[i]->effect;
			return true;
		}
	}
	return false;
}

// Reads one block, writing each parameter to the OpenAL effect as it is met, so the effect must
// already exist and have its type. False tells LoadFile to drop the effect, which may be half set
// by then.
bool axEFXFile::ReadEffect(axLexer &src, axEFXEffect *effect) {
	axToken token;
	if (!src.ReadToken(&token)) {
		return false;
	}
	if (token != "reverb") {
		// The lexer was set to turn errors into warnings, so this call comes back and the return
		// is what ends the block.
		src.Error("axEFXFile::ReadEffect: Unknown effect definition");
		return false;
	}
	axToken name;
	src.ReadTokenOnLine(&name);
	if (!src.ReadToken(&token)) {
		return false;
	}
	if (token != "{") {
		src.Error("axEFXFile::ReadEffect: { not found, found %s", token.Text());
		return false;
	}
	// Clears any older error, so that the first parameter is not blamed for it.
	alGetError();
	for (;;) {
		if (!src.ReadToken(&token)) {
			src.Error("axEFXFile::ReadEffect: EOF without closing brace");
			return false;
		}
		if (token == "}") {
			// The name is given only at the closing brace, when the block is known to be complete.
			effect->name = name;
			return true;
		}
		if (const efxParameter_t *parameter = FindParameter(token)) {
			SetParameter(src, *parameter, effect->effect);
			continue;
		}
		// Takes one token from the same line as the unknown keyword's value and carries on; the
		// block itself is kept.
		src.ReadTokenOnLine(&token);
		src.Error("axEFXFile::ReadEffect: Invalid parameter in reverb definition");
	}
}

bool axEFXFile::LoadFile(const char *fileName, bool OSPath) {
	axSoundSystemLocal &system = soundSystemLocal;
	// Errors are reported as warnings: a bad block is dropped, the level
	// still loads.
	axLexer src(LEXER_NO_STRING_JOIN | LEXER_ERRORS_AS_WARNINGS);
	// Without the effect functions there is nothing to fill, so this fails before any block is
	// read.
	if (!src.LoadFile(fileName, OSPath) || !system.alGenEffects) {
		return false;
	}
	if (!src.ExpectTokenString("Version")) {
		return false;
	}
	if (src.ParseInt() != 1) {
		src.Error("axEFXFile::LoadFile: Unknown file version");
		return false;
	}
	while (!src.AtEnd()) {
		// Kept so that a failed block can be checked for progress below.
		const char *blockStart = src.ReadPosition();
		axEFXEffect *effect = new axEFXEffect();
		alGetError();
		system.alGenEffects(1, &effect->effect);
		bool created = alGetError() == AL_NO_ERROR;
		if (created) {
			// The type comes before any parameter: a new effect has the null type, which accepts
			// no reverb settings.
			system.alEffecti(effect->effect, AL_EFFECT_TYPE, AL_EFFECT_EAXREVERB);
			created = alGetError() == AL_NO_ERROR;
		}
		if (!created) {
			FreeEffect(effect);
			// Failing to create an effect gives up the whole database, including the blocks
			// already read, unlike a fault in the text, which costs one block.
			Clear();
			return false;
		}
		if (!ReadEffect(src, effect)) {
			FreeEffect(effect);
			// A byte the lexer cannot read stops it where it stands: the
			// rest of the file is lost, not read again for ever.
			if (src.ReadPosition() == blockStart) {
				return false;
			}
			// Reading resumes where the failed block stopped, so its remaining tokens are tried as
			// new blocks and dropped until "reverb" turns up again.
			continue;
		}
		// From here the list owns the effect, and Clear or the destructor frees it.
		effects.Append(effect);
	}
	return true;
}
