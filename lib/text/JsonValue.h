// JSONValue, JSONArray, JSONName and JSONObject, the JSON tree.
#ifndef VORN3_LIB_TEXT_JSONVALUE_H
#define VORN3_LIB_TEXT_JSONVALUE_H

#include <cstdint>
#include <cstring>

#include "lib/core/List.h"
#include "lib/core/Str.h"

class axLexer;
class axToken;
class JSONObject;
class JSONValue;

// Kinds of value.
const int JSON_NULL = 0;
const int JSON_STRING = 1;
const int JSON_BOOL = 2;
const int JSON_NUMBER = 3;
const int JSON_OBJECT = 4;
const int JSON_ARRAY = 5;

// How a number was written, so that the writer prints it back the same way.
const int JSON_NUMBER_INT = 1;
const int JSON_NUMBER_FLOAT = 2;
const int JSON_NUMBER_EXP = 4;
const int JSON_NUMBER_GENERAL = 6;

// Where the payload of a string, object or array lives: allocated on its
// own, in a tree's arena, or in a tree's arena as the root payload, which
// releases the arena with it.
const int JSON_PAYLOAD_HEAP = 0;
const int JSON_PAYLOAD_ARENA = 1;
const int JSON_PAYLOAD_ARENA_ROOT = 2;

class JSONArena;
class JSONArray;

// Receives the writer's text piece by piece.
typedef void (*JSONWriteFunc)(void *context, const char *text, int length);

// One node of a JSON tree: a kind and a payload it owns. Values have no
// destructor and no copy logic: a copied record takes the payload over, and
// exactly one holder releases it with Clear (or Free for a root). A tree
// the reader built keeps its payloads in one arena that its root releases:
// a subtree moved out of such a tree lives only as long as the tree. The
// const getters never change the tree and answer a neutral value for another
// kind; the Ref accessors turn the value into the kind asked for.
class JSONValue {
public:
	int32_t type;
	union {
		// How a number was written.
		int32_t numberFormat;
		// Where the payload of a string, object or array lives: one of the
		// JSON_PAYLOAD_ kinds.
		int32_t payloadHome;
	};
	union {
		axStr *stringValue;
		JSONObject *objectValue;
		JSONArray *arrayValue;
		bool boolValue;
		struct {
			float floatValue;
			int32_t intValue;
		};
	};

	JSONValue() : type(JSON_NULL) { boolValue = false; }

	// Releases the payload recursively but leaves the kind and the payload
	// field as they were: the value must be re-typed right afterwards.
	void Clear();
	// Clear, then null.
	void Free();
	bool IsNull() const { return type == JSON_NULL; }

	// Const getters.
	int Size() const;
	const char *GetString() const;
	bool GetBool() const;
	int GetInt() const { return type == JSON_NUMBER ? intValue : 0; }
	float GetFloat() const { return type == JSON_NUMBER ? floatValue : 0.0f; }
	// A negative index counts from the end.
	char GetChar(int index) const;
	const JSONValue &GetElement(int index) const;
	const JSONValue &GetMember(const char *key) const;
	// The payload, or a shared empty container for a value of another kind.
	const JSONArray &GetArray() const;
	const JSONObject &GetObject() const;
	axStrList GetKeys() const;
	axList<int> GetIndices() const;

	// Converting accessors.
	axStr &StringRef();
	bool &BoolRef();
	int32_t &IntRef();
	float &FloatRef();
	JSONArray &ArrayRef();
	JSONObject &ObjectRef();
	// Grows the array to hold the index; a negative one counts from the end.
	JSONValue &ElementRef(int index);
	// Grows the string with zero characters to hold the index.
	char &CharRef(int index);
	// Inserts a null member when the key is absent.
	JSONValue &MemberRef(const char *key);

	// The reader: reads tokens of the lexer into this value, which must be
	// null, and sets it only on success. The root must be an object or an
	// array; what follows it is left unread.
	bool Parse(axLexer &lexer);
	bool ParseObject(axLexer &lexer, int depth = 0);
	bool ParseArray(axLexer &lexer, int depth = 0);
	bool ParseValue(axLexer &lexer, int depth = 0);
	bool ParseNumber(axLexer &lexer);
	// The text is read within its length; it need not be terminated.
	bool ParseMemory(const char *text, int length);
	bool ParseFile(const char *fileName);
	// Containers nest at most this deep.
	static const int MAX_DEPTH = 256;

	// The value at a path of member names joined by the separator and
	// element indices in brackets ("meshes[0].name"); null, with a line on
	// the standard output saying why, when there is none.
	const JSONValue *Find(const char *path, char separator = '.') const;
	// One step of a path from the cursor; the cursor becomes null on failure.
	static bool FindStep(const JSONValue **cursor, const char *step);

	// The writer: compact text for a negative indent, otherwise one member or
	// element per line, two blanks per level, starting at that depth.
	static void Write(axStr &out, const JSONValue &value, int indent = -1);
	static void Write(axList<char> &out, const JSONValue &value, int indent = -1);
	static void Write(JSONWriteFunc func, void *context, const JSONValue &value, int indent = -1);

	// What the const getters answer when there is no such member or element.
	static JSONValue nullValue;

	// A string, an object or an array.
	bool HoldsPayload() const { return type == JSON_STRING || type == JSON_OBJECT || type == JSON_ARRAY; }

private:
	// The kind changes to t: the old payload is released first.
	bool Retype(int t);
	// The reader's steps from a token already read.
	bool ParseObjectBody(axLexer &lexer, int depth);
	bool ParseArrayBody(axLexer &lexer, int depth);
	bool ParseValueFrom(axLexer &lexer, const axToken &token, int depth);
	bool ParseNumberFrom(axLexer &lexer, const axToken &first);
	static const JSONValue &Null();
};

// The elements of an array by value: growing moves the records, never their
// payloads. The storage of an array the reader built belongs to the tree's
// arena; growing it afterwards moves the elements to storage of their own.
class JSONArray {
public:
	JSONArray() : list(nullptr), num(0), size(0), borrowed(false), withoutPayloads(false) {}
	~JSONArray() {
		if (!borrowed) {
			delete[] list;
		}
	}
	JSONArray(const JSONArray &) = delete;
	JSONArray &operator=(const JSONArray &) = delete;

	int Num() const { return num; }
	int NumAllocated() const { return size; }
	const JSONValue &operator[](int index) const {
		axassert(index >= 0 && index < num);
		return list[index];
	}
	JSONValue &operator[](int index) {
		axassert(index >= 0 && index < num);
		// The element may be given a payload.
		withoutPayloads = false;
		return list[index];
	}

	// Starts with four slots and grows by half; returns the new element's index.
	int Append(const JSONValue &value);
	// Exactly newNum slots; the new ones are null.
	void SetNum(int newNum);
	// Takes count elements in storage it never frees; none holding a payload
	// lets the release skip them.
	void Borrow(JSONValue *storage, int count, bool noPayloads);
	// Whether no element can hold a payload: only the reader says so, and
	// every access that can change an element ends it.
	bool WithoutPayloads() const { return withoutPayloads; }
	// Whether releasing the array frees nothing of its own: borrowed
	// storage whose elements hold no payload.
	bool HoldsNothing() const { return borrowed && withoutPayloads; }

private:
	JSONValue *list;
	int num;
	int size;
	bool borrowed;
	bool withoutPayloads;

	void Resize(int newSize);
};

// A member's name: zero-terminated text the object's node does not own
// apart from itself (it lives in the node's own allocation or in the tree's
// arena), so a node stays small.
class JSONName {
public:
	const char *Text() const { return text; }
	int Length() const { return static_cast<int>(std::strlen(text)); }
	// A copy for callers that keep names as strings.
	operator axStr() const { return axStr(text); }

private:
	friend class JSONObject;
	const char *text;
};

// The members of an object: names in the order of their first insertion,
// and the values in a table of chains, each chain sorted by name. The table
// is allocated with the first member and doubles as members come, so small
// objects stay small and large ones keep short chains. A name is listed in
// keys exactly when the table holds it; members are never removed, and a
// member stays where it is while others come. The first members of an
// object the reader built, their names and their table live in the tree's
// arena, the nodes in insertion order in one block; a small one has no
// table until a member is added (it is searched in order, as quickly).
// Destruction frees the nodes but not the member values' payloads, which
// JSONValue::Clear releases first.
class JSONObject {
public:
	static const int FIRST_TABLE_SIZE = 8;
	// The reader gives no table to an object of at most this many members.
	static const int MAX_MEMBERS_IN_ORDER = 8;

	struct Node {
		JSONName name;
		JSONValue value;
		// The next node of the chain.
		Node *next;
	};
	struct Table {
		// Null with tableSize 0 until the first member (for a small object
		// the reader built, until the first member added).
		Node **heads;
		int tableSize;
		int numEntries;
		int tableSizeMask;
		// The heads belong to the tree's arena.
		bool borrowed;
	};
	// The members in the order of their first insertion; an index gives the
	// name. The first blockSize of them are the nodes of Reserve's block in
	// order, the others are listed in nodes.
	class Keys {
	public:
		int Num() const { return num; }
		const JSONName &operator[](int index) const { return NodeAt(index).name; }
		const Node &NodeAt(int index) const {
			axassert(index >= 0 && index < num);
			return index < blockSize ? block[index] : *nodes[index - blockSize];
		}
		Node &NodeAt(int index) {
			axassert(index >= 0 && index < num);
			return index < blockSize ? block[index] : *nodes[index - blockSize];
		}

	private:
		friend class JSONObject;
		Node *block = nullptr;
		Node **nodes = nullptr;
		int num = 0;
		int blockSize = 0;
		// Room in nodes.
		int size = 0;
	};

	Keys keys;
	Table members;

	JSONObject();
	~JSONObject();
	JSONObject(const JSONObject &) = delete;
	JSONObject &operator=(const JSONObject &) = delete;

	// The member's value, a null one inserted when the name is new.
	JSONValue &Member(const char *key);
	// Null when there is no such member.
	JSONValue *Find(const char *key) const;
	// Room for count members and the table taken from the arena, for a
	// reader that knows how many come. Only for an object without members.
	void Reserve(JSONArena &arena, int count);
	// A member the reader found after Reserve, with its name's hash: the
	// name is terminated text that lives as long as the tree's arena. A
	// repeated name keeps its place and takes the last value, the earlier
	// one released. A reader that knows the name is new says so, which
	// saves looking for it.
	void AddReserved(const char *name, int hash, const JSONValue &value, bool mayRepeat = true) {
		if (members.heads || mayRepeat) {
			AddReservedSearched(name, hash, value);
			return;
		}
		// Most objects: small, their names known to differ.
		TakeReservedNode(name, value)->next = nullptr;
	}

	// How the table's chains are chosen.
	static int Hash(const char *key) { return axStr::SpreadHash(key); }

private:
	// AddReserved for a name that may repeat or an object with a table.
	void AddReservedSearched(const char *name, int hash, const JSONValue &value);
	// The next node of Reserve's block, given the member.
	Node *TakeReservedNode(const char *name, const JSONValue &value) {
		axassert(keys.num < keys.blockSize);
		Node *node = &keys.block[keys.num++];
		node->name.text = name;
		node->value = value;
		return node;
	}
	// Find with the name's hash known.
	JSONValue *Find(const char *key, int hash) const;
	// Find in a small object the reader built without a table.
	JSONValue *FindInOrder(const char *key) const;
	// The link of the chain before which a name goes (before the first
	// greater name), and whether the node there has the name.
	Node **ChainPlace(const char *key, int hash, bool &exists) const;
	// Links the node into its chain before the first greater name.
	void Link(Node *node, int hash);
	void Grow();
	// A node of Reserve's block while it has room, else one of its own with
	// the name beside it.
	Node *NewNode(const char *key);
	void AppendKey(Node *node);
};

#endif
