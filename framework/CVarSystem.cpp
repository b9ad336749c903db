#include "framework/CVarSystemLocal.h"

#include <cstdio>

#include "framework/CmdSystem.h"
#include "framework/Common.h"
#include "framework/File.h"
#include "lib/text/CmdArgs.h"

axCVarSystemLocal cvarSystemLocal;
axCVarSystem *cvarSystem = &cvarSystemLocal;

axCVar *axCVar::pendingCVars = nullptr;
bool axCVar::pendingClosed = false;

axCVar::axCVar(const char *newName, const char *newValue, int32_t newFlags, const char *newDescription,
	completionFunc_t valueCompletion) {
	Init(newName, newValue, newFlags, newDescription, 1.0f, -1.0f, nullptr, valueCompletion);
}

axCVar::axCVar(const char *newName, const char *newValue, int32_t newFlags, const char *newDescription,
	float valueMin, float valueMax, completionFunc_t valueCompletion) {
	Init(newName, newValue, newFlags, newDescription, valueMin, valueMax, nullptr, valueCompletion);
}

axCVar::axCVar(const char *newName, const char *newValue, int32_t newFlags, const char *newDescription,
	const char **valueStrings, completionFunc_t valueCompletion) {
	Init(newName, newValue, newFlags, newDescription, 1.0f, -1.0f, valueStrings, valueCompletion);
}

void axCVar::Init(const char *newName, const char *newValue, int32_t newFlags, const char *newDescription,
	float valueMin, float valueMax, const char **valueStrings, completionFunc_t valueCompletion) {
	name = newName;
	value = newValue;
	flags = newFlags | CVAR_STATIC;
	description = newDescription;
	minValue = valueMin;
	maxValue = valueMax;
	allowedValues = valueStrings;
	completion = valueCompletion;
	intValue = 0;
	floatValue = 0.0f;
	internal = this;
	if (pendingClosed) {
		cvarSystem->Register(this);
	} else {
		next = pendingCVars;
		pendingCVars = this;
	}
}

void axCVar::RegisterPending() {
	for (axCVar *cvar = pendingCVars; cvar; cvar = cvar->next) {
		cvarSystem->Register(cvar);
	}
	pendingCVars = nullptr;
	pendingClosed = true;
}

axCVarSystemLocal::axCVarSystemLocal() : vars(16), nameHash(1024, 1024) {}

axCVarSystemLocal::~axCVarSystemLocal() {
	Shutdown();
}

void axCVarSystemLocal::Init() {
	modifiedFlags = 0;
	cmdSystem->AddCommand("toggle", Toggle_f, CMD_FL_SYSTEM, "toggles a cvar");
	cmdSystem->AddCommand("set", Set_f, CMD_FL_SYSTEM, "sets a cvar");
	cmdSystem->AddCommand("sets", SetS_f, CMD_FL_SYSTEM, "sets a cvar and flags it as server info");
	cmdSystem->AddCommand("setu", SetU_f, CMD_FL_SYSTEM, "sets a cvar and flags it as user info");
	cmdSystem->AddCommand("sett", SetT_f, CMD_FL_SYSTEM, "sets a cvar and flags it as tool");
	cmdSystem->AddCommand("seta", SetA_f, CMD_FL_SYSTEM, "sets a cvar and flags it as archive");
	cmdSystem->AddCommand("reset", Reset_f, CMD_FL_SYSTEM, "resets a cvar");
	cmdSystem->AddCommand("listCvars", ListCvars_f, CMD_FL_SYSTEM, "lists cvars");
	cmdSystem->AddCommand("cvar_restart", Restart_f, CMD_FL_SYSTEM, "restart the cvar system");
	initialized = true;
}

void axCVarSystemLocal::Shutdown() {
	for (int i = 0; i < vars.Num(); i++) {
		delete vars[i];
	}
	vars.Clear();
	nameHash.Free();
	initialized = false;
}

axInternalCVar *axCVarSystemLocal::FindRecord(const char *name) const {
	const int key = nameHash.GenerateKey(name, false);
	for (int i = nameHash.First(key); i != -1; i = nameHash.Next(i)) {
		if (axStr::CompareNoCase(vars[i]->GetName(), name) == 0) {
			return vars[i];
		}
	}
	return nullptr;
}

axInternalCVar *axCVarSystemLocal::Create(const char *name, const char *value, int32_t flags) {
	axInternalCVar *record = new axInternalCVar(name, value, flags);
	nameHash.Add(nameHash.GenerateKey(record->GetName(), false), vars.Append(record));
	return record;
}

void axCVarSystemLocal::Register(axCVar *declaration) {
	declaration->internal = declaration;
	axInternalCVar *record = FindRecord(declaration->name);
	if (record) {
		record->MergeDeclaration(declaration);
	} else {
		record = new axInternalCVar(declaration);
		nameHash.Add(nameHash.GenerateKey(record->GetName(), false), vars.Append(record));
	}
	declaration->internal = record;
}

axCVar *axCVarSystemLocal::Find(const char *name) {
	return FindRecord(name);
}

axInternalCVar *axCVarSystemLocal::SetOrCreate(const char *name, const char *value, int32_t flags) {
	axInternalCVar *record = FindRecord(name);
	if (!record) {
		return Create(name, value, flags);
	}
	const bool accepted = record->ChangeValue(value, true, false);
	record->AddFlags(flags & ~CVAR_STATIC);
	return accepted ? record : nullptr;
}

void axCVarSystemLocal::SetCVarString(const char *name, const char *value, int32_t flags) {
	SetOrCreate(name, value, flags);
}

void axCVarSystemLocal::SetCVarBool(const char *name, bool value, int32_t flags) {
	SetOrCreate(name, value ? "1" : "0", flags);
}

void axCVarSystemLocal::SetCVarInteger(const char *name, int value, int32_t flags) {
	char text[32];
	std::snprintf(text, sizeof(text), "%d", value);
	SetOrCreate(name, text, flags);
}

void axCVarSystemLocal::SetCVarFloat(const char *name, float value, int32_t flags) {
	char text[64];
	axInternalCVar::FormatFloat(text, value);
	SetOrCreate(name, text, flags);
}

const char *axCVarSystemLocal::GetCVarString(const char *name) const {
	const axInternalCVar *record = FindRecord(name);
	return record ? record->GetString() : "";
}

bool axCVarSystemLocal::GetCVarBool(const char *name) const {
	const axInternalCVar *record = FindRecord(name);
	return record ? record->GetBool() : false;
}

int axCVarSystemLocal::GetCVarInteger(const char *name) const {
	const axInternalCVar *record = FindRecord(name);
	return record ? record->GetInteger() : 0;
}

float axCVarSystemLocal::GetCVarFloat(const char *name) const {
	const axInternalCVar *record = FindRecord(name);
	return record ? record->GetFloat() : 0.0f;
}

bool axCVarSystemLocal::Command(const axCmdArgs &args) {
	axInternalCVar *record = FindRecord(args.Argv(0));
	if (!record) {
		return false;
	}
	if (args.Argc() == 1) {
		axLib::common->Printf("\"%s\" is:\"%s\"^7 default:\"%s\"\n", record->GetName(), record->GetString(),
			record->GetResetString());
		if (record->GetDescription()[0] != '\0') {
			axLib::common->Printf("^7%s\n", record->GetDescription());
		}
	} else {
		record->ChangeValue(args.Args(1, -1, false), false, false);
	}
	return true;
}

void axCVarSystemLocal::CommandCompletion(argCompletionCallback_t callback) {
	for (int i = 0; i < vars.Num(); i++) {
		callback(vars[i]->GetName());
	}
}

void axCVarSystemLocal::ArgCompletion(const char *cmdString, argCompletionCallback_t callback) {
	axCmdArgs args;
	args.TokenizeString(cmdString, false);
	// Names are unique ignoring case, so the record of the first word is the
	// only candidate.
	const axInternalCVar *record = FindRecord(args.Argv(0));
	if (record && record->GetValueCompletion()) {
		record->GetValueCompletion()(args, callback);
	}
}

void axCVarSystemLocal::ResetFlaggedVariables(int32_t flags) {
	for (int i = 0; i < vars.Num(); i++) {
		if (vars[i]->GetFlags() & flags) {
			vars[i]->ChangeValue(nullptr, true, true);
		}
	}
}

void axCVarSystemLocal::RemoveFlaggedAutoCompletion(int32_t flags) {
	for (int i = 0; i < vars.Num(); i++) {
		if (vars[i]->GetFlags() & flags) {
			vars[i]->SetValueCompletion(nullptr);
		}
	}
}

void axCVarSystemLocal::WriteFlaggedVariables(int32_t flags, const char *setCmd, axFile *f) const {
	for (int i = 0; i < vars.Num(); i++) {
		const axInternalCVar *record = vars[i];
		if (record->GetFlags() & flags) {
			f->Printf("%s %s \"%s\"\n", setCmd, record->GetName(), record->GetString());
		}
	}
}

const axDict *axCVarSystemLocal::MoveCVarsToDict(int32_t) {
	return nullptr; // PENDING-DICT
}

void axCVarSystemLocal::SetCVarsFromDict(const axDict &) {} // PENDING-DICT
