// The JSON tree's values, arrays and objects: members found by key,
// elements appended, kinds changed and the typed getters and references.
#include "lib/text/JsonValue.h"

#include <cstdio>
#include <cstring>
#include <new>

#include "lib/text/JsonArena.h"

JSONValue JSONValue::nullValue;

namespace {

// What GetArray and GetObject hand out for a value of another kind. They
// live apart from nullValue, so resetting that never frees what a caller
// still holds, and nobody can change them through the const references.
const JSONArray emptyArray;
const JSONObject emptyObject;

// Whether Clear would free anything: a string or an array the reader left
// in the tree's arena as it was, not the root, holds nothing of its own.
bool NeedsRelease(const JSONValue &value) {
	switch (value.type) {
	case JSON_STRING:
		return value.payloadHome != JSON_PAYLOAD_ARENA || value.stringValue->HeapAllocated();
	case JSON_ARRAY:
		return value.payloadHome != JSON_PAYLOAD_ARENA || !value.arrayValue->HoldsNothing();
	case JSON_OBJECT:
		return true;
	default:
		return false;
	}
}

}

// ---------------------------------------------------------------------------
// Objects
// ---------------------------------------------------------------------------

JSONObject::JSONObject() {
	members.heads = nullptr;
	members.tableSize = 0;
	members.numEntries = 0;
	members.tableSizeMask = -1;
	members.borrowed = false;
}

JSONObject::~JSONObject() {
	// The nodes of the block and their names belong to the arena; the
	// others each hold their name in their own allocation.
	for (int i = keys.blockSize; i < keys.num; i++) {
		delete[] reinterpret_cast<char *>(keys.nodes[i - keys.blockSize]);
	}
	delete[] keys.nodes;
	if (!members.borrowed) {
		delete[] members.heads;
	}
}

JSONValue *JSONObject::Find(const char *key) const {
	return members.heads ? Find(key, Hash(key)) : FindInOrder(key);
}

JSONValue *JSONObject::FindInOrder(const char *key) const {
	for (int i = 0; i < keys.num; i++) {
		Node &node = keys.block[i];
		// The reader shares the text of a repeated name; others mostly differ at once.
		const char *name = node.name.Text();
		if (name == key || (name[0] == key[0] && std::strcmp(name, key) == 0)) {
			return &node.value;
		}
	}
	return nullptr;
}

JSONValue *JSONObject::Find(const char *key, int hash) const {
	if (!members.heads) {
		return FindInOrder(key);
	}
	for (Node *node = members.heads[hash & members.tableSizeMask]; node; node = node->next) {
		const int order = axStr::Compare(node->name.Text(), key);
		if (order == 0) {
			return &node->value;
		}
		if (order > 0) {
			break;
		}
	}
	return nullptr;
}

JSONObject::Node **JSONObject::ChainPlace(const char *key, int hash, bool &exists) const {
	Node **link = &members.heads[hash & members.tableSizeMask];
	int order = -1;
	while (*link && (order = axStr::Compare((*link)->name.Text(), key)) < 0) {
		link = &(*link)->next;
	}
	exists = *link && order == 0;
	return link;
}

void JSONObject::Link(Node *node, int hash) {
	bool exists;
	Node **link = ChainPlace(node->name.Text(), hash, exists);
	node->next = *link;
	*link = node;
}

void JSONObject::Grow() {
	// A small object the reader built has its members but no table yet.
	int size = members.tableSize ? members.tableSize * 2 : FIRST_TABLE_SIZE;
	while (size <= keys.num) {
		size *= 2;
	}
	if (!members.borrowed) {
		delete[] members.heads;
	}
	members.heads = new Node *[size]();
	members.borrowed = false;
	members.tableSize = size;
	members.tableSizeMask = size - 1;
	for (int i = 0; i < keys.num; i++) {
		Node &node = keys.NodeAt(i);
		Link(&node, Hash(node.name.Text()));
	}
	members.numEntries = keys.num;
}

JSONObject::Node *JSONObject::NewNode(const char *key) {
	// Nodes the reader left spare (after a repeated name) have no room for
	// a name: the block ends at the members it holds.
	keys.blockSize = keys.num < keys.blockSize ? keys.num : keys.blockSize;
	const size_t length = std::strlen(key) + 1;
	char *memory = new char[sizeof(Node) + length];
	Node *node = new (memory) Node;
	std::memcpy(memory + sizeof(Node), key, length);
	node->name.text = memory + sizeof(Node);
	return node;
}

void JSONObject::AppendKey(Node *node) {
	const int listed = keys.num - keys.blockSize;
	if (listed == keys.size) {
		// Most objects are small: the list starts with room for four.
		const int size = keys.size < 4 ? 4 : keys.size * 2;
		Node **nodes = new Node *[size];
		for (int i = 0; i < listed; i++) {
			nodes[i] = keys.nodes[i];
		}
		delete[] keys.nodes;
		keys.nodes = nodes;
		keys.size = size;
	}
	keys.nodes[listed] = node;
	keys.num++;
}

JSONValue &JSONObject::Member(const char *key) {
	const int hash = Hash(key);
	JSONValue *found = Find(key, hash);
	if (found) {
		return *found;
	}
	if (!members.heads || members.numEntries >= members.tableSize) {
		Grow();
	}
	// Absent from the table, so absent from keys as well.
	Node *node = NewNode(key);
	Link(node, hash);
	AppendKey(node);
	members.numEntries++;
	return node->value;
}

void JSONObject::Reserve(JSONArena &arena, int count) {
	if (keys.num > 0 || count <= 0) {
		return;
	}
	// Constructed one by one as members come.
	keys.block = arena.AllocArray<Node>(count);
	keys.blockSize = count;
	if (count <= MAX_MEMBERS_IN_ORDER) {
		return;
	}
	int size = 1;
	while (size < count) {
		size *= 2;
	}
	if (!members.borrowed) {
		delete[] members.heads;
	}
	members.heads = arena.AllocArray<Node *>(size);
	for (int i = 0; i < size; i++) {
		members.heads[i] = nullptr;
	}
	members.borrowed = true;
	members.tableSize = size;
	members.tableSizeMask = size - 1;
}

void JSONObject::AddReservedSearched(const char *name, int hash, const JSONValue &value) {
	// One walk finds a repeated name or, with a table, the new one's place.
	bool exists;
	Node **link = nullptr;
	JSONValue *found;
	if (members.heads) {
		link = ChainPlace(name, hash, exists);
		found = exists ? &(*link)->value : nullptr;
	} else {
		found = FindInOrder(name);
	}
	if (found) {
		found->Free();
		*found = value;
		return;
	}
	Node *node = TakeReservedNode(name, value);
	if (link) {
		node->next = *link;
		*link = node;
		members.numEntries++;
	} else {
		node->next = nullptr;
	}
}

// ---------------------------------------------------------------------------
// Arrays
// ---------------------------------------------------------------------------

void JSONArray::Resize(int newSize) {
	JSONValue *old = list;
	list = newSize > 0 ? new JSONValue[newSize] : nullptr;
	if (num > newSize) {
		num = newSize;
	}
	for (int i = 0; i < num; i++) {
		list[i] = old[i];
	}
	if (!borrowed) {
		delete[] old;
	}
	borrowed = false;
	size = newSize;
}

int JSONArray::Append(const JSONValue &value) {
	withoutPayloads = false;
	if (num == size) {
		// The value may be one of ours, which growing moves.
		const JSONValue copy = value;
		Resize(size < 4 ? 4 : size + size / 2);
		list[num] = copy;
	} else {
		list[num] = value;
	}
	return num++;
}

void JSONArray::SetNum(int newNum) {
	Resize(newNum);
	num = newNum > 0 ? newNum : 0;
}

void JSONArray::Borrow(JSONValue *storage, int count, bool noPayloads) {
	if (!borrowed) {
		delete[] list;
	}
	list = storage;
	num = count;
	size = count;
	borrowed = true;
	withoutPayloads = noPayloads;
}

// ---------------------------------------------------------------------------
// Release
// ---------------------------------------------------------------------------

void JSONValue::Clear() {
	const bool inArena = payloadHome != JSON_PAYLOAD_HEAP;
	const void *payload;
	switch (type) {
	case JSON_OBJECT: {
		JSONObject::Keys &keys = objectValue->keys;
		for (int i = 0; i < keys.Num(); i++) {
			JSONValue &member = keys.NodeAt(i).value;
			if (NeedsRelease(member)) {
				member.Clear();
			}
		}
		payload = objectValue;
		if (inArena) {
			objectValue->~JSONObject();
		} else {
			delete objectValue;
		}
		break;
	}
	case JSON_ARRAY: {
		JSONArray &array = *arrayValue;
		for (int i = array.WithoutPayloads() ? array.Num() : 0; i < array.Num(); i++) {
			if (NeedsRelease(array[i])) {
				array[i].Clear();
			}
		}
		payload = arrayValue;
		if (inArena) {
			arrayValue->~JSONArray();
		} else {
			delete arrayValue;
		}
		break;
	}
	case JSON_STRING:
		payload = stringValue;
		if (!inArena) {
			delete stringValue;
		} else if (stringValue->HeapAllocated()) {
			// An arena's text releases only a heap block of its own.
			stringValue->~axStr();
		}
		break;
	default:
		return;
	}
	if (payloadHome == JSON_PAYLOAD_ARENA_ROOT) {
		delete JSONArena::OwnerOf(payload);
	}
}

void JSONValue::Free() {
	Clear();
	type = JSON_NULL;
	boolValue = false;
}

bool JSONValue::Retype(int t) {
	if (type == t) {
		return false;
	}
	Clear();
	type = t;
	payloadHome = JSON_PAYLOAD_HEAP;
	return true;
}

const JSONValue &JSONValue::Null() {
	// nullValue never holds a payload, so making it null again releases nothing.
	nullValue.type = JSON_NULL;
	nullValue.boolValue = false;
	return nullValue;
}

// ---------------------------------------------------------------------------
// Const getters
// ---------------------------------------------------------------------------

int JSONValue::Size() const {
	switch (type) {
	case JSON_STRING:
		return stringValue->Length();
	case JSON_OBJECT:
		return objectValue->keys.Num();
	case JSON_ARRAY:
		return arrayValue->Num();
	default:
		return 0;
	}
}

const char *JSONValue::GetString() const {
	return type == JSON_STRING ? stringValue->Text() : nullptr;
}

bool JSONValue::GetBool() const {
	switch (type) {
	case JSON_STRING:
		return stringValue->Length() != 0;
	case JSON_BOOL:
		return boolValue;
	case JSON_NUMBER:
		return floatValue != 0.0f;
	case JSON_OBJECT:
	case JSON_ARRAY:
		return true;
	default:
		return false;
	}
}

char JSONValue::GetChar(int index) const {
	if (type != JSON_STRING) {
		return 0;
	}
	const int length = stringValue->Length();
	if (index < 0) {
		index += length;
		if (index < 0) {
			return 0;
		}
	}
	return index < length ? (*stringValue)[index] : 0;
}

const JSONValue &JSONValue::GetElement(int index) const {
	if (type != JSON_ARRAY) {
		return Null();
	}
	const int count = arrayValue->Num();
	if (index < 0) {
		index += count;
	}
	if (index >= 0 && index < count) {
		return (*arrayValue)[index];
	}
	return Null();
}

const JSONValue &JSONValue::GetMember(const char *key) const {
	// The table holds exactly the listed names, so it answers for the list.
	const JSONValue *member = type == JSON_OBJECT ? objectValue->Find(key) : nullptr;
	return member ? *member : Null();
}

const JSONArray &JSONValue::GetArray() const {
	return type == JSON_ARRAY ? *arrayValue : emptyArray;
}

const JSONObject &JSONValue::GetObject() const {
	return type == JSON_OBJECT ? *objectValue : emptyObject;
}

axStrList JSONValue::GetKeys() const {
	axStrList keys(16);
	if (type == JSON_OBJECT) {
		const JSONObject::Keys &names = objectValue->keys;
		keys.SetNum(names.Num());
		for (int i = 0; i < names.Num(); i++) {
			keys[i] = names[i];
		}
	} else if (type == JSON_ARRAY || type == JSON_STRING) {
		const int count = Size();
		for (int i = 0; i < count; i++) {
			char text[16];
			std::snprintf(text, sizeof(text), "%d", i);
			keys.Append(text);
		}
	}
	return keys;
}

axList<int> JSONValue::GetIndices() const {
	axList<int> indices(16);
	if (type == JSON_ARRAY || type == JSON_STRING || type == JSON_OBJECT) {
		const int count = Size();
		for (int i = 0; i < count; i++) {
			indices.Append(i);
		}
	}
	return indices;
}

// ---------------------------------------------------------------------------
// Converting accessors
// ---------------------------------------------------------------------------

axStr &JSONValue::StringRef() {
	if (Retype(JSON_STRING)) {
		stringValue = new axStr;
	}
	return *stringValue;
}

bool &JSONValue::BoolRef() {
	if (Retype(JSON_BOOL)) {
		boolValue = false;
	}
	return boolValue;
}

int32_t &JSONValue::IntRef() {
	if (Retype(JSON_NUMBER)) {
		numberFormat = JSON_NUMBER_INT;
		floatValue = 0.0f;
		intValue = 0;
	}
	return intValue;
}

float &JSONValue::FloatRef() {
	if (Retype(JSON_NUMBER)) {
		numberFormat = JSON_NUMBER_GENERAL;
		floatValue = 0.0f;
		intValue = 0;
	}
	return floatValue;
}

JSONArray &JSONValue::ArrayRef() {
	if (Retype(JSON_ARRAY)) {
		arrayValue = new JSONArray;
	}
	return *arrayValue;
}

JSONObject &JSONValue::ObjectRef() {
	if (Retype(JSON_OBJECT)) {
		objectValue = new JSONObject;
	}
	return *objectValue;
}

JSONValue &JSONValue::ElementRef(int index) {
	JSONArray &array = ArrayRef();
	if (index < 0) {
		index += array.Num();
		if (index < 0) {
			index = 0;
		}
	}
	if (index >= array.Num()) {
		// Exactly index + 1 slots; the new ones are null.
		array.SetNum(index + 1);
	}
	return array[index];
}

char &JSONValue::CharRef(int index) {
	axStr &text = StringRef();
	if (index < 0) {
		index += text.Length();
		if (index < 0) {
			index = 0;
		}
	}
	while (text.Length() <= index) {
		text.Append('\0');
	}
	return text[index];
}

JSONValue &JSONValue::MemberRef(const char *key) {
	return ObjectRef().Member(key);
}
