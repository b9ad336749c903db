// The generated type, enum and class tables the type-info tools read.
#ifndef VORN3_GAME_FRAMEWORK_TYPEINFOTABLES_H
#define VORN3_GAME_FRAMEWORK_TYPEINFOTABLES_H

// The game's type tables, written by the build from the game's headers
// (TypeInfoGen.py): each table ends with an entry whose name is null.
// Offsets, sizes and enum values are filled in as the program starts.

struct classVariableInfo_t {
	const char *type;  // as declared: qualifiers, stars and array bounds
	const char *name;
	int offset;
	int size;
};

struct classTypeInfo_t {
	const char *typeName;   // nested types as "Outer::Inner"
	const char *superType;  // "" for none
	int size;
	const classVariableInfo_t *variables;
};

struct enumValueInfo_t {
	const char *name;
	int value;
};

struct enumTypeInfo_t {
	const char *typeName;
	const enumValueInfo_t *values;
};

extern classTypeInfo_t classTypeInfo[];
extern enumTypeInfo_t enumTypeInfo[];

#endif
