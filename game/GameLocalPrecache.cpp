// What a dictionary of spawn arguments names is loaded while the level
// loads: models with their collision models, sounds, GUIs, materials,
// effects, particles, skins, further definitions and PDA entries. A build
// run also collects the sound files and writes the listing that converts
// them.
#include <cstring>

#include "collision/CollisionModelManager.h"
#include "framework/CVarSystem.h"
#include "framework/Common.h"
#include "framework/decl/DeclManager.h"
#include "framework/filesystem/File.h"
#include "framework/filesystem/FileSystem.h"
#include "game/GameLocal.h"
#include "framework/services/UserInterface.h"
#include "framework/services/ModelManager.h"
#include "sound/SoundShader.h"

namespace {

// Listed as shaking, weapon or converted sounds; never again.
void AppendUnique(axStrList &list, const axStr &path) {
	// Paths are compared as they are spelled, so callers pass them through SlashedPath first;
	// otherwise a\b and a/b would be listed as two sounds.
	for (int i = 0; i < list.Num(); i++) {
		if (list[i] == path) {
			return;
		}
	}
	list.Append(path);
}

// Gives paths the one spelling that the list comparisons and the folder names in IsWeaponSound
// count on.
axStr SlashedPath(const char *path) {
	axStr slashed = path;
	for (int i = 0; i < slashed.Length(); i++) {
		if (slashed[i] == '\\') {
			slashed[i] = '/';
		}
	}
	return slashed;
}

// A path as the batch file's commands name it.
axStr BackslashedPath(const axStr &path) {
	axStr backslashed = path;
	for (int i = 0; i < backslashed.Length(); i++) {
		if (backslashed[i] == '/') {
			backslashed[i] = '\\';
		}
	}
	return backslashed;
}

// The voice folders are tested first and overrule the weapon words: "sound/vo/gunner.wav" holds
// "gun" but is no weapon sound. The words match anywhere in the path, even inside a longer word
// such as "begun".
bool IsWeaponSound(const axStr &path) {
	static const char *const voices[] = {"/vo/", "/combat_chatter/", "/novacarnage/", "/refinery/",
		"/spiritorb/energize_01.wav"};
	static const char *const weapons[] = {"weapon", "gun", "bullet", "nova", "plasma"};
	for (const char *voice : voices) {
		if (path.FindText(voice, false) >= 0) {
			return false;
		}
	}
	for (const char *weapon : weapons) {
		if (path.FindText(weapon, false) >= 0) {
			return true;
		}
	}
	return false;
}

// Each file's kB, then their total.
int ListSizes(axFile *f, const axStrList &paths, const char *what) {
	int total = 0;
	for (int i = 0; i < paths.Num(); i++) {
		// No buffer is passed, as only the file's length is wanted.
		const int size = axLib::fileSystem->ReadFile(paths[i].Text(), nullptr, nullptr);
		f->Printf("echo \"%s\" (%d kB)\n", BackslashedPath(paths[i]).Text(), size >> 10);
		// Sizes are rounded down to whole kB before they are added: two files of 1500 bytes count
		// as 2 kB, not 3.
		total += size >> 10;
	}
	f->Printf("echo %d kB in %s\n\n\n", total, what);
	return total;
}

}

// Looking a thing up is what loads it, so most results here are dropped. A null dictionary marks
// the end of the collecting: in a build run it writes the sound listing, otherwise it does
// nothing.
void axGameLocal::CacheDictionaryMedia(const axDict *dict) {
	if (!dict) {
		if (cvarSystem->GetCVarBool("com_makingBuild")) {
			WriteSoundListing();
		}
		return;
	}
	if (cvarSystem->GetCVarBool("com_makingBuild")) {
		AddShakeSounds(dict);
	}
	// Runs load for the keys that begin with prefix and have a value, so "snd" also takes in
	// "snd_fire". Passing kv back to MatchPrefix continues the search after it.
	auto each = [dict](const char *prefix, auto load) {
		for (const axKeyValue *kv = dict->MatchPrefix(prefix); kv; kv = dict->MatchPrefix(prefix, kv)) {
			if (kv->GetValue().Length()) {
				load(kv);
			}
		}
	};
	each("model", [](const axKeyValue *kv) {
		const char *name = kv->GetValue().Text();
		declManager->MediaPrint("Precaching model %s\n", name);
		// The name may be a model definition or a plain model file. Only when no definition is
		// found are the render model and its collision model loaded by that name.
		if (!declManager->FindType(DECL_MODELDEF, name, false)) {
			renderModelManager->FindModel(name);
			collisionModelManager->LoadModel(name, true);
		}
	});
	// This is an exact key, not a prefix, so it stands outside the prefix walks.
	const char *shader = dict->GetString("s_shader");
	if (shader[0]) {
		declManager->FindType(DECL_SOUND, shader);
	}
	each("snd", [](const axKeyValue *kv) { declManager->FindType(DECL_SOUND, kv->GetValue().Text()); });
	each("gui", [](const axKeyValue *kv) {
		const axStr &key = kv->GetKey();
		// These keys start with "gui" but are not loaded as GUI files. The 8 covers the length of
		// "gui_parm", so "gui_parm1" is skipped too. The comparisons give 0 for equal, hence the
		// negations.
		if (!key.CompareNoCase("gui_noninteractive") || !key.CompareNoCase("gui_inventory") ||
			!key.CompareNoCaseN("gui_parm", 8)) {
			return;
		}
		declManager->MediaPrint("Precaching gui %s\n", kv->GetValue().Text());
		// The GUI is made only to have its file loaded and is let go again at once.
		if (axUserInterface *gui = uiManager->Alloc()) {
			// A GUI that failed to load stays out of the manager's cache,
			// where DeAlloc would not find it.
			if (gui->InitFromFile(kv->GetValue().Text())) {
				uiManager->DeAlloc(gui);
			} else {
				delete gui;
			}
		}
	});
	const char *texture = dict->GetString("texture");
	if (texture[0]) {
		declManager->FindType(DECL_MATERIAL, texture);
	}
	each("mtr", [](const axKeyValue *kv) { declManager->FindType(DECL_MATERIAL, kv->GetValue().Text()); });
	each("inv_icon", [](const axKeyValue *kv) { declManager->FindType(DECL_MATERIAL, kv->GetValue().Text()); });
	// Only the first teleporter key counts, and an empty one names nothing.
	const axKeyValue *teleport = dict->MatchPrefix("teleport");
	if (teleport && teleport->GetValue().Length()) {
		// A value of "3" loads fx/teleporter3.fx; "0" or text that is no number gives 0 and loads
		// fx/teleporter.fx.
		const int n = atoi(teleport->GetValue().Text());
		declManager->FindType(DECL_FX, n ? axStr::FormatRotating("fx/teleporter%i.fx", n) : "fx/teleporter.fx");
	}
	each("fx", [](const axKeyValue *kv) {
		declManager->MediaPrint("Precaching fx %s\n", kv->GetValue().Text());
		declManager->FindType(DECL_FX, kv->GetValue().Text());
	});
	each("smoke", [](const axKeyValue *kv) {
		// "name-suffix" names the particle system before the dash.
		axStr name = kv->GetValue();
		const int dash = name.FindChar('-');
		// "steam-2" has its dash at 5 and is cut to "steam". A dash in first place would leave an
		// empty name, so such a value stays whole.
		if (dash > 0) {
			name.CapLength(dash);
		}
		declManager->FindType(DECL_PARTICLE, name.Text());
	});
	each("skin", [](const axKeyValue *kv) {
		declManager->MediaPrint("Precaching skin %s\n", kv->GetValue().Text());
		declManager->FindType(DECL_SKIN, kv->GetValue().Text());
	});
	each("def", [this](const axKeyValue *kv) {
		const char *name = kv->GetValue().Text();
		// In multiplayer "name_mp" is tried first and the plain definition is loaded only when it
		// is missing. Single player goes straight to the plain one.
		if (!isMultiplayer || !declManager->FindType(DECL_ENTITYDEF, axStr::FormatRotating("%s_mp", name), false)) {
			declManager->FindType(DECL_ENTITYDEF, name, false);
		}
	});
	each("pda_name", [](const axKeyValue *kv) { declManager->FindType(DECL_PDA, kv->GetValue().Text(), false); });
	each("video", [](const axKeyValue *kv) { declManager->FindType(DECL_VIDEO, kv->GetValue().Text(), false); });
	each("audio", [](const axKeyValue *kv) { declManager->FindType(DECL_AUDIO, kv->GetValue().Text(), false); });
}

// Collects the sounds of an entity that asks for shaking itself, even if its sound shader does
// not. WriteSoundListing depends on these having been gathered before it runs.
void axGameLocal::AddShakeSounds(const axDict *dict) {
	const char *shaderName = dict->GetString("s_shader");
	// The value is compared as a number, so a missing key, "0" and "0.0" all mean no shaking.
	if (!shaderName[0] || atof(dict->GetString("s_shakes", "0")) == 0.0) {
		return;
	}
	const axSoundShader *shader = declManager->FindSound(shaderName);
	for (int i = 0; i < shader->GetNumSounds(); i++) {
		AppendUnique(shakeSounds, SlashedPath(shader->GetSound(i)));
	}
}

// Sorts the sounds of the level's used shaders into shaking, weapon and remaining ones, then
// writes the batch file. Only the remaining ones get conversion commands; the others are just
// listed with their sizes.
void axGameLocal::WriteSoundListing() {
	axStrList weaponSounds;
	axStrList oggSounds;
	weaponSounds.SetGranularity(16);
	oggSounds.SetGranularity(16);
	for (int i = 0; i < declManager->GetNumDecls(DECL_SOUND); i++) {
		const axSoundShader *shader =
			static_cast<const axSoundShader *>(declManager->DeclByIndex(DECL_SOUND, i, false));
		// Shaders that were never referenced or fell back to a default do not enter the listing.
		if (!shader || !shader->EverReferenced() || shader->GetState() == DS_DEFAULTED) {
			continue;
		}
		// The shader's contents must be present before its sounds are counted and read.
		const_cast<axSoundShader *>(shader)->EnsureNotPurged();
		for (int j = 0; j < shader->GetNumSounds(); j++) {
			const axStr path = SlashedPath(shader->GetSound(j));
			// Shaking is tested before the weapon words, so a gun sound of a shaking shader is
			// listed as shaking.
			if (shader->GetParms()->shakes != 0.0f) {
				AppendUnique(shakeSounds, path);
				continue;
			}
			if (IsWeaponSound(path)) {
				AppendUnique(weaponSounds, path);
				continue;
			}
			bool shaking = false;
			// Catches sounds that AddShakeSounds took from an entity although this shader has no
			// shake of its own. ComparePath gives 0 for a match, and the first match ends the
			// loop.
			for (int k = 0; k < shakeSounds.Num() && !shaking; k++) {
				shaking = !shakeSounds[k].ComparePath(path.Text());
			}
			if (!shaking) {
				AppendUnique(oggSounds, path);
			}
		}
	}
	axFile *f = axLib::fileSystem->OpenFileWrite("makeogg.bat", "fs_savepath");
	if (!f) {
		// A warning prints nothing here: the build must say why the listing is missing.
		Printf("Couldn't open makeogg.bat\n");
		return;
	}
	ListSizes(f, shakeSounds, "shake sounds");
	ListSizes(f, weaponSounds, "weapon sounds");
	int total = 0;
	for (int i = 0; i < oggSounds.Num(); i++) {
		const axStr path = BackslashedPath(oggSounds[i]);
		// Each sound gets two commands, one to encode it and one to delete its source, so their
		// order matters.
		f->Printf("w:\\vorn\\ogg\\oggenc -q 0 \"c:\\vorn\\base\\%s\"\n", path.Text());
		f->Printf("del \"c:\\vorn\\base\\%s\"\n", path.Text());
		// The file system is asked with the forward-slashed path, the commands use the backslashed
		// one. The size is that of the source, before conversion.
		total += axLib::fileSystem->ReadFile(oggSounds[i].Text(), nullptr, nullptr) >> 10;
	}
	f->Printf("\n\necho %d kB in OGG sounds\n\n\n", total);
	axLib::fileSystem->CloseFile(f);
	// The list belongs to the game object and outlives this call, unlike the two local ones, so it
	// is emptied for the next collection.
	shakeSounds.Clear();
}
