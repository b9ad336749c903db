// axDict, the key/value dictionary of entities, decls and settings, and its
// console commands.
#ifndef VORN3_LIB_CORE_DICT_H
#define VORN3_LIB_CORE_DICT_H

#include <cstddef>
#include <cstdint>

#include "lib/core/HashIndex.h"
#include "lib/core/List.h"
#include "lib/core/Str.h"
#include "lib/core/StrPool.h"
#include "lib/math/Angles.h"
#include "lib/math/Mat3.h"
#include "lib/math/Vector.h"

class axCmdArgs;
class axFile;
class axParser;
class axRandom;

// One entry of a dictionary: a key of the global key pool and a value of the
// global value pool.
class axKeyValue {
	friend class axDict;

public:
	const axStr &GetKey() const { return *key; }
	const axStr &GetValue() const { return *value; }

	bool operator==(const axKeyValue &other) const { return key == other.key && value == other.value; }

private:
	const axPoolStr *key;
	const axPoolStr *value;
};

// Key/value texts in the order keys were first set, found by key without
// regard to case. No dictionary owns its texts: every key is pooled once for
// the whole program ignoring case, every value once with case, so the
// thousands of dictionaries that repeat "origin" or "classname" share them.
// Typed values are stored as text and parsed on each read.
//
// The pools are shared without a lock: dictionaries belong to the main
// thread. None may hold entries before axDict::Init or after axDict::Shutdown.
class axDict {
public:
	axDict();
	axDict(const axDict &other);
	~axDict();

	// An exact copy: same entries in the same order.
	axDict &operator=(const axDict &other);
	// Adds every entry of other, replacing the values of keys already here.
	void Copy(const axDict &other);
	// Adds the entries of other whose keys are not here.
	void SetDefaults(const axDict &other);
	// Moves every entry of other here, leaving it empty.
	void TransferKeyValues(axDict &other);
	void Clear();
	// Heap bytes attributable to this dictionary.
	size_t Allocated() const;

	// A null or empty key is ignored; the value must not be null.
	void Set(const char *key, const char *value);
	void SetFloat(const char *key, float value) { Set(key, axStr::FormatRotating("%f", value)); }
	void SetInt(const char *key, int value) { Set(key, axStr::FormatRotating("%i", value)); }
	void SetBool(const char *key, bool value) { Set(key, value ? "1" : "0"); }
	void SetVector(const char *key, const axVec3 &value) { Set(key, value.ToString()); }
	void SetVec2(const char *key, const axVec2 &value) { Set(key, value.ToString()); }
	void SetVec4(const char *key, const axVec4 &value) { Set(key, value.ToString()); }
	void SetAngles(const char *key, const axAngles &value) { Set(key, value.ToString()); }
	void SetMatrix(const char *key, const axMat3 &value) { Set(key, value.ToString()); }

	// The getters parse the key's value, or the default text when the key is
	// absent, and answer whether the key was found. The float, integer and
	// boolean forms need a default; the others read zeros (a matrix: the
	// identity) without one, and components the text lacks keep those.
	const char *GetString(const char *key, const char *defaultString = "") const;
	bool GetFloat(const char *key, const char *defaultString, float &out) const;
	bool GetInt(const char *key, const char *defaultString, int &out) const;
	bool GetBool(const char *key, const char *defaultString, bool &out) const;
	bool GetVector(const char *key, const char *defaultString, axVec3 &out) const;
	bool GetVec2(const char *key, const char *defaultString, axVec2 &out) const;
	bool GetVec4(const char *key, const char *defaultString, axVec4 &out) const;
	bool GetAngles(const char *key, const char *defaultString, axAngles &out) const;
	bool GetMatrix(const char *key, const char *defaultString, axMat3 &out) const;

	float GetFloat(const char *key, const char *defaultString = "0") const { return Get<float>(&axDict::GetFloat, key, defaultString); }
	int GetInt(const char *key, const char *defaultString = "0") const { return Get<int>(&axDict::GetInt, key, defaultString); }
	bool GetBool(const char *key, const char *defaultString = "0") const { return Get<bool>(&axDict::GetBool, key, defaultString); }
	axVec3 GetVector(const char *key, const char *defaultString = nullptr) const {
		return Get<axVec3>(&axDict::GetVector, key, defaultString);
	}
	axVec2 GetVec2(const char *key, const char *defaultString = nullptr) const {
		return Get<axVec2>(&axDict::GetVec2, key, defaultString);
	}
	axVec4 GetVec4(const char *key, const char *defaultString = nullptr) const {
		return Get<axVec4>(&axDict::GetVec4, key, defaultString);
	}
	axAngles GetAngles(const char *key, const char *defaultString = nullptr) const {
		return Get<axAngles>(&axDict::GetAngles, key, defaultString);
	}
	axMat3 GetMatrix(const char *key, const char *defaultString = nullptr) const {
		return Get<axMat3>(&axDict::GetMatrix, key, defaultString);
	}

	int GetNumKeyVals() const { return args.Num(); }
	const axKeyValue *GetKeyVal(int index) const;
	const axKeyValue *FindKey(const char *key) const;
	// -1 when absent, and for an empty key.
	int FindKeyIndex(const char *key) const;
	void Delete(const char *key);

	// The next entry after lastMatch (from the first when null) whose key
	// begins with the prefix, ignoring case.
	const axKeyValue *MatchPrefix(const char *prefix, const axKeyValue *lastMatch = nullptr) const;
	// The value of an entry picked at random among those whose keys begin
	// with the prefix; "" (and the generator untouched) when none does.
	const char *RandomPrefix(const char *prefix, axRandom &random) const;

	// The binary form inside other files: the entry count, then each key and
	// value with its terminating zero. Reading replaces the contents; a
	// truncated or over-long form is an error, the pairs read so far kept.
	void WriteToFileHandle(axFile *f) const;
	void ReadFromFileHandle(axFile *f);
	// The text form: "{", quoted keys each followed by one value token, "}".
	// False when a key was given twice (the later value is kept).
	bool Parse(axParser &parser);
	// CRC-32 of the keys and values in key order, so the entry order does not count.
	uint32_t Checksum() const;
	void Print() const;

	// Start-up and shutdown of the global pools.
	static void Init();
	static void Shutdown();
	static const axStrPool &GlobalKeys() { return KeyPool(); }
	static const axStrPool &GlobalValues() { return ValuePool(); }

private:
	axList<axKeyValue> args;
	axHashIndex argHash;

	static axStrPool &KeyPool();
	static axStrPool &ValuePool();

	static int KeyHash(const char *key) { return axStr::SpreadHash(key, false); }
	// The index of the entry whose key equals key ignoring case, or -1.
	int FindInChain(int hash, const char *key) const;
	int AppendEntry(const axPoolStr *key, const axPoolStr *value);
	const char *ValueOrDefault(const char *key, const char *defaultString, bool &found) const;
	// Scans count floats from the value or the default text (zeros when none).
	bool GetFloats(const char *key, const char *defaultString, const char *zeros, float *out, int count) const;
	template <class T>
	T Get(bool (axDict::*getter)(const char *, const char *, T &) const, const char *key, const char *defaultString) const {
		T out;
		(this->*getter)(key, defaultString, out);
		return out;
	}
};

// Handlers of the console commands "showDictMemory", "listDictKeys" and "listDictValues".
void Dict_ShowMemoryUsage_f(const axCmdArgs &args);
void Dict_ListKeys_f(const axCmdArgs &args);
void Dict_ListValues_f(const axCmdArgs &args);

#endif
