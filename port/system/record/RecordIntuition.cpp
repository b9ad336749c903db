// The recording intuition, graphics and asl: screens, windows, posted
// messages, tracked bitmaps, display modes, drawn texts and the requester.
#include <algorithm>
#include <cstring>
#include <set>

#include "port/system/BitMaps.h"
#include "port/system/Tasks.h"
#include "port/system/record/RecordState.h"

namespace aos::record {

namespace {

// Answers the window, screen, drawing and requester calls without a display, keeping what they
// create in one shared state. Most functions first pass the call to Note, which records it and may
// order a planned failure, then act on plain structures. PostWindowMessage plays the part of the
// system: it queues a message on a window's port, and ReplyWindowMessage takes it back and frees
// it. Bitmaps and posted messages are raw pointers whose sets own them, so creating and freeing
// has to go through the tracking helpers. ResetIntuition frees whatever is left and sets up the
// workbench and display modes.
struct windowRecord_t {
	window_t window{};
	rastPort_t rastPort{};
	bitMap_t *bitMap = nullptr;
};

// The lock is not recursive: helpers such as NewTrackedBitMap and DropMessages touch the sets
// without taking it, so their callers must already hold it. Opened takes the recorder's own lock
// inside this one, so recorder code must not call in here while holding its lock.
struct intuitionState_t {
	std::mutex lock;
	screen_t workbench{};
	std::vector<std::unique_ptr<windowRecord_t>> windows;
	std::vector<std::unique_ptr<screen_t>> screens;
	// Holds the maps from AllocBitMap and the backing map of each open window; windowRecord_t's
	// destructor does not free its map.
	std::set<bitMap_t *> bitMaps;
	// Points at the message member of each windowMessage_t not yet replied to or dropped. The
	// casts back to windowMessage_t need that member to stay first.
	std::set<message_t *> posted;
	std::vector<std::unique_ptr<screenModeRequester_t>> requesters;
	int replied = 0;
	std::vector<std::string> texts;
	std::vector<displayMode_t> modes;
};

intuitionState_t &State() {
	static intuitionState_t state;
	return state;
}

// A size no machine of the target's would allocate.
constexpr uint32_t LARGEST_SIDE = 8192;

// Bitmaps the back end keeps track of, so that a reset frees them all.
bitMap_t *NewTrackedBitMap(uint32_t width, uint32_t height, uint32_t depth) {
	bitMap_t *map = NewBitMap(width, height, depth);
	State().bitMaps.insert(map);
	return map;
}

void DeleteTrackedBitMap(bitMap_t *map) {
	State().bitMaps.erase(map);
	DeleteBitMap(map);
}

// The result points into the mode list, so it lasts only until that list is changed or reset. An
// unknown id gives null.
const displayMode_t *FindMode(uint32_t id) {
	for (const displayMode_t &mode : State().modes) {
		if (mode.id == id) {
			return &mode;
		}
	}
	return nullptr;
}

// Empties the port before it is disposed of. Only messages found in the posted set are deleted,
// since only those are known to come from PostWindowMessage.
void DropMessages(msgPort_t *port) {
	while (message_t *message = TakePortMessage(port)) {
		if (State().posted.erase(message)) {
			delete reinterpret_cast<windowMessage_t *>(message);
		}
	}
}

screen_t *LockPubScreen(const char *name) {
	const bool fails = Note("LockPubScreen", {}, nullptr, name ? name : "");
	// Null and "Workbench" both mean the one built-in screen; other names are refused, though the
	// call has been noted by then.
	if (fails || (name && std::strcmp(name, "Workbench") != 0)) {
		return nullptr;
	}
	return &State().workbench;
}

void UnlockPubScreen(const char *name, screen_t *screen) {
	Note("UnlockPubScreen", {Address(screen)}, nullptr, name ? name : "");
}

screen_t *OpenScreenTagList(const tag_t *tags) {
	if (Note("OpenScreenTagList", {}, tags)) {
		return nullptr;
	}
	// Explicit sizes win over the mode's, and the mode's over 640x480. With mode 0x00021000 and
	// only SCREEN_WIDTH 400 given, the screen is 400x600.
	const displayMode_t *mode = FindMode(static_cast<uint32_t>(TagValue(tags, SCREEN_DISPLAY_ID, INVALID_MODE_ID)));
	auto screen = std::make_unique<screen_t>();
	screen->width = static_cast<int32_t>(TagValue(tags, SCREEN_WIDTH, mode ? mode->width : 640));
	screen->height = static_cast<int32_t>(TagValue(tags, SCREEN_HEIGHT, mode ? mode->height : 480));
	screen->viewPort = viewPort_t{screen->width, screen->height};
	screen_t *opened = screen.get();
	std::lock_guard<std::mutex> guard(State().lock);
	State().screens.push_back(std::move(screen));
	Opened("screen", 1);
	return opened;
}

void CloseScreen(screen_t *screen) {
	Note("CloseScreen", {Address(screen)});
	std::lock_guard<std::mutex> guard(State().lock);
	auto &screens = State().screens;
	// A pointer that is not in the list changes neither the list nor the open count.
	const auto it = std::find_if(screens.begin(), screens.end(), [&](const auto &s) { return s.get() == screen; });
	if (it != screens.end()) {
		screens.erase(it);
		Opened("screen", -1);
	}
}

window_t *OpenWindowTagList(const tag_t *tags) {
	const char *title = reinterpret_cast<const char *>(TagValue(tags, WINDOW_TITLE, 0));
	if (Note("OpenWindowTagList", {}, tags, title ? title : "")) {
		return nullptr;
	}
	msgPort_t *port = NewPort();
	if (!port) {
		return nullptr;
	}
	auto record = std::make_unique<windowRecord_t>();
	window_t &window = record->window;
	const bool borderless = TagValue(tags, WINDOW_BORDERLESS, 0) != 0;
	window.borderLeft = borderless ? 0 : 4;
	window.borderTop = borderless ? 0 : 20;
	window.borderRight = borderless ? 0 : 4;
	window.borderBottom = borderless ? 0 : 4;
	window.innerWidth = static_cast<int16_t>(TagValue(tags, WINDOW_INNER_WIDTH, 100));
	window.innerHeight = static_cast<int16_t>(TagValue(tags, WINDOW_INNER_HEIGHT, 100));
	// The outer size is the inner size plus borders: the default 100x100 becomes 108x124 with
	// borders and stays 100x100 without. The window's bitmap takes the outer size.
	window.width = static_cast<int16_t>(window.innerWidth + window.borderLeft + window.borderRight);
	window.height = static_cast<int16_t>(window.innerHeight + window.borderTop + window.borderBottom);
	window.left = static_cast<int16_t>(TagValue(tags, WINDOW_LEFT, 0));
	window.top = static_cast<int16_t>(TagValue(tags, WINDOW_TOP, 0));
	window.screen = reinterpret_cast<screen_t *>(TagValue(tags, WINDOW_SCREEN, 0));
	if (!window.screen) {
		window.screen = &State().workbench;
	}
	window.userPort = port;
	std::lock_guard<std::mutex> guard(State().lock);
	record->bitMap = NewTrackedBitMap(window.width, window.height, 24);
	record->rastPort.bitMap = record->bitMap;
	// This points into the record itself, which works because the record lives on the heap and
	// stays put when the vector of owners grows.
	window.rastPort = &record->rastPort;
	window_t *opened = &record->window;
	State().windows.push_back(std::move(record));
	Opened("window", 1);
	return opened;
}

void CloseWindow(window_t *window) {
	Note("CloseWindow", {Address(window)});
	std::lock_guard<std::mutex> guard(State().lock);
	auto &windows = State().windows;
	const auto it = std::find_if(windows.begin(), windows.end(), [&](const auto &w) { return &w->window == window; });
	if (it == windows.end()) {
		return;
	}
	// Messages go before the port that holds them, and the bitmap before the record that knows it.
	// A message already taken from the port but not replied to stays in the posted set until its
	// reply or a reset.
	DropMessages(window->userPort);
	DisposePort(window->userPort);
	DeleteTrackedBitMap((*it)->bitMap);
	windows.erase(it);
	Opened("window", -1);
}

void ActivateWindow(window_t *window) {
	Note("ActivateWindow", {Address(window)});
}

void SetWindowPointer(window_t *window, const pointerImage_t *image) {
	if (image) {
		Note("SetWindowPointer", {Address(window), image->width, image->height, image->offsetX, image->offsetY});
	} else {
		Note("SetWindowPointer", {Address(window)});
	}
}

bitMap_t *AllocBitMap(uint32_t width, uint32_t height, uint32_t depth, uint32_t flags, const bitMap_t *friendMap) {
	// Note stands first in the condition so that a call with a refused size is still recorded and
	// counted. A side of 8192 passes, 8193 does not.
	if (Note("AllocBitMap", {width, height, depth, flags, friendMap ? 1 : 0}) || width == 0 || height == 0 ||
		width > LARGEST_SIDE || height > LARGEST_SIDE) {
		return nullptr;
	}
	std::lock_guard<std::mutex> guard(State().lock);
	Opened("bitmap", 1);
	return NewTrackedBitMap(width, height, depth);
}

void FreeBitMap(bitMap_t *map) {
	Note("FreeBitMap", {Address(map)});
	std::lock_guard<std::mutex> guard(State().lock);
	// Null, or a map no longer tracked, leaves the open count alone.
	if (map && State().bitMaps.count(map)) {
		DeleteTrackedBitMap(map);
		Opened("bitmap", -1);
	}
}

void InitRastPort(rastPort_t *port) {
	Note("InitRastPort");
	*port = rastPort_t{};
	port->foregroundPen = 1;
}

void SetAPen(rastPort_t *port, uint8_t pen) {
	Note("SetAPen", {pen});
	port->foregroundPen = pen;
}

void SetBPen(rastPort_t *port, uint8_t pen) {
	Note("SetBPen", {pen});
	port->backgroundPen = pen;
}

void SetDrMd(rastPort_t *port, uint8_t mode) {
	Note("SetDrMd", {mode});
	port->drawMode = mode;
}

void Move(rastPort_t *port, int16_t x, int16_t y) {
	Note("Move", {x, y});
	port->x = x;
	port->y = y;
}

void Text(rastPort_t *port, const char *text, uint16_t count) {
	// The text comes with a length and needs no terminator, so it is copied by count. No pixels
	// change; the string is kept for DrawnTexts.
	const std::string drawn(text, count);
	Note("Text", {port->x, port->y, Address(port->bitMap)}, nullptr, drawn);
	std::lock_guard<std::mutex> guard(State().lock);
	State().texts.push_back(drawn);
}

void BltBitMapRastPort(const bitMap_t *source, int16_t sourceX, int16_t sourceY, rastPort_t *destination,
	int16_t destinationX, int16_t destinationY, int16_t width, int16_t height, uint8_t minterm) {
	// The minterm is recorded but plays no part in the copy.
	Note("BltBitMapRastPort", {Address(source), sourceX, sourceY, destinationX, destinationY, width, height, minterm});
	if (!source || !destination || !destination->bitMap) {
		return;
	}
	CopyBitMap(source, sourceX, sourceY, destination->bitMap, destinationX, destinationY, width, height);
}

uint32_t BestModeID(const tag_t *tags) {
	if (Note("BestModeID", {}, tags)) {
		return INVALID_MODE_ID;
	}
	const int64_t width = static_cast<int64_t>(TagValue(tags, BEST_MODE_NOMINAL_WIDTH, 0));
	const int64_t height = static_cast<int64_t>(TagValue(tags, BEST_MODE_NOMINAL_HEIGHT, 0));
	const int64_t depth = static_cast<int64_t>(TagValue(tags, BEST_MODE_DEPTH, 0));
	const displayMode_t *best = nullptr;
	for (const displayMode_t &mode : State().modes) {
		// Picks the smallest area that meets every wish; a missing wish is 0 and rules nothing
		// out. With the reset modes, 700x500 at depth 24 skips 640x480 and takes 800x600 (480000
		// pixels) over 1024x768 (786432). On equal areas the earlier mode stays.
		if (mode.width >= width && mode.height >= height && mode.depth >= depth &&
			(!best || int(mode.width) * mode.height < int(best->width) * best->height)) {
			best = &mode;
		}
	}
	return best ? best->id : INVALID_MODE_ID;
}

displayInfo_t *FindDisplayInfo(uint32_t modeId) {
	Note("FindDisplayInfo", {modeId});
	// The handle is really a pointer to the list's displayMode_t, which GetDisplayInfoData casts
	// back. It must not be used after the mode list changes.
	return reinterpret_cast<displayInfo_t *>(const_cast<displayMode_t *>(FindMode(modeId)));
}

uint32_t GetDisplayInfoData(displayInfo_t *handle, void *buffer, uint32_t size, uint32_t kind, uint32_t modeId) {
	if (Note("GetDisplayInfoData", {kind, modeId})) {
		return 0;
	}
	// A handle takes precedence, and modeId is looked up only without one. The result is the
	// number of bytes written, or 0 for an unknown mode or kind, or a buffer too small.
	const displayMode_t *mode = handle ? reinterpret_cast<const displayMode_t *>(handle) : FindMode(modeId);
	if (!mode) {
		return 0;
	}
	if (kind == DISPLAY_INFO_NAME && size >= sizeof(displayNameInfo_t)) {
		displayNameInfo_t info{};
		std::strncpy(info.name, mode->name.c_str(), sizeof(info.name) - 1);
		std::memcpy(buffer, &info, sizeof(info));
		return sizeof(info);
	}
	if (kind == DISPLAY_INFO_DIMENSIONS && size >= sizeof(displayDimensionInfo_t)) {
		displayDimensionInfo_t info{};
		info.maxDepth = mode->depth;
		// The rectangle's far edges are inclusive, so 640x480 is reported as 0, 0, 639, 479.
		info.nominal = displayRect_t{0, 0, static_cast<int16_t>(mode->width - 1), static_cast<int16_t>(mode->height - 1)};
		std::memcpy(buffer, &info, sizeof(info));
		return sizeof(info);
	}
	return 0;
}

// Moves the recorded clock to the next frame instead of sleeping. At 1000000000 the frame number
// is 60000, so the next begins at 60001 * 1000000 / 60 = 1000016666 after truncation, and the
// added 1 makes it 1000016667. Without that 1, the clock would still count as inside frame 60000
// and the next wait would be 0.
void WaitBOVP(viewPort_t *view) {
	const uint64_t now = ClockMicros();
	// The next frame of a 60 Hz display.
	const uint64_t next = ((now * 60 / 1000000) + 1) * 1000000 / 60 + 1;
	Note("WaitBOVP", {Address(view), static_cast<int64_t>(next - now)});
	AdvanceClock(next - now);
}

screenModeRequester_t *AllocAslRequest(uint32_t type, const tag_t *tags) {
	if (Note("AllocAslRequest", {type}, tags)) {
		return nullptr;
	}
	std::lock_guard<std::mutex> guard(State().lock);
	State().requesters.push_back(std::make_unique<screenModeRequester_t>());
	Opened("screen-mode requester", 1);
	return State().requesters.back().get();
}

// The script set through ScreenModeRequester stands in for the user. A refusal sets the script's
// IoErr code and leaves the request untouched; a chosen mode missing from the list leaves width
// and height as they were.
bool AslRequest(screenModeRequester_t *request, const tag_t *tags) {
	Note("AslRequest", {}, tags);
	const screenModeScript_t &script = ScreenModeRequester();
	if (!script.choose) {
		SetIoErr(script.ioErr);
		return false;
	}
	request->modeId = script.modeId;
	request->depth = script.depth;
	if (const displayMode_t *mode = FindMode(script.modeId)) {
		request->width = mode->width;
		request->height = mode->height;
	}
	return true;
}

void FreeAslRequest(screenModeRequester_t *request) {
	Note("FreeAslRequest", {Address(request)});
	std::lock_guard<std::mutex> guard(State().lock);
	auto &requesters = State().requesters;
	const auto it = std::find_if(requesters.begin(), requesters.end(), [&](const auto &r) { return r.get() == request; });
	if (it != requesters.end()) {
		requesters.erase(it);
		Opened("screen-mode requester", -1);
	}
}

}

// The functions above are local to this file, so other files reach them through the three
// interface objects defined here.
intuitionIFace_t intuitionInterface = AOS_INTERFACE(intuitionIFace_t, AOS_INTUITION_ENTRIES);

graphicsIFace_t graphicsInterface = AOS_INTERFACE(graphicsIFace_t, AOS_GRAPHICS_ENTRIES);

aslIFace_t aslInterface = AOS_INTERFACE(aslIFace_t, AOS_ASL_ENTRIES);

// Open counts are not adjusted here, because Reset clears them before calling this.
void ResetIntuition() {
	intuitionState_t &state = State();
	std::lock_guard<std::mutex> guard(state.lock);
	for (auto &record : state.windows) {
		DropMessages(record->window.userPort);
		DisposePort(record->window.userPort);
	}
	state.windows.clear();
	state.screens.clear();
	// Walks a copy, since DeleteTrackedBitMap erases from the set being emptied. Maps of windows
	// that were still open are freed here too.
	for (bitMap_t *map : std::set<bitMap_t *>(state.bitMaps)) {
		DeleteTrackedBitMap(map);
	}
	// What remains are messages taken from a port but never replied to; DropMessages has already
	// removed the queued ones.
	for (message_t *message : state.posted) {
		delete reinterpret_cast<windowMessage_t *>(message);
	}
	state.posted.clear();
	state.requesters.clear();
	state.replied = 0;
	state.texts.clear();
	state.workbench = screen_t{};
	state.workbench.width = 1024;
	state.workbench.height = 768;
	state.workbench.viewPort = viewPort_t{1024, 768};
	state.modes = {
		{0x00011000, "RECORD:640x480", 640, 480, 32},
		{0x00021000, "RECORD:800x600", 800, 600, 32},
		{0x00031000, "RECORD:1024x768", 1024, 768, 32},
		{0x00041000, "RECORD:1280x1024", 1280, 1024, 32},
	};
}

// Hands out the live list, so a change shows at once in later mode queries and may invalidate
// handles from FindDisplayInfo.
std::vector<displayMode_t> &DisplayModes() {
	return State().modes;
}

void PostWindowMessage(window_t *window, uint32_t messageClass, uint16_t code, int16_t x, int16_t y) {
	windowMessage_t *message = new windowMessage_t{};
	message->messageClass = messageClass;
	message->code = code;
	message->mouseX = x;
	message->mouseY = y;
	message->window = window;
	{
		std::lock_guard<std::mutex> guard(State().lock);
		// Must come before the message reaches the port: a task that replies at once would
		// otherwise find it untracked and get false.
		State().posted.insert(&message->message);
	}
	PutPortMessage(window->userPort, &message->message);
}

// Frees the message, so the caller must not touch it after true. Messages dropped by closing a
// window do not add to the replied count.
bool ReplyWindowMessage(message_t *message) {
	std::lock_guard<std::mutex> guard(State().lock);
	if (!State().posted.erase(message)) {
		return false;
	}
	State().replied++;
	delete reinterpret_cast<windowMessage_t *>(message);
	return true;
}

int RepliedMessages() {
	std::lock_guard<std::mutex> guard(State().lock);
	return State().replied;
}

std::vector<std::string> DrawnTexts() {
	std::lock_guard<std::mutex> guard(State().lock);
	return State().texts;
}

}
