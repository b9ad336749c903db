// The space shooter's projection, entities, records and rules.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "gui/GuiDrawContext.h"
#include "gui/arcade/GameSSDWindow.h"
#include "gui/arcade/SSDPools.h"
#include "renderer/material/Material.h"
#include "tests/gui/arcade/ArcadeTest.h"
#include "tests/support/SSDSlots.h"

namespace {

// Two levels and both weapons; asteroids slow and rare enough to aim at.
const char *const SSD_BODY = R"(
		levelcount 2
		weaponCount 2
		leveldata01 "0 3"
		leveldata02 "10 1"
		asteroiddata01 "10 20 100 120 0 1 5000 6000 1 10 50"
		asteroiddata02 "30 40 60 80 0 1 3000 4000 2 20 100"
		astronautdata01 "10 20 0 1 7000 8000 1 200 -100"
		astronautdata02 "10 20 0 1 7000 8000 1 200 -100"
		powerupdata01 "10 20 0 1 9000 10000"
		powerupdata02 "10 20 0 1 9000 10000"
		weapondata01 "2000 1 16"
		weapondata02 "4000 5 32"
)";

// The draws the program's sequence makes after its first `skip`.
int DrawAfter(int skip) {
	// The seed starts at zero and the loop runs skip + 1 times, so DrawAfter(0) is the first draw,
	// not the state before it. The first draws are 1, 3534, 1015 and 14284. Tests that compare
	// against this need the game's generator to have started from zero and to have made exactly
	// `skip` draws before.
	uint32_t seed = 0;
	for (int i = 0; i <= skip; i++) {
		seed = seed * 69069u + 1u;
	}
	return static_cast<int>(seed & 0x7fff);
}

} // namespace

// Fixture that loads a fresh game window from SSD_BODY for each test. The entity pools are globals
// that outlive a window, so their slots are released on both sides of a test; otherwise slots
// taken by one test would be missing from the next.
class SSDTest : public ArcadeTest {
protected:
	void SetUp() override {
		ArcadeTest::SetUp();
		ReleaseAllSSDSlots();
		game = LoadGame<axGameSSDWindow>("gameSSDDef", SSD_BODY);
		ASSERT_NE(game, nullptr);
	}
	void TearDown() override {
		ReleaseAllSSDSlots();
		ArcadeTest::TearDown();
	}
	// Starts a level the way a script would: the flag is set and the next frame acts on it. That
	// frame also runs the first step, so afterwards the clock reads 16 and the level's first
	// spawns are already listed. The record of sounds and events is cleared so that a test sees
	// what follows the start.
	void Begin() {
		game->beginLevel.Assign(true);
		Frame();
		ClearPlayed();
	}
	// Counts by kind in the window's list, not in the pools, so an entity that was allocated but
	// never appended does not count.
	int Listed(int kind) const {
		return static_cast<int>(std::count_if(&game->entities[0], &game->entities[0] + game->entities.Num(),
			[kind](const SSDEntity *e) { return e->kind == kind; }));
	}
	// Allocating takes a pool slot but does not put the entity into play; the append does that.
	// The default speed of 0 keeps the asteroid where the test placed it, so it can be aimed at
	// over several frames.
	SSDAsteroid *Asteroid(const axVec3 &at, float size = 100, int health = 1, float speed = 0) {
		SSDAsteroid *a = ssdAsteroids.Allocate(game, at, axVec2(size, size), speed, 0.0f, health);
		game->entities.Append(a);
		return a;
	}

	// Some tests point this at a second window with its own definition, so that Begin, Listed and
	// Asteroid work on that one.
	axGameSSDWindow *game = nullptr;
};

TEST_F(SSDTest, ProjectionAndTheHitRadiusFollowTheDepth) {
	EXPECT_EQ(SSD_FOCAL_LENGTH, 320.0f * std::tan(45.0f * axMath::DEG2RAD));
	// The eye sits one focal length, 320, in front of depth 0, so the divisor is z + 320. At depth
	// 0 the scale is 320 / 320 = 1: x is 319.5 + 100 and y is 239.5 - 50, since y grows upward in
	// the playfield and downward on the screen. The returned z is the distance from the eye.
	const axVec3 screen = ProjectToScreen(axVec3(100, 50, 0));
	EXPECT_NEAR(screen.x, 419.5f, 0.001f);
	EXPECT_NEAR(screen.y, 189.5f, 0.001f);
	EXPECT_NEAR(screen.z, 320.0f, 0.001f);
	// The way back from the screen only shifts and flips: x - 320 and 240 - y, with z passed
	// through. It uses 320 and 240 where the projection centres on 319.5 and 239.5, which leaves a
	// half-unit offset after a round trip.
	EXPECT_EQ(ScreenToPlayfield(axVec3(0, 0, 7)), axVec3(-320, 240, 7));
	// Bounds project corner by corner, the far corner nearer the centre.
	const axBounds box = ProjectBoundsToScreen(axBounds(axVec3(100, 50, 0), axVec3(-100, -50, 320)));
	EXPECT_EQ(box[0], screen);
	EXPECT_EQ(box[1], ProjectToScreen(axVec3(-100, -50, 320)));
	EXPECT_NEAR(box[1].x, 269.5f, 0.001f);
	EXPECT_NEAR(box[1].y, 264.5f, 0.001f);
	EXPECT_NEAR(box[1].z, 640.0f, 0.001f);
	// The hit radius does not shrink by the perspective divide but linearly, as 1 - (z + 220) /
	// 3900. At depth 3000 that is 1 - 3220 / 3900 = 0.174359, so a radius of 100 becomes about
	// 17.4 on the screen.
	struct depthCase_t {
		float z;
		float scale;
	} const cases[] = {{0, 1 - 220 / 3900.0f}, {-220, 1}, {3000, 0.174359f}};
	for (const depthCase_t &c : cases) {
		SCOPED_TRACE(c.z);
		SSDEntity e;
		e.position = axVec3(0, 0, c.z);
		e.hitRadius = 100;
		const float r = 100 * c.scale;
		// Probing 0.01 to either side of the scaled radius pins the edge closely enough to tell
		// this formula from the perspective scale.
		EXPECT_TRUE(e.HitTest(axVec2(319.5f + r - 0.01f, 239.5f)));
		EXPECT_FALSE(e.HitTest(axVec2(319.5f + r + 0.01f, 239.5f)));
		e.unhittable = true;
		EXPECT_FALSE(e.HitTest(axVec2(319.5f, 239.5f)));
	}
	// A point exactly on the radius is outside.
	SSDEntity e;
	e.position = axVec3(0, 0, -220);
	e.hitRadius = 100;
	EXPECT_FALSE(e.HitTest(axVec2(419.5f, 239.5f)));
}

TEST_F(SSDTest, NothingAtOrBehindTheEyeIsDrawnOrHit) {
	// At -320 the divisor z + 320 is zero and beyond it negative, which would give an infinite or
	// mirrored picture. The material, size, radius and text are all set, so depth is the one
	// reason left for drawing nothing.
	for (float z : {-320.0f, -400.0f, -1e6f}) {
		SCOPED_TRACE(z);
		SSDEntity e;
		e.SetMaterial("game/SSD/fball");
		e.position = axVec3(0, 0, z);
		e.size = axVec2(100, 100);
		e.hitRadius = 100;
		e.text = "12";
		recorder.Clear();
		e.Draw(game->GetDC());
		EXPECT_TRUE(recorder.quads.empty());
		EXPECT_FALSE(e.HitTest(axVec2(319.5f, 239.5f)));
	}
	// Just in front it draws, of the size the projection gives.
	SSDEntity e;
	e.SetMaterial("game/SSD/fball");
	// One unit in front of the eye the scale is 320 / 1, so a size of 1 becomes a quad 320 wide.
	e.position = axVec3(0, 0, -319);
	e.size = axVec2(1, 1);
	recorder.Clear();
	e.Draw(game->GetDC());
	ASSERT_EQ(recorder.quads.size(), 1u);
	EXPECT_NEAR(recorder.quads[0].W(), 320.0f, 0.1f);
}

TEST_F(SSDTest, MoversTurnAndWrapTheirAngleOnce) {
	// Spin is in turns per second and the step in milliseconds: 1/12 turn is 30 degrees a second,
	// or 3 degrees in 100 ms. So 359 + 3 = 362 wraps to 2, and 0 - 1 wraps to 359.
	struct wrapCase_t {
		float angle, spin;
		float after;
	} const cases[] = {{359, 1 / 12.0f, 2}, {0, -1 / 36.0f, 359}, {10, 1 / 12.0f, 13}};
	for (const wrapCase_t &c : cases) {
		SCOPED_TRACE(c.angle);
		SSDMover m;
		m.angle = c.angle;
		m.spin = c.spin;
		m.velocity = axVec3(10, 0, -1000);
		m.step = 100;
		m.Advance();
		EXPECT_NEAR(m.angle, c.after, 0.001f);
		EXPECT_NEAR(m.position.z, -100.0f, 0.001f);
	}
}

TEST_F(SSDTest, ANewEntityMovesFromItsSecondTick) {
	Begin();
	SSDAsteroid *a = Asteroid(axVec3(0, 0, 3000), 100, 1, 1000);
	// The first frame after the append leaves the position alone; movement begins with the next
	// one. There a speed of 1000 over a 16 ms step brings the asteroid 16 units nearer, towards
	// smaller z.
	Frame();
	EXPECT_EQ(a->position.z, 3000.0f);
	Frame();
	EXPECT_FLOAT_EQ(a->position.z, 3000.0f - 16.0f);
}

TEST_F(SSDTest, ExplosionsGrowOverTheirDurationAndStayInFront) {
	Begin();
	SSDAsteroid *a = Asteroid(axVec3(10, 20, 1000));
	const int start = game->gameClock;
	SSDExplosion *x = ssdExplosions.Allocate(game, a->position, axVec2(200, 100), 300, 0, a, true, false);
	ASSERT_NE(x, nullptr);
	// An explosion sits 50 in front of its anchor, 1000 - 50, so that it covers what is blowing
	// up.
	EXPECT_EQ(x->position.z, 950.0f);
	EXPECT_TRUE(x->unhittable);
	EXPECT_TRUE(x->inert);
	EXPECT_STREQ(x->materialName.Text(), "game/SSD/fball");
	// The anchor moves in all three axes, but this explosion takes over just the depth: 700 - 50 =
	// 650, while x and y stay at 10 and 20. Halfway through its 300 ms it has half its final size.
	a->position = axVec3(50, 60, 700);
	x->clock = start + 150;
	x->Advance();
	EXPECT_EQ(x->size, axVec2(100, 50));
	EXPECT_EQ(x->position, axVec3(10, 20, 650));
	// The end is inclusive: at exactly 300 ms the explosion is still alive, and one millisecond
	// later it expires and takes its anchor with it.
	x->clock = start + 300;
	x->Advance();
	EXPECT_FALSE(x->expired);
	x->clock = start + 301;
	x->Advance();
	EXPECT_TRUE(x->expired);
	EXPECT_TRUE(a->expired);
	a->Release();
	x->Release();
}

TEST_F(SSDTest, ScoreNumbersRiseFromWhereTheirSourceIsSeen) {
	Begin();
	axGuiDrawContext *dc = game->GetDC();
	const float w = static_cast<float>(dc->GlyphWidth('5', 0.4f) + dc->GlyphWidth('0', 0.4f));
	// The number starts at the source's screen place, turned back into playfield units and moved
	// left by half the text width. For (100, 50, 320) the scale is one half, giving screen (369.5,
	// 214.5) and then playfield (49.5, 25.5). For the centre the half-unit offset gives (-0.5,
	// 0.5).
	struct placeCase_t {
		axVec3 source;
		axVec2 at;
	} const cases[] = {{axVec3(0, 0, 0), axVec2(-0.5f - w / 2, 0.5f)}, {axVec3(100, 50, 320), axVec2(49.5f - w / 2, 25.5f)}};
	for (const placeCase_t &c : cases) {
		SSDEntity source;
		source.position = c.source;
		SSDPoints *p = ssdPoints.Allocate(game, &source, 50, 1000, 50, axVec4(0, 1, 0, 1));
		ASSERT_NE(p, nullptr);
		EXPECT_STREQ(p->text.Text(), "50");
		EXPECT_FLOAT_EQ(p->position.x, c.at.x);
		EXPECT_FLOAT_EQ(p->position.y, c.at.y);
		EXPECT_EQ(p->endPosition, axVec3(p->position.x, p->position.y + 50, 0));
		EXPECT_EQ(p->endColor, axVec4(1, 1, 1, 0));
		// Half of the 1000 ms life: half of the 50 unit rise, and an alpha halfway from 1 to 0.
		p->clock = p->startClock + 500;
		p->Advance();
		EXPECT_FLOAT_EQ(p->position.y, c.at.y + 25);
		EXPECT_FLOAT_EQ(p->textColor.w, 0.5f);
		p->Release();
	}
}

TEST_F(SSDTest, AFullPoolListsNothingAndDrawsNothing) {
	// These fill the pool without being listed, which is why the count of listed astronauts below
	// is 0 and not 8. The asteroid has a pool of its own and still appears.
	for (int i = 0; i < 8; i++) {
		ASSERT_NE(ssdAstronauts.Allocate(game, axVec3(0, 0, 0), 1.0f, 0.0f, 1), nullptr);
	}
	// Eight angles drawn; the ninth allocation draws none.
	EXPECT_EQ(ssdAstronauts.Allocate(game, axVec3(0, 0, 0), 1.0f, 0.0f, 1), nullptr);
	EXPECT_EQ(ssdRandom.Draw(), DrawAfter(8));
	// A spawn from the full pool lists nothing; its own draws still happen.
	Begin();
	EXPECT_EQ(Listed(SSD_ASTRONAUT), 0);
	EXPECT_EQ(Listed(SSD_ASTEROID), 1);
}

TEST_F(SSDTest, TheSeventhEffectIsASecondChanceOfHealth) {
	// The first draw that is 6 modulo 7, as the third of a power-up's.
	int k = 2;
	// A power-up draws x, then y, then its effect, so the effect is draw k when k - 2 draws were
	// used up before. The search starts at 2 to leave room for the two position draws.
	while (DrawAfter(k) % 7 != 6) {
		k++;
	}
	for (int i = 0; i < k - 2; i++) {
		ssdRandom.Draw();
	}
	SSDPowerup *p = ssdPowerups.Allocate(game, 10.0f, 0.0f);
	ASSERT_NE(p, nullptr);
	EXPECT_EQ(p->effect, POWERUP_EFFECT_HEALTH);
	EXPECT_STREQ(p->materialName.Text(), "game/SSD/powerupHealthClosed");
	EXPECT_EQ(p->position, axVec3(DrawAfter(k - 2) % 640 - 320, DrawAfter(k - 1) % 480 - 240, 3000));
	EXPECT_FLOAT_EQ(p->hitRadius, 60.0f);
	EXPECT_EQ(p->kind, SSD_POWERUP);
}

TEST_F(SSDTest, TheDataKeywordsFillTheirRecords) {
	// Keywords match without regard to case and also with text in front, as in myleveldata01. A
	// number missing at the end of the string reads as 0.
	struct keywordCase_t {
		const char *body;
		float margin;
		int rescues;
	} const cases[] = {
		{"levelcount 1 LevelData01 \"2 3\"", 2, 3},
		{"levelcount 1 LEVELDATA01 \"4 5\"", 4, 5},
		{"levelcount 1 myleveldata01 \"6 7\"", 6, 7},
		{"levelcount 1 leveldata01 \"8\"", 8, 0},
	};
	for (const keywordCase_t &c : cases) {
		SCOPED_TRACE(c.body);
		axGameSSDWindow *w = LoadGame<axGameSSDWindow>("gameSSDDef", c.body);
		ASSERT_NE(w, nullptr);
		EXPECT_EQ(w->records.Level(0).spawnMargin, c.margin);
		EXPECT_EQ(w->records.Level(0).rescuesNeeded, c.rescues);
	}
	axGameSSDWindow *w = LoadGame<axGameSSDWindow>("gameSSDDef",
		"weaponCount 1 weapondata01 \"1000 2.9 -3.7\" levelcount 1 asteroiddata01 \"1 2 3 4 5 6 7 8 9 10 11\" "
		"levelcount 2");
	ASSERT_NE(w, nullptr);
	EXPECT_EQ(w->records.Weapon(0).speed, 1000.0f);
	// Integer fields drop the fraction towards zero: 2.9 becomes 2 and -3.7 becomes -3.
	EXPECT_EQ(w->records.Weapon(0).damage, 2);
	EXPECT_EQ(w->records.Weapon(0).size, -3);
	const SSDAsteroidRecord &a = w->records.Asteroid(0);
	EXPECT_EQ(a.speedMin, 1.0f);
	EXPECT_EQ(a.spinMax, 6.0f);
	EXPECT_EQ(a.spawnMin, 7);
	EXPECT_EQ(a.spawnMax, 8);
	EXPECT_EQ(a.health, 9);
	EXPECT_EQ(a.damage, 10);
	EXPECT_EQ(a.points, 11);
	// A second count appends more records and becomes the count.
	EXPECT_EQ(w->records.levelCount, 2);
	EXPECT_EQ(w->records.levelRecords.Num(), 3);
}

TEST_F(SSDTest, AKeywordNamingNoRecordIsIgnored) {
	// A record must exist before its data is read, so a count written after the data comes too
	// late. An index past the count, a suffix that is no number, and a zero or negative count are
	// reported the same way, and loading carries on.
	struct noRecordCase_t {
		const char *body;
		const char *keyword;
	} const cases[] = {
		{"leveldata01 \"1 2\" levelcount 1", "leveldata01"},
		{"levelcount 1 leveldata02 \"1 2\"", "leveldata02"},
		{"levelcount 1 leveldataXY \"1 2\"", "leveldataXY"},
		{"weaponCount 0 weapondata01 \"1 2 3\"", "weapondata01"},
		{"levelcount -3 powerupdata01 \"1 2 3 4 5 6\"", "powerupdata01"},
	};
	for (const noRecordCase_t &c : cases) {
		SCOPED_TRACE(c.body);
		common->Clear();
		axGameSSDWindow *w = LoadGame<axGameSSDWindow>("gameSSDDef", c.body);
		ASSERT_NE(w, nullptr);
		EXPECT_NE(common->printed.find(std::string("gameSSDDef: ") + c.keyword + " names no record"), std::string::npos)
			<< common->printed;
		// Reading level 0 gives zeros even where no level was ever counted, so callers get a
		// usable record in that case too.
		EXPECT_EQ(w->records.Level(0).spawnMargin, 0.0f);
	}
}

TEST_F(SSDTest, CountsAboveTheLimitAreRefused) {
	common->Clear();
	// A refused count leaves the earlier one standing: levelcount stays 2, and weaponCount, never
	// set before, stays 0.
	axGameSSDWindow *w = LoadGame<axGameSSDWindow>("gameSSDDef", "levelcount 2 levelcount 1025 weaponCount 1000000");
	ASSERT_NE(w, nullptr);
	EXPECT_EQ(w->records.levelCount, 2);
	EXPECT_EQ(w->records.levelRecords.Num(), 2);
	EXPECT_EQ(w->records.weaponCount, 0);
	EXPECT_NE(common->printed.find("gameSSDDef: levelcount 1025 is out of range"), std::string::npos);
	EXPECT_NE(common->printed.find("gameSSDDef: weaponCount 1000000 is out of range"), std::string::npos);
}

TEST_F(SSDTest, TheFirstStepOfALevelSpawnsOneOfEach) {
	Begin();
	EXPECT_TRUE(game->run.running);
	EXPECT_EQ(game->gameClock, 16);
	EXPECT_EQ(Listed(SSD_ASTEROID), 1);
	EXPECT_EQ(Listed(SSD_ASTRONAUT), 1);
	EXPECT_EQ(Listed(SSD_POWERUP), 1);
	const SSDLevelTally &t = game->run.tally;
	// The next spawn time is the current clock plus a drawn interval whose minimum is included and
	// whose maximum is not, here 5000 to 5999.
	EXPECT_GE(t.nextAsteroidAt, 16 + 5000);
	EXPECT_LT(t.nextAsteroidAt, 16 + 6000);
	EXPECT_GE(t.nextAstronautAt, 16 + 7000);
	// The asteroid's place and size follow from the sequence's first draws.
	const SSDEntity *a = game->entities[0];
	// The draws are 1 and 3534, so x is 1 - 320 = -319 and y is 174 - 240 = -66. The size uses the
	// fourth draw, 14284 % 20 = 4, giving 104. Adding or reordering draws in the spawn code breaks
	// this test.
	EXPECT_EQ(a->position, axVec3(DrawAfter(0) % 640 - 320, DrawAfter(1) % 480 - 240, 3000));
	EXPECT_EQ(a->size.x, 100.0f + DrawAfter(3) % 20);
}

TEST_F(SSDTest, WithoutAMarginAsteroidsStayOnTheScreen) {
	axGameSSDWindow *w = LoadGame<axGameSSDWindow>("gameSSDDef",
		"levelcount 1 leveldata01 \"0 100\" asteroiddata01 \"0 0 10 10 0 0 16 16 1 1 1\" weaponCount 1");
	ASSERT_NE(w, nullptr);
	game = w;
	Begin();
	float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
	// One asteroid came with Begin and 63 more follow, which makes the 64 counted below. Their
	// speed is 0, so each is still at its spawn place when the extremes are taken.
	for (int i = 0; i < 63; i++) {
		// Equal spawn times: one every 16 ms, its interval drawn from nothing.
		EXPECT_EQ(w->run.tally.nextAsteroidAt, w->gameClock + 16);
		Frame();
	}
	for (int i = 0; i < w->entities.Num(); i++) {
		if (w->entities[i]->kind == SSD_ASTEROID) {
			minX = std::min(minX, w->entities[i]->position.x);
			maxX = std::max(maxX, w->entities[i]->position.x);
			minY = std::min(minY, w->entities[i]->position.y);
			maxY = std::max(maxY, w->entities[i]->position.y);
		}
	}
	EXPECT_EQ(Listed(SSD_ASTEROID), 64);
	EXPECT_GE(minX, -320.0f);
	EXPECT_LE(maxX, 319.0f);
	EXPECT_GE(minY, -240.0f);
	EXPECT_LE(maxY, 239.0f);
}

TEST_F(SSDTest, AToughAsteroidSurvivesItsFirstHit) {
	game->records.asteroidRecords[0].health = 2;
	Begin();
	SSDAsteroid *a = Asteroid(axVec3(0, 0, 500), 100, 2);
	Cursor(320, 240);
	// The target is chosen during the frame from the cursor's place, so a frame has to run between
	// moving the cursor and clicking.
	Frame();
	ASSERT_EQ(game->run.tally.target, a);
	Click();
	// The first weapon's damage is 1, which takes the health from 2 to 1.
	EXPECT_EQ(a->health, 1);
	EXPECT_FALSE(a->unhittable);
	// The explosion was just appended, so it is the last entry. The cast comes before the kind is
	// known; the assertion after it stops the test before any explosion field is read. A hit that
	// does not destroy shows half the asteroid's size and neither moves with nor removes the
	// asteroid.
	const SSDExplosion *small = static_cast<const SSDExplosion *>(game->entities[game->entities.Num() - 1]);
	ASSERT_EQ(small->kind, SSD_EXPLOSION);
	EXPECT_EQ(small->finalSize, axVec2(50, 50));
	EXPECT_EQ(small->duration, 200);
	EXPECT_FALSE(small->killAnchor);
	EXPECT_FALSE(small->followAnchor);
	EXPECT_EQ(game->run.score, 0);
	Frame();
	Click();
	EXPECT_TRUE(a->unhittable);
	EXPECT_EQ(game->run.score, 50);
	EXPECT_EQ(game->run.tally.asteroidsDestroyed, 1);
	EXPECT_EQ(game->run.tally.shots, 2);
	EXPECT_EQ(game->run.tally.hits, 2);
	const std::vector<std::string> played = Played();
	// A shot plays one of several variants of the blaster sound, so the test adds them up instead
	// of expecting a particular one.
	EXPECT_EQ(std::count(played.begin(), played.end(), "arcade_blaster@0") +
		std::count(played.begin(), played.end(), "arcade_blaster@1") +
		std::count(played.begin(), played.end(), "arcade_blaster@2"), 2);
	EXPECT_STREQ(gui->GetStateString("player_score"), "50");
}

TEST_F(SSDTest, TheSecondButtonAndReleasesDoNotFire) {
	Begin();
	Asteroid(axVec3(0, 0, 500));
	Cursor(320, 240);
	Frame();
	ClearPlayed();
	// 188 is the second mouse button, and 187 with false is the release of the first. Neither may
	// make a sound or count as a shot, even with a target under the cursor.
	Click(188);
	Click(187, false);
	EXPECT_TRUE(Played().empty());
	EXPECT_EQ(game->run.tally.shots, 0);
	Click(187);
	EXPECT_EQ(game->run.tally.shots, 1);
}

TEST_F(SSDTest, APowerUpOpensThenBlowsUpOrAppliesAtThePlayer) {
	Begin();
	SSDPowerup *p = ssdPowerups.Allocate(game, 0.0f, 0.0f);
	// Allocate draws the effect at random, so the effect and its closed picture are set by hand to
	// make the outcome known.
	p->effect = POWERUP_EFFECT_BONUSPOINTS;
	p->SetMaterial("game/SSD/powerupBonusPointsClosed");
	p->position = axVec3(0, 0, 500);
	game->entities.Append(p);
	Cursor(320, 240);
	Frame();
	ASSERT_EQ(game->run.tally.target, p);
	Click();
	EXPECT_EQ(p->opened, 1);
	EXPECT_STREQ(p->materialName.Text(), "game/SSD/powerupBonusPointsOpen");
	EXPECT_FALSE(p->unhittable);
	// Open, at the player inside the screen: the bonus.
	p->position.z = 100;
	const int before = game->run.score;
	Frame();
	// The power-up may be marked expired or already be gone from the list after this frame; either
	// one means it was used up. The bonus is random, so the test checks its range.
	EXPECT_TRUE(p->expired || game->entities.FindIndex(p) < 0);
	EXPECT_GE(game->run.score - before, 100);
	EXPECT_LE(game->run.score - before, 500);
	// Open and shot again: blown up, nothing applied.
	SSDPowerup *q = ssdPowerups.Allocate(game, 0.0f, 0.0f);
	q->position = axVec3(0, 0, 500);
	q->opened = 1;
	game->entities.Append(q);
	Frame();
	ASSERT_EQ(game->run.tally.target, q);
	Click();
	EXPECT_TRUE(q->unhittable);
	EXPECT_TRUE(q->inert);
	const int score = game->run.score;
	q->position.z = 100;
	Frame();
	EXPECT_EQ(game->run.score, score);
	// Closed at the player: it just goes.
	SSDPowerup *r = ssdPowerups.Allocate(game, 0.0f, 0.0f);
	// A damage effect makes a wrong application visible: had it been applied, the health would be
	// below 100.
	r->effect = POWERUP_EFFECT_DAMAGE;
	r->position = axVec3(0, 0, 100);
	game->entities.Append(r);
	Frame();
	EXPECT_EQ(game->entities.FindIndex(r), -1);
	EXPECT_EQ(game->run.health, 100);
}

TEST_F(SSDTest, AtThePlayerPlaneAsteroidsHurtOnceOrVanish) {
	Begin();
	// Both asteroids are at the player's depth and differ in x alone. The limit is the playfield's
	// half width of 320, not the projected place: x = 400 would project to about 319.5 + 400 * 320
	// / 420 = 624, still on a 640 wide screen, and yet it counts as outside and disappears without
	// harm.
	SSDAsteroid *inside = Asteroid(axVec3(300, 0, 100));
	SSDAsteroid *outside = Asteroid(axVec3(400, 0, 100), 100);
	Cursor(0, 0);
	Frame();
	EXPECT_EQ(game->run.health, 90);
	EXPECT_TRUE(inside->inert);
	EXPECT_TRUE(Raised("playerDamage"));
	EXPECT_EQ(game->entities.FindIndex(outside), -1);
	EXPECT_FALSE(outside->allocated);
	// The asteroid that hit is now inert, so a second frame at the same depth must not take
	// another 10 from the health.
	Frame();
	EXPECT_EQ(game->run.health, 90);
	EXPECT_STREQ(gui->GetStateString("player_health"), "90");
}

TEST_F(SSDTest, ALevelsBonusesRewardAccuracyAndRescues) {
	Begin();
	SSDLevelTally &t = game->run.tally;
	// Both bonuses fit 20 points for each percent above 50. Seven hits in ten shots are 70%, so 20
	// * 20 = 400; three saved out of four are 75%, so 25 * 20 = 500. The score becomes 1000 + 400
	// + 500, and the 1000 is kept apart as the score before the bonus.
	t.hits = 7;
	t.shots = 10;
	t.astronautsSaved = 3;
	t.astronautsKilled = 1;
	game->run.score = 1000;
	game->FinishLevel();
	EXPECT_STREQ(gui->GetStateString("player_accuracy_score"), "400");
	EXPECT_STREQ(gui->GetStateString("save_accuracy_score"), "500");
	EXPECT_EQ(game->run.score, 1900);
	EXPECT_EQ(game->run.scoreBeforeBonus, 1000);
	EXPECT_EQ(game->run.nextLevel, 1);
	EXPECT_FALSE(game->run.running);
	EXPECT_TRUE(Raised("levelComplete"));
	EXPECT_TRUE(Raised("stopSuperBlaster"));
	// The second level is the last.
	ClearPlayed();
	Begin();
	EXPECT_EQ(game->run.level, 1);
	game->FinishLevel();
	EXPECT_TRUE(Raised("gameComplete"));
	// Beyond it, a start completes the game again and stays stopped.
	ClearPlayed();
	game->beginLevel.Assign(true);
	Frame();
	EXPECT_TRUE(Raised("gameComplete"));
	EXPECT_FALSE(game->run.running);
}

TEST_F(SSDTest, TheRescueThatReachesTheNeedFinishesTheLevel) {
	Begin();
	// The level needs 3 rescues, so it keeps running after the first two and stops within the
	// frame of the third.
	for (int i = 0; i < 3; i++) {
		SSDAstronaut *a = ssdAstronauts.Allocate(game, axVec3(0, 0, 100), 0.0f, 0.0f, 1);
		game->entities.Append(a);
		Frame();
		EXPECT_EQ(game->run.tally.astronautsSaved, i + 1);
		EXPECT_EQ(game->run.running, i < 2);
	}
	// Three rescues at 200 points, plus the bonus for saving 100%: 50 percent above 50, at 20
	// points each. No shot was fired, and that earns no accuracy bonus.
	EXPECT_EQ(game->run.score, 600 + 20 * 50);
	EXPECT_TRUE(Raised("levelComplete"));
	const std::vector<std::string> played = Played();
	EXPECT_EQ(std::count_if(played.begin(), played.end(),
		[](const std::string &s) { return s.compare(0, 14, "arcade_capture") == 0; }), 3);
}

TEST_F(SSDTest, DamageBelowZeroEndsTheGame) {
	Begin();
	game->run.health = 5;
	game->DamagePlayer(10);
	// Health is not clamped at zero. The damage event comes before the one that ends the game, and
	// the comparison below fixes that order.
	EXPECT_EQ(game->run.health, -5);
	EXPECT_FALSE(game->run.running);
	const std::vector<std::string> expected = {"event:playerDamage", "event:GameOver"};
	EXPECT_EQ(Played(), expected);
}

TEST_F(SSDTest, StartingAndStoppingTouchOnlyTheRunningFlag) {
	Begin();
	game->run.score = 70;
	game->StopRunning();
	EXPECT_FALSE(game->run.running);
	Frame();
	// A frame while stopped does not advance the game clock, so play resumes at 16 + 16 with no
	// jump for the time spent stopped.
	EXPECT_EQ(game->gameClock, 16);
	game->StartRunning();
	EXPECT_TRUE(game->run.running);
	Frame();
	EXPECT_EQ(game->gameClock, 32);
	EXPECT_EQ(game->run.score, 70);
	EXPECT_EQ(game->run.health, 100);
	EXPECT_EQ(Played(), std::vector<std::string>{});
}

TEST_F(SSDTest, BeginAndResetInOneFrameLeaveTheGameStopped) {
	// With both flags set in one frame the reset wins. Both are cleared, so neither fires again on
	// the next frame, and the clock at 0 shows that no step ran.
	game->beginLevel.Assign(true);
	game->resetGame.Assign(true);
	Frame();
	EXPECT_FALSE(game->run.running);
	EXPECT_EQ(game->run.health, 100);
	EXPECT_FALSE(static_cast<bool>(game->beginLevel));
	EXPECT_FALSE(static_cast<bool>(game->resetGame));
	EXPECT_EQ(game->gameClock, 0);
	// A definition that begins the level starts it on the first frame.
	axGameSSDWindow *w = LoadGame<axGameSSDWindow>("gameSSDDef", std::string(SSD_BODY) + " beginLevel 1");
	ASSERT_NE(w, nullptr);
	// Loading the definition merely sets the flag; the start waits for a frame, as it does when a
	// script sets it.
	EXPECT_FALSE(w->run.running);
	Frame();
	EXPECT_TRUE(w->run.running);
}

TEST_F(SSDTest, TheSuperBlasterRunsOutAfterTenSeconds) {
	Begin();
	game->StartSuperBlaster();
	EXPECT_EQ(game->run.weapon, 1);
	EXPECT_EQ(game->superBlasterEnd, game->gameClock + 10000);
	Frame();
	// After one step 10000 - 16 = 9984 ms remain, shown as seconds with two decimals.
	EXPECT_STREQ(gui->GetStateString("super_blaster_time"), "9.98");
	const int end = game->superBlasterEnd;
	// The clock starts at 16, so the end is 10016, exactly 626 steps of 16. Health and the running
	// flag are restored in the loop because arriving entities could stop the run, and a stopped
	// clock would never reach the end.
	while (game->gameClock < end) {
		Frame();
		game->run.health = 100;
		game->run.running = true;
	}
	// At the very end time the weapon is still in force; it falls back to the first one a step
	// later.
	EXPECT_EQ(game->run.weapon, 1);
	Frame();
	EXPECT_EQ(game->run.weapon, 0);
	EXPECT_TRUE(Raised("stopSuperBlaster"));
}

TEST_F(SSDTest, TheSoundsTakeTheEightChannelsInTurn) {
	for (int i = 0; i < 9; i++) {
		game->PlayArcadeSound("arcade_blaster");
	}
	ASSERT_EQ(world.played.size(), 9u);
	for (int i = 0; i < 9; i++) {
		EXPECT_EQ(world.played[i].channel, i % 8);
	}
}

TEST_F(SSDTest, TheDepthSortDrawsTheDeepestFirstAndKeepsEqualsInOrder) {
	Begin();
	game->ClearEntities();
	SSDAsteroid *near = Asteroid(axVec3(0, 0, 100));
	SSDAsteroid *far = Asteroid(axVec3(0, 0, 2000));
	SSDAsteroid *evenA = Asteroid(axVec3(0, 0, 1000));
	SSDAsteroid *evenB = Asteroid(axVec3(0, 0, 1000));
	// The swap puts the deepest asteroid first, so the sort has real work to do. The result runs
	// from the smallest depth to the largest, and the two at 1000 stay in the order they were
	// appended; without that, overlapping entities of equal depth could change places between
	// frames.
	std::swap(game->entities[0], game->entities[1]);
	game->SortByDepth();
	ASSERT_EQ(game->entities.Num(), 4);
	EXPECT_EQ(game->entities[0], near);
	EXPECT_EQ(game->entities[1], evenA);
	EXPECT_EQ(game->entities[2], evenB);
	EXPECT_EQ(game->entities[3], far);
}

TEST_F(SSDTest, StoppedTheWindowPublishesButDrawsNothing) {
	recorder.Clear();
	Frame();
	EXPECT_TRUE(recorder.quads.empty());
	// The state strings are filled in even while stopped, so the surrounding interface has values
	// before play starts. Accuracy with no shots reads 0%, and the level is shown counting from 1.
	EXPECT_STREQ(gui->GetStateString("player_health"), "100");
	EXPECT_STREQ(gui->GetStateString("target_info"), "No Target");
	EXPECT_STREQ(gui->GetStateString("player_accuracy"), "0%");
	EXPECT_STREQ(gui->GetStateString("level_complete"), "0/3");
	EXPECT_STREQ(gui->GetStateString("nextLevel"), "1");
	Begin();
	recorder.Clear();
	Frame();
	// The three spawned entities and the crosshair.
	ASSERT_EQ(recorder.quads.size(), 4u);
	EXPECT_STRCASEEQ(recorder.quads.back().material->GetName(), "game/SSD/crosshair_standard");
}

TEST_F(SSDTest, ZeroSizesAndNoWeaponsPlayWithoutAFault) {
	axGameSSDWindow *w = LoadGame<axGameSSDWindow>("gameSSDDef",
		"levelcount 1 leveldata01 \"0 1000\" asteroiddata01 \"100000 100000 0 0 0 0 0 0 0 0 0\"");
	ASSERT_NE(w, nullptr);
	game = w;
	Begin();
	for (int i = 0; i < 200; i++) {
		Cursor(static_cast<float>(i * 3 % 640), static_cast<float>(i * 7 % 480));
		Frame();
		Click();
		// Whatever the last frame or click did to the run, this sets it going again, so all 200
		// rounds exercise the game instead of a stopped window.
		game->run.running = true;
	}
	EXPECT_GT(game->run.tally.shots, 0);
	EXPECT_LE(game->entities.Num(), 280);
}

TEST_F(SSDTest, ExtremeNumbersOfADefinitionPlayWithoutAFault) {
	axGameSSDWindow *w = LoadGame<axGameSSDWindow>("gameSSDDef",
		"levelcount 1 weaponCount 1 leveldata01 \"3e38 -2147483648\" "
		"asteroiddata01 \"3e38 -3e38 3e38 -3e38 3e38 -3e38 -2147483648 2147483647 -2147483648 -2147483648 2147483647\" "
		"astronautdata01 \"-3e38 3e38 3e38 -3e38 2147483647 -2147483648 2147483647 2147483647 -2147483648\" "
		"powerupdata01 \"3e38 3e38 -3e38 -3e38 -2147483648 -2147483648\" "
		"weapondata01 \"3e38 -2147483648 2147483647\"");
	ASSERT_NE(w, nullptr);
	EXPECT_EQ(w->records.Asteroid(0).spawnMin, INT32_MIN);
	game = w;
	Begin();
	for (int i = 0; i < 100; i++) {
		Cursor(static_cast<float>(i * 13 % 640), static_cast<float>(i * 11 % 480));
		Frame();
		Click();
		game->run.running = true;
	}
	// The clock is 8 short of the largest integer, so the next 16 ms step would pass it, while the
	// blaster's end lies at the opposite extreme.
	game->gameClock = INT32_MAX - 8;
	game->superBlasterEnd = INT32_MIN;
	Frames(3);
	// Turning this many hits into a percentage does not fit in 32 bits, and the level must still
	// finish.
	game->run.tally.hits = INT32_MAX;
	game->run.tally.shots = 1;
	game->FinishLevel();
	EXPECT_FALSE(game->run.running);
}

TEST_F(SSDTest, AWindowOfNoSizePlays) {
	axGameSSDWindow *w = LoadGame<axGameSSDWindow>("gameSSDDef", SSD_BODY, "0, 0, 0, 0");
	ASSERT_NE(w, nullptr);
	game = w;
	Begin();
	// In these 1600 ms nothing reaches the player: the spawned asteroid moves at most 20 units a
	// second from depth 3000. The clock covers the step in Begin plus 100 more.
	Frames(100);
	EXPECT_TRUE(game->run.running);
	EXPECT_EQ(game->gameClock, 16 * 101);
}
