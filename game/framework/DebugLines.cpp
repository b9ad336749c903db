// The debug line table: adding, removing, blinking and listing lines from
// the console, and drawing them with their arrow heads.
#include "game/framework/DebugLines.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "game/GameWorld.h"
#include "lib/core/Str.h"
#include "lib/math/Vector.h"
#include "lib/text/CmdArgs.h"
#include "renderer/RenderWorld.h"

namespace {

constexpr int MAX_DEBUGLINES = 64;

struct gameDebugLine_t {
	bool used;
	axVec3 start;
	axVec3 end;
	int color;
	bool blink;
	bool arrow;
};

gameDebugLine_t debugLines[MAX_DEBUGLINES];

// The used entry that is line number n (counting used entries only), or
// none. A number that is not a whole decimal number names no line.
gameDebugLine_t *FindLine(const char *text) {
	char *end = nullptr;
	const long n = std::strtol(text, &end, 10);
	if (end == text || *end != '\0' || n < 0 || n >= MAX_DEBUGLINES) {
		return nullptr;
	}
	long num = 0;
	for (gameDebugLine_t &line : debugLines) {
		if (line.used && num++ == n) {
			return &line;
		}
	}
	return nullptr;
}

// The line argument 1 numbers, or none with the usage or the refusal.
gameDebugLine_t *ArgumentLine(const axCmdArgs &args, const char *usage) {
	if (args.Argc() < 2) {
		gameLocal.Printf("%s", usage);
		return nullptr;
	}
	gameDebugLine_t *line = FindLine(args.Argv(1));
	if (!line) {
		gameLocal.Printf("line not found\n");
	}
	return line;
}

// One coordinate of the listing: two decimals, padded to seven characters.
void PrintCoordinate(float value) {
	axStr text = axStr::FormatRotating("%3.2f", value);
	while (text.Length() < 7) {
		text += " ";
	}
	gameLocal.Printf("%s", text.Text());
}

// The six coordinates and the colour of the command line: false when a
// coordinate is no finite number or the colour holds no int, which the
// renderer and the colour's truncation could not take.
bool ReadLine(const axCmdArgs &args, axVec3 &start, axVec3 &end, int &color) {
	float value[7];
	for (int i = 0; i < 7; i++) {
		value[i] = static_cast<float>(std::atof(args.Argv(i + 1)));
		if (!std::isfinite(value[i])) {
			return false;
		}
	}
	if (value[6] < -2147483648.0f || value[6] >= 2147483648.0f) {
		return false;
	}
	start.Set(value[0], value[1], value[2]);
	end.Set(value[3], value[4], value[5]);
	color = static_cast<int>(value[6]);
	return true;
}

void DrawArrowHead(axRenderWorld *world, const axVec4 &color, const axVec3 &start, const axVec3 &end) {
	axVec3 forward = end - start;
	const float length = forward.Normalize();
	axVec3 side(-forward.y, forward.x, 0.0f);
	if (side.LengthSqr() > 0.0f) {
		side.Normalize();
	} else {
		side.Set(1.0f, 0.0f, 0.0f);
	}
	const float head = length > 15.0f ? 3.0f : 0.2f * length;
	const float halfWidth = length > 15.0f ? 1.2f : 0.4f * head;
	const axVec3 back = end - head * forward;
	const axVec3 p1 = back + halfWidth * side;
	const axVec3 p2 = back - halfWidth * side;
	world->DebugLine(color, end, p1, 0, false);
	world->DebugLine(color, end, p2, 0, false);
	world->DebugLine(color, p1, p2, 0, false);
}

}

void Cmd_AddDebugLine_f(const axCmdArgs &args) {
	if (!gameLocal.CheatsOk()) {
		return;
	}
	axVec3 start;
	axVec3 end;
	int color = 0;
	if (args.Argc() < 7 || !ReadLine(args, start, end, color)) {
		gameLocal.Printf("usage: addline <x y z> <x y z> <color>\n");
		return;
	}
	gameDebugLine_t *line = nullptr;
	for (gameDebugLine_t &entry : debugLines) {
		if (!entry.used) {
			line = &entry;
			break;
		}
	}
	if (!line) {
		gameLocal.Printf("no free debug lines\n");
		return;
	}
	line->used = true;
	line->blink = false;
	line->arrow = !axStr::CompareNoCase(args.Argv(0), "addarrow");
	line->start = start;
	line->end = end;
	line->color = color;
}

void Cmd_RemoveDebugLine_f(const axCmdArgs &args) {
	if (!gameLocal.CheatsOk()) {
		return;
	}
	if (gameDebugLine_t *line = ArgumentLine(args, "usage: removeline <num>\n")) {
		line->used = false;
	}
}

void Cmd_BlinkDebugLine_f(const axCmdArgs &args) {
	if (!gameLocal.CheatsOk()) {
		return;
	}
	if (gameDebugLine_t *line = ArgumentLine(args, "usage: blinkline <num>\n")) {
		line->blink = !line->blink;
	}
}

void Cmd_ListDebugLines_f(const axCmdArgs &) {
	if (!gameLocal.CheatsOk()) {
		return;
	}
	gameLocal.Printf("line num: x1     y1     z1     x2     y2     z2     c  b  a\n");
	int num = 0;
	for (const gameDebugLine_t &line : debugLines) {
		if (!line.used) {
			continue;
		}
		gameLocal.Printf("line %3d: ", num++);
		for (int i = 0; i < 3; i++) {
			PrintCoordinate(line.start[i]);
		}
		for (int i = 0; i < 3; i++) {
			PrintCoordinate(line.end[i]);
		}
		gameLocal.Printf("%d  %d  %d\n", line.color, line.blink ? 1 : 0, line.arrow ? 1 : 0);
	}
	if (!num) {
		gameLocal.Printf("no debug lines\n");
	}
}

void DrawDebugLines() {
	axRenderWorld *world = gameLocal.gameRenderWorld;
	if (!world) {
		return;
	}
	for (const gameDebugLine_t &line : debugLines) {
		if (!line.used || (line.blink && !(gameLocal.time & 512))) {
			continue;
		}
		const axVec4 color(static_cast<float>(line.color & 1), static_cast<float>((line.color >> 1) & 1),
			static_cast<float>((line.color >> 2) & 1), 1.0f);
		world->DebugLine(color, line.start, line.end, 0, false);
		if (line.arrow) {
			DrawArrowHead(world, color, line.start, line.end);
		}
	}
}
