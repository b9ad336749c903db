#include "lib/text/JsonValue.h"

#include <cstdio>
#include <cstring>

JSONValue JSONValue::nullValue;

namespace {

// What GetArray and GetObject hand out for a value of another kind. They
// live apart from nullValue, so resetting that never frees what a caller
// still holds, and nobody can change them through the const references.
const JSONArray emptyArray;
const JSONObject emptyObject;

}

// ---------------------------------------------------------------------------
// Objects
// ---------------------------------------------------------------------------

JSONObject::JSONObject() : keys(16) {
	members.heads = nullptr;
	members.tableSize = 0;
	members.numEntries = 0;
	members.tableSizeMask = -1;
	members.allNodes = nullptr;
}

JSONObject::~JSONObject() {
	Node *node = members.allNodes;
	while (node) {
		Node *next = node->nextInObject;
		delete node;
		node = next;
	}
	delete[] members.heads;
}

JSONValue *JSONObject::Find(const char *key) const {
	if (!members.heads) {
		return nullptr;
	}
	for (Node *node = members.heads[Hash(key) & members.tableSizeMask]; node; node = node->next) {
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

void JSONObject::Link(Node *node, int hash) {
	Node **link = &members.heads[hash & members.tableSizeMask];
	while (*link && axStr::Compare((*link)->name.Text(), node->name.Text()) < 0) {
		link = &(*link)->next;
	}
	node->next = *link;
	*link = node;
}

void JSONObject::Grow() {
	const int size = members.tableSize ? members.tableSize * 2 : FIRST_TABLE_SIZE;
	delete[] members.heads;
	members.heads = new Node *[size]();
	members.tableSize = size;
	members.tableSizeMask = size - 1;
	for (Node *node = members.allNodes; node; node = node->nextInObject) {
		Link(node, Hash(node->name.Text()));
	}
}

JSONValue &JSONObject::Member(const char *key) {
	JSONValue *found = Find(key);
	if (found) {
		return *found;
	}
	if (members.numEntries >= members.tableSize) {
		Grow();
	}
	// Absent from the table, so absent from keys as well. Most objects are
	// small: the list starts with room for four.
	if (keys.NumAllocated() == 0) {
		keys.Resize(4);
	}
	axGrowForAppend(keys, 33);
	keys.Append(key);
	Node *node = new Node;
	node->name = key;
	Link(node, Hash(key));
	node->nextInObject = members.allNodes;
	members.allNodes = node;
	members.numEntries++;
	return node->value;
}

// ---------------------------------------------------------------------------
// Release
// ---------------------------------------------------------------------------

void JSONValue::Clear() {
	switch (type) {
	case JSON_OBJECT:
		for (JSONObject::Node *node = objectValue->members.allNodes; node; node = node->nextInObject) {
			node->value.Clear();
		}
		delete objectValue;
		break;
	case JSON_ARRAY:
		for (int i = 0; i < arrayValue->Num(); i++) {
			(*arrayValue)[i].Clear();
		}
		delete arrayValue;
		break;
	case JSON_STRING:
		delete stringValue;
		break;
	default:
		break;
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
	if (type == JSON_OBJECT) {
		return objectValue->keys;
	}
	axStrList keys(16);
	if (type == JSON_ARRAY || type == JSON_STRING) {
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
		arrayValue = new JSONArray(16);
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
