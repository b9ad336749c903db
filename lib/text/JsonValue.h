#ifndef VORN3_LIB_TEXT_JSONVALUE_H
#define VORN3_LIB_TEXT_JSONVALUE_H

#include <cstdint>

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

// Elements by value: growing the list moves the records, never their payloads.
typedef axList<JSONValue> JSONArray;

// Receives the writer's text piece by piece.
typedef void (*JSONWriteFunc)(void *context, const char *text, int length);

// One node of a JSON tree: a kind and a payload it owns. Values have no
// destructor and no copy logic: a copied record takes the payload over, and
// exactly one holder releases it with Clear (or Free for a root). The const
// getters never change the tree and answer a neutral value for another kind;
// the Ref accessors turn the value into the kind asked for.
class JSONValue {
public:
	int32_t type;
	union {
		axStr *stringValue;
		bool boolValue;
		struct {
			int32_t numberFormat;
			float floatValue;
			int32_t intValue;
		};
		JSONObject *objectValue;
		JSONArray *arrayValue;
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

// The members of an object: names in the order of their first insertion,
// and the values in a table of chains, each chain sorted by name. The table
// is allocated with the first member and doubles as members come, so small
// objects stay small and large ones keep short chains. A name is listed in
// keys exactly when the table holds it; members are never removed.
// Destruction frees the names and nodes but not the member values'
// payloads, which JSONValue::Clear releases first.
class JSONObject {
public:
	static const int FIRST_TABLE_SIZE = 8;

	struct Node {
		axStr name;
		JSONValue value;
		// The next node of the chain, and of the object's list of all nodes.
		Node *next;
		Node *nextInObject;
	};
	struct Table {
		// Null with tableSize 0 until the first member.
		Node **heads;
		int tableSize;
		int numEntries;
		int tableSizeMask;
		// Every node, newest first, so that releasing walks no empty chains.
		Node *allNodes;
	};

	axStrList keys;
	Table members;

	JSONObject();
	~JSONObject();
	JSONObject(const JSONObject &) = delete;
	JSONObject &operator=(const JSONObject &) = delete;

	// The member's value, a null one inserted when the name is new.
	JSONValue &Member(const char *key);
	// Null when there is no such member.
	JSONValue *Find(const char *key) const;

	// How the table's chains are chosen.
	static int Hash(const char *key) { return axStr::SpreadHash(key); }

private:
	// Links the node into its chain before the first greater name.
	void Link(Node *node, int hash);
	void Grow();
};

#endif
