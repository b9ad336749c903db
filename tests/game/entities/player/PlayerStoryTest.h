// The story tests' fixture: PDAs, emails, videos and the player's screens.
#ifndef VORN3_TESTS_GAME_ENTITIES_PLAYER_PLAYERSTORYTEST_H
#define VORN3_TESTS_GAME_ENTITIES_PLAYER_PLAYERSTORYTEST_H

#include <algorithm>
#include <string>
#include <vector>

#include "game/GameWorld.h"
#include "tests/game/entities/entity/EntityTest.h"
#include "tests/game/entities/player/PlayerLevelTest.h"

// The PDAs, e-mails, videos and audio logs of the story tests.
inline constexpr const char STORY_PDAS_PATH[] = "newpdas/story.pda";
inline constexpr const char STORY_PDAS[] =
	"pda personal { name \"Mine\" fullname \"Me\" pda_email mail_a }\n"
	"pda pda_a { name \"Alpha\" fullname \"A. Alpha\" post \"Dock\" security \"red\" pda_audio log_a }\n"
	"pda pda_b { name \"Beta\" fullname \"B. Beta\" post \"Lab\" pda_video vid_b pda_audio log_b1 pda_audio log_b2 }\n"
	"pda pda_bare { }\n"
	"pda pda_broken { name \"Broken\" pda_email mail_none pda_audio log_none }\n"
	"email mail_a { from \"Ops\" subject \"Orders\" date \"Today\" text { \"Go north\" } }\n"
	"email mail_b { from \"Lab\" subject \"Samples\" date \"Later\" text { \"Bring them\" } }\n"
	"video vid_b { name \"Report\" video video/report audio video_report_wave preview shot.tga info \"It\" }\n"
	"video vid_c { name \"Second\" video video/second }\n"
	"audio log_a { name \"Log A\" audio log_a_wave preview a.tga info \"Dock log\" }\n"
	"audio log_b1 { name \"Log B1\" audio log_b1_wave }\n"
	"audio log_b2 { name \"Log B2\" audio log_b2_wave }\n";

// The story's entity classes.
inline constexpr const char STORY_DEFS_PATH[] = "def/story_test.def";
inline constexpr const char STORY_DEFS[] =
	"entityDef story_entity { \"spawnclass\" \"axTarget\" }\n"
	"entityDef story_objective { \"spawnclass\" \"axObjective\" }\n"
	"entityDef story_objectivecomplete { \"spawnclass\" \"axObjectiveComplete\" }\n"
	"entityDef story_remover { \"spawnclass\" \"axItemRemover\" }\n"
	"entityDef story_pda { \"spawnclass\" \"axPDAItem\" }\n"
	"entityDef story_videocd { \"spawnclass\" \"axVideoCDItem\" }\n";

// The recording sound world that also keeps what it played directly.
class axStorySoundWorld : public axRecordingSoundWorld {
public:
	void PlayShaderDirectly(const char *shaderName, int channel) override {
		played.push_back(std::string(shaderName) + " " + std::to_string(channel));
	}
	std::vector<std::string> played;
};

// The local player in the room with a HUD, PDA and statistics screen that
// record their keys and events.
class axPlayerStoryTest : public axPlayerLevelTest {
protected:
	void SetUp() override {
		fs.AddFile(STORY_PDAS_PATH, STORY_PDAS);
		fs.AddFile(STORY_DEFS_PATH, STORY_DEFS);
		axPlayerLevelTest::SetUp();
		roomSoundWorld = &sounds;
		StartRoom();
		player->hud = &hud;
		player->pdaGui = &pda;
		player->statsGui = &stats;
		// Past the level's load, when pickups are announced.
		gameLocal.framenum = 20;
	}
	void TearDown() override {
		// A game error has shut the level down with its player.
		if (axPlayer *local = gameLocal.GetLocalPlayer()) {
			local->hud = nullptr;
			local->pdaGui = nullptr;
			local->statsGui = nullptr;
		}
		axPlayerLevelTest::TearDown();
	}
	// An entity of the class spawned from the pairs.
	axEntity *SpawnStory(const char *classname, const char *name,
		std::initializer_list<std::pair<const char *, const char *>> args = {}) {
		axDict dict;
		dict.Set("classname", classname);
		dict.Set("name", name);
		for (const auto &kv : args) {
			dict.Set(kv.first, kv.second);
		}
		axEntity *ent = nullptr;
		EXPECT_TRUE(gameLocal.SpawnEntityDef(dict, &ent))
			<< name << " " << (common->warnings.empty() ? "" : common->warnings.back());
		return ent;
	}
	static int Count(const axStateGui &gui, const std::string &event) {
		return static_cast<int>(std::count(gui.events.begin(), gui.events.end(), event));
	}
	static std::string Key(const axStateGui &gui, const char *key) { return gui.state.GetString(key); }

	axStorySoundWorld sounds;
	axStateGui hud{"guis/hud.gui"};
	axStateGui pda{"guis/pda.gui"};
	axStateGui stats{"guis/stats.gui"};
};

#endif
