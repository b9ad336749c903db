// Loaded GUIs and their manager: the window tree and state of each, its
// events, drawing and activation, and the cache the manager keeps.
#include "framework/services/UserInterface.h"

#include <cstdlib>

#include "framework/CVarSystem.h"
#include "framework/CmdSystem.h"
#include "framework/Common.h"
#include "framework/KeyInput.h"
#include "framework/decl/DeclManager.h"
#include "framework/filesystem/File.h"
#include "framework/filesystem/FileSystem.h"
#include "framework/session/Session.h"
#include "gui/UserInterfaceLocal.h"
#include "gui/Window.h"
#include "gui/WindowParseState.h"
#include "lib/text/CmdArgs.h"
#include "lib/text/Parser.h"
#include "platform/Input.h"
#include "renderer/material/Material.h"
#include "framework/services/RenderSystem.h"

// Loads GUI files into window trees, passes time, events and drawing on to the desktop at the root
// of each, and keeps the loaded GUIs in a list owned by the manager. InitFromFile is the common
// path: FindGui, Touch and Reload all go through it, and a successful load enters the GUI into
// that list by itself. Around a level load, reference counts are cleared and GUIs that stay
// unreferenced are deleted. Init has to come before drawing, as it sets up the shared drawing
// context and the screen rectangle used as clip.
axUserInterfaceManagerLocal uiManagerLocal;

// User interface.

axUserInterfaceLocal::axUserInterfaceLocal() : state() {}

axUserInterfaceLocal::~axUserInterfaceLocal() {
	// The tree goes first: its windows still reach the state and this
	// object while they are freed.
	axWindow *tree = desktop;
	// With desktop already null, a ForgetWindow call made during the deletion does not touch the
	// focus or capture fields of the dying tree.
	desktop = nullptr;
	delete tree;
	uiManagerLocal.ForgetDemoGui(this);
}

// Clears the pointers this GUI and its desktop hold to a window, so that none is left dangling
// once the window is freed. The desktop itself is skipped in the second part because its fields go
// away with it.
void axUserInterfaceLocal::ForgetWindow(const axWindow *w) {
	if (keyBindTarget == w) {
		keyBindTarget = nullptr;
	}
	if (desktop && desktop != w) {
		if (desktop->focusChild == w) {
			desktop->focusChild = nullptr;
		}
		if (desktop->capturingChild == w) {
			desktop->capturingChild = nullptr;
		}
	}
}

const char *axUserInterfaceLocal::Comment() const { return desktop ? desktop->GetComment() : ""; }

int axUserInterfaceLocal::GetStateInt(const char *varName, const char *defaultString) const {
	return atoi(GetStateString(varName, defaultString));
}

float axUserInterfaceLocal::GetStateFloat(const char *varName, const char *defaultString) const {
	return static_cast<float>(atof(GetStateString(varName, defaultString)));
}

// Returns false for an unreadable file, but still leaves a usable desktop that shows the error. A
// null or empty path changes nothing. Without rebuild, an existing desktop is kept and parsed into
// again.
bool axUserInterfaceLocal::InitFromFile(const char *qpath, bool rebuild) {
	if (!qpath || !qpath[0]) {
		return false;
	}
	// Redraw does nothing while this is set, so a half-parsed tree is not drawn. Both later exits
	// have to clear it.
	loading = true;
	if (rebuild || !desktop) {
		axWindow *old = desktop;
		desktop = nullptr;
		delete old;
		desktop = new axWindow(this);
	}
	guiFile = qpath;
	state.Set("text", "Test Text!");

	axParser src(LEXER_ERRORS_AS_WARNINGS | LEXER_NO_STRING_JOIN | LEXER_BACKSLASH_JOIN | LEXER_LONG_LITERALS);
	void *buffer = nullptr;
	// The read also stores the file's timestamp, which Reload compares to find changed files.
	const int length = axLib::fileSystem->ReadFile(qpath, &buffer, &fileTimestamp);
	if (buffer) {
		src.loadMemory(static_cast<const char *>(buffer), length, qpath);
	}
	if (src.IsLoaded()) {
		GUI_ResetParseNesting();
		axToken token;
		bool defined = false;
		// Tokens outside a windowDef are passed over, and each windowDef at this level is parsed
		// into the same desktop.
		while (src.ReadToken(&token)) {
			if (!token.CompareNoCase("windowDef")) {
				defined = true;
				desktop->SetDC(uiManagerLocal.GetDC());
				if (desktop->Parse(&src, rebuild)) {
					desktop->SetFlag(WINDOW_DESKTOP);
					desktop->ResolveParameters();
				}
			}
		}
		// Without a window the desktop is empty and draws nothing at all.
		if (!defined) {
			const char *why = src.GetLastError()[0] ? src.GetLastError() : "it defines no window";
			axLib::common->Printf("file %s, line %d: %s; the gui is empty\n", qpath, src.GetLineNum(), why);
		}
		// The parser was loaded from this buffer, so it lets go of its source before the memory is
		// freed.
		src.FreeSource();
		axLib::fileSystem->FreeFile(buffer);
		state.Set("name", qpath);
		interactive = desktop->IsInteractive();
		// An empty GUI gets here too: a file that was read counts as loaded even if it defines no
		// window. Loading again adds no second entry, since AddToCache looks for the same object
		// first.
		uiManagerLocal.AddToCache(this);
		loading = false;
		return true;
	}

	if (buffer) {
		axLib::fileSystem->FreeFile(buffer);
	}
	desktop->SetDC(uiManagerLocal.GetDC());
	desktop->SetFlag(WINDOW_DESKTOP);
	desktop->name = "Desktop";
	desktop->text.Set(axStr::FormatRotating("Invalid GUI: %s", qpath));
	desktop->rect.Assign(axRectangle(0.0f, 0.0f, 640.0f, 480.0f));
	desktop->drawRect = desktop->rect.Value();
	desktop->foreColor.Assign(axVec4(1.0f, 1.0f, 1.0f, 1.0f));
	desktop->backColor.Assign(axVec4(0.0f, 0.0f, 0.0f, 1.0f));
	desktop->SetupFromState();
	// The user sees why the "Invalid GUI" desktop stands in.
	axLib::common->Printf("Couldn't load gui: '%s'\n", qpath);
	loading = false;
	return false;
}

const char *axUserInterfaceLocal::HandleEvent(const sysEvent_t *event, int eventTime, bool *updateVisuals) {
	time = eventTime;
	// While a window waits for a key binding, the next key press goes straight to it, past the
	// desktop's normal routing. The target is cleared afterwards, so it takes one press only.
	if (keyBindTarget && event->type == SE_KEY && event->value2 == 1) {
		axWindow *target = keyBindTarget;
		const char *result = target->HandleEvent(event, updateVisuals);
		keyBindTarget = nullptr;
		return result;
	}
	if (event->type == SE_MOUSE) {
		float xScale = 1.0f;
		float yScale = 1.0f;
		// Mouse movement is scaled from pixels to the 640 x 480 virtual screen for menus held to
		// 4:3. At 1920 x 1080 the menu is 1440 pixels wide, so both scales are 640 / 1440 = 480 /
		// 1080, about 0.444. At 1280 x 1024 the aspect is 1.25, which gives 0.5 across and about
		// 0.469 down. Below 1.24 the width sets both scales.
		if (cvarSystem->GetCVarBool("r_scaleMenusTo43") && (!desktop || (desktop->GetFlags() & WINDOW_MENUGUI))) {
			const float w = static_cast<float>(renderSystem->GetScreenWidth());
			const float h = static_cast<float>(renderSystem->GetScreenHeight());
			if (w > 0.0f && h > 0.0f) {
				const float aspect = w / h;
				if (aspect > 1.4f) {
					xScale = 640.0f / (h * 1.3333334f);
					yScale = 480.0f / h;
				} else {
					xScale = 640.0f / w;
					yScale = aspect >= 1.24f ? 480.0f / h : 640.0f / w;
				}
			}
		}
		cursorX += event->value * xScale;
		cursorY += event->value2 * yScale;
		if (cursorX < 0.0f) {
			cursorX = 0.0f;
		}
		if (cursorY < 0.0f) {
			cursorY = 0.0f;
		}
	}
	return desktop ? desktop->HandleEvent(event, updateVisuals) : "";
}

void axUserInterfaceLocal::HandleNamedEvent(const char *eventName) {
	if (desktop) {
		desktop->RunNamedEvent(eventName);
	}
}

void axUserInterfaceLocal::Redraw(int redrawTime) {
	if (cvarSystem->GetCVarInteger("r_skipGuiShaders") > 5 || loading || !desktop) {
		return;
	}
	time = redrawTime;
	axGuiDrawContext *dc = uiManagerLocal.GetDC();
	dc->PushClip(uiManagerLocal.ScreenRect());
	desktop->Redraw(0.0f, 0.0f);
	dc->PopClip();
}

void axUserInterfaceLocal::DrawCursor() {
	const float size = (!desktop || (desktop->GetFlags() & WINDOW_MENUGUI)) ? 32.0f : 64.0f;
	uiManagerLocal.GetDC()->DrawCursor(&cursorX, &cursorY, size);
}

void axUserInterfaceLocal::StateChanged(int changeTime, bool redraw) {
	time = changeTime;
	if (desktop) {
		desktop->StateChanged(redraw);
	}
	// A nonzero "noninteractive" state overrides the window tree. The result matters beyond input,
	// because FindGui shares only non-interactive GUIs by default.
	interactive = atoi(state.GetString("noninteractive", "0")) == 0 && desktop && desktop->IsInteractive();
}

const char *axUserInterfaceLocal::Activate(bool activate, int activateTime) {
	active = activate;
	time = activateTime;
	if (!desktop) {
		return "";
	}
	// The text is a member so that the returned pointer outlives the call, but the next Activate
	// with a desktop empties it.
	activationText.Empty();
	desktop->Activate(activate, activationText);
	return activationText.Text();
}

void axUserInterfaceLocal::Trigger(int triggerTime) {
	time = triggerTime;
	if (desktop) {
		desktop->Trigger();
	}
}

namespace {

// Walks the tree depth first. The state key of a window's bind variable serves both as the binding
// to look up and as the state entry that receives the key names.
void SetBindingNames(axUserInterfaceLocal *gui, axWindow *w) {
	if (axWinVar *bind = w->GetWinVarByName("bind")) {
		const axStr key(bind->StateKey());
		gui->SetStateString(key.Text(), axKeyInput::KeysForBinding(key.Text()));
	}
	for (int i = 0; i < w->ChildCount(); i++) {
		if (axWindow *child = w->ChildAt(i)) {
			SetBindingNames(gui, child);
		}
	}
}

} // namespace

void axUserInterfaceLocal::SetKeyBindingNames() {
	if (desktop) {
		SetBindingNames(this, desktop);
	}
}

size_t axUserInterfaceLocal::Size() const {
	return sizeof(*this) + sizeof(state) + state.Allocated() + static_cast<size_t>(guiFile.HeapAllocated()) +
		(desktop ? static_cast<size_t>(desktop->Size()) : 0);
}

// Manager.

namespace {

void ReloadGuis_f(const axCmdArgs &args) {
	if (!axStr::CompareNoCase(args.Argv(1), "all")) {
		axLib::common->Printf("Reloading all gui files...\n");
		uiManager->Reload(true);
	} else {
		axLib::common->Printf("Checking for changed gui files...\n");
		uiManager->Reload(false);
	}
}

void ListGuis_f(const axCmdArgs &) { uiManager->ListGuis(); }

void TouchGui_f(const axCmdArgs &args) {
	const char *name = args.Argv(1);
	if (!name[0]) {
		axLib::common->Printf("USAGE: touchGui <guiName>\n");
		return;
	}
	axLib::common->Printf("touchGui %s\n", name);
	session->UpdateScreen(true);
	uiManager->Touch(name);
}

} // namespace

axUserInterfaceManagerLocal::axUserInterfaceManagerLocal() : guis(16), demoGuiList(16) {}

axUserInterfaceManagerLocal::~axUserInterfaceManagerLocal() {
	guis.Clear();
	demoGuiList.Clear();
}

void axUserInterfaceManagerLocal::Init() {
	screenRect = axRectangle(0.0f, 0.0f, 640.0f, 480.0f);
	dc.Init();
	cmdSystem->AddCommand("reloadGuis", ReloadGuis_f, CMD_FL_RENDERER, "reloads guis");
	cmdSystem->AddCommand("listGuis", ListGuis_f, CMD_FL_RENDERER, "lists guis");
	cmdSystem->AddCommand("touchGui", TouchGui_f, CMD_FL_RENDERER, "touches a gui");
}

void axUserInterfaceManagerLocal::Shutdown() {
	for (int i = 0; i < guis.Num(); i++) {
		// Deleting a GUI does not change this list, so the loop can run over it directly and clear
		// it afterwards.
		delete guis[i];
	}
	guis.Clear();
	// Taken out first: each deletion would take its GUI out of the list.
	axList<axUserInterfaceLocal *> demos = demoGuiList;
	demoGuiList.Clear();
	for (int i = 0; i < demos.Num(); i++) {
		delete demos[i];
	}
	// The drawing context goes last because the windows freed above were given it through SetDC.
	dc.Shutdown();
}

void axUserInterfaceManagerLocal::AddToCache(axUserInterfaceLocal *gui) {
	if (guis.FindIndex(gui) < 0) {
		guis.Append(gui);
	}
}

void axUserInterfaceManagerLocal::AddDemoGui(axUserInterfaceLocal *gui) {
	if (demoGuiList.FindIndex(gui) < 0) {
		demoGuiList.Append(gui);
	}
}

// Called from the destructor of every GUI, including those that were never in the demo list.
// FindIndex is then negative, and RemoveIndex has to accept that.
void axUserInterfaceManagerLocal::ForgetDemoGui(axUserInterfaceLocal *gui) {
	demoGuiList.RemoveIndex(demoGuiList.FindIndex(gui));
}

// Nothing is returned, because a successful load has already put the GUI into the manager's list,
// which now owns it. A failed one has no owner and is deleted here.
void axUserInterfaceManagerLocal::Touch(const char *name) {
	axUserInterfaceLocal *gui = new axUserInterfaceLocal();
	if (!gui->InitFromFile(name)) {
		delete gui;
	}
}

// Writes one touchGui command per loaded GUI, so running the file loads the same set again. A line
// longer than the buffer is cut off.
void axUserInterfaceManagerLocal::WritePrecacheCommands(axFile *f) {
	for (int i = 0; i < guis.Num(); i++) {
		char line[1024];
		snprintf(line, sizeof(line), "touchGui %s\n", guis[i]->Name());
		axLib::common->Printf("%s", line);
		f->Printf("%s", line);
	}
}

// Menu GUIs keep their counts and so outlast the level change. The others start from zero and must
// be asked for again during the load to survive EndLevelLoad.
void axUserInterfaceManagerLocal::BeginLevelLoad() {
	for (int i = 0; i < guis.Num(); i++) {
		axWindow *desktop = guis[i]->GetDesktop();
		if (!desktop || !(desktop->GetFlags() & WINDOW_MENUGUI)) {
			guis[i]->ClearRefs();
		}
	}
}

void axUserInterfaceManagerLocal::EndLevelLoad() {
	for (int i = 0; i < guis.Num();) {
		if (guis[i]->GetRefs() != 0) {
			i++;
			continue;
		}
		bool used = false;
		const int count = declManager->GetNumDecls(DECL_MATERIAL);
		for (int j = 0; j < count && !used; j++) {
			const axMaterial *material = declManager->MaterialByIndex(j, false);
			// A material can point to a GUI that has no references, and deleting that GUI would
			// leave the material with a dangling pointer.
			used = material && material->GlobalGui() == guis[i];
		}
		if (used) {
			i++;
			continue;
		}
		delete guis[i];
		// Removal moves the next GUI into slot i, so the index advances only for GUIs that are
		// kept.
		guis.RemoveIndex(i);
	}
}

void axUserInterfaceManagerLocal::Reload(bool all) {
	for (int i = 0; i < guis.Num(); i++) {
		axUserInterfaceLocal *gui = guis[i];
		if (!all) {
			int32_t ts = 0;
			// A null buffer asks for the timestamp alone, without loading the contents.
			axLib::fileSystem->ReadFile(gui->Name(), nullptr, &ts);
			if (ts <= gui->FileTimestamp()) {
				continue;
			}
		}
		// The name is copied because InitFromFile assigns guiFile while it still uses its path
		// argument. The GUI object itself stays, so pointers held to it remain valid across the
		// reload.
		const axStr name(gui->Name());
		gui->InitFromFile(name.Text());
		axLib::common->Printf("reloading %s.\n", name.Text());
	}
}

void axUserInterfaceManagerLocal::ListGuis() const {
	axLib::common->Printf("\n   size   refs   name\n");
	size_t total = 0;
	int copies = 0;
	int unique = 0;
	for (int i = 0; i < guis.Num(); i++) {
		axUserInterfaceLocal *gui = guis[i];
		const size_t size = gui->Size();
		total += size;
		// The listing goes by interactivity, not by the flag from SetUniqued: interactive GUIs
		// count as unique, the others as copies.
		if (gui->IsInteractive()) {
			unique++;
		} else {
			copies++;
		}
		axLib::common->Printf("%6.1fk %4i (%s) %s ( %i transitions )\n", size / 1024.0f, gui->GetRefs(),
			gui->IsInteractive() ? "unique" : "copy", gui->Name(),
			gui->GetDesktop() ? gui->GetDesktop()->CountTransitions() : 0);
	}
	axLib::common->Printf("===========\n  %i total Guis ( %i copies, %i unique ), %.2f total Mbytes", guis.Num(), copies,
		unique, total / 1048576.0f);
}

bool axUserInterfaceManagerLocal::CheckGui(const char *qpath) const {
	axFile *file = axLib::fileSystem->OpenFileRead(qpath);
	if (!file) {
		return false;
	}
	axLib::fileSystem->CloseFile(file);
	return true;
}

// Only a GUI found in the list is deleted; any other pointer is ignored.
void axUserInterfaceManagerLocal::DeAlloc(axUserInterface *gui) {
	for (int i = 0; i < guis.Num(); i++) {
		if (guis[i] == gui) {
			delete guis[i];
			guis.RemoveIndex(i);
			return;
		}
	}
}

axUserInterface *axUserInterfaceManagerLocal::FindGui(const char *qpath, bool autoLoad, bool needUnique,
	bool forceNotUnique) {
	for (int i = 0; i < guis.Num(); i++) {
		axUserInterfaceLocal *gui = guis[i];
		if (!axStr::CompareNoCase(gui->Name(), qpath)) {
			// A cached non-interactive GUI is shared with another reference. An interactive one is
			// shared only under forceNotUnique, which also overrides needUnique, because two users
			// would otherwise drive the same cursor and state.
			if (forceNotUnique || (!needUnique && !gui->IsInteractive())) {
				gui->AddRef();
				return gui;
			}
			// The first GUI of that name decides; later ones with the same name are not tried, and
			// the search goes on to autoLoad.
			break;
		}
	}
	if (!autoLoad) {
		return nullptr;
	}
	axUserInterfaceLocal *gui = new axUserInterfaceLocal();
	// InitFromFile has already added the new GUI to the manager's list, so the caller receives a
	// pointer it does not own.
	if (gui->InitFromFile(qpath)) {
		gui->SetUniqued(forceNotUnique ? false : needUnique);
		return gui;
	}
	delete gui;
	return nullptr;
}

// Searches the demo list alone, loads nothing and adds no reference.
axUserInterface *axUserInterfaceManagerLocal::FindDemoGui(const char *qpath) {
	for (int i = 0; i < demoGuiList.Num(); i++) {
		if (!axStr::CompareNoCase(demoGuiList[i]->Name(), qpath)) {
			return demoGuiList[i];
		}
	}
	return nullptr;
}
