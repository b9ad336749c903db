// Window variables: binding to state keys, and the typed forms read,
// assigned and formatted.
#include "gui/WinVar.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "framework/decl/DeclManager.h"
#include "gui/Window.h"
#include "lib/core/Dict.h"

// Ties typed window values to text in the GUI's state dictionary. Init either binds a variable to
// a key or assigns plain text; after that, Set and Assign store the value and push its text out
// through WriteState, while Update pulls the key's text back in through BoundText. The types
// differ in how they parse and format. The name is a heap copy owned by the variable; the
// dictionary is borrowed and must outlive its use here.
axWinVar::~axWinVar() { delete[] name; }

void axWinVar::SetName(const char *text) {
	// The old name is freed first, so text must not point into it; null leaves the variable
	// without a name.
	delete[] name;
	name = nullptr;
	if (text) {
		const size_t length = strlen(text);
		name = new char[length + 1];
		memcpy(name, text, length + 1);
	}
}

void axWinVar::Bind(axDict *dict, const char *key) {
	// Sets only the link: the value stays as it is until Update reads the key.
	stateDict = dict;
	SetName(key);
}

void axWinVar::Init(const char *text, axWindow *window) {
	stateDict = nullptr;
	// The text must be longer than the prefix: "gui::health" binds to the key "health", while
	// "gui::" alone is assigned as plain text.
	if (text && strlen(text) > WIN_VAR_STATE_PREFIX_LEN && !axStr::CompareN(text, "gui:", 4)) {
		stateDict = window->StateDict();
		SetName(text + WIN_VAR_STATE_PREFIX_LEN);
		// Puts the variable on the window's update list; the value itself is read by the typed
		// Init that called this.
		window->AddUpdateVar(this);
		return;
	}
	// stateDict is null by now, so this Set reaches the typed override but writes nothing to the
	// state.
	Set(text ? text : "");
}

const char *axWinVar::StateKey() const {
	if (!name) {
		return "";
	}
	if (stateDict && name[0] == '*') {
		return stateDict->GetString(name + 1, "");
	}
	return name;
}

size_t axWinVar::Size() const { return sizeof(*this) + (name ? strlen(name) : 0); }

const char *axWinVar::BoundText(const char *defaultText, bool fromInit) const {
	// Also the path after Init assigned plain text: the null keeps the typed Init from overwriting
	// that value.
	if (!stateDict || !name) {
		return nullptr;
	}
	const char *key = name;
	// With name "*slot", slot = "hp" and hp = "75", key becomes "hp" and the result is "75". A
	// missing or empty pointer gives the default in Init but leaves the value alone in Update.
	if (key[0] == '*') {
		const axKeyValue *pointer = stateDict->FindKey(key + 1);
		if (!pointer) {
			return fromInit ? defaultText : nullptr;
		}
		key = pointer->GetValue().Text();
	}
	if (!key[0]) {
		return fromInit ? defaultText : nullptr;
	}
	// A key absent from the state gives the default even in Update, so deleting a number's key
	// turns its value to zero.
	return stateDict->GetString(key, defaultText);
}

void axWinVar::WriteState() const {
	// Unbound variables (most of them) never format their values.
	if (stateDict) {
		stateDict->Set(StateKey(), ToString());
	}
}

namespace {

// Components of a vector text, comma- or blank-separated; those the scan
// does not reach keep their values.
void ScanFloats(const char *text, float *out, int count) {
	// One comma picks the comma forms for the whole text. For count 4, "1,2" sets the first two
	// components and keeps the other two. Callers pass 2 or 4, matching the two sscanf calls.
	const bool comma = strchr(text, ',') != nullptr;
	static const char *const commaForms[] = {"%f", "%f,%f", "%f,%f,%f", "%f,%f,%f,%f"};
	static const char *const blankForms[] = {"%f", "%f %f", "%f %f %f", "%f %f %f %f"};
	const char *form = (comma ? commaForms : blankForms)[count - 1];
	if (count == 2) {
		sscanf(text, form, &out[0], &out[1]);
	} else {
		sscanf(text, form, &out[0], &out[1], &out[2], &out[3]);
	}
}

// The state dictionary's reader: blank-separated, unread components zero.
void ReadFloats(const char *text, float *out, int count) {
	// Cleared first, so "1 2" read as four components gives 1, 2, 0, 0; a comma ends the scan, so
	// "1,2" gives 1, 0, 0, 0.
	for (int i = 0; i < count; i++) {
		out[i] = 0.0f;
	}
	if (count == 2) {
		sscanf(text, "%f %f", &out[0], &out[1]);
	} else {
		sscanf(text, "%f %f %f %f", &out[0], &out[1], &out[2], &out[3]);
	}
}

} // namespace

// Bool.
void axWinBool::Init(const char *text, axWindow *window) {
	axWinVar::Init(text, window);
	if (const char *value = BoundText("0", true)) {
		data = atoi(value) != 0;
	}
}
void axWinBool::Set(const char *text) {
	// Text without a leading number reads as 0: "2" is true, but the word "true" is false.
	data = atoi(text) != 0;
	WriteState();
}
void axWinBool::Update() {
	if (const char *value = BoundText("0", false)) {
		data = atoi(value) != 0;
	}
}
void axWinBool::Assign(bool value) {
	data = value;
	WriteState();
}

// Int.
void axWinInt::Init(const char *text, axWindow *window) {
	axWinVar::Init(text, window);
	if (const char *value = BoundText("0", true)) {
		data = atoi(value);
	}
}
void axWinInt::Set(const char *text) {
	data = atoi(text);
	WriteState();
}
void axWinInt::Update() {
	if (const char *value = BoundText("0", false)) {
		data = atoi(value);
	}
}
const char *axWinInt::ToString() const { return axStr::FormatRotating("%i", data); }
void axWinInt::Assign(int value) {
	data = value;
	WriteState();
}

// Float.
void axWinFloat::Init(const char *text, axWindow *window) {
	axWinVar::Init(text, window);
	if (const char *value = BoundText("0", true)) {
		data = static_cast<float>(atof(value));
	}
}
void axWinFloat::Set(const char *text) {
	data = static_cast<float>(atof(text));
	WriteState();
}
void axWinFloat::Update() {
	if (const char *value = BoundText("0", false)) {
		data = static_cast<float>(atof(value));
	}
}
const char *axWinFloat::ToString() const { return axStr::FormatRotating("%f", data); }
void axWinFloat::Assign(float value) {
	data = value;
	WriteState();
}

// Vec2.
void axWinVec2::Init(const char *text, axWindow *window) {
	axWinVar::Init(text, window);
	if (const char *value = BoundText("0 0", true)) {
		ReadFloats(value, data.ToFloatPtr(), 2);
	}
}
void axWinVec2::Set(const char *text) {
	ScanFloats(text, data.ToFloatPtr(), 2);
	WriteState();
}
void axWinVec2::Update() {
	if (const char *value = BoundText("0 0", false)) {
		ReadFloats(value, data.ToFloatPtr(), 2);
	}
}
void axWinVec2::Assign(const axVec2 &value) {
	data = value;
	WriteState();
}

// Vec4.
void axWinVec4::Init(const char *text, axWindow *window) {
	axWinVar::Init(text, window);
	if (const char *value = BoundText("0 0 0 0", true)) {
		ReadFloats(value, data.ToFloatPtr(), 4);
	}
}
void axWinVec4::Set(const char *text) {
	ScanFloats(text, data.ToFloatPtr(), 4);
	WriteState();
}
void axWinVec4::Update() {
	if (const char *value = BoundText("0 0 0 0", false)) {
		ReadFloats(value, data.ToFloatPtr(), 4);
	}
}
void axWinVec4::Assign(const axVec4 &value) {
	data = value;
	WriteState();
}

// Rectangle.
void axWinRectangle::Init(const char *text, axWindow *window) {
	axWinVar::Init(text, window);
	if (const char *value = BoundText("0 0 0 0", true)) {
		ReadFloats(value, data.ToFloatPtr(), 4);
	}
}
void axWinRectangle::Set(const char *text) {
	ScanFloats(text, data.ToFloatPtr(), 4);
	WriteState();
}
void axWinRectangle::Update() {
	if (const char *value = BoundText("0 0 0 0", false)) {
		ReadFloats(value, data.ToFloatPtr(), 4);
	}
}
const char *axWinRectangle::ToString() const { return ToVec4().ToString(2); }
void axWinRectangle::Assign(const axRectangle &value) {
	data = value;
	WriteState();
}

// String.
void axWinStr::Init(const char *text, axWindow *window) {
	axWinVar::Init(text, window);
	if (const char *value = BoundText("", true)) {
		data = value;
	}
}
void axWinStr::Set(const char *text) {
	data = text;
	WriteState();
}
void axWinStr::Update() {
	if (const char *value = BoundText("", false)) {
		data = value;
	}
}
size_t axWinStr::Size() const { return axWinVar::Size() + static_cast<size_t>(data.HeapAllocated()); }

// Background.
void axWinBackground::Init(const char *text, axWindow *window) {
	axWinVar::Init(text, window);
	// A bound name is only stored here; axWindow::SetupFromState finds its material.
	if (const char *value = BoundText("", true)) {
		own = value;
		data = value;
	}
}
void axWinBackground::Set(const char *text) {
	own = text;
	WriteState();
	UpdateMaterial();
}
void axWinBackground::Update() {
	if (const char *value = BoundText("", false)) {
		own = value;
		UpdateMaterial();
	}
}
size_t axWinBackground::Size() const { return axWinStr::Size() + static_cast<size_t>(own.HeapAllocated()); }
void axWinBackground::UpdateMaterial() {
	// Does nothing until SetMaterialPtr has linked a slot.
	if (material) {
		*material = own.Length() ? declManager->FindMaterial(own.Text(), true) : nullptr;
	}
}

// List.
void axWinVarList::Set(const char *text) {
	for (int i = 0; i < vars.Num(); i++) {
		vars[i]->Set(text);
	}
}
void axWinVarList::Update() {
	for (int i = 0; i < vars.Num(); i++) {
		vars[i]->Update();
	}
}
void axWinVarList::Bind(axDict *dict) {
	for (int i = 0; i < vars.Num(); i++) {
		// The member's present value is the key's name: one holding "hp" is bound to hp, and its
		// next Update replaces that text with the key's value.
		const char *key = vars[i]->ToString();
		const axStr copy(key ? key : "");
		vars[i]->Bind(dict, key ? copy.Text() : nullptr);
	}
}
