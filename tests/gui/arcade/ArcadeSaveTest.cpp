// Save and restore of the three arcade windows, forged records among them.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "framework/filesystem/File.h"
#include "gui/arcade/BOBrick.h"
#include "gui/arcade/BOEntity.h"
#include "gui/arcade/BSEntity.h"
#include "gui/arcade/GameBearShootWindow.h"
#include "gui/arcade/GameBustOutWindow.h"
#include "gui/arcade/GameSSDWindow.h"
#include "gui/arcade/SSDPools.h"
#include "tests/gui/GuiSaveBytes.h"
#include "tests/gui/arcade/ArcadeTest.h"
#include "tests/support/ImageFileWriter.h"
#include "tests/support/SSDSlots.h"

namespace {

// The length is passed on explicitly because the record holds zero bytes, at which a plain C
// string would end.
std::string Bytes(axWindow *w) {
	axFile_Memory file("window");
	w->WriteToSaveGame(&file);
	return std::string(file.GetDataPtr(), static_cast<size_t>(file.Length()));
}

// The base window's record alone, which every arcade record begins with.
std::string BaseBytes(axWindow *w) {
	axFile_Memory file("window");
	// The qualified call skips the override of the arcade window and writes only the base part.
	// Its size is where the game's own fields begin.
	w->axWindow::WriteToSaveGame(&file);
	return std::string(file.GetDataPtr(), static_cast<size_t>(file.Length()));
}

bool Restore(axWindow *w, const std::string &bytes) {
	axFile_Memory file("window", bytes.data(), static_cast<int>(bytes.size()));
	return w->ReadFromSaveGame(&file);
}

// Works on a copy and overwrites in place, so the length and all later offsets stay the same.
// Numbers in the record have the high byte first: {0, 0, 0x07, 0xd0} is 2000.
std::string Patched(std::string s, size_t at, std::initializer_list<uint8_t> bytes) {
	for (uint8_t b : bytes) {
		s[at++] = static_cast<char>(b);
	}
	return s;
}

// The counts must agree with the numbered lines below them: one level with its four data lines,
// and two weapons. The record offsets in the forging test depend on these counts.
const char *const SSD_SAVE_BODY = R"(
		levelcount 1
		weaponCount 2
		leveldata01 "0 5"
		asteroiddata01 "50 60 100 120 0 1 2000 3000 1 10 50"
		astronautdata01 "10 20 0 1 3000 4000 1 200 -100"
		powerupdata01 "10 20 0 1 5000 6000"
		weapondata01 "2000 1 16"
		weapondata02 "4000 5 32"
)";

} // namespace

class ArcadeSaveTest : public ArcadeTest {
protected:
	void SetUp() override {
		ArcadeTest::SetUp();
		// The pools are shared by all windows and outlast a test, so slots left over from one test
		// would change which slots the next one gets.
		ReleaseAllSSDSlots();
	}
	void TearDown() override {
		ReleaseAllSSDSlots();
		ArcadeTest::TearDown();
	}
	// Two GUIs of one definition, frames drawn in both at one time.
	template <class W> void LoadPair(const char *kind, const std::string &body, W *&a, W *&b) {
		// LoadGame leaves its GUI in the fixture's gui, so it is picked up after each load.
		// Afterwards gui is the second one, and a test that plays the first must set it back.
		a = LoadGame<W>(kind, body);
		guiA = gui;
		b = LoadGame<W>(kind, body);
		guiB = gui;
	}
	void FrameBoth() {
		// One step of the clock serves both GUIs; stepping per GUI would make the two runs differ.
		time += 16;
		guiA->Redraw(time);
		guiB->Redraw(time);
	}
	void ExpectSameKeys(const char *const *keys, int count) {
		for (int i = 0; i < count; i++) {
			// A key that is absent reads as "-", so one that is set in only one GUI shows up as a
			// difference.
			EXPECT_STREQ(guiA->GetStateString(keys[i], "-"), guiB->GetStateString(keys[i], "-")) << keys[i];
		}
	}
	// Every forged stream refused, and the window plays on after each.
	void ExpectRefused(axWindow *w, const std::vector<std::pair<const char *, std::string>> &forged) {
		for (const auto &f : forged) {
			SCOPED_TRACE(f.first);
			// A refused record may leave the window in some other state than before; the redraw
			// checks that it can still be drawn.
			EXPECT_FALSE(Restore(w, f.second));
			w->GetGui()->Redraw(time += 16);
		}
	}
	void ExpectTruncationsRefused(axWindow *w, const std::string &good) {
		// Tries each proper prefix, from the empty record to one that lacks a single byte.
		for (size_t n = 0; n < good.size(); n++) {
			ASSERT_FALSE(Restore(w, good.substr(0, n))) << n << " of " << good.size();
		}
	}

	axUserInterfaceLocal *guiA = nullptr;
	axUserInterfaceLocal *guiB = nullptr;
};

TEST_F(ArcadeSaveTest, AShrinkingBearRunsOnAsTheSavedOne) {
	axGameBearShootWindow *a, *b;
	LoadPair("gameBearShootDef", "", a, b);
	ASSERT_NE(a, nullptr);
	ASSERT_NE(b, nullptr);
	gui = guiA;
	a->onNewGame.Assign(true);
	Frame(time);
	bearTurretAngle.SetFloat(30);
	a->onFire.Assign(true);
	// The time limit ends the loop when the shot never makes the bear shrink; the assertion after
	// it then reports that.
	while (!a->bearShrinking && time < 10000) {
		Frame();
	}
	ASSERT_TRUE(a->bearShrinking);
	// Saves in the middle of the shrinking, so that its progress has to be carried by the record.
	Frames(5);
	const std::string saved = Bytes(a);
	ASSERT_TRUE(Restore(b, saved));
	EXPECT_EQ(Bytes(b), saved);
	// The second window had seven sprites of its own from loading, so 7 rather than 14 shows that
	// the restored list replaces the old one.
	ASSERT_EQ(b->entityList.Num(), 7);
	// The role pointer must lead into the restored list, and the sprite must belong to the window
	// that read it, not to the one that wrote it.
	EXPECT_EQ(b->bear, b->entityList[2]);
	EXPECT_EQ(b->bear->owner, b);
	const char *const keys[] = {"time_remaining", "player_score", "current_level"};
	for (int i = 0; i < 60; i++) {
		SCOPED_TRACE(i);
		FrameBoth();
		ASSERT_EQ(Bytes(b), Bytes(a));
		EXPECT_EQ(b->bear->position, a->bear->position);
		ExpectSameKeys(keys, 3);
	}
	// The shrinking ran to its end within the compared frames, so that step was compared as well.
	EXPECT_EQ(a->bearSize, 0.0f);
}

TEST_F(ArcadeSaveTest, ATurretWindowWritesTheseBytes) {
	axGameBearShootWindow *game = LoadGame<axGameBearShootWindow>("gameBearShootDef");
	ASSERT_NE(game, nullptr);
	// The expected record is put together by hand, so a change in the order or width of a field
	// fails here even when writing and reading still agree with each other.
	std::string expected = BaseBytes(game);
	for (int i = 0; i < 4; i++) {
		// The length 2 is needed because the literal contains a zero byte, which would otherwise
		// end or empty the string.
		expected += std::string("\1\0", 2);
	}
	PutFloats(expected, {0.016f, 60});
	expected += '\0';
	PutInt(expected, 1);
	PutInt(expected, 0);
	expected += std::string("\0\0", 2);
	PutFloat(expected, 1);
	expected += '\0';
	PutInt(expected, 0);
	PutFloats(expected, {0, 200, 0});
	PutInt(expected, 0);
	PutInt(expected, 7);
	// The rows are in the order of the window's sprite list, and their number must match the 7
	// written just before.
	struct sprite_t {
		const char *material;
		float w, h;
		bool visible;
		float x, y;
	} const sprites[] = {
		{"game/bearshoot/turret", 272, 144, true, -44, 260}, {"game/bearshoot/turret_base", 144, 160, true, 16, 280},
		{"game/bearshoot/bear", 24, 24, false, 0, 0}, {"game/bearshoot/helicopter", 64, 64, true, 550, 100},
		{"game/bearshoot/goal", 64, 64, true, 550, 164}, {"game/bearshoot/wind", 100, 40, true, 500, 430},
		{"game/bearshoot/gun_blast", 64, 64, false, 0, 0},
	};
	for (const sprite_t &s : sprites) {
		PutText(expected, s.material);
		PutFloats(expected, {s.w, s.h});
		expected += s.visible ? '\1' : '\0';
		PutFloats(expected, {1, 1, 1, 1, s.x, s.y, 0, 0, 0, 0});
		expected += std::string("\0\0", 2);
	}
	// The six sprite roles are stored as places in the list above. Place 1, the turret's base, has
	// no role and is left out.
	for (int index : {0, 2, 3, 4, 5, 6}) {
		PutInt(expected, index);
	}
	EXPECT_EQ(Bytes(game), expected);
}

TEST_F(ArcadeSaveTest, TurretRecordsCutShortOrForgedAreRefused) {
	axGameBearShootWindow *game = LoadGame<axGameBearShootWindow>("gameBearShootDef");
	ASSERT_NE(game, nullptr);
	game->onNewGame.Assign(true);
	Frame();
	const std::string good = Bytes(game);
	ExpectTruncationsRefused(game, good);
	// Past the base come 8 bytes of flag pairs and 44 of fixed fields, added up from the byte test
	// above: 8 + 1 + 8 + 2 + 4 + 1 + 4 + 12 + 4. Next is the sprite count, and 4 bytes on the
	// length of the first sprite's name.
	const size_t count = BaseBytes(game).size() + 8 + 44;
	ExpectRefused(game, {
		{"a count beyond the file", Patched(good, count, {0x7f, 0xff, 0xff, 0xff})},
		{"a negative count", Patched(good, count, {0xff, 0xff, 0xff, 0xff})},
		{"a material name beyond the file", Patched(good, count + 4, {0x10, 0, 0, 0})},
	});
	// A role of an index outside the list leaves it without a sprite; the
	// steps that need it are skipped.
	const std::string noBear = Patched(good, good.size() - 20, {0, 0, 0, 99});
	// The six role places fill the last 24 bytes, so size - 20 is the second of them, the bear's.
	// 99 is no place in a list of seven.
	ASSERT_TRUE(Restore(game, noBear));
	EXPECT_EQ(game->bear, nullptr);
	game->onFire.Assign(true);
	Frames(10);
	// Floats that are no numbers move and draw nothing wrong.
	const size_t firstSprite = count + 4 + 4 + std::strlen("game/bearshoot/turret");
	// The offset skips the count, the name's length and the name, and so lands on the first
	// sprite's width and height. 0x7fc00000 is a NaN, and 0xffc00000 is one with the sign bit set.
	for (const uint8_t bits : {0x7f, 0xff}) {
		std::string odd = good;
		for (size_t at = firstSprite; at < firstSprite + 8; at += 4) {
			odd = Patched(odd, at, {bits, 0xc0, 0, 0});
		}
		// Width, height and the visible byte take 9 bytes and the four ones 16, so this puts
		// infinity into the sprite's x.
		odd = Patched(odd, firstSprite + 9 + 16, {0x7f, 0x80, 0, 0});
		ASSERT_TRUE(Restore(game, odd));
		Frames(5);
	}
	// After all the refused and odd records the unchanged one must still restore in full.
	ASSERT_TRUE(Restore(game, good));
	EXPECT_EQ(Bytes(game), good);
}

class ArcadeBustOutSaveTest : public ArcadeSaveTest {
protected:
	void SetUp() override {
		ArcadeSaveTest::SetUp();
		axTestPicture level;
		level.width = 9;
		level.height = 12;
		// 9 by 12 pixels. The first 54, six rows, have alpha 0; of the rest those whose number
		// divides by 5, from 55 to 105, get 200 and the others 255. The tests reach for
		// board[11][0], so the second half must keep giving bricks.
		for (int i = 0; i < 108; i++) {
			const uint8_t alpha = i < 54 ? 0 : (i % 5 == 0 ? 200 : 255);
			level.rgba.insert(level.rgba.end(), {static_cast<uint8_t>(i), 100, 200, alpha});
		}
		files.AddFile("guis/assets/bustout/level1.tga", MakeTGA(level, 2, 32, true));
	}
	// Two balls in flight and a power-up falling.
	axGameBustOutWindow *MidGame(axUserInterfaceLocal *&in, axGameBustOutWindow *game) {
		in = gui;
		game->onNewGame.Assign(true);
		Cursor(300, 0);
		Frame();
		// Both balls start at one point and part by their velocities, so a restore that mixes them
		// up shows in the frames that follow.
		for (const axVec2 &v : {axVec2(120, -220), axVec2(-90, -230)}) {
			BOEntity *ball = game->NewBall();
			ball->SetVisible(true);
			ball->position = axVec2(300, 400);
			ball->velocity = v;
		}
		// A local brick that isn't on the board; it only tells DropPowerUp where to start and
		// which kind to drop.
		BOBrick brick;
		brick.x = 100;
		brick.y = 200;
		brick.powerup = POWERUP_MULTIBALL;
		game->DropPowerUp(&brick);
		Frames(20);
		return game;
	}
};

TEST_F(ArcadeBustOutSaveTest, TwoBallsAndAPowerUpRunOnAsTheSavedOnes) {
	axGameBustOutWindow *a, *b;
	LoadPair("gameBustOutDef", "numLevels 1", a, b);
	ASSERT_NE(a, nullptr);
	ASSERT_NE(b, nullptr);
	// LoadPair left gui on the second window. MidGame draws gui and stores it in its first
	// argument, so without this line guiA would become the GUI of b.
	gui = guiA;
	MidGame(guiA, a);
	ASSERT_EQ(a->ballList.Num(), 2);
	ASSERT_EQ(a->powerUpList.Num(), 1);
	const std::string saved = Bytes(a);
	ASSERT_TRUE(Restore(b, saved));
	EXPECT_EQ(Bytes(b), saved);
	// The same sprites, found by their places in the list.
	ASSERT_EQ(b->ballList.Num(), 2);
	// The two windows have different sprite objects, so pointers can't be compared across them;
	// places in the lists can.
	EXPECT_EQ(b->entityList.FindIndex(b->ballList[1]), a->entityList.FindIndex(a->ballList[1]));
	EXPECT_EQ(b->entityList.FindIndex(b->powerUpList[0]), a->entityList.FindIndex(a->powerUpList[0]));
	EXPECT_EQ(b->entityList.FindIndex(b->paddle->entity), 0);
	EXPECT_EQ(b->entityList.FindIndex(b->board[11][0]->entity), a->entityList.FindIndex(a->board[11][0]->entity));
	const char *const keys[] = {"player_score", "balls_remaining", "current_level", "next_ball_score"};
	for (int i = 0; i < 150; i++) {
		SCOPED_TRACE(i);
		// Sweeps the paddle's cursor in steps of 7 and wraps at 400: i = 28 gives 396 and i = 29
		// gives 203. Both GUIs must get the same value.
		const float x = static_cast<float>(200 + (i * 7) % 200);
		guiA->SetCursor(x, 0);
		guiB->SetCursor(x, 0);
		FrameBoth();
		ASSERT_EQ(Bytes(b), Bytes(a));
		ExpectSameKeys(keys, 4);
	}
	// A score means that bricks were hit, so the frames compared include hits and not just flight.
	EXPECT_GT(a->score, 0);
}

TEST_F(ArcadeBustOutSaveTest, RecordsCutShortOrForgedAreRefused) {
	axGameBustOutWindow *game = LoadGame<axGameBustOutWindow>("gameBustOutDef", "numLevels 1");
	ASSERT_NE(game, nullptr);
	axUserInterfaceLocal *in;
	MidGame(in, game);
	const std::string good = Bytes(game);
	ExpectTruncationsRefused(game, good);
	// The offsets below follow the order in which the window writes its fields: numLevels at 5,
	// level at 13, liveBalls at 42 and the sprite count at 47. A field added before one of them
	// moves it.
	const size_t fixed = BaseBytes(game).size() + 10;
	const size_t sprites = fixed + 47;
	ExpectRefused(game, {
		{"numLevels -1", Patched(good, fixed + 5, {0xff, 0xff, 0xff, 0xff})},
		{"numLevels 2000", Patched(good, fixed + 5, {0, 0, 0x07, 0xd0})},
		{"level -1", Patched(good, fixed + 13, {0xff, 0xff, 0xff, 0xff})},
		{"liveBalls -1", Patched(good, fixed + 42, {0xff, 0xff, 0xff, 0xff})},
		{"liveBalls beside the balls", Patched(good, fixed + 42, {0, 0, 0, 5})},
		{"a sprite count beyond the file", Patched(good, sprites, {0x00, 0xff, 0xff, 0xff})},
		{"a negative sprite count", Patched(good, sprites, {0xff, 0xff, 0xff, 0xfe})},
	});
	// The ball count sits after the sprites.
	{
		// Sprite records hold their names and so differ in length. Writing them to a scratch file
		// gives the total, and with it the place of the ball count.
		axFile_Memory file("sprites");
		for (int i = 0; i < game->entityList.Num(); i++) {
			game->entityList[i]->WriteToSaveGame(&file);
		}
		const size_t balls = sprites + 4 + static_cast<size_t>(file.Length());
		// With two balls and one power-up the ball count and places take 12 bytes, then the
		// power-up's 8, which makes 20; the bricks' count is 25 further on. The place 0x1000 lies
		// outside the list, which leaves fewer balls than liveBalls claims.
		ExpectRefused(game, {
			{"balls beyond the file", Patched(good, balls, {0x10, 0, 0, 0})},
			{"a ball out of the list, counted live", Patched(good, balls + 4, {0, 0, 0x10, 0})},
			{"power-ups beyond the file", Patched(good, balls + 12, {0x10, 0, 0, 0})},
			{"bricks beyond the file", Patched(good, balls + 20 + 25, {0x10, 0, 0, 0})},
		});
	}
	ASSERT_TRUE(Restore(game, good));
	EXPECT_EQ(Bytes(game), good);
}

TEST_F(ArcadeBustOutSaveTest, ASpriteNamedTwiceNeverOutlivesItsDeletion) {
	axGameBustOutWindow *game = LoadGame<axGameBustOutWindow>("gameBustOutDef", "numLevels 1");
	ASSERT_NE(game, nullptr);
	axUserInterfaceLocal *in;
	MidGame(in, game);
	// The power-up's sprite is also a brick's and the paddle's; its fall
	// deletes it.
	BOEntity *shared = game->powerUpList[0];
	game->paddle->entity = shared;
	game->board[11][0]->entity = shared;
	// Just below the 480 units of the screen, so the power-up has already fallen out when play
	// resumes and its sprite gets deleted.
	shared->position.y = 481;
	const std::string forged = Bytes(game);
	ASSERT_TRUE(Restore(game, forged));
	for (int i = 0; i < 300; i++) {
		Cursor(static_cast<float>(i % 640), 0);
		Frame();
		// A click whenever no ball is live keeps the game going, so the paddle and the bricks are
		// used long after the deletion.
		if (game->liveBalls == 0) {
			Click();
		}
	}
	// The deletion must clear the paddle's pointer as well; left alone, it would lead to freed
	// memory.
	EXPECT_EQ(game->paddle->entity, nullptr);
}

class ArcadeSSDSaveTest : public ArcadeSaveTest {
protected:
	// Three asteroids shot and exploding.
	void MidGame(axGameSSDWindow *game) {
		game->beginLevel.Assign(true);
		Frame();
		for (int i = 0; i < 3; i++) {
			// Allocate takes a slot from the shared pool; the entity joins the window's run only
			// through the Append that follows.
			SSDAsteroid *a =
				ssdAsteroids.Allocate(game, axVec3(-200.0f + 200 * i, 0, 600), axVec2(100, 100), 50.0f, 0.5f, 1);
			game->entities.Append(a);
		}
		Frame();
		for (int i = 0; i < 3; i++) {
			// Turns the asteroid's x of -200, 0 or 200 into a place on the screen: 250.4, 320 and
			// 389.6.
			Cursor(320 + 200 * (i - 1) * 320 / 920.0f, 240);
			// The frame between lets the window take in the new cursor before the click fires at
			// it.
			Frame();
			Click();
		}
		Frames(3);
	}
};

TEST_F(ArcadeSSDSaveTest, ThreeExplosionsRunOnAsTheSavedOnes) {
	axGameSSDWindow *a, *b;
	LoadPair("gameSSDDef", SSD_SAVE_BODY, a, b);
	ASSERT_NE(a, nullptr);
	ASSERT_NE(b, nullptr);
	gui = guiA;
	MidGame(a);
	int explosions = 0;
	for (int i = 0; i < a->entities.Num(); i++) {
		explosions += a->entities[i]->kind == SSD_EXPLOSION;
	}
	// Checks the setup: if a shot had missed, the rest would test less than its name says.
	ASSERT_EQ(explosions, 3);
	const std::string saved = Bytes(a);
	// The pools are shared: the saved window's run is recorded, then its
	// slots given back for the restored one, from one point of the sequence.
	const char *const keys[] = {"player_score", "player_health", "player_accuracy", "target_info", "level_complete"};
	std::vector<std::string> frames;
	std::vector<std::string> states;
	// Reset before each of the two runs, so that both draw the same random numbers.
	ssdRandom.ResetSeed();
	for (int i = 0; i < 80; i++) {
		FrameBoth();
		frames.push_back(Bytes(a));
		std::string state;
		for (const char *key : keys) {
			state += std::string(guiA->GetStateString(key)) + ";";
		}
		states.push_back(state);
	}
	// Gives back the slots of the first window. The record names them by number, and b is refused
	// if they are still in use.
	a->ClearRun();
	ASSERT_TRUE(Restore(b, saved));
	// The second run takes place at later clock times than the first, so the base record is cut
	// off and only the game's own part is compared. Each window's base size is taken separately.
	EXPECT_EQ(Bytes(b).substr(BaseBytes(b).size()), saved.substr(BaseBytes(a).size()));
	ssdRandom.ResetSeed();
	for (int i = 0; i < 80; i++) {
		SCOPED_TRACE(i);
		time += 16;
		guiB->Redraw(time);
		ASSERT_EQ(Bytes(b).substr(BaseBytes(b).size()), frames[i].substr(BaseBytes(a).size()));
		std::string state;
		for (const char *key : keys) {
			state += std::string(guiB->GetStateString(key)) + ";";
		}
		EXPECT_EQ(state, states[i]);
	}
}

TEST_F(ArcadeSSDSaveTest, RecordsCutShortOrForgedAreRefused) {
	axGameSSDWindow *game = LoadGame<axGameSSDWindow>("gameSSDDef", SSD_SAVE_BODY);
	ASSERT_NE(game, nullptr);
	MidGame(game);
	const std::string good = Bytes(game);
	ExpectTruncationsRefused(game, good);
	// The entity pointers used below are looked up only after this restore, because the refused
	// records before it may have emptied the list.
	ASSERT_TRUE(Restore(game, good));
	const size_t base = BaseBytes(game).size();
	// The level count is at 48, with 4 bytes. One level takes 112, the 28 numbers of its four data
	// lines in SSD_SAVE_BODY, and two weapons of three numbers take 24. Other counts there move
	// this offset.
	const size_t pools = base + 4 + 8 + 12 + 24 + 4 + 112 + 4 + 24 + 4 + 64;
	// Streams the window itself writes once its state is forged.
	const auto forged = [&](std::function<void()> change, std::function<void()> undo) {
		// The change is undone as soon as the bytes are taken, so every stream starts from the
		// same good state and differs in one thing.
		change();
		const std::string bytes = Bytes(game);
		undo();
		return bytes;
	};
	SSDEntity *asteroid = nullptr;
	SSDExplosion *explosion = nullptr;
	for (int i = 0; i < game->entities.Num(); i++) {
		if (game->entities[i]->kind == SSD_ASTEROID && !asteroid) {
			asteroid = game->entities[i];
		}
		if (game->entities[i]->kind == SSD_EXPLOSION && !explosion) {
			explosion = static_cast<SSDExplosion *>(game->entities[i]);
		}
	}
	ASSERT_NE(asteroid, nullptr);
	ASSERT_NE(explosion, nullptr);
	SSDEntity *anchor = explosion->anchor;
	// A stand-alone entity outside the pools. Entities are referred to by kind and slot, so
	// setting these two is enough to write a reference to any slot.
	SSDEntity fake;
	fake.allocated = true;
	const auto fakeAnchor = [&](int kind, int slot) {
		return forged(
			[&, kind, slot] {
				fake.kind = kind;
				fake.slot = slot;
				explosion->anchor = &fake;
			},
			[&] { explosion->anchor = anchor; });
	};
	const auto fakeListed = [&](int kind, int slot) {
		return forged(
			[&, kind, slot] {
				fake.kind = kind;
				fake.slot = slot;
				game->entities.Append(&fake);
			},
			[&] { game->entities.RemoveIndex(game->entities.Num() - 1); });
	};
	// The slot numbers start at 0, so 64 is the first one past the asteroid pool, as 8 is for
	// astronauts and 16 for points. Slots 40 and 7 do exist but are not in use. All streams are
	// built before the first is tried, while asteroid and explosion are still live.
	const int slot = asteroid->slot;
	ExpectRefused(game, {
		{"the crosshair's material 2", Patched(good, base + 12, {0, 0, 0, 2})},
		{"a level count beyond the limit", Patched(good, base + 48, {0, 0, 0x10, 0})},
		{"an asteroid count beyond its pool", Patched(good, pools, {0, 0, 0, 65})},
		{"a negative asteroid count", Patched(good, pools, {0xff, 0xff, 0xff, 0xff})},
		{"a slot outside the pool", forged([&] { asteroid->slot = 64; }, [&] { asteroid->slot = slot; })},
		{"a negative slot", forged([&] { asteroid->slot = -1; }, [&] { asteroid->slot = slot; })},
		{"a record of another kind", Patched(good, pools + 8, {0, 0, 0, SSD_POWERUP})},
		{"an anchor outside its pool", fakeAnchor(SSD_ASTRONAUT, 8)},
		{"an anchor not in use", fakeAnchor(SSD_ASTEROID, 40)},
		{"a listed slot outside its pool", fakeListed(SSD_POINTS, 16)},
		{"a listed slot not in use", fakeListed(SSD_ASTRONAUT, 7)},
		{"an entity listed twice", fakeListed(SSD_ASTEROID, slot)},
		{"an entity in use not listed", forged([&] { game->entities.RemoveIndex(game->entities.FindIndex(asteroid)); },
			[&] { game->entities.Append(asteroid); })},
	});
	// A listed pair of a kind without a pool is skipped.
	ASSERT_TRUE(Restore(game, fakeListed(9, 0)));
	// Takes the same slots as before, so the asteroid pointer found earlier leads to a live entity
	// again.
	ASSERT_TRUE(Restore(game, good));
	EXPECT_EQ(Bytes(game), good);
	// The slots another window uses are not this window's to take.
	axGameSSDWindow *second = LoadGame<axGameSSDWindow>("gameSSDDef", SSD_SAVE_BODY);
	ASSERT_NE(second, nullptr);
	// Refused because the first window still holds the slots the record names. The next check
	// shows that the attempt didn't take the asteroid over.
	EXPECT_FALSE(Restore(second, good));
	EXPECT_EQ(asteroid->window, game);
}
