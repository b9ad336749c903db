// The console variable registry: records under a case-blind name hash,
// registration of the static declarations, and setting and finding them.
#include "framework/CVarSystemLocal.h"

#include <cstdio>
#include <cstring>

#include "framework/CmdSystem.h"
#include "framework/Common.h"
#include "framework/filesystem/File.h"
#include "lib/text/CmdArgs.h"

axCVarSystemLocal cvarSystemLocal;
// An address constant, set before any constructor runs, so code in other files can use the pointer
// during static construction.
axCVarSystem *cvarSystem = &cvarSystemLocal;

namespace {

// The hash key of a name, eight bytes at a time. Setting bit 5 of every byte
// folds 'A' to 'Z' onto lower case (and makes a few other pairs collide,
// which the exact compare sorts out); the multiplications spread names that
// share prefixes and differ in a few letters over all chains.
int NameKey(const char *name, int &length) {
	// The length seeds the hash because a short tail is padded with zero bytes that fold to
	// spaces: without it "ab" and "ab " would get the same key. The key also depends on the
	// machine's byte order, so it is fit for use in memory but not for storing in a file.
	const size_t count = std::strlen(name);
	length = static_cast<int>(count);
	const uint64_t fold = 0x2020202020202020ull;
	uint64_t hash = count;
	size_t i = 0;
	for (; i + 8 <= count; i += 8) {
		uint64_t chunk;
		std::memcpy(&chunk, name + i, 8);
		// The fold turns 'R' (0x52) into 'r' (0x72), but also '@' (0x40) into '`' (0x60), one of
		// the pairs that collide.
		hash = (hash ^ (chunk | fold)) * 0x9e3779b97f4a7c15ull;
		hash ^= hash >> 29;
	}
	if (i < count) {
		uint64_t chunk = 0;
		std::memcpy(&chunk, name + i, count - i);
		hash = (hash ^ (chunk | fold)) * 0x9e3779b97f4a7c15ull;
	}
	hash ^= hash >> 32;
	hash *= 0xd6e8feb86659fd93ull;
	hash ^= hash >> 32;
	return static_cast<int>(static_cast<uint32_t>(hash));
}

} // namespace

// Both are constant-initialised, so they are ready before the first static axCVar in any file is
// constructed.
axCVar *axCVar::pendingCVars = nullptr;
bool axCVar::pendingClosed = false;

axCVar::axCVar(const char *newName, const char *newValue, int32_t newFlags, const char *newDescription,
	completionFunc_t valueCompletion) {
	// A minimum above the maximum stands for no range.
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

// Keeps the pointers it is given and copies no text, so the strings must outlive at least the
// registration.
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
	// Until registration the getters read this object: GetString gives the default text, but the
	// numbers are still 0 even for a default of "5", and the setters reach the empty base versions
	// and do nothing.
	internal = this;
	if (pendingClosed) {
		cvarSystem->Register(this);
	} else {
		// Pushing at the front means that declarations register in the reverse of their
		// construction order. Of two pending ones with the same name, the later one makes the
		// record and the earlier one is merged into it.
		next = pendingCVars;
		pendingCVars = this;
	}
}

// Needs a registry that can already take records. Closing the list sends later declarations
// straight to Register; otherwise they would wait on a list that nobody walks again.
void axCVar::RegisterPending() {
	for (axCVar *cvar = pendingCVars; cvar; cvar = cvar->next) {
		cvarSystem->Register(cvar);
	}
	pendingCVars = nullptr;
	pendingClosed = true;
}

axCVarSystemLocal::axCVarSystemLocal() : vars(16), nameKeys(16), nameHash(1024, 1024) {}

// Running after an explicit Shutdown is harmless, as the list is empty by then and no record is
// deleted twice.
axCVarSystemLocal::~axCVarSystemLocal() {
	Shutdown();
}

// The command system must exist first, since the commands are added to it here.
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
	nameKeys.Clear();
	nameHash.Free();
	moveCVarsToDict.Clear();
	initialized = false;
}

// vars and nameKeys run in parallel: the same index gives a record and its key, and nameHash
// stores that index. Duplicates are not checked here, so callers look the name up first.
void axCVarSystemLocal::Add(axInternalCVar *record) {
	int length;
	const int key = NameKey(record->GetName(), length);
	nameKeys.Append(key);
	nameHash.Add(key, vars.Append(record));
}

void axCVarSystemLocal::RemoveRecord(int index) {
	// The hash goes first because it needs the key at this index, which the last step removes.
	// Both lists must drop the same index, or every later record would be paired with a wrong key.
	nameHash.RemoveIndex(nameKeys[index], index);
	delete vars[index];
	vars.RemoveIndex(index);
	nameKeys.RemoveIndex(index);
}

axInternalCVar *axCVarSystemLocal::FindRecord(const char *name) const {
	int length;
	const int key = NameKey(name, length);
	for (int i = nameHash.First(key); i != -1; i = nameHash.Next(i)) {
		// The whole key first, so a chain's other records are never touched;
		// names are mostly spelled as they were created, so an exact compare
		// comes before the case-blind one.
		if (nameKeys[i] == key) {
			const axStr &recordName = vars[i]->GetNameText();
			// Equal lengths are checked first, which keeps memcmp within both texts.
			if (recordName.Length() == length &&
				(std::memcmp(recordName.Text(), name, static_cast<size_t>(length)) == 0 ||
					recordName.CompareNoCase(name) == 0)) {
				return vars[i];
			}
		}
	}
	return nullptr;
}

bool axCVarSystemLocal::ReadsBackAsOneName(const char *name) {
	// The configuration file writes the name bare, so nothing in it may end
	// the word or the command, or start a quoted text or a comment.
	if (!name[0]) {
		return false;
	}
	for (const char *c = name; *c; c++) {
		const unsigned char byte = static_cast<unsigned char>(*c);
		if (byte <= ' ' || byte == '"' || byte == ';' || (byte == '/' && (c[1] == '/' || c[1] == '*'))) {
			return false;
		}
	}
	return true;
}

// Makes variables for names that no declaration has registered. Returns null for a refused name,
// which SetOrCreate hands on; names from declarations go through Register and are not checked
// here.
axInternalCVar *axCVarSystemLocal::Create(const char *name, const char *value, int32_t flags) {
	if (!ReadsBackAsOneName(name)) {
		axLib::common->Printf("Invalid cvar name \"%s\": it would not read back from a configuration file\n", name);
		return nullptr;
	}
	axInternalCVar *record = new axInternalCVar(name, value, flags);
	Add(record);
	return record;
}

void axCVarSystemLocal::Register(axCVar *declaration) {
	// Makes the getters return the declaration's own fields while a record is built or merged from
	// it, even if it was linked to a record before.
	declaration->internal = declaration;
	axInternalCVar *record = FindRecord(declaration->name);
	if (record) {
		// The name was set before its declaration registered, or another declaration has it.
		// Several declarations can share one record.
		record->MergeDeclaration(declaration);
	} else {
		record = new axInternalCVar(declaration);
		Add(record);
	}
	declaration->internal = record;
}

axCVar *axCVarSystemLocal::Find(const char *name) {
	return FindRecord(name);
}

// Returns null when the name or the value was refused, so a caller can tell whether the set took
// effect.
axInternalCVar *axCVarSystemLocal::SetOrCreate(const char *name, const char *value, int32_t flags) {
	axInternalCVar *record = FindRecord(name);
	if (!record) {
		return Create(name, value, flags);
	}
	const bool accepted = record->ChangeValue(value, true, false);
	// CVAR_STATIC is masked out because Restart takes it as proof of a declaration: a variable
	// made by a set would then be reset instead of removed. The other flags are added even when
	// the value was refused.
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
	// Ample for any 32-bit int: "-2147483648" takes 11 characters and the NUL.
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
	// A missing variable and an empty one look alike here; Find tells them apart.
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
		// The remaining words form the value, so "name a b" sets "a b". The result is true even if
		// the change is refused, since it reports that the name was recognised.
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
			// A null text asks for the reset value.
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
			// Held in a local so that its text outlives the Printf call. The name is written
			// without quotes, which is why Create refuses names that would not read back as one
			// word.
			const axStr value = axCmdSystem::QuotableText(record->GetString());
			f->Printf("%s %s \"%s\"\n", setCmd, record->GetName(), value.Text());
		}
	}
}

const axDict *axCVarSystemLocal::MoveCVarsToDict(int32_t flags) {
	// One dictionary serves every call: a caller that asks for user info and then server info
	// finds the server info behind both pointers.
	moveCVarsToDict.Clear();
	for (int i = 0; i < vars.Num(); i++) {
		const axInternalCVar *record = vars[i];
		if (record->GetFlags() & flags) {
			moveCVarsToDict.Set(record->GetName(), record->GetString());
		}
	}
	return &moveCVarsToDict;
}

void axCVarSystemLocal::SetCVarsFromDict(const axDict &dict) {
	for (int i = 0; i < dict.GetNumKeyVals(); i++) {
		const axKeyValue *kv = dict.GetKeyVal(i);
		axInternalCVar *record = FindRecord(kv->GetKey().Text());
		// Names without a record are skipped, so a dictionary cannot create variables.
		if (record) {
			record->InternalServerSetString(kv->GetValue().Text());
		}
	}
}
