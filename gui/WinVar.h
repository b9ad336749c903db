// Window variables: the typed properties of a window.
#ifndef VORN3_GUI_WINVAR_H
#define VORN3_GUI_WINVAR_H

#include "gui/GuiRect.h"
#include "lib/core/List.h"
#include "lib/core/Str.h"
#include "lib/math/Vector.h"

class axDict;
class axFile;
class axMaterial;
class axWindow;

// The prefix of a text that binds a variable to a key of the GUI's state.
constexpr const char *WIN_VAR_STATE_PREFIX = "gui::";
constexpr int WIN_VAR_STATE_PREFIX_LEN = 5;

// One typed property of a window. Bound to a state key (its name, a leading
// "*" naming the key that holds the key), it writes the key whenever it is
// assigned and re-reads it on Update.
class axWinVar {
public:
	axWinVar() = default;
	virtual ~axWinVar();
	axWinVar(const axWinVar &) = delete;
	axWinVar &operator=(const axWinVar &) = delete;

	// A "gui:" text binds the variable to the key after "gui::" and reads
	// it; any other text is assigned.
	virtual void Init(const char *text, axWindow *window);
	virtual void Set(const char *text) = 0;
	virtual void Update() = 0;
	virtual const char *ToString() const = 0;
	virtual size_t Size() const;
	virtual float GetFloat() const = 0;
	// The save form: the evaluate flag as one byte, then the value
	// big-endian. Reading writes nothing to the state and answers false
	// when the file ends first.
	virtual void WriteToSaveGame(axFile *savefile) const = 0;
	virtual bool ReadFromSaveGame(axFile *savefile) = 0;

	// The state key, the "*" indirection resolved ("" when it cannot be).
	const char *StateKey() const;
	const char *GetName() const { return name; }
	void SetName(const char *text);
	void Bind(axDict *dict, const char *key);
	bool IsBound() const { return stateDict != nullptr; }
	axDict *StateDict() const { return stateDict; }
	bool GetEval() const { return evaluate; }
	void SetEval(bool value) { evaluate = value; }

protected:
	// The text Update (or, with fromInit, Init) parses: the state value of
	// the key or the default; null when nothing is to change.
	const char *BoundText(const char *defaultText, bool fromInit) const;
	// Writes the value's text to the bound key.
	void WriteState() const;

	axDict *stateDict = nullptr;
	char *name = nullptr;
	bool evaluate = true;
};

class axWinBool : public axWinVar {
public:
	void Init(const char *text, axWindow *window) override;
	void Set(const char *text) override;
	void Update() override;
	void WriteToSaveGame(axFile *savefile) const override;
	bool ReadFromSaveGame(axFile *savefile) override;
	const char *ToString() const override { return data ? "1" : "0"; }
	float GetFloat() const override { return data ? 1.0f : 0.0f; }
	void Assign(bool value);
	operator bool() const { return data; }

private:
	bool data = false;
};

class axWinInt : public axWinVar {
public:
	void Init(const char *text, axWindow *window) override;
	void Set(const char *text) override;
	void Update() override;
	void WriteToSaveGame(axFile *savefile) const override;
	bool ReadFromSaveGame(axFile *savefile) override;
	const char *ToString() const override;
	// Integers take no part in expressions' first-component reads.
	float GetFloat() const override { return 0.0f; }
	void Assign(int value);
	operator int() const { return data; }

private:
	int data = 0;
};

class axWinFloat : public axWinVar {
public:
	void Init(const char *text, axWindow *window) override;
	void Set(const char *text) override;
	void Update() override;
	void WriteToSaveGame(axFile *savefile) const override;
	bool ReadFromSaveGame(axFile *savefile) override;
	const char *ToString() const override;
	float GetFloat() const override { return data; }
	void Assign(float value);
	operator float() const { return data; }

private:
	float data = 0.0f;
};

class axWinVec2 : public axWinVar {
public:
	void Init(const char *text, axWindow *window) override;
	void Set(const char *text) override;
	void Update() override;
	void WriteToSaveGame(axFile *savefile) const override;
	bool ReadFromSaveGame(axFile *savefile) override;
	const char *ToString() const override { return data.ToString(2); }
	float GetFloat() const override { return data.x; }
	void Assign(const axVec2 &value);
	const axVec2 &Value() const { return data; }

private:
	axVec2 data = axVec2(0.0f, 0.0f);
};

class axWinVec4 : public axWinVar {
public:
	void Init(const char *text, axWindow *window) override;
	void Set(const char *text) override;
	void Update() override;
	void WriteToSaveGame(axFile *savefile) const override;
	bool ReadFromSaveGame(axFile *savefile) override;
	const char *ToString() const override { return data.ToString(2); }
	float GetFloat() const override { return data.x; }
	void Assign(const axVec4 &value);
	const axVec4 &Value() const { return data; }
	float x() const { return data.x; }
	float w() const { return data.w; }

private:
	axVec4 data = axVec4(0.0f, 0.0f, 0.0f, 0.0f);
};

class axWinRectangle : public axWinVar {
public:
	void Init(const char *text, axWindow *window) override;
	void Set(const char *text) override;
	void Update() override;
	void WriteToSaveGame(axFile *savefile) const override;
	bool ReadFromSaveGame(axFile *savefile) override;
	const char *ToString() const override;
	float GetFloat() const override { return data.x; }
	void Assign(const axRectangle &value);
	void Assign(const axVec4 &value) { Assign(axRectangle(value.x, value.y, value.z, value.w)); }
	const axRectangle &Value() const { return data; }
	axVec4 ToVec4() const { return axVec4(data.x, data.y, data.w, data.h); }

private:
	axRectangle data;
};

class axWinStr : public axWinVar {
public:
	void Init(const char *text, axWindow *window) override;
	void Set(const char *text) override;
	void Update() override;
	void WriteToSaveGame(axFile *savefile) const override;
	bool ReadFromSaveGame(axFile *savefile) override;
	const char *ToString() const override { return data.Text(); }
	size_t Size() const override;
	float GetFloat() const override { return data.Length() ? 1.0f : 0.0f; }
	const char *Text() const { return data.Text(); }
	int Length() const { return data.Length(); }

protected:
	axStr data;
};

// The background material's name: assigning it finds the material into the
// linked slot (an empty name clears it).
class axWinBackground : public axWinStr {
public:
	void Init(const char *text, axWindow *window) override;
	void Set(const char *text) override;
	void Update() override;
	void WriteToSaveGame(axFile *savefile) const override;
	bool ReadFromSaveGame(axFile *savefile) override;
	const char *ToString() const override { return own.Text(); }
	size_t Size() const override;
	const char *Text() const { return own.Text(); }
	int Length() const { return own.Length(); }
	void SetMaterialPtr(const axMaterial **slot) { material = slot; }

private:
	void UpdateMaterial();

	axStr own;
	const axMaterial **material = nullptr;
};

// Several variables updated or bound at once.
class axWinVarList {
public:
	void Append(axWinVar *var) { vars.Append(var); }
	int Num() const { return vars.Num(); }
	void Set(const char *text);
	void Update();
	// Each member is bound to the key its current text names.
	void Bind(axDict *dict);

private:
	axList<axWinVar *> vars;
};

#endif
