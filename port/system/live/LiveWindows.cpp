// The live intuition and asl over Xlib: the Workbench screen, windows,
// their keys and mouse as messages, pointers and the screen-mode requester.
#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <set>
#include <vector>

#include "port/system/BitMaps.h"
#include "port/system/Tasks.h"
#include "port/system/live/LiveState.h"

namespace aos::live {

namespace {

// The program holds the addresses of window and rastPort inside this record, and both are looked
// up by address. The record must therefore not move while the window is open.
struct liveWindow_t {
	window_t window{};
	rastPort_t rastPort{};
	// Drawing lands here first, and exposed parts are repainted from it. The record owns it, and
	// Resized replaces it.
	bitMap_t *backing = nullptr;
	::Window xwindow = 0;
};

// Found by the address of its screen, like a window, so it must stay in place too.
struct liveScreen_t {
	screen_t screen{};
	::Window xwindow = 0;
};

struct displayState_t {
	Display *display = nullptr;
	// The connection is tried once; after a failure display stays null for the rest of the run.
	bool tried = false;
	Atom deleteWindow = 0;
	// Made when a pointer is first hidden, then shared by all windows.
	Cursor blankCursor = 0;
	screen_t workbench{};
	// Pointers rather than records, so that a growing vector does not move what the program points
	// to.
	std::vector<std::unique_ptr<liveWindow_t>> windows;
	std::vector<std::unique_ptr<liveScreen_t>> screens;
	// The messages made by Post that have not come back. They belong to this back end, and being
	// in this set is what tells them from other messages.
	std::set<message_t *> posted;
};

// Never destroyed: what the program leaves open at its end stays reachable.
displayState_t &State() {
	static displayState_t &state = *new displayState_t;
	return state;
}

// Only compares addresses and never reads the argument, so null or a window already closed simply
// gives null.
liveWindow_t *FindWindow(const window_t *window) {
	for (auto &live : State().windows) {
		if (&live->window == window) {
			return live.get();
		}
	}
	return nullptr;
}

liveWindow_t *FindXWindow(::Window xwindow) {
	for (auto &live : State().windows) {
		if (live->xwindow == xwindow) {
			return live.get();
		}
	}
	return nullptr;
}

// The message lives until ReplyWindowMessage or DropMessages deletes it.
void Post(window_t *window, uint32_t messageClass, uint16_t code, int x, int y) {
	windowMessage_t *message = new windowMessage_t{};
	message->messageClass = messageClass;
	message->code = code;
	message->mouseX = static_cast<int16_t>(x);
	message->mouseY = static_cast<int16_t>(y);
	message->window = window;
	// Entered before it is queued, so that its reply is recognised.
	State().posted.insert(&message->message);
	PutPortMessage(window->userPort, &message->message);
}

struct keyCode_t {
	KeySym symbol;
	uint16_t code;
};

// The X server's keys as our raw key codes.
uint16_t RawKeyOf(KeySym symbol) {
	static const keyCode_t keys[] = {
		{XK_Escape, RAWKEY_ESCAPE}, {XK_grave, RAWKEY_GRAVE}, {XK_minus, RAWKEY_MINUS}, {XK_equal, RAWKEY_EQUALS},
		{XK_BackSpace, RAWKEY_BACKSPACE}, {XK_Tab, RAWKEY_TAB}, {XK_bracketleft, RAWKEY_LEFT_BRACKET},
		{XK_bracketright, RAWKEY_RIGHT_BRACKET}, {XK_backslash, RAWKEY_BACKSLASH}, {XK_Caps_Lock, RAWKEY_CAPS_LOCK},
		{XK_semicolon, RAWKEY_SEMICOLON}, {XK_apostrophe, RAWKEY_APOSTROPHE}, {XK_Return, RAWKEY_RETURN},
		{XK_Shift_L, RAWKEY_LEFT_SHIFT}, {XK_comma, RAWKEY_COMMA}, {XK_period, RAWKEY_PERIOD},
		{XK_slash, RAWKEY_SLASH}, {XK_Shift_R, RAWKEY_RIGHT_SHIFT}, {XK_Control_L, RAWKEY_LEFT_CONTROL},
		{XK_Alt_L, RAWKEY_LEFT_ALT}, {XK_space, RAWKEY_SPACE}, {XK_Alt_R, RAWKEY_RIGHT_ALT},
		{XK_Control_R, RAWKEY_RIGHT_CONTROL}, {XK_Up, RAWKEY_UP}, {XK_Down, RAWKEY_DOWN}, {XK_Left, RAWKEY_LEFT},
		{XK_Right, RAWKEY_RIGHT}, {XK_Delete, RAWKEY_DELETE},
	};
	// Raw codes run along the rows of the keyboard and not through the alphabet: "e" is third in
	// its row and becomes RAWKEY_Q + 2.
	static const char *const letterRows[] = {"qwertyuiop", "asdfghjkl", "zxcvbnm"};
	static const uint16_t letterStarts[] = {RAWKEY_Q, RAWKEY_A, RAWKEY_Z};
	for (const keyCode_t &key : keys) {
		if (key.symbol == symbol) {
			return key.code;
		}
	}
	if (symbol >= XK_F1 && symbol <= XK_F10) {
		// The F keys are consecutive on both sides, so F3 becomes RAWKEY_F1 + 2.
		return static_cast<uint16_t>(RAWKEY_F1 + (symbol - XK_F1));
	}
	if (symbol >= XK_1 && symbol <= XK_9) {
		return static_cast<uint16_t>(RAWKEY_1 + (symbol - XK_1));
	}
	if (symbol == XK_0) {
		return RAWKEY_0;
	}
	for (int row = 0; row < 3; row++) {
		// strchr looks only at the low byte and also finds the closing zero, so a symbol such as
		// 0x161 would pass for "a". The range check rules both out.
		if (const char *at = std::strchr(letterRows[row], static_cast<int>(symbol)); at && symbol >= 'a' && symbol <= 'z') {
			return static_cast<uint16_t>(letterStarts[row] + (at - letterRows[row]));
		}
	}
	return 0;
}

void Resized(liveWindow_t &live, int width, int height) {
	window_t &window = live.window;
	// The X server sends the same event when a window only moves. Stopping here keeps the drawing
	// and posts no message.
	if (width == window.innerWidth && height == window.innerHeight) {
		return;
	}
	window.innerWidth = window.width = static_cast<int16_t>(width);
	window.innerHeight = window.height = static_cast<int16_t>(height);
	// The old picture is lost, and the program has to draw again when it gets the message. The
	// rastport must be given the new bitmap, as it would otherwise point to freed memory.
	DeleteBitMap(live.backing);
	live.backing = NewBitMap(width, height, 24);
	live.rastPort.bitMap = live.backing;
	Post(&window, WINDOW_MSG_NEW_SIZE, 0, 0, 0);
}

void TakeEvent(const XEvent &event) {
	// Events of a custom screen's own window, or of a window already closed, find no record and
	// are dropped.
	liveWindow_t *live = FindXWindow(event.xany.window);
	if (!live) {
		return;
	}
	window_t *window = &live->window;
	switch (event.type) {
	case MotionNotify:
		Post(window, WINDOW_MSG_MOUSE_MOVE, 0, event.xmotion.x, event.xmotion.y);
		break;
	case ButtonPress:
	case ButtonRelease: {
		static const uint16_t downs[] = {BUTTON_SELECT_DOWN, BUTTON_MIDDLE_DOWN, BUTTON_MENU_DOWN};
		static const uint16_t ups[] = {BUTTON_SELECT_UP, BUTTON_MIDDLE_UP, BUTTON_MENU_UP};
		const unsigned button = event.xbutton.button;
		// X numbers the left, middle and right buttons 1 to 3. Higher ones, such as the wheel's,
		// make no message.
		if (button >= 1 && button <= 3) {
			Post(window, WINDOW_MSG_MOUSE_BUTTONS, event.type == ButtonPress ? downs[button - 1] : ups[button - 1],
				event.xbutton.x, event.xbutton.y);
		}
		break;
	}
	case KeyPress:
	case KeyRelease: {
		// A copy, because XLookupKeysym wants a pointer it may write through and the event is
		// const.
		XKeyEvent key = event.xkey;
		// Index 0 is the key without Shift, so "a" and "A" give the same raw code; Shift arrives
		// as a key of its own.
		const uint16_t code = RawKeyOf(XLookupKeysym(&key, 0));
		if (code) {
			Post(window, WINDOW_MSG_RAW_KEY, static_cast<uint16_t>(code | (event.type == KeyRelease ? RAWKEY_RELEASE : 0)),
				key.x, key.y);
		}
		break;
	}
	case ConfigureNotify:
		Resized(*live, event.xconfigure.width, event.xconfigure.height);
		break;
	case Expose:
		// The server does not keep covered parts, so they are sent again from the backing bitmap.
		ShowWindowPixels(window, event.xexpose.x, event.xexpose.y, event.xexpose.width, event.xexpose.height);
		break;
	case ClientMessage:
		// The window manager's close button only posts a message; the window stays until the
		// program calls CloseWindow.
		if (static_cast<Atom>(event.xclient.data.l[0]) == State().deleteWindow) {
			Post(window, WINDOW_MSG_CLOSE, 0, 0, 0);
		}
		break;
	default:
		break;
	}
}

// Empties a port that is about to go. Messages of ours are deleted and leave posted, which would
// otherwise keep them for good; others are only taken off the port.
void DropMessages(msgPort_t *port) {
	while (message_t *message = TakePortMessage(port)) {
		if (State().posted.erase(message)) {
			delete reinterpret_cast<windowMessage_t *>(message);
		}
	}
}

// Waits until the server has mapped the window, so that it can be read.
void WaitForMap(::Window xwindow) {
	Display *display = State().display;
	XEvent event;
	// Blocks until an event arrives, so the caller must already have asked for the mapping, and
	// the window must have selected StructureNotifyMask.
	XWindowEvent(display, xwindow, StructureNotifyMask, &event);
	while (event.type != MapNotify) {
		TakeEvent(event);
		XWindowEvent(display, xwindow, StructureNotifyMask, &event);
	}
}

screen_t *LockPubScreen(const char *name) {
	// A null name means the default public screen, which is Workbench here.
	if ((name && std::strcmp(name, "Workbench") != 0) || !XDisplay()) {
		return nullptr;
	}
	return WorkbenchScreen();
}

// The Workbench screen is never closed, so locks are not counted.
void UnlockPubScreen(const char *, screen_t *) {}

::Window NewXWindow(::Window parent, int left, int top, int width, int height, bool overrideRedirect) {
	Display *display = State().display;
	XSetWindowAttributes attributes{};
	attributes.background_pixel = BlackPixel(display, DefaultScreen(display));
	// Override redirect keeps the window manager from framing or placing the window, which is what
	// makes it borderless.
	attributes.override_redirect = overrideRedirect ? True : False;
	// Only the kinds of event selected here reach TakeEvent, apart from client messages, which
	// need no mask. A new case there needs its mask here.
	attributes.event_mask = ExposureMask | StructureNotifyMask | KeyPressMask | KeyReleaseMask | ButtonPressMask |
		ButtonReleaseMask | PointerMotionMask;
	// Depth and visual come from the parent. ChooseConfig relies on this when it looks for the
	// default visual.
	return XCreateWindow(display, parent, left, top, static_cast<unsigned>(width), static_cast<unsigned>(height), 0,
		CopyFromParent, InputOutput, CopyFromParent, CWBackPixel | CWOverrideRedirect | CWEventMask, &attributes);
}

// A screen of its own is a borderless window over the whole X screen.
screen_t *OpenScreenTagList(const tag_t *tags) {
	// Without the display tag the mode counts as invalid, so the caller has to name the one mode
	// there is.
	if (!XDisplay() || TagValue(tags, SCREEN_DISPLAY_ID, INVALID_MODE_ID) != X_SCREEN_MODE) {
		return nullptr;
	}
	Display *display = State().display;
	auto live = std::make_unique<liveScreen_t>();
	// A copy, so the new screen has the X screen's size but its own address.
	live->screen = *WorkbenchScreen();
	live->xwindow = NewXWindow(DefaultRootWindow(display), 0, 0, live->screen.width, live->screen.height, true);
	XMapRaised(display, live->xwindow);
	WaitForMap(live->xwindow);
	// Taken before the move below empties live; the record itself stays where it is.
	screen_t *screen = &live->screen;
	State().screens.push_back(std::move(live));
	return screen;
}

void CloseScreen(screen_t *screen) {
	auto &screens = State().screens;
	const auto it = std::find_if(screens.begin(), screens.end(), [&](const auto &s) { return &s->screen == screen; });
	// Workbench is not in this list, so closing it does nothing, as with null.
	if (it != screens.end()) {
		XDestroyWindow(State().display, (*it)->xwindow);
		XFlush(State().display);
		screens.erase(it);
	}
}

window_t *OpenWindowTagList(const tag_t *tags) {
	if (!XDisplay()) {
		return nullptr;
	}
	displayState_t &state = State();
	Display *display = state.display;
	// Made first, so that a failure leaves no X window to undo.
	msgPort_t *port = NewPort();
	if (!port) {
		return nullptr;
	}
	// X refuses a window without width or height, so both are held between 1 and 2048.
	const int width = std::clamp(static_cast<int>(TagValue(tags, WINDOW_INNER_WIDTH, 100)), 1, 2048);
	const int height = std::clamp(static_cast<int>(TagValue(tags, WINDOW_INNER_HEIGHT, 100)), 1, 2048);
	// Tags hold unsigned values; the signed step brings back a position left of or above the
	// origin, such as -20.
	const int left = static_cast<int>(static_cast<intptr_t>(TagValue(tags, WINDOW_LEFT, 0)));
	const int top = static_cast<int>(static_cast<intptr_t>(TagValue(tags, WINDOW_TOP, 0)));
	screen_t *screen = reinterpret_cast<screen_t *>(TagValue(tags, WINDOW_SCREEN, 0));
	::Window parent = DefaultRootWindow(display);
	// A window on a custom screen becomes a child of that screen's X window, as it would otherwise
	// lie beneath it. For Workbench or no screen, the root stays the parent.
	for (auto &custom : state.screens) {
		if (&custom->screen == screen) {
			parent = custom->xwindow;
		}
	}
	const bool borderless = TagValue(tags, WINDOW_BORDERLESS, 0) != 0;
	auto live = std::make_unique<liveWindow_t>();
	live->xwindow = NewXWindow(parent, left, top, width, height, borderless);
	// Without this the window manager would close the program's connection to the server instead
	// of sending the event that TakeEvent turns into a message.
	XSetWMProtocols(display, live->xwindow, &state.deleteWindow, 1);
	if (const char *title = reinterpret_cast<const char *>(TagValue(tags, WINDOW_TITLE, 0))) {
		XStoreName(display, live->xwindow, title);
	}
	XSizeHints hints{};
	// USPosition asks the window manager to respect the position given. Equal minimum and maximum
	// sizes make a window that cannot be resized.
	hints.flags = USPosition | PMinSize | PMaxSize;
	hints.x = left;
	hints.y = top;
	hints.min_width = static_cast<int>(TagValue(tags, WINDOW_MIN_WIDTH, 1));
	hints.min_height = static_cast<int>(TagValue(tags, WINDOW_MIN_HEIGHT, 1));
	hints.max_width = static_cast<int>(TagValue(tags, WINDOW_MAX_WIDTH, 2048));
	hints.max_height = static_cast<int>(TagValue(tags, WINDOW_MAX_HEIGHT, 2048));
	XSetWMNormalHints(display, live->xwindow, &hints);
	XMapRaised(display, live->xwindow);
	// What is drawn into an unmapped window is lost, so the program gets the window only once it
	// is on the screen.
	WaitForMap(live->xwindow);

	window_t &window = live->window;
	window.left = static_cast<int16_t>(left);
	window.top = static_cast<int16_t>(top);
	window.width = window.innerWidth = static_cast<int16_t>(width);
	window.height = window.innerHeight = static_cast<int16_t>(height);
	window.userPort = port;
	window.screen = screen ? screen : WorkbenchScreen();
	live->backing = NewBitMap(width, height, 24);
	live->rastPort.bitMap = live->backing;
	window.rastPort = &live->rastPort;
	window_t *opened = &live->window;
	// From here on events find the window. Those taken during the wait above found no record and
	// made no messages.
	state.windows.push_back(std::move(live));
	return opened;
}

void CloseWindow(window_t *window) {
	auto &windows = State().windows;
	const auto it = std::find_if(windows.begin(), windows.end(), [&](const auto &w) { return &w->window == window; });
	// A null window, or one already closed, is ignored.
	if (it == windows.end()) {
		return;
	}
	// The messages must go before their port, and both before the record, since userPort is read
	// from inside it.
	DropMessages(window->userPort);
	DisposePort(window->userPort);
	XDestroyWindow(State().display, (*it)->xwindow);
	XFlush(State().display);
	DeleteBitMap((*it)->backing);
	// Frees the record that window points into, so this has to be the last step.
	windows.erase(it);
}

void ActivateWindow(window_t *window) {
	if (liveWindow_t *live = FindWindow(window)) {
		XRaiseWindow(State().display, live->xwindow);
	}
}

// Null brings back the normal pointer. An image only hides it: its pixels are not used.
void SetWindowPointer(window_t *window, const pointerImage_t *image) {
	liveWindow_t *live = FindWindow(window);
	if (!live) {
		return;
	}
	displayState_t &state = State();
	if (!image) {
		XUndefineCursor(state.display, live->xwindow);
		return;
	}
	// The cursor is one pixel with an empty mask, so nothing is drawn. The server does not need
	// the pixmap once the cursor exists.
	if (!state.blankCursor) {
		static const char empty[8] = {};
		const Pixmap pixmap = XCreateBitmapFromData(state.display, live->xwindow, empty, 1, 1);
		XColor black{};
		state.blankCursor = XCreatePixmapCursor(state.display, pixmap, pixmap, &black, &black, 0, 0);
		XFreePixmap(state.display, pixmap);
	}
	XDefineCursor(state.display, live->xwindow, state.blankCursor);
}

screenModeRequester_t *AllocAslRequest(uint32_t, const tag_t *) {
	return new screenModeRequester_t{};
}

// The requester chooses the X screen's mode without asking.
bool AslRequest(screenModeRequester_t *request, const tag_t *) {
	if (!XDisplay()) {
		return false;
	}
	request->modeId = X_SCREEN_MODE;
	request->width = static_cast<uint32_t>(WorkbenchScreen()->width);
	request->height = static_cast<uint32_t>(WorkbenchScreen()->height);
	request->depth = 24;
	return true;
}

void FreeAslRequest(screenModeRequester_t *request) {
	delete request;
}

}

Display *XDisplay() {
	displayState_t &state = State();
	if (!state.tried) {
		// Set before the attempt, so a missing X server is not asked again at each call.
		state.tried = true;
		state.display = XOpenDisplay(nullptr);
		if (state.display) {
			state.deleteWindow = XInternAtom(state.display, "WM_DELETE_WINDOW", False);
			const int screen = DefaultScreen(state.display);
			// Filled in once, at connection. Later changes of the X screen's size are not
			// followed.
			state.workbench.width = DisplayWidth(state.display, screen);
			state.workbench.height = DisplayHeight(state.display, screen);
			state.workbench.viewPort = viewPort_t{state.workbench.width, state.workbench.height};
		}
	}
	return state.display;
}

::Window XWindowOf(const window_t *window) {
	const liveWindow_t *live = FindWindow(window);
	return live ? live->xwindow : 0;
}

screen_t *WorkbenchScreen() {
	// Called for its side effect of filling in the size. The result is never null, but without an
	// X server width and height stay 0.
	XDisplay();
	return &State().workbench;
}

void PumpWindowEvents() {
	// Reads the stored display instead of calling XDisplay, so a program that only looks at its
	// signals does not open a connection.
	Display *display = State().display;
	if (!display) {
		return;
	}
	// XPending also sends requests still waiting. XNextEvent would block on an empty queue, so it
	// runs only when an event is there.
	while (XPending(display)) {
		XEvent event;
		XNextEvent(display, &event);
		TakeEvent(event);
	}
}

bool ReplyWindowMessage(message_t *message) {
	// Looks the message up and removes it in one step. When it is not ours, it is left untouched
	// for the caller to pass on.
	if (!State().posted.erase(message)) {
		return false;
	}
	// The cast relies on message being the first member of windowMessage_t, so that both have the
	// same address.
	delete reinterpret_cast<windowMessage_t *>(message);
	return true;
}

// Goes by address, so drawing through a copy of a window's rastport changes the bitmap but does
// not show it.
window_t *WindowOfRastPort(const rastPort_t *port) {
	for (auto &live : State().windows) {
		if (&live->rastPort == port) {
			return &live->window;
		}
	}
	return nullptr;
}

void ShowWindowPixels(window_t *window, int x, int y, int width, int height) {
	liveWindow_t *live = FindWindow(window);
	if (!live) {
		return;
	}
	Display *display = State().display;
	bitMap_t *backing = live->backing;
	x = std::max(0, x);
	y = std::max(0, y);
	// Keeps XPutImage inside the backing bitmap: at x 600 in a bitmap 640 wide, a width of 100
	// becomes 40.
	width = std::min(width, backing->width - x);
	height = std::min(height, backing->height - y);
	if (width <= 0 || height <= 0) {
		return;
	}
	const int screen = DefaultScreen(display);
	// The image only describes the backing's pixels and copies nothing. A pixel is one 32-bit
	// word, so a row takes wordsPerRow * 4 bytes.
	XImage *image = XCreateImage(display, DefaultVisual(display, screen), static_cast<unsigned>(DefaultDepth(display, screen)),
		ZPixmap, 0, reinterpret_cast<char *>(backing->pixels), static_cast<unsigned>(backing->width),
		static_cast<unsigned>(backing->height), 32, backing->wordsPerRow * 4);
	if (!image) {
		return;
	}
	XPutImage(display, live->xwindow, DefaultGC(display, screen), image, x, y, x, y, static_cast<unsigned>(width),
		static_cast<unsigned>(height));
	// XDestroyImage would free the pixels as well, but they belong to the backing bitmap, so they
	// are detached first.
	image->data = nullptr;
	XDestroyImage(image);
	// Sends the picture now; otherwise it could wait in Xlib's buffer until events are next read.
	XFlush(display);
}

intuitionIFace_t intuitionInterface = AOS_INTERFACE(intuitionIFace_t, AOS_INTUITION_ENTRIES);

aslIFace_t aslInterface = AOS_INTERFACE(aslIFace_t, AOS_ASL_ENTRIES);

}
