// The arcade games: one drawn frame of each into the counting render system
// (a full brick board with three balls; the space shooter with all 280 pool
// slots in use; the turret's seven sprites), each beside a plain loop of the
// same per-entity arithmetic over an array of structs handing over the same
// quads; a brick-breaker board built from its level image beside a copy of
// the image's 432 bytes.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "bench/BenchRatios.h"
#include "bench/CountingRenderSystem.h"
#include "bench/GuiArcadeBench.h"
#include "gui/UserInterfaceLocal.h"
#include "gui/arcade/BOEntity.h"
#include "gui/arcade/GameBearShootWindow.h"
#include "gui/arcade/GameBustOutWindow.h"
#include "gui/arcade/GameSSDWindow.h"
#include "gui/arcade/SSDPools.h"
#include "lib/math/Math.h"
#include "tests/support/ImageFileWriter.h"
#include "tests/support/MemoryFileSystem.h"
#include "tests/support/SSDSlots.h"

namespace {

const char *const bustOutGui = "windowDef Desktop { rect 0, 0, 640, 480 "
							   "gameBustOutDef Game { rect 0, 0, 640, 480 numLevels 1 } }";
const char *const ssdGui = "windowDef Desktop { rect 0, 0, 640, 480 "
						   "gameSSDDef Game { rect 0, 0, 640, 480 levelcount 1 weaponCount 1 } }";
const char *const bearShootGui = "windowDef Desktop { rect 0, 0, 640, 480 "
								 "gameBearShootDef Game { rect 0, 0, 640, 480 } }";

// The quads a side drew a frame, for the frame pairs' checks.
void RecordQuads(const char *benchmark, const benchmark::State &state) {
	// The division is of integers, so a count that varied between frames would be rounded down. It
	// needs the counter zeroed right before the timed loop and at least one iteration done.
	axBenchRecord(benchmark, std::to_string(guiBenchCounter.quads / static_cast<int64_t>(state.iterations())) + " quads a frame");
}

// Hands back two things: the GUI through the reference, which the caller must give to
// uiManager->DeAlloc, and its game window cast to W. The cast yields null when the window called
// Game is of another class, so W has to match the Def keyword in the GUI text behind the name. The
// file must already have been added by AddArcadeBenchFiles.
template <class W> W *LoadGame(const char *name, axUserInterfaceLocal *&gui) {
	gui = new axUserInterfaceLocal();
	gui->InitFromFile(name);
	return dynamic_cast<W *>(gui->GetDesktop()->FindWindowByName("Game")->win);
}

// One sprite of the plain loops.
struct plainSprite_t {
	float x, y, z, w, h;
	float vx, vy, vz;
	float angle, spin, alpha, hitRadius;
	bool visible, fading, removed;
};

// The corners run top left, top right, bottom right, bottom left, with y growing downwards.
// PlainRotatedQuad keeps the same order.
void PlainQuad(const plainSprite_t &s) {
	const float xs[4] = {s.x, s.x + s.w, s.x + s.w, s.x};
	const float ys[4] = {s.y, s.y, s.y + s.h, s.y + s.h};
	BenchPlainQuad(xs, ys);
}

// A rotated picture's corners about its centre.
void PlainRotatedQuad(float x, float y, float w, float h, float degrees) {
	const float a = degrees * axMath::DEG2RAD;
	const float c = std::cos(a), s = std::sin(a);
	const float cx = x + w / 2, cy = y + h / 2;
	const float dx[4] = {-w / 2, w / 2, w / 2, -w / 2};
	const float dy[4] = {-h / 2, -h / 2, h / 2, h / 2};
	float xs[4], ys[4];
	for (int i = 0; i < 4; i++) {
		// With y pointing down, a positive angle turns the picture clockwise on the screen. A 64
		// by 64 picture at 0, 0 turned by 90 degrees has its centre at 32, 32, and its top left
		// corner moves from 0, 0 to 64, 0.
		xs[i] = cx + dx[i] * c - dy[i] * s;
		ys[i] = cy + dx[i] * s + dy[i] * c;
	}
	BenchPlainQuad(xs, ys);
}

// The brick-breaker's test of a ball centre against a rectangle.
int PlainHit(const plainSprite_t &b, float px, float py, float vx, float vy) {
	const float right = b.x + b.w, bottom = b.y + b.h;
	if (vy < 0 && py > bottom && b.x < px && px < right && py - bottom < 12) {
		return 1;
	}
	if (vy > 0 && py < b.y && b.x < px && px < right && b.y - py < 12) {
		return 2;
	}
	if ((vx > 0 && px < b.x && b.y < py && py < bottom && b.x - px < 12) ||
		(vx < 0 && px > right && b.y < py && py < bottom && px - right < 12)) {
		return 3;
	}
	// What is left is the distance to a corner. A centre 6 across and 8 down from it gives sq 100,
	// and 100 times the reciprocal root 0.1 is the length 10, which is under 12 and so a hit.
	const float dx = px <= b.x ? px - b.x : px - right;
	const float dy = py <= b.y ? py - b.y : py - bottom;
	const float sq = dx * dx + dy * dy;
	return sq * axMath::RSqrt(sq) < 12 ? 3 : 0;
}

void BM_BustOutFrame(benchmark::State &state) {
	axUserInterfaceLocal *gui;
	axGameBustOutWindow *game = LoadGame<axGameBustOutWindow>("guis/bustout.gui", gui);
	// The flag is raised before the first Redraw, and the balls are added after that frame, so the
	// set-up frame stays outside the timing.
	game->onNewGame.Assign(true);
	gui->SetCursor(320, 400);
	gui->Redraw(16);
	// Three balls flying between the walls, under the board and over the paddle.
	const float xs[3] = {100, 300, 500}, vxs[3] = {200, -200, 150};
	for (int i = 0; i < 3; i++) {
		BOEntity *ball = game->NewBall();
		ball->SetVisible(true);
		ball->position = axVec2(xs[i], 300);
		// No vertical speed, so the balls keep their height and the scene stays the same however
		// many frames are run.
		ball->velocity = axVec2(vxs[i], 0);
	}
	int time = 16;
	// Zeroed after the set-up frame, so that the total divides by the timed frames alone.
	guiBenchCounter.quads = 0;
	for (auto _ : state) {
		// The clock moves on by 16 a frame; redrawing at an unchanged time would give the game no
		// time to advance by.
		gui->Redraw(time += 16);
	}
	RecordQuads("BM_BustOutFrame", state);
	state.counters["sprites"] = game->entityList.Num();
	state.counters["quads"] = static_cast<double>(guiBenchCounter.quads) / static_cast<double>(state.iterations());
	uiManager->DeAlloc(gui);
}
BENCHMARK(BM_BustOutFrame)->Unit(benchmark::kMicrosecond);

void BM_BustOutPlainFrame(benchmark::State &state) {
	std::vector<plainSprite_t> sprites;
	for (int row = 0; row < 12; row++) {
		for (int column = 0; column < 9; column++) {
			// Nine columns of 68.78 from 11 end at 630.02, and twelve rows of 21.33 from 24 end at
			// 279.96, which gives 108 bricks.
			sprites.push_back({11 + column * 68.78f, 24 + row * 21.33f, 0, 68.78f, 21.33f, 0, 0, 0, 0, 0, 1, 0, true,
				false, false});
		}
	}
	const size_t bricks = sprites.size();
	// The paddle takes the index held in bricks, right behind the last brick, and the balls follow
	// it. The loops below rely on this order.
	sprites.push_back({272, 440, 0, 96, 24, 0, 0, 0, 0, 0, 1, 0, true, false, false});
	for (const float x : {100.0f, 300.0f, 500.0f}) {
		sprites.push_back({x, 300, 0, 24, 24, 200, 0, 0, 0, 0, 1, 0, true, false, false});
	}
	guiBenchCounter.quads = 0;
	for (auto _ : state) {
		for (size_t b = bricks + 1; b < sprites.size(); b++) {
			plainSprite_t &ball = sprites[b];
			// The direction is tested along with the place, so a ball still past the wall on the
			// next frame is not turned back into it. The right limit 608 leaves a ball of 24
			// ending at 632.
			if ((ball.x > 608 && ball.vx > 0) || (ball.x < 8 && ball.vx < 0)) {
				ball.vx = -ball.vx;
			}
			// The bound is inclusive to take in the paddle. The ball centres stay at height 312,
			// 32 below the lowest bricks and 128 above the paddle, so nothing is hit and each ball
			// goes through all 109 rectangles.
			for (size_t i = 0; i <= bricks; i++) {
				if (!sprites[i].removed && PlainHit(sprites[i], ball.x + 12, ball.y + 12, ball.vx, ball.vy)) {
					ball.vy = -ball.vy;
					break;
				}
			}
		}
		for (plainSprite_t &s : sprites) {
			if (s.visible) {
				s.x += s.vx * 0.016f;
				s.y += s.vy * 0.016f;
				// The alpha is lowered only for a fading sprite, because the left test guards the
				// subtraction. No sprite here fades, so the bricks are never marked removed.
				if (s.fading && (s.alpha -= 0.04f) <= 0) {
					s.removed = true;
				}
			}
		}
		// Testing before the decrement lets the unsigned index end at 0 without wrapping. The
		// balls go first, then the paddle and the bricks, 112 quads in all.
		for (size_t i = sprites.size(); i-- > 0;) {
			PlainQuad(sprites[i]);
		}
	}
	RecordQuads("BM_BustOutPlainFrame", state);
	state.counters["sprites"] = static_cast<double>(sprites.size());
}
BENCHMARK(BM_BustOutPlainFrame)->Unit(benchmark::kMicrosecond);

void BM_BustOutBoardBuild(benchmark::State &state) {
	axUserInterfaceLocal *gui;
	axGameBustOutWindow *game = LoadGame<axGameBustOutWindow>("guis/bustout.gui", gui);
	// Clearing the board and deleting the removed sprites are timed along with the building, so
	// the figure is for a board's whole round.
	for (auto _ : state) {
		game->BuildBoard();
		game->ClearBoard();
		game->DeleteRemovedSprites();
	}
	// The loop leaves the board cleared, so one more is built, untimed, for the bricks to be
	// counted.
	game->BuildBoard();
	int bricks = 0;
	for (const axList<BOBrick *> &row : game->board) {
		bricks += row.Num();
	}
	axBenchRecord("BM_BustOutBoardBuild", std::to_string(bricks) + " bricks");
	game->ClearBoard();
	game->DeleteRemovedSprites();
	uiManager->DeAlloc(gui);
}
BENCHMARK(BM_BustOutBoardBuild)->Unit(benchmark::kNanosecond);

void BM_LevelCopy(benchmark::State &state) {
	uint8_t level[axGameBustOutWindow::LEVEL_BYTES];
	uint8_t board[axGameBustOutWindow::LEVEL_BYTES];
	std::memset(level, 255, sizeof(level));
	for (auto _ : state) {
		// The compiler has to assume that level is changed and board is read here, so it can't
		// drop the copy or move it out of the loop.
		benchmark::DoNotOptimize(level);
		std::memcpy(board, level, sizeof(board));
		benchmark::DoNotOptimize(board);
		benchmark::ClobberMemory();
	}
	int bricks = 0;
	for (size_t i = 0; i < sizeof(board); i += 4) {
		// The fourth byte of each pixel decides whether there is a brick. All 432 bytes are 255,
		// so this counts 432 / 4 = 108.
		bricks += board[i + 3] ? 1 : 0;
	}
	axBenchRecord("BM_LevelCopy", std::to_string(bricks) + " bricks");
}
BENCHMARK(BM_LevelCopy)->Unit(benchmark::kNanosecond);

void BM_SSDFrame(benchmark::State &state) {
	axUserInterfaceLocal *gui;
	axGameSSDWindow *game = LoadGame<axGameSSDWindow>("guis/ssd.gui", gui);
	game->beginLevel.Assign(true);
	gui->SetCursor(10, 10);
	gui->Redraw(16);
	game->ClearEntities();
	// Every slot in use, nothing moving, nothing ever expiring.
	for (int i = 0; i < ssdAsteroids.size; i++) {
		const axVec3 at(static_cast<float>(i * 9 % 600 - 300), static_cast<float>(i * 7 % 440 - 220),
			200.0f + i * 40);
		SSDAsteroid *a = ssdAsteroids.Allocate(game, at, axVec2(100, 100), 0.0f, 0.5f, 1);
		game->entities.Append(a);
		// Halfway grown, so it is seen at 100 by 100 all the while (a new
		// one starts at no size and draws nothing).
		SSDExplosion *flash = ssdExplosions.Allocate(game, at, axVec2(200, 200), 1 << 30, 0, a, false, true);
		// Moving the start back by half of the duration puts the flash at its middle. The end is
		// then worked out again from the new start, leaving 1 << 29 to run, about 33 million
		// frames of 16.
		flash->startClock = GUI_WrapSub(flash->startClock, 1 << 29);
		flash->endClock = GUI_WrapAdd(flash->startClock, flash->duration);
		game->entities.Append(flash);
		game->entities.Append(ssdProjectiles.Allocate(game, axVec3(0, -180, 0), at + axVec3(0, 0, 1e9f), 0.0f, 16.0f));
		game->entities.Append(ssdPowerups.Allocate(game, 0.0f, 0.5f));
	}
	for (int i = 0; i < ssdAstronauts.size; i++) {
		game->entities.Append(ssdAstronauts.Allocate(game, axVec3(i * 50.0f - 200, 0, 1500), 0.0f, 0.5f, 1));
	}
	for (int i = 0; i < ssdPoints.size; i++) {
		// The points hang on the first sixteen entities, four rounds of asteroid, flash, shot and
		// power-up. The plain loop takes its sources from the same places, so the order of the
		// appends above matters to both.
		game->entities.Append(ssdPoints.Allocate(game, game->entities[i], 50, 1 << 30, 50, axVec4(0, 1, 0, 1)));
	}
	// One frame first: an entity's first tick only starts its clock, so the
	// flashes have their size from the second frame on.
	int time = 16;
	gui->Redraw(time += 16);
	guiBenchCounter.quads = 0;
	for (auto _ : state) {
		gui->Redraw(time += 16);
	}
	RecordQuads("BM_SSDFrame", state);
	state.counters["entities"] = game->entities.Num();
	state.counters["quads"] = static_cast<double>(guiBenchCounter.quads) / static_cast<double>(state.iterations());
	uiManager->DeAlloc(gui);
	// The pools outlive the GUI, and the benchmark library may call this function several times to
	// settle its iteration count, so each call has to give its slots back.
	ReleaseAllSSDSlots();
}
BENCHMARK(BM_SSDFrame)->Unit(benchmark::kMicrosecond);

// The plain loop over the same scene: the asteroids, their halfway flashes,
// the shots, the power-ups and the astronauts as pictures, the score points
// as a picture a digit.
void BM_SSDPlainFrame(benchmark::State &state) {
	std::vector<plainSprite_t> entities;
	// The places follow the same formulas as in BM_SSDFrame. The last asteroid, i = 63, lies at x
	// 267, y -219 and depth 2720.
	for (int i = 0; i < 64; i++) {
		const float x = static_cast<float>(i * 9 % 600 - 300), y = static_cast<float>(i * 7 % 440 - 220);
		const float z = 200.0f + i * 40;
		entities.push_back({x, y, z, 100, 100, 0, 0, 0, 0, 0.5f, 1, 30, true, false, false});
		entities.push_back({x, y, z - 50, 100, 100, 0, 0, 0, 0, 0, 1, 0, true, false, false});
		entities.push_back({0, -180, 0, 16, 16, 0, 0, 0, 0, 0, 1, 0, true, false, false});
		entities.push_back({static_cast<float>(i * 37 % 640 - 320), static_cast<float>(i * 53 % 480 - 240), 3000, 200,
			200, 0, 0, 0, 0, 0.5f, 1, 60, true, false, false});
	}
	for (int i = 0; i < 8; i++) {
		entities.push_back({i * 50.0f - 200, 0, 1500, 256, 256, 0, 0, 0, 0, 0.5f, 1, 77, true, false, false});
	}
	// Each "50" where one of the first sixteen is seen, at the text's size.
	const float digit = 10.0f;
	std::vector<plainSprite_t> points;
	for (int i = 0; i < 16; i++) {
		const plainSprite_t &source = entities[static_cast<size_t>(i)];
		const float scale = 320.0f / (320.0f + source.z);
		// The first source, at x -300 and depth 200, has the scale 320 / 520 = 0.615 and lands
		// about 185 left of the middle. Taking off one digit's width centres the two digits on it.
		// Nothing moves, so the places are worked out once, outside the timing.
		points.push_back({319.5f + scale * source.x - 0.5f - digit, 239.5f - scale * source.y - 0.5f, 0, digit, 13, 0,
			0, 0, 0, 0, 1, 0, true, false, false});
	}
	const float f = 320.0f;
	guiBenchCounter.quads = 0;
	for (auto _ : state) {
		// The target under the cursor, the first in the list.
		for (const plainSprite_t &e : entities) {
			const float d = f + e.z;
			// The offset runs from the cursor at 10, 10 to the projected centre, and the hit
			// radius shrinks with depth. The first asteroid is already about 125 away across
			// against a radius of about 27, and no other entity is hit either, so the whole list
			// is searched each frame.
			const float dx = (319.5f - 10) + f * e.x / d, dy = (239.5f - 10) - f * e.y / d;
			const float r = (1 + (100 - d) * 0.00025641025f) * e.hitRadius;
			if (dx * dx + dy * dy < r * r) {
				break;
			}
		}
		// Ticks and the player plane, from the last to the first.
		for (size_t i = entities.size(); i-- > 0;) {
			plainSprite_t &e = entities[i];
			e.x += e.vx * 0.016f;
			e.y += e.vy * 0.016f;
			e.z += e.vz * 0.016f;
			// A spin of 0.5 adds 2.88 degrees a frame, so a single subtraction is enough to bring
			// the angle back under 360.
			e.angle += e.spin * 0.36f * 16;
			if (!(e.angle < 360)) {
				e.angle -= 360;
			} else if (e.angle < 0) {
				e.angle += 360;
			}
			// Of these entities only the shots, at depth 0, are near enough for the side test, and
			// at x 0 they pass none of it, so nothing is removed.
			e.removed = e.z <= 100 && (e.x + e.hitRadius < -320 || e.x - e.hitRadius > 320);
		}
		// One pass of the depth sort, then the projected pictures, deepest first.
		for (size_t i = 0; i + 1 < entities.size(); i++) {
			// One pass carries the deepest entity to the end and moves the nearer ones forward by
			// one place at most. The order is therefore completed over several frames and then
			// holds, since the depths don't change.
			if (entities[i].z > entities[i + 1].z) {
				std::swap(entities[i], entities[i + 1]);
			}
		}
		for (size_t i = entities.size(); i-- > 0;) {
			const plainSprite_t &e = entities[i];
			const float d = f + e.z;
			// Dividing by the depth plus 320 shrinks the picture: one 100 wide at depth 200 is
			// drawn 320 * 100 / 520 = 61.5 wide.
			const float left = 319.5f + f * (e.x - e.w / 2) / d;
			const float right = 319.5f + f * (e.x + e.w / 2) / d;
			const float top = 239.5f - f * (e.y + e.h / 2) / d;
			PlainRotatedQuad(left, top, std::fabs(right - left), std::fabs(f * e.h / d), e.angle);
		}
		for (const plainSprite_t &p : points) {
			for (int c = 0; c < 2; c++) {
				plainSprite_t glyph = p;
				glyph.x += c * digit;
				PlainQuad(glyph);
			}
		}
		// The crosshair, 64 by 64 and centred on the cursor at 10, 10. With 264 pictures and 32
		// digits it makes 297 quads.
		PlainRotatedQuad(-22, -22, 64, 64, 0);
	}
	RecordQuads("BM_SSDPlainFrame", state);
	state.counters["entities"] = static_cast<double>(entities.size() + points.size());
}
BENCHMARK(BM_SSDPlainFrame)->Unit(benchmark::kMicrosecond);

void BM_BearShootFrame(benchmark::State &state) {
	axUserInterfaceLocal *gui;
	axGameBearShootWindow *game = LoadGame<axGameBearShootWindow>("guis/bearshoot.gui", gui);
	game->onNewGame.Assign(true);
	int time = 0;
	gui->Redraw(time += 16);
	guiBenchCounter.quads = 0;
	for (auto _ : state) {
		// The clock kept from running out.
		game->timeLeft = 60;
		gui->Redraw(time += 16);
	}
	RecordQuads("BM_BearShootFrame", state);
	state.counters["quads"] = static_cast<double>(guiBenchCounter.quads) / static_cast<double>(state.iterations());
	uiManager->DeAlloc(gui);
}
BENCHMARK(BM_BearShootFrame)->Unit(benchmark::kMicrosecond);

void BM_BearShootPlainFrame(benchmark::State &state) {
	plainSprite_t sprites[7] = {
		{-44, 260, 0, 272, 144, 0, 0, 0, 0, 0, 1, 0, true, false, false},
		{16, 280, 0, 144, 160, 0, 0, 0, 0, 0, 1, 0, true, false, false},
		{0, 0, 0, 24, 24, 0, 0, 0, 0, 0, 1, 0, false, false, false},
		{550, 100, 0, 64, 64, 0, 0, 0, 0, 0, 1, 0, true, false, false},
		{550, 164, 0, 64, 64, 0, 0, 0, 0, 0, 1, 0, true, false, false},
		{500, 430, 0, 100, 40, 0, 0, 0, 0, 0, 1, 0, true, false, false},
		{0, 0, 0, 64, 64, 0, 0, 0, 0, 0, 1, 0, false, false, false},
	};
	float timeLeft = 60;
	guiBenchCounter.quads = 0;
	for (auto _ : state) {
		plainSprite_t &bear = sprites[2];
		// The bear is not visible, so its speed grows by 3.84 a frame but the loop below never
		// moves it. With vx at 0 its angle comes out as -90 each time.
		bear.vy += 240 * 0.016f;
		if (bear.y > 380) {
			bear.y = 380;
		}
		bear.angle = std::atan2(bear.vx, bear.vy) * axMath::RAD2DEG - 90;
		for (plainSprite_t &s : sprites) {
			if (s.visible) {
				s.x += s.vx * 0.016f;
				s.y += s.vy * 0.016f;
				s.angle += s.spin * 0.016f;
			}
		}
		timeLeft = timeLeft > 0.016f ? timeLeft - 0.016f : 60;
		// The text is handed to DoNotOptimize so that its formatting, part of the frame's work, is
		// not dropped.
		benchmark::DoNotOptimize(axStr::FormatRotating("%2.1f", timeLeft));
		// Five of the seven sprites are visible, so a frame hands over five quads.
		for (int i = 6; i >= 0; i--) {
			if (sprites[i].visible) {
				PlainRotatedQuad(sprites[i].x, sprites[i].y, sprites[i].w, sprites[i].h, sprites[i].angle);
			}
		}
	}
	RecordQuads("BM_BearShootPlainFrame", state);
}
BENCHMARK(BM_BearShootPlainFrame)->Unit(benchmark::kMicrosecond);

} // namespace

// Has to run before the benchmarks, as LoadGame opens the GUIs by these names.
void AddArcadeBenchFiles(axMemoryFileSystem &files) {
	files.AddFile("guis/bustout.gui", bustOutGui);
	files.AddFile("guis/ssd.gui", ssdGui);
	files.AddFile("guis/bearshoot.gui", bearShootGui);
	axTestPicture level;
	level.width = axGameBustOutWindow::BOARD_COLUMNS;
	level.height = axGameBustOutWindow::BOARD_ROWS;
	// With every byte at 255 each pixel has a nonzero alpha, so the level is a full board, as in
	// BM_LevelCopy.
	level.rgba.assign(axGameBustOutWindow::LEVEL_BYTES, 255);
	files.AddFile("guis/assets/bustout/level1.tga", MakeTGA(level, 2, 32, true));
}
