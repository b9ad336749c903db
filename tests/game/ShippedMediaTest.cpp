// Every material, sound and model the shipped definitions and scripts name,
// and the player's view its own, loads from the shipped data.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>

#include "framework/decl/DeclEntityDef.h"
#include "framework/decl/DeclManager.h"
#include "game/GameWorld.h"
#include "game/entities/player/PlayerView.h"
#include "renderer/material/Material.h"
#include "sound/SoundShader.h"
#include "tests/game/LevelSession.h"
#include "tests/support/MemoryFileSystem.h"
#include "tests/support/RecordingCommon.h"
#include "tests/support/ShippedData.h"

namespace {

// The game over the shipped data, sources and generated files, as the pak
// holds them.
class ShippedMediaTest : public testing::Test {
protected:
	void SetUp() override {
		for (const std::string &root : {ShippedSourceDirectory(), ShippedGeneratedDirectory()}) {
			for (const auto &entry : std::filesystem::recursive_directory_iterator(root)) {
				if (entry.is_regular_file()) {
					std::ifstream file(entry.path(), std::ios::binary);
					fs.AddFile(std::filesystem::relative(entry.path(), root).generic_string(),
						std::string(std::istreambuf_iterator<char>(file), {}));
				}
			}
		}
		declManager->Init();
		game->Init();
		common->errorSession = &levelSession;
	}
	void TearDown() override {
		declManager->Shutdown();
		game->Shutdown();
	}
	bool Shipped(const std::string &path) const { return fs.files.count(path) != 0; }
	// An image by its name, with or without the extension the name gives.
	bool ShippedImage(std::string name) const {
		const size_t dot = name.rfind('.');
		if (dot != std::string::npos && name.find('/', dot) == std::string::npos) {
			name.erase(dot);
		}
		for (const char *extension : {".tga", ".png", ".jpg", ".bmp", ".pcx", ".dds"}) {
			if (Shipped(name + extension)) {
				return true;
			}
		}
		return false;
	}
	// What a name of the kind lacks: "" when it loads.
	std::string MaterialLacks(const std::string &name) {
		// The image manager draws the images of names beginning "_" itself.
		if (name[0] == '_') {
			return "";
		}
		const axMaterial *material = declManager->FindMaterial(name.c_str(), false);
		if (material && !material->IsImplicit() && material->GetState() != DS_DEFAULTED) {
			return "";
		}
		// An undeclared material is its image.
		return ShippedImage(name) ? "" : "no declaration or image";
	}
	std::string SoundLacks(const std::string &name) {
		const axSoundShader *shader = declManager->FindSound(name.c_str(), false);
		if (!shader || shader->GetState() == DS_DEFAULTED) {
			// An undeclared sound is its file.
			return Shipped(name) ? "" : "no declaration or file";
		}
		for (int i = 0; i < shader->GetNumSounds(); i++) {
			if (!Shipped(shader->GetSound(i))) {
				return std::string("no file ") + shader->GetSound(i);
			}
		}
		return "";
	}
	std::string ModelLacks(const std::string &name) {
		if (name[0] == '_') {
			return "";
		}
		if (name.size() > 4 && name.compare(name.size() - 4, 4, ".prt") == 0) {
			const axDecl *particle = declManager->FindType(DECL_PARTICLE, name.substr(0, name.size() - 4).c_str(), false);
			return particle && particle->GetState() != DS_DEFAULTED ? "" : "no particle system";
		}
		const axDecl *def = declManager->FindType(DECL_MODELDEF, name.c_str(), false);
		if (!def) {
			return Shipped(name) ? "" : "no model definition or file";
		}
		// The mesh and animation files its block in its file names.
		const auto file = fs.files.find(def->GetFileName());
		if (file == fs.files.end()) {
			return "no file of its own";
		}
		const std::string &text = file->second.bytes;
		const size_t at = text.find("model " + name);
		if (at == std::string::npos) {
			return "no block in its file";
		}
		size_t end = text.find('{', at);
		for (int depth = 0; end < text.size(); end++) {
			depth += text[end] == '{' ? 1 : text[end] == '}' ? -1 : 0;
			if (!depth) {
				break;
			}
		}
		std::istringstream words(text.substr(at, end - at));
		for (std::string word; words >> word;) {
			for (const char *extension : {".md5mesh", ".md5anim"}) {
				const size_t length = strlen(extension);
				if (word.size() > length && word.compare(word.size() - length, length, extension) == 0 &&
					!Shipped(word)) {
					return "no file " + word;
				}
			}
		}
		return "";
	}
	// The line of each name that lacks what it needs.
	void Check(const std::string &kind, const std::string &name, const std::string &where) {
		const std::string lacks = kind == "material" ? MaterialLacks(name)
			: kind == "sound"                        ? SoundLacks(name)
													 : ModelLacks(name);
		if (!lacks.empty()) {
			missing.insert(kind + " '" + name + "' of " + where + ": " + lacks);
		}
	}

	axCommonRecording common;
	axMemoryFileSystem fs;
	axLevelSession levelSession;
	std::set<std::string> missing;
};

// The kind of what a definition's key names, or "".
std::string KindOfKey(const axStr &key) {
	if (!key.CompareNoCaseN("mtr", 3) || !key.CompareNoCase("inv_icon") || !key.CompareNoCase("texture")) {
		return "material";
	}
	if (!key.CompareNoCaseN("snd", 3) || !key.CompareNoCase("s_shader")) {
		return "sound";
	}
	if (!key.CompareNoCaseN("model", 5)) {
		return "model";
	}
	return "";
}

TEST_F(ShippedMediaTest, EveryMaterialSoundAndModelNamedLoads) {
	const int defs = declManager->GetNumDecls(DECL_ENTITYDEF);
	ASSERT_GT(defs, 20);
	for (int i = 0; i < defs; i++) {
		const auto *def = static_cast<const axDeclEntityDef *>(declManager->DeclByIndex(DECL_ENTITYDEF, i));
		ASSERT_NE(def, nullptr);
		// The game's own loading of what the definition names.
		game->CacheDictionaryMedia(&def->dict);
		for (int k = 0; k < def->dict.GetNumKeyVals(); k++) {
			const axKeyValue *kv = def->dict.GetKeyVal(k);
			const std::string kind = KindOfKey(kv->GetKey());
			if (!kind.empty() && kv->GetValue().Length()) {
				Check(kind, kv->GetValue().Text(), std::string("entityDef ") + def->GetName());
			}
		}
	}
	// The scripts name them only as the events' first arguments.
	const std::pair<const char *, const char *> events[] = {
		{"startSoundShader(\"", "sound"}, {"setShader(\"", "material"}, {"setModel(\"", "model"}};
	for (const auto &[path, file] : fs.files) {
		if (path.size() < 7 || path.compare(path.size() - 7, 7, ".script") != 0) {
			continue;
		}
		for (const auto &[event, kind] : events) {
			for (const std::string &name : NamesAfter(file.bytes, event, "\"")) {
				Check(kind, name, path);
			}
		}
	}
	// The player's view names its screen effects itself; every material
	// asked for that no file declares stands for its image.
	axPlayerView view;
	for (int i = 0; i < declManager->GetNumDecls(DECL_MATERIAL); i++) {
		const axDecl *material = declManager->DeclByIndex(DECL_MATERIAL, i, false);
		if (material->IsImplicit()) {
			Check("material", material->GetName(), "the game");
		}
	}
	std::string report;
	for (const std::string &line : missing) {
		report += line + "\n";
	}
	EXPECT_TRUE(missing.empty()) << report;
}

// Every level the build compiles is listed in the main menu's maps pane,
// a button that starts it, with the shot the build draws of it (for the
// lists and for its autosaves); every level the menu starts is compiled.
TEST_F(ShippedMediaTest, EveryCompiledLevelIsListedInTheMenuWithItsShot) {
	std::set<std::string> compiled;
	for (const auto &file : fs.files) {
		const std::string &path = file.first;
		if (path.compare(0, 5, "maps/") == 0 && path.size() > 10 && path.compare(path.size() - 5, 5, ".proc") == 0) {
			compiled.insert(path.substr(5, path.size() - 10));
		}
	}
	const std::vector<std::string> started = NamesAfter(ShippedSourceFile("guis/mainmenu.gui"), "\"startGame ", "\"");
	const std::set<std::string> listed(started.begin(), started.end());
	ASSERT_GE(compiled.size(), 4u);
	for (const std::string &level : compiled) {
		EXPECT_EQ(listed.count(level), 1u) << level << " is not in the menu";
		EXPECT_TRUE(ShippedImage("guis/assets/splash/" + level)) << level;
		EXPECT_TRUE(ShippedImage("guis/assets/autosave/" + level)) << level;
	}
	for (const std::string &level : listed) {
		EXPECT_EQ(compiled.count(level), 1u) << "the menu starts " << level << ", which is not compiled";
	}
}

}  // namespace
