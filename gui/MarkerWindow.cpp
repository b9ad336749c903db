// The demo time line: the statistics graph drawn into an image, the
// screenshot markers, their previews and the commands they send.
#include "gui/MarkerWindow.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "framework/Common.h"
#include "framework/KeyInput.h"
#include "framework/decl/DeclManager.h"
#include "framework/filesystem/FileSystem.h"
#include "gui/GuiDrawContext.h"
#include "gui/UserInterfaceLocal.h"
#include "lib/math/Math.h"
#include "lib/text/Parser.h"
#include "platform/Input.h"
#include "renderer/image/Image.h"
#include "renderer/material/Material.h"

namespace {

// On activation, reads a statistics file, draws its samples as four lines into a pixel buffer and
// uploads that to the background material's image. Each .tga file in the same folder becomes a
// marker whose time is the number in its file name. Draw places the markers and keeps the time
// under the cursor in currentTime, and the mouse handling depends on both. A click stores the
// picked time in stopTime and the GUI state and may return a command. In currentMarker, -1 means
// that no marker is picked; in stopTime it means that no time is set.
constexpr int GRAPH_PIXELS = axMarkerWindow::GRAPH_WIDTH * axMarkerWindow::GRAPH_HEIGHT;

const axMaterial *MarkerMaterial(const char *name) {
	const axMaterial *material = declManager->FindMaterial(name);
	if (material) {
		material->SetSort(SS_GUI);
	}
	return material;
}

int32_t BigInt32(const uint8_t *p) {
	// The bytes are widened to unsigned before the shift, because a first byte of 128 or more
	// would overflow a signed int.
	return static_cast<int32_t>(static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 |
		static_cast<uint32_t>(p[2]) << 8 | p[3]);
}

int16_t BigInt16(const uint8_t *p) { return static_cast<int16_t>(p[0] << 8 | p[1]); }

// The first k of 0..steps whose minor offset floor((k * minor + steps / 2) /
// steps) is at least lo, and the last whose offset is at most hi.
int64_t FirstStepAtLeast(int64_t lo, int64_t minor, int64_t steps) {
	// With no minor movement every offset is 0, so either all steps qualify or none; steps + 1
	// lies past the last one.
	if (minor == 0) {
		return lo <= 0 ? 0 : steps + 1;
	}
	// Solves the offset formula for k and rounds the division up. For lo 2, minor 3 and steps 10,
	// need is 15 and k is 5: step 5 has offset 2, step 4 still 1.
	const int64_t need = lo * steps - steps / 2;
	return need <= 0 ? 0 : (need + minor - 1) / minor;
}

int64_t LastStepAtMost(int64_t hi, int64_t minor, int64_t steps) {
	if (hi < 0) {
		return -1;
	}
	if (minor == 0) {
		return steps;
	}
	// The largest k whose offset stays below hi + 1. For hi 1, minor 3 and steps 10 this is 14 / 3
	// = 4. The early return for a negative hi keeps the dividend from going below zero.
	return ((hi + 1) * steps - steps / 2 - 1) / minor;
}

} // namespace

axMarkerWindow::axMarkerWindow(axGuiDrawContext *dc, axUserInterfaceLocal *gui) : axWindow(dc, gui) {
	markerTimes.SetGranularity(16);
}

axMarkerWindow::~axMarkerWindow() { delete[] imageBuff; }

bool axMarkerWindow::ParseInternalVar(const char *varName, axParser *src) {
	if (!axStr::CompareNoCase(varName, "markerMat")) {
		axStr materialName;
		ParseString(src, materialName);
		markerMat = MarkerMaterial(materialName.Text());
		return true;
	}
	if (!axStr::CompareNoCase(varName, "markerStop")) {
		axStr materialName;
		ParseString(src, materialName);
		markerStop = MarkerMaterial(materialName.Text());
		return true;
	}
	if (!axStr::CompareNoCase(varName, "markerColor")) {
		ParseVec4Text(src, markerColor);
		return true;
	}
	return axWindow::ParseInternalVar(varName, src);
}

void axMarkerWindow::ReadStats() {
	void *buffer = nullptr;
	const int length = axLib::fileSystem->ReadFile(statData.Text(), &buffer);
	if (!buffer) {
		return;
	}
	const uint8_t *bytes = static_cast<const uint8_t *>(buffer);
	if (length >= 4) {
		// The count is the file's word; the samples are what it holds.
		const int64_t held = (length - 4) / static_cast<int>(sizeof(loggedStat_t));
		const int64_t announced = BigInt32(bytes);
		// The smallest of the three limits wins, and a negative count becomes 0. A file of 84
		// bytes holds 10 samples, even if it announces 50.
		numStats = static_cast<int>(std::max<int64_t>(0, std::min<int64_t>({announced, held, MAX_LOGGED_STATS})));
		for (int i = 0; i < numStats; i++) {
			for (int j = 0; j < 4; j++) {
				const int16_t value = BigInt16(bytes + 4 + i * 8 + j * 2);
				loggedStats[i].values[j] = value < 0 ? 0 : value;
			}
		}
	}
	axLib::fileSystem->FreeFile(buffer);
}

void axMarkerWindow::Activate(bool activate, axStr &act) {
	axWindow::Activate(activate, act);
	if (!activate) {
		return;
	}
	GetDesktop()->SetVarInWindow("markerText", "text", "");
	delete[] imageBuff;
	// Point writes through this buffer, so it has to exist before BuildGraph runs; it is released
	// again once the image has been uploaded.
	imageBuff = new uint8_t[GRAPH_PIXELS * 4];
	markerTimes.Clear();
	// currentMarker is an index into markerTimes, so it is reset whenever that list is emptied.
	currentMarker = -1;
	currentTime = -1;
	stopTime = -1;
	statData = gui->GetStateString("statData");
	numStats = 0;
	if (statData.Length()) {
		ReadStats();
	}
	// BuildGraph divides by numStats - 1 and reads the background material, so it needs two
	// samples and a material.
	if (numStats > 1 && backgroundMaterial) {
		axStr folder(statData);
		folder.StripFilename();
		axFileListing *listing = axLib::fileSystem->ListFiles(folder.Text(), ".tga", false, true);
		for (int i = 0; i < listing->GetNumFiles(); i++) {
			axStr base(listing->GetFile(i));
			base.StripPath();
			base.StripFileExtension();
			markerData_t marker;
			// "00450.tga" gives 450; a name that does not start with a number gives 0.
			marker.time = atoi(base.Text());
			marker.mat = MarkerMaterial(listing->GetFile(i));
			markerTimes.Append(marker);
		}
		axLib::fileSystem->FreeFileList(listing);
		BuildGraph();
	}
	delete[] imageBuff;
	imageBuff = nullptr;
}

void axMarkerWindow::BuildGraph() {
	memset(imageBuff, 0, GRAPH_PIXELS * 4);
	// Spreads the samples over x from 0 to 511: three samples lie 255.5 apart and truncate to 0,
	// 255 and 511. x1 starts one step to the left because the loop adds the step before using it.
	const float step = 511.0f / static_cast<float>(numStats - 1);
	float x1 = -step;
	for (int i = 0; i < numStats - 1; i++) {
		x1 += step;
		const float x2 = x1 + step;
		const int ix1 = axMath::TruncateToInt(x1);
		const int ix2 = axMath::TruncateToInt(x2);
		const int16_t *a = loggedStats[i].values;
		const int16_t *b = loggedStats[i + 1].values;
		// Each of the four values has its own scale to graph height: 100 in the second gives 50,
		// and 12 in the third gives 62.
		Line(ix1, axMath::TruncateToInt(a[0] * 0.63f), ix2, axMath::TruncateToInt(b[0] * 0.63f), 0xff0000ffu);
		Line(ix1, axMath::TruncateToInt(a[1] * 0.504f), ix2, axMath::TruncateToInt(b[1] * 0.504f), 0xff00ff00u);
		Line(ix1, axMath::TruncateToInt(a[2] * 62.0f / 12.0f), ix2, axMath::TruncateToInt(b[2] * 62.0f / 12.0f),
			0xffff0000u);
		Line(ix1, axMath::TruncateToInt(a[3] * 0.63f), ix2, axMath::TruncateToInt(b[3] * 0.63f), 0xff00ffffu);
	}
	if (backgroundMaterial->GetNumStages() > 0) {
		if (axImage *image = backgroundMaterial->GetStage(0)->texture.image) {
			image->UploadScratch(imageBuff, GRAPH_WIDTH, GRAPH_HEIGHT);
		}
	}
}

void axMarkerWindow::Point(int x, int y, uint32_t color) {
	// y counts upwards, so y 0 lands in the last row of the buffer. Only the combined index is
	// tested: an x beyond the width would land in a neighbouring row, so callers must keep x in
	// range, as Line does.
	const int index = (GRAPH_HEIGHT - 1 - y) * GRAPH_WIDTH + x;
	if (index < 0 || index >= GRAPH_PIXELS) {
		axLib::common->Warning("Out of bounds on point %i : %i", x, y);
		return;
	}
	uint8_t *pixel = imageBuff + index * 4;
	// The colour's highest byte is stored first, whatever the host's byte order.
	pixel[0] = static_cast<uint8_t>(color >> 24);
	pixel[1] = static_cast<uint8_t>(color >> 16);
	pixel[2] = static_cast<uint8_t>(color >> 8);
	pixel[3] = static_cast<uint8_t>(color);
}

// Bresenham's walk over the major axis, both end points included. Only the
// steps inside the image are walked: a large sample would otherwise walk
// hundreds of thousands of points above it.
void axMarkerWindow::Line(int x1, int y1, int x2, int y2, uint32_t color) {
	const int64_t dx = std::abs(static_cast<int64_t>(x2) - x1);
	const int64_t dy = std::abs(static_cast<int64_t>(y2) - y1);
	const int sx = x2 < x1 ? -1 : 1;
	const int sy = y2 < y1 ? -1 : 1;
	const bool xMajor = dx >= dy;
	const int64_t steps = xMajor ? dx : dy;
	const int64_t minor = xMajor ? dy : dx;
	// Bounds of both axes as offsets from the start along their directions.
	auto range = [](int start, int dir, int size, int64_t *lo, int64_t *hi) {
		// Finds the offsets that keep a coordinate inside the image. From 10 in a size of 100 they
		// are -10 to 89 going up and -89 to 10 going down.
		if (dir > 0) {
			*lo = -static_cast<int64_t>(start);
			*hi = size - 1 - static_cast<int64_t>(start);
		} else {
			*lo = static_cast<int64_t>(start) - (size - 1);
			*hi = start;
		}
	};
	int64_t majorLo, majorHi, minorLo, minorHi;
	range(xMajor ? x1 : y1, xMajor ? sx : sy, xMajor ? GRAPH_WIDTH : GRAPH_HEIGHT, &majorLo, &majorHi);
	range(xMajor ? y1 : x1, xMajor ? sy : sx, xMajor ? GRAPH_HEIGHT : GRAPH_WIDTH, &minorLo, &minorHi);
	// A line of a single point has 0 steps; the 1 keeps the helpers' divisor above zero, and the
	// limit of steps still leaves just step 0.
	int64_t first = std::max<int64_t>({0, majorLo, FirstStepAtLeast(minorLo, minor, std::max<int64_t>(steps, 1))});
	int64_t last = std::min<int64_t>({steps, majorHi, LastStepAtMost(minorHi, minor, std::max<int64_t>(steps, 1))});
	// Gives one warning for the whole line. When no part of it is inside, first is greater than
	// last and the loop below draws nothing.
	if (first > 0 || last < steps) {
		// Some of the line lies outside: name its first end point there.
		const bool startOutside = x1 < 0 || x1 >= GRAPH_WIDTH || y1 < 0 || y1 >= GRAPH_HEIGHT;
		axLib::common->Warning("Out of bounds on point %i : %i", startOutside ? x1 : x2, startOutside ? y1 : y2);
	}
	for (int64_t k = first; k <= last; k++) {
		// Adding half the steps rounds to the nearest offset. For 10 steps and a minor distance of
		// 3, the offsets run 0, 0, 1, 1, 1, 2, 2, 2, 2, 3, 3.
		const int64_t offset = steps ? (k * minor + steps / 2) / steps : 0;
		const int64_t major = k;
		const int x = static_cast<int>(x1 + sx * (xMajor ? major : offset));
		const int y = static_cast<int>(y1 + sy * (xMajor ? offset : major));
		Point(x, y, color);
	}
}

int axMarkerWindow::MarkerUnderCursor() const {
	const float cx = gui->CursorX();
	const float cy = gui->CursorY();
	// Uses the rectangles that Draw filled in; where two markers overlap, the earlier one in the
	// list wins.
	for (int i = 0; i < markerTimes.Num(); i++) {
		if (markerTimes[i].rect.Contains(cx, cy)) {
			return i;
		}
	}
	return -1;
}

void axMarkerWindow::ShowPreview(const markerData_t &marker) {
	axWindow *desktop = GetDesktop();
	desktop->SetVarInWindow("markerBackground", "background", marker.mat ? marker.mat->GetName() : "");
	desktop->SetVarInWindow("markerBackground", "matcolor", "1 1 1 1");
	desktop->SetVarInWindow("markerBackground", "text", "");
}

void axMarkerWindow::ShowNoPreview() {
	axWindow *desktop = GetDesktop();
	desktop->SetVarInWindow("markerBackground", "matcolor", "0 0 0 0");
	desktop->SetVarInWindow("markerBackground", "text", "No Preview");
}

void axMarkerWindow::ShowPick(int time) {
	axWindow *desktop = GetDesktop();
	// The label takes 3600 units to the minute and 60 to the second, so 5400 reads 01:30.
	desktop->SetVarInWindow("markerText", "text",
		axStr::FormatRotating("Marker set at %.2i:%.2i", time / 3600, (time / 60) % 60));
	desktop->SetVarInWindow("markerText", "visible", "1");
}

const char *axMarkerWindow::HandleEvent(const sysEvent_t *event, bool *) {
	if (event->type != SE_KEY || !event->value2) {
		return "";
	}
	axWindow *desktop = GetDesktop();
	switch (event->value) {
	case K_MOUSE1: {
		desktop->SetVarInWindow("markerText", "text", "");
		const int picked = MarkerUnderCursor();
		if (picked >= 0) {
			const markerData_t &marker = markerTimes[picked];
			currentMarker = picked;
			// The state's currentMarker holds a time, unlike the member of that name, which holds
			// an index.
			gui->SetStateInt("currentMarker", marker.time);
			stopTime = marker.time;
			ShowPick(marker.time);
			desktop->SetVarInWindow("markerBackground", "matcolor", "1 1 1 1");
			desktop->SetVarInWindow("markerBackground", "text", "");
			desktop->SetVarInWindow("markerBackground", "background", marker.mat ? marker.mat->GetName() : "");
		} else {
			currentMarker = -1;
			// Beside the markers the click takes the time that Draw last found under the cursor.
			gui->SetStateInt("currentMarker", currentTime);
			stopTime = currentTime;
			ShowPick(currentTime);
			ShowNoPreview();
		}
		const float pct = gui->GetStateFloat("loadPct");
		const int len = gui->GetStateInt("loadLength");
		// The command is sent only for a time past the given share of the length: with loadLength
		// 1000 and loadPct 0.4, time 500 sends it and 300 does not.
		return stopTime > len * pct ? "cmdDemoGotoMarker" : "";
	}
	case K_MOUSE2:
		stopTime = -1;
		desktop->SetVarInWindow("markerText", "text", "");
		gui->SetStateInt("currentMarker", -1);
		return "cmdDemoGotoMarker";
	case K_SPACE:
		return "cmdDemoPauseFrame";
	default:
		return "";
	}
}

const char *axMarkerWindow::RouteMouseCoords(float xd, float yd) {
	const char *result = axWindow::RouteMouseCoords(xd, yd);
	const int hovered = MarkerUnderCursor();
	// A marker under the cursor is shown first, then the picked one, and with neither the "No
	// Preview" text.
	if (hovered >= 0) {
		ShowPreview(markerTimes[hovered]);
	} else if (currentMarker == -1) {
		ShowNoPreview();
	} else {
		ShowPreview(markerTimes[currentMarker]);
	}
	return result;
}

void axMarkerWindow::Draw(int, float, float) {
	axRectangle r = clientRect;
	int len = gui->GetStateInt("loadLength");
	// The length is a divisor below, so 0 is replaced by 1.
	if (len == 0) {
		len = 1;
	}
	if (numStats > 1) {
		for (int i = 0; i < markerTimes.Num(); i++) {
			markerData_t &marker = markerTimes[i];
			// A width of 0 marks a rectangle not placed yet; once set, it is kept. In a window 640
			// wide starting at 0, time 250 of 1000 lies at 160, and the 16-unit marker starts at
			// 152 to be centred there.
			if (marker.rect.w == 0.0f) {
				marker.rect = axRectangle(r.x + r.w * static_cast<float>(marker.time) / static_cast<float>(len) - 8.0f,
					r.y + r.h - 20.0f, 16.0f, 16.0f);
			}
			dc->DrawMaterial(marker.rect.x, marker.rect.y, marker.rect.w, marker.rect.h, markerMat, markerColor, 1.0f,
				1.0f);
		}
	}
	r.y += 10.0f;
	const float cx = gui->CursorX();
	const float cy = gui->CursorY();
	// The width test also guards the division below.
	if (r.w > 0.0f && cx >= r.x && cx <= r.x + r.w && cy >= r.y && cy <= r.y + r.h) {
		currentTime = axMath::TruncateToInt(static_cast<float>(len) * (cx - r.x) / r.w);
		const axStr label(
			axStr::FormatRotating("%.2i:%.2i", currentTime / 3600, (currentTime / 60) % 60));
		// Within the last 40 units the label goes to the left of the cursor, so that its 40-unit
		// box does not run past the right edge.
		const float labelX = cx > r.x + r.w - 40.0f ? cx - 40.0f : cx;
		dc->DrawTextInRect(label.Text(), 0.25f, 0, axGuiDrawContext::colorWhite,
			axRectangle(labelX, cy - 15.0f, 40.0f, 20.0f), false, -1);
	}
	if (stopTime >= 0 && markerStop) {
		// Starts from the client rectangle again because r was moved down for the cursor test.
		r = clientRect;
		dc->DrawMaterial(r.x + r.w * static_cast<float>(stopTime) / static_cast<float>(len) - 16.0f,
			r.y + (r.h - 32.0f) * 0.5f, 32.0f, 32.0f, markerStop, axVec4(1.0f, 1.0f, 1.0f, 0.65f), 1.0f, 1.0f);
	}
}
