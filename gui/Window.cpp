// The full window: set-up, clean-up, focus and capture, the variables
// that update each frame, and finding windows in the tree.
#include "gui/Window.h"

#include <cstring>

#include "framework/CVarSystem.h"
#include "framework/decl/DeclManager.h"
#include "gui/GuiDrawContext.h"
#include "gui/SimpleWindow.h"
#include "gui/UserInterfaceLocal.h"
#include "gui/WindowNames.h"
#include "gui/WindowShared.h"
#include "renderer/material/Material.h"

// Builds, links and tears down the nodes of a GUI's window tree. A window owns its child windows,
// simple windows, scripts and defined variables; drawWindows lists full and simple children
// together in one order, while children holds the full ones. CommonInit gives the starting values
// both in the constructors and at the end of CleanUp, so a cleaned window can be filled again.
// SetupFromState derives material, flags and rectangles from the loaded properties. Focus and
// capture are recorded on the desktop, and a dying window has such references dropped through
// ForgetWindows.
axCVar gui_debug("gui_debug", "0", CVAR_GUI | CVAR_BOOL, "");
axCVar gui_edit("gui_edit", "0", CVAR_GUI | CVAR_BOOL, "");

const char *const axWindow::ScriptNames[SCRIPT_COUNT] = {
	"onMouseEnter",
	"onMouseExit",
	"onAction",
	"onActivate",
	"onDeactivate",
	"onESC",
	"onEvent",
	"onTrigger",
	"onActionRelease",
	"onEnter",
	"onEnterRelease",
};

// Shared by the windows of every GUI, hence the reset in ForgetWindows when the window it points
// to is freed.
axWindow *axWindow::lastEvaluatedWindow = nullptr;
bool axWindow::actionDownRun = false;
bool axWindow::actionUpRun = false;

axWindow::axWindow(axUserInterfaceLocal *ui) : updateVars(16), gui(ui) { CommonInit(); }

axWindow::axWindow(axGuiDrawContext *context, axUserInterfaceLocal *ui) : updateVars(16), dc(context), gui(ui) {
	CommonInit();
}

axWindow::~axWindow() {
	// Children are freed inside CleanUp and each forgets itself there, so a gui that is set must
	// still be alive at this point.
	CleanUp();
	ForgetWindows(this);
}

void axWindow::CommonInit() {
	flags = 0;
	childID = 0;
	lastTimeRun = 0;
	drawOrigin = axVec2(0, 0);
	timeLine = -1;
	offsetX = offsetY = 0.0f;
	forceAspectWidth = 640.0f;
	forceAspectHeight = 480.0f;
	matScalex = matScaley = 1.0f;
	borderSize = 0.0f;
	textAlignx = textAligny = 0.0f;
	shear = axVec2(0, 0);
	textShadow = 0;
	fontNum = 0;
	cursorKind = 0;
	textAlign = 0;
	// Assign and Set also write to the state when a variable is bound, so during a CleanUp the
	// state dictionary must still exist.
	noTime.Assign(false);
	visible.Assign(true);
	noEvents.Assign(false);
	rotate.Assign(0.0f);
	textScale.Assign(0.35f);
	backColor.Assign(axVec4(0, 0, 0, 0));
	foreColor.Assign(axVec4(1, 1, 1, 1));
	hoverColor.Assign(axVec4(1, 1, 1, 1));
	matColor.Assign(axVec4(1, 1, 1, 1));
	borderColor.Assign(axVec4(0, 0, 0, 0));
	backGroundName.Set("");
	backgroundMaterial = nullptr;
	parent = nullptr;
	focusChild = capturingChild = hoverChild = nullptr;
	hovered = false;
	for (int i = 0; i < SCRIPT_COUNT; i++) {
		scripts[i] = nullptr;
	}
	hideCursor.Assign(false);
}

void axWindow::FreeTimedScripts() {
	for (int i = 0; i < timeLineEvents.Num(); i++) {
		delete timeLineEvents[i]->event;
		delete timeLineEvents[i];
	}
	timeLineEvents.Clear();
}

void axWindow::CleanUp() {
	for (int i = 0; i < drawWindows.Num(); i++) {
		// Only simple windows are freed through this list; its full windows are also in children
		// and are freed below.
		delete drawWindows[i].simp;
	}
	regList.Reset();
	for (int i = 0; i < namedEvents.Num(); i++) {
		delete namedEvents[i]->event;
		delete namedEvents[i];
	}
	namedEvents.Clear();
	// No index may keep the places of the entries that go.
	if (drawWindows.Num() > 0) {
		ForgetNames();
	}
	delete names;
	names = nullptr;
	drawWindows.Clear();
	for (int i = 0; i < children.Num(); i++) {
		delete children[i];
	}
	children.Clear();
	for (int i = 0; i < definedVars.Num(); i++) {
		delete definedVars[i];
	}
	definedVars.Clear();
	FreeTimedScripts();
	ClearOps();
	updateVars.Clear();
	transitions.Clear();
	for (int i = 0; i < SCRIPT_COUNT; i++) {
		delete scripts[i];
		scripts[i] = nullptr;
	}
	delete[] savedTemporaryMarks;
	savedTemporaryMarks = nullptr;
	CommonInit();
}

void axWindow::ClearOps() {
	for (int i = 0; i < ops.Num(); i++) {
		// An operation with b of -2 carries in a the address of a char array it owns, which must
		// be freed before the list drops the address.
		if (ops[i].b == -2) {
			delete[] reinterpret_cast<char *>(ops[i].a);
		}
	}
	ops.Clear();
	expressionRegisters.Clear();
}

void axWindow::ForgetWindows(axWindow *freed) {
	// The desktop's focus and capture, the key-binding target and the last
	// evaluated window may point into a subtree that is going away.
	if (lastEvaluatedWindow == freed) {
		lastEvaluatedWindow = nullptr;
	}
	if (gui) {
		gui->ForgetWindow(freed);
	}
}

axDict *axWindow::StateDict() const { return gui ? &gui->StateDict() : nullptr; }

// While a GUI is still without a desktop, the window stands in for it, so callers never get null.
axWindow *axWindow::GetDesktop() { return gui && gui->GetDesktop() ? gui->GetDesktop() : this; }

void axWindow::SetDC(axGuiDrawContext *context) {
	dc = context;
	if (dc) {
		dc->SetSize(forceAspectWidth, forceAspectHeight);
	}
	for (int i = 0; i < children.Num(); i++) {
		children[i]->SetDC(context);
	}
}

axDrawEntry *axWindow::FindWindowByName(const char *windowName) {
	// One static entry serves all windows: a later match overwrites it, so copy the result before
	// the next search.
	static axDrawEntry lastFoundWindow;
	if (!name.CompareNoCase(windowName)) {
		lastFoundWindow.win = this;
		lastFoundWindow.simp = nullptr;
		return &lastFoundWindow;
	}
	return FindChildByName(windowName);
}

namespace {

// Compares addresses, not values or names, so the variable must be the window's own member; -1
// means it is not one of these eight.
int OwnVariableCode(axWindow *w, const axWinVar *var) {
	if (var == &w->rect) {
		return TRANSITION_TARGET_RECT;
	}
	if (var == &w->backColor) {
		return TRANSITION_TARGET_BACKCOLOR;
	}
	if (var == &w->matColor) {
		return TRANSITION_TARGET_MATCOLOR;
	}
	if (var == &w->foreColor) {
		return TRANSITION_TARGET_FORECOLOR;
	}
	if (var == &w->hoverColor) {
		return TRANSITION_TARGET_HOVERCOLOR;
	}
	if (var == &w->borderColor) {
		return TRANSITION_TARGET_BORDERCOLOR;
	}
	if (var == &w->textScale) {
		return TRANSITION_TARGET_TEXTSCALE;
	}
	if (var == &w->rotate) {
		return TRANSITION_TARGET_ROTATE;
	}
	return -1;
}

} // namespace

int axWindow::FindVariableOwner(const axWinVar *var, void **owner) {
	const int own = OwnVariableCode(this, var);
	if (own != -1) {
		*owner = this;
		return own;
	}
	for (int i = 0; i < drawWindows.Num(); i++) {
		const axDrawEntry &entry = drawWindows[i];
		// An entry holds either win or simp, so simp is used without a test when win is null. The
		// recursion sets owner to the nested window that has the variable.
		const int code = entry.win ? entry.win->FindVariableOwner(var, owner) : entry.simp->TargetCode(var, owner);
		if (code != -1) {
			return code;
		}
	}
	return -1;
}

axWindow *axWindow::SetFocus(axWindow *w, bool) {
	// Null is returned both for a refusal and when nothing had the focus, so it does not tell the
	// two apart.
	if (!(w->flags & WINDOW_CANFOCUS)) {
		return nullptr;
	}
	axWindow *desktop = GetDesktop();
	axWindow *lastFocus = desktop->focusChild;
	if (lastFocus) {
		lastFocus->ClearFlag(WINDOW_FOCUS);
		lastFocus->LoseFocus();
	}
	w->SetFlag(WINDOW_FOCUS);
	w->GainFocus();
	desktop->focusChild = w;
	return lastFocus;
}

axWindow *axWindow::SetCapture(axWindow *w) {
	axWindow *last = nullptr;
	// Looks at direct children only; null means none of them had the capture.
	for (int i = 0; i < children.Num(); i++) {
		if (children[i]->flags & WINDOW_CAPTURE) {
			last = children[i];
			last->LoseCapture();
			break;
		}
	}
	w->SetFlag(WINDOW_CAPTURE);
	w->GainCapture();
	GetDesktop()->capturingChild = w;
	return last;
}

void axWindow::BringToTop(axWindow *w) {
	if (!w || !(w->flags & WINDOW_MODAL)) {
		return;
	}
	const int index = children.FindIndex(w);
	if (index < 0) {
		return;
	}
	children.RemoveIndex(index);
	children.Append(w);
}

// The focus is recorded only on the desktop, so other windows answer null.
axWindow *axWindow::GetFocusedChild() { return (flags & WINDOW_DESKTOP) ? focusChild : nullptr; }

axWindow *axWindow::GetCaptureChild() { return (flags & WINDOW_DESKTOP) ? capturingChild : nullptr; }

void axWindow::AddUpdateVar(axWinVar *var) {
	// A variable bound again is kept once, so it is not updated twice in one pass.
	if (updateVars.FindIndex(var) < 0) {
		updateVars.Append(var);
	}
}

bool axWindow::RectContains(const axRectangle &r, float x, float y) const {
	axRectangle moved = r;
	// r is in drawRect's coordinates: with drawRect.x 10 and actualX 110, an r.x of 15 is tested
	// at 115.
	moved.Offset(actualX - drawRect.x, actualY - drawRect.y);
	return moved.Contains(x, y);
}

bool axWindow::Contains(float x, float y) const {
	return axRectangle(actualX, actualY, drawRect.w, drawRect.h).Contains(x, y);
}

void axWindow::SelectOwnFont() { dc->SelectFont(fontNum); }

float axWindow::MaxCharHeight() {
	// The context measures with the selected font, so the window's own must be chosen first; dc
	// must already be set.
	SelectOwnFont();
	return static_cast<float>(dc->MaxGlyphHeight(textScale));
}

float axWindow::MaxCharWidth() {
	SelectOwnFont();
	return static_cast<float>(dc->MaxGlyphWidth(textScale));
}

void axWindow::AttachChild(axWindow *child, axWindow *before) {
	child->childID = GUI_AppendDoubling(children, child);
	child->parent = this;
	axDrawEntry entry;
	entry.win = child;
	// A before that is null or not a child of this window puts the new child last.
	const int at = before ? IndexOfChild(before) : -1;
	if (at < 0) {
		AppendDrawEntry(entry);
	} else {
		drawWindows.Insert(entry, at);
		RenumberDrawEntries(at);
	}
}

void axWindow::DetachChild(axWindow *child) {
	const int index = children.FindIndex(child);
	if (index < 0) {
		return;
	}
	// The child is unlinked, not deleted; freeing it passes to the caller.
	children.RemoveIndex(index);
	const int entry = IndexOfChild(child);
	if (entry >= 0) {
		drawWindows.RemoveIndex(entry);
		RenumberDrawEntries(entry);
	}
}

int axWindow::IndexOfChild(axWindow *child) const {
	for (int i = 0; i < drawWindows.Num(); i++) {
		if (drawWindows[i].win == child) {
			return i;
		}
	}
	return -1;
}

void axWindow::ToLocalPoint(axVec2 &p) const {
	// Takes off the position of this window and of each ancestor: with a parent at 100 and this
	// window at 20, an x of 130 becomes 10. ToScreenPoint reverses it.
	for (const axWindow *w = this; w; w = w->parent) {
		p.x -= w->rect.Value().x;
		p.y -= w->rect.Value().y;
	}
}

void axWindow::ToScreenPoint(axVec2 &p) const {
	for (const axWindow *w = this; w; w = w->parent) {
		p.x += w->rect.Value().x;
		p.y += w->rect.Value().y;
	}
}

void axWindow::SetupFromState() {
	backgroundMaterial = nullptr;
	if (backGroundName.IsBound()) {
		backGroundName.Update();
	}
	if (backGroundName.Length()) {
		backgroundMaterial = declManager->FindMaterial(backGroundName.Text(), true);
		if (backgroundMaterial) {
			backgroundMaterial->SetImageClassifications(1);
			if (!backgroundMaterial->IsDefaulted()) {
				backgroundMaterial->SetSort(SS_GUI);
			}
		}
	}
	// From here on, a change of name replaces backgroundMaterial through this slot.
	backGroundName.SetMaterialPtr(&backgroundMaterial);
	if (borderSize != 0.0f) {
		flags |= WINDOW_BORDER;
	}
	// The presence of the register counts, not its value, so a rotation that starts at 0 still has
	// the flag.
	if (regList.FindRegister("rotate") || regList.FindRegister("shear")) {
		flags |= WINDOW_TRANSFORM;
	}
	// Passes flags and borderSize on to GUI_ClientRects, so the border flag must be set first.
	CalcClientRect(0, 0);
	if (scripts[ON_ACTION]) {
		cursorKind = axGuiDrawContext::CURSOR_HAND;
		flags |= WINDOW_CANFOCUS;
	}
}

void axWindow::CalcClientRect(float xofs, float yofs) {
	const axRectangle &r = rect.Value();
	drawRect = r;
	if (flags & WINDOW_INVERTRECT) {
		// rect's position is the far corner here: an x of 100 with a width of 30 draws from 70.
		drawRect.x = r.x - r.w;
		drawRect.y = r.y - r.h;
	}
	if ((flags & (WINDOW_HCENTER | WINDOW_VCENTER)) && parent) {
		if (flags & WINDOW_HCENTER) {
			// A parent 640 wide and a window 200 wide give 220 plus xofs; the window's own x is
			// ignored on the centred axis.
			drawRect.x = xofs + (parent->rect.Value().w - r.w) * 0.5f;
			drawRect.y += yofs;
		} else {
			drawRect.y = yofs + (parent->rect.Value().h - r.h) * 0.5f;
			drawRect.x += xofs;
		}
	} else {
		drawRect.x += xofs;
		drawRect.y += yofs;
	}
	GUI_ClientRects(r, flags, borderSize, textAlignx, textAligny, drawRect, clientRect, textRect, drawOrigin);
}

size_t axWindow::Allocated() {
	size_t size = static_cast<size_t>(name.HeapAllocated() + comment.HeapAllocated() + cmd.HeapAllocated());
	size += text.Size() + backGroundName.Size();
	for (int i = 0; i < definedVars.Num(); i++) {
		size += definedVars[i]->Size();
	}
	for (int i = 0; i < SCRIPT_COUNT; i++) {
		if (scripts[i]) {
			size += sizeof(*scripts[i]) + static_cast<size_t>(scripts[i]->Num()) * sizeof(axWindowScript);
		}
	}
	for (int i = 0; i < timeLineEvents.Num(); i++) {
		size += sizeof(axTimedScript) + static_cast<size_t>(timeLineEvents[i]->event->Num()) * sizeof(axWindowScript);
	}
	for (int i = 0; i < namedEvents.Num(); i++) {
		size += sizeof(axNamedScript) + static_cast<size_t>(namedEvents[i]->event->Num()) * sizeof(axWindowScript);
	}
	// Full child windows are left out here: Size adds each with its subtree, so counting them in
	// this loop would count them twice.
	for (int i = 0; i < drawWindows.Num(); i++) {
		if (drawWindows[i].simp) {
			size += drawWindows[i].simp->Size();
		}
	}
	if (names) {
		size += sizeof(*names) + names->Allocated();
	}
	return size + ops.Allocated() + expressionRegisters.Allocated() + children.Allocated() + drawWindows.Allocated();
}

int axWindow::Size() {
	size_t size = sizeof(*this) + Allocated();
	for (int i = 0; i < children.Num(); i++) {
		size += static_cast<size_t>(children[i]->Size());
	}
	return static_cast<int>(size);
}
