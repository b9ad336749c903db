// Parsing sound shaders, their default text for a plain sound file, and
// the samples each one plays.
#include "sound/SoundShader.h"

#include <cmath>
#include <cstring>

#include "framework/CVarSystem.h"
#include "framework/Common.h"
#include "framework/filesystem/FileSystem.h"
#include "lib/text/Token.h"
#include "sound/SoundCache.h"
#include "sound/WaveFile.h"

namespace {

// Turns the text of a sound shader into parameters, speaker mask and two lists of samples, the
// lead-ins and the entries. Parse opens the body and runs ParseShader, which first resets its
// results and then takes one token after another until the closing brace. Samples come from the
// function in soundSampleFinder, with entry names going through LocalizedName first. A token it
// does not know fails the whole shader, and Parse then falls back to MakeDefault. The remaining
// methods report on the lists.
struct shaderFlagKeyword_t {
	const char *name;
	int flag;
};

const shaderFlagKeyword_t flagKeywords[] = {
	{ "no_dups", SSF_NO_DUPS }, { "no_flicker", SSF_NO_FLICKER }, { "looping", SSF_LOOPING },
	{ "no_occlusion", SSF_NO_OCCLUSION }, { "private", SSF_PRIVATE_SOUND }, { "antiPrivate", SSF_ANTI_PRIVATE_SOUND },
	{ "playonce", SSF_PLAY_ONCE }, { "global", SSF_GLOBAL }, { "unclamped", SSF_UNCLAMPED },
	{ "omnidirectional", SSF_OMNIDIRECTIONAL },
};

const shaderFlagKeyword_t maskKeywords[] = {
	{ "mask_center", SPEAKER_MASK_CENTER }, { "mask_left", SPEAKER_MASK_LEFT }, { "mask_right", SPEAKER_MASK_RIGHT },
	{ "mask_backright", SPEAKER_MASK_BACKRIGHT }, { "mask_backleft", SPEAKER_MASK_BACKLEFT },
	{ "mask_lfe", SPEAKER_MASK_LFE },
};

// These words are accepted without any effect, so that a shader using them still parses.
const char *const acceptedKeywords[] = { "ordered", "plain", "onDemand" };

// The text a shader named after a sound file gets: it plays that file.
constexpr int DEFAULT_TEXT_SIZE = 2048;

}  // namespace

// While this is null, shaders still parse, but their sample lists stay empty.
soundSampleFinder_t soundSampleFinder = nullptr;

// A shader called sound/hit gets a body with the single line sound/hit.wav, which ParseShader
// takes as an entry because of its extension.
bool axSoundShader::SetDefaultText() {
	axStr wavName = GetName();
	wavName.DefaultFileExtension(".wav");
	char text[DEFAULT_TEXT_SIZE];
	axStr::snPrintf(text, sizeof(text), "sound %s // IMPLICITLY GENERATED\n{\n%s\n}\n", GetName(), wavName.Text());
	SetText(text);
	return true;
}

// Only the lists are emptied; the samples they point to are not released here.
void axSoundShader::FreeData() {
	leadinCount = 0;
	entryCount = 0;
}

bool axSoundShader::Parse(const char *text, int textLength) {
	axLexer src;
	OpenBody(src, text, textLength);
	if (!ParseShader(src)) {
		MakeDefault();
		return false;
	}
	return true;
}

// For a language of french, sound/vo/hello.wav is looked up as sound/vo/french/hello.wav, then
// with .ogg and then with .mp3. The first file that is not empty wins, and if there is none the
// name comes back unchanged, as it does for English and for names without sound/vo/.
axStr axSoundShader::LocalizedName(const axStr &name) {
	const char *language = cvarSystem->GetCVarString("sys_lang");
	if (!axStr::CompareNoCase(language, "english") || name.FindText("sound/vo/", false) == -1) {
		return name;
	}
	axStr rest = name;
	rest.ToLower();
	while (rest.StripLeadingOnce("sound/vo/")) {
	}
	axStr candidate = axStr::FormatRotating("sound/vo/%s/%s", language, rest.Text());
	for (const char *extension : { "", ".ogg", ".mp3" }) {
		if (extension[0]) {
			candidate.SetFileExtension(extension);
		}
		if (axLib::fileSystem->ReadFile(candidate.Text(), nullptr) > 0) {
			return candidate;
		}
	}
	return name;
}

bool axSoundShader::ParseShader(axLexer &src) {
	parameters = axSoundShaderParms{ 1.0f, 10.0f, 1.0f, 0.0f, 0, 0 };
	speakerMask = 0;
	altSound = nullptr;
	std::memset(leadinSamples, 0, sizeof(leadinSamples));
	std::memset(entrySamples, 0, sizeof(entrySamples));
	leadinCount = 0;
	entryCount = 0;

	// Read by name: shaders are parsed wherever declarations are, also
	// where the sound settings were never registered.
	int limit = SOUND_MAX_LIST_WAVS;
	// The limit holds for lead-ins and entries separately: a setting of 4 allows four of each.
	// With 0 or less, or while com_makingBuild is set, the full array size applies.
	const int maxSounds = cvarSystem->GetCVarInteger("s_maxSoundsPerShader");
	if (!cvarSystem->GetCVarBool("com_makingBuild") && maxSounds > 0) {
		limit = maxSounds < SOUND_MAX_LIST_WAVS ? maxSounds : SOUND_MAX_LIST_WAVS;
	}
	const soundSampleFinder_t findSample = soundSampleFinder;

	// A value that is no finite number is refused: the field keeps what it
	// held, and the line names the shader and the keyword.
	auto takeFinite = [&](const char *keyword, float value, float &field) {
		if (std::isfinite(value)) {
			field = value;
			return;
		}
		axLib::common->Printf("file %s, line %d: sound shader '%s': %s is not a finite number, %g kept\n",
			src.GetFileName(), src.GetLineNum(), GetName(), keyword, field);
	};

	axToken token;
	while (true) {
		if (!src.ExpectAnyToken(&token)) {
			return false;
		}
		if (token == "}") {
			break;
		}
		bool handled = false;
		for (const shaderFlagKeyword_t &keyword : flagKeywords) {
			if (!token.CompareNoCase(keyword.name)) {
				parameters.soundShaderFlags |= keyword.flag;
				handled = true;
			}
		}
		for (const shaderFlagKeyword_t &keyword : maskKeywords) {
			if (!token.CompareNoCase(keyword.name)) {
				speakerMask |= keyword.flag;
				handled = true;
			}
		}
		for (const char *keyword : acceptedKeywords) {
			handled = handled || !token.CompareNoCase(keyword);
		}
		if (handled) {
			continue;
		}
		if (!token.CompareNoCase("minSamples")) {
			// Never past the arrays' 32 entries.
			const int n = src.ParseInt();
			// The limit can only be raised here: from 4, a minSamples of 8 gives 8, one of 50
			// gives 32 and one of 2 changes nothing. It counts for the sounds listed after it, as
			// earlier ones have already been taken or dropped.
			if (limit < n) {
				limit = n < SOUND_MAX_LIST_WAVS ? n : SOUND_MAX_LIST_WAVS;
			} else if (limit > SOUND_MAX_LIST_WAVS) {
				limit = SOUND_MAX_LIST_WAVS;
			}
		} else if (!token.CompareNoCase("description")) {
			src.ReadTokenOnLine(&token);
			description = token;
		} else if (!token.CompareNoCase("mindistance")) {
			takeFinite("mindistance", src.ParseFloat(), parameters.minDistance);
		} else if (!token.CompareNoCase("maxdistance")) {
			takeFinite("maxdistance", src.ParseFloat(), parameters.maxDistance);
		} else if (!token.CompareNoCase("shakes")) {
			// The number is optional. Any other token belongs to the next setting, so it is put
			// back and the strength becomes 1.
			src.ExpectAnyToken(&token);
			if (token.type == TOKEN_NUMBER) {
				takeFinite("shakes", static_cast<float>(token.FloatValue()), parameters.shakes);
			} else {
				src.unreadToken(&token);
				parameters.shakes = 1.0f;
			}
		} else if (!token.CompareNoCase("reverb")) {
			// Both numbers are read to get past them and are not kept.
			src.ParseFloat();
			if (!src.ExpectTokenString(",")) {
				return false;
			}
			src.ParseFloat();
		} else if (!token.CompareNoCase("volume")) {
			takeFinite("volume", src.ParseFloat(), parameters.volume);
		} else if (!token.CompareNoCase("leadinVolume")) {
			takeFinite("leadinVolume", src.ParseFloat(), leadinVolume);
		} else if (!token.CompareNoCase("soundClass")) {
			parameters.soundClass = src.ParseInt();
			// A class outside 0 ... SOUND_MAX_CLASSES - 1 fails the whole shader, unlike a number
			// that is not finite, which only leaves its field alone.
			if (parameters.soundClass < 0 || parameters.soundClass >= SOUND_MAX_CLASSES) {
				src.Warning("SoundClass out of range");
				return false;
			}
		} else if (!token.CompareNoCase("altSound")) {
			if (!src.ExpectAnyToken(&token)) {
				return false;
			}
			altSound = declManager->FindSound(token.Text());
		} else if (!token.CompareNoCase("leadin")) {
			if (!src.ReadToken(&token)) {
				src.Warning("Expected sound after leadin");
				return false;
			}
			// Sounds past the limit are dropped without a message and parsing goes on.
			if (findSample && leadinCount < limit) {
				leadinSamples[leadinCount++] = findSample(token.Text(), onDemand);
			}
		} else if (token.FindText(".wav", false) != -1 || token.FindText(".ogg", false) != -1 ||
			token.FindText(".mp3", false) != -1) {
			if (findSample && entryCount < limit) {
				// LocalizedName looks for sound/vo/ with forward slashes, so the name has to be
				// converted before the call.
				token.BackSlashesToSlashes();
				const axStr name = LocalizedName(token);
				entrySamples[entryCount++] = findSample(name.Text(), onDemand);
			}
		} else {
			src.Warning("unknown token '%s'", token.Text());
			return false;
		}
	}
	// The check only prints warnings; its result does not decide whether the shader is valid.
	if (parameters.shakes > 0.0f) {
		CheckShakesAndOgg();
	}
	return true;
}

bool axSoundShader::HasDefaultSound() const {
	for (int i = 0; i < entryCount; i++) {
		if (entrySamples[i] && entrySamples[i]->isDefault) {
			return true;
		}
	}
	return false;
}

// One index runs through the lead-ins and then the entries: with two lead-ins, index 3 is the
// second entry. An index outside both lists gives an empty string.
const char *axSoundShader::GetSound(int index) const {
	if (index >= 0 && index < leadinCount) {
		return leadinSamples[index]->name.Text();
	}
	index -= leadinCount;
	if (index >= 0 && index < entryCount) {
		return entrySamples[index]->name.Text();
	}
	return "";
}

// Warns once for each OGG or MP3 sample in either list and tells whether there was one. Empty
// slots are skipped.
bool axSoundShader::CheckShakesAndOgg() const {
	bool found = false;
	auto check = [this, &found](const axSoundSample *sample) {
		if (!sample) {
			return;
		}
		if (sample->formatTag == WAVE_FORMAT_TAG_OGG) {
			axLib::common->Warning("sound shader '%s' has shakes and uses OGG file '%s'", GetName(), sample->name.Text());
			found = true;
		} else if (sample->formatTag == WAVE_FORMAT_TAG_MP3) {
			axLib::common->Warning("sound shader '%s' has shakes and uses MP3 file '%s'", GetName(), sample->name.Text());
			found = true;
		}
	};
	for (int i = 0; i < leadinCount; i++) {
		check(leadinSamples[i]);
	}
	for (int i = 0; i < entryCount; i++) {
		check(entrySamples[i]);
	}
	return found;
}

// Prints the shader, then a line per sample with its length in milliseconds and its size in whole
// kilobytes, rounded down. The description is left out while it is still the placeholder.
void axSoundShader::List() const {
	axLib::common->Printf("%4i: %s\n", Index(), GetName());
	if (description.CompareNoCase("<no description>")) {
		axLib::common->Printf("      description: %s\n", description.Text());
	}
	for (int i = 0; i < leadinCount; i++) {
		if (const axSoundSample *sample = leadinSamples[i]) {
			axLib::common->Printf("      %5dms %4dKb %s (LEADIN)\n", SoundSamplesToMs(sample->Length44k()),
				sample->dataBytes / 1024, sample->name.Text());
		}
	}
	for (int i = 0; i < entryCount; i++) {
		if (const axSoundSample *sample = entrySamples[i]) {
			axLib::common->Printf("      %5dms %4dKb %s\n", SoundSamplesToMs(sample->Length44k()),
				sample->dataBytes / 1024, sample->name.Text());
		}
	}
}
