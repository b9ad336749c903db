// The registry's record of one console variable.
#ifndef VORN3_FRAMEWORK_INTERNALCVAR_H
#define VORN3_FRAMEWORK_INTERNALCVAR_H

#include "framework/CVarSystem.h"
#include "lib/core/Str.h"

// The registry's record of one variable: it owns its texts, and its typed
// readings always agree with its value text.
class axInternalCVar : public axCVar {
public:
	// A plain variable created by a set before any declaration exists.
	axInternalCVar(const char *newName, const char *newValue, int32_t newFlags);
	explicit axInternalCVar(const axCVar *declaration);
	~axInternalCVar() override;

	const char *GetResetString() const { return resetText.Text(); }
	const axStr &GetNameText() const { return nameText; }

	// Adopts a further declaration of the same name.
	void MergeDeclaration(const axCVar *declaration);
	// The one place where a value changes. Returns false when the change was
	// refused (read-only, write protected, or not allowed in a network game);
	// a text equal to the value ignoring case is no change but no refusal.
	bool ChangeValue(const char *text, bool force, bool fromServer);
	// The reset value, without checks and without marking the variable modified.
	void RestoreDefault();
	// Ors flags in and applies the cheat rule.
	void AddFlags(int32_t newFlags);
	// Ors flags in as they are.
	void AddFlagsAsIs(int32_t newFlags) { flags |= newFlags; }
	void SetValueCompletion(completionFunc_t valueCompletion) { completion = valueCompletion; }

	virtual void InternalServerSetString(const char *text);

	// The value text of a float: "%f" without trailing zeros and dot.
	static void FormatFloat(char (&text)[64], float f);

protected:
	void InternalSetString(const char *text) override;
	void InternalSetBool(bool b) override;
	void InternalSetInteger(int i) override;
	void InternalSetFloat(float f) override;

private:
	axStr nameText;
	axStr resetText;
	axStr valueText;
	axStr descriptionText;
	// Whether registration left the cheat flag: flags that a later set adds
	// never take it away, so a cheat cannot be unlocked by setting it once
	// with an exempting flag and then again.
	bool cheatFromRegistration = false;

	void ApplyCheatRule();
	void RefreshValue();
	void CopyAllowedValues(const char **strings);
	void SyncPointers();
};

#endif
