// Script objects: their classes, references and lookups by name.
#include <cstring>
#include <string>

#include "tests/game/script/ScriptRunTest.h"

namespace {

// Runs compiled script functions that read, write and call through object references held in
// globals, then checks the fields of the entities they point at. SetRef plants a reference in a
// global, SetField and Field reach into an entity's object block by name, and RunError runs one of
// the functions from the shared script text. Compile has to come first, since types and globals
// are looked up by name in the compiled program. The last test works on an object directly,
// without an entity.
class axScriptObjectTest : public axScriptRunTest {
protected:
	// The number is copied raw over the global's storage. The tests pass the entity number plus
	// one, so slot 1 is stored as 2 and 0 is left to mean no object.
	void SetRef(const char *name, const axTypeDef *type, int32_t value) {
		const axVarDef *def = program.GetDef(type, name, &def_namespace);
		ASSERT_NE(def, nullptr) << name;
		std::memcpy(def->value.bytePtr, &value, sizeof(value));
	}
	void SetField(axEntity *ent, const char *name, float value) {
		uint8_t *p = ent->scriptObject.GetVariable(name, ev_float);
		ASSERT_NE(p, nullptr) << name;
		std::memcpy(p, &value, sizeof(value));
	}
	float Field(axEntity *ent, const char *name) {
		float f = 0.0f;
		if (const uint8_t *p = ent->scriptObject.GetVariable(name, ev_float)) {
			std::memcpy(&f, p, sizeof(f));
		}
		return f;
	}
};

// Offsets matter here: base::a and other::b both lie at 0, derived::c at 4, and big::target at 8,
// past the end of tiny's 4 bytes.
const char *const classes = "object base {\n"
							"  float a;\n"
							"  void hello();\n"
							"};\n"
							"object derived : base {\n"
							"  float c;\n"
							"};\n"
							"object other {\n"
							"  float b;\n"
							"  float d;\n"
							"};\n"
							"object big {\n"
							"  float pad1;\n"
							"  float pad2;\n"
							"  float target;\n"
							"};\n"
							"object tiny {\n"
							"  float only;\n"
							"};\n"
							"float r, called;\n"
							"base ref;\n"
							"big bigRef;\n"
							"void base::hello() {\n"
							"  called = a;\n"
							"}\n"
							"void read() {\n  r = ref.a;\n}\n"
							"void write() {\n  ref.a = 5;\n}\n"
							"void call() {\n  ref.hello();\n}\n"
							"void shrinkUnder() {\n  bigRef.target = $box.shrink();\n}\n"
							"void store() {\n  bigRef.target = 3;\n}\n";

// An object is used at its declared class's offsets only when its class is
// that class or derives from it.
TEST_F(axScriptObjectTest, ObjectsOfOtherClassesAreNoObjects) {
	Compile(classes);
	axScriptTestEntity *stranger = Place(1, "stranger");
	ASSERT_TRUE(stranger->scriptObject.SetType("other"));
	SetField(stranger, "b", 9.0f);
	axScriptTestEntity *heir = Place(2, "heir");
	ASSERT_TRUE(heir->scriptObject.SetType("derived"));
	SetField(heir, "a", 4.0f);

	SetRef("ref", program.FindType("base"), stranger->entityNumber + 1);
	// Starting from -1 shows that the refused read does store a zero.
	SetFloat("r", -1.0f);
	EXPECT_EQ(RunError("read"), "");
	EXPECT_EQ(Float("r"), 0.0f);
	EXPECT_EQ(RunError("write"), "");
	// b lies at the offset of base::a, so a write let through would have left 5 here.
	EXPECT_EQ(Field(stranger, "b"), 9.0f);
	SetFloat("called", -1.0f);
	EXPECT_EQ(RunError("call"), "");
	EXPECT_EQ(Float("called"), -1.0f);

	SetRef("ref", program.FindType("base"), heir->entityNumber + 1);
	EXPECT_EQ(RunError("read"), "");
	EXPECT_EQ(Float("r"), 4.0f);
	EXPECT_EQ(RunError("write"), "");
	EXPECT_EQ(Field(heir, "a"), 5.0f);
	EXPECT_EQ(RunError("call"), "");
	EXPECT_EQ(Float("called"), 5.0f);

	// No object at all reads as zero, without a message.
	SetRef("ref", program.FindType("base"), 0);
	EXPECT_EQ(RunError("read"), "");
	EXPECT_EQ(Float("r"), 0.0f);
	EXPECT_TRUE(common->warnings.empty());
}

// A reference names the entity and the field: a store through it lands only
// while that object still holds the whole value there.
TEST_F(axScriptObjectTest, AStoreThroughAReferenceNeedsItsObjectStill) {
	Compile(classes);
	axScriptTestEntity *box = Place(3, "box");
	ASSERT_TRUE(box->scriptObject.SetType("big"));
	SetRef("bigRef", program.FindType("big"), box->entityNumber + 1);
	EXPECT_EQ(RunError("store"), "");
	EXPECT_EQ(Field(box, "target"), 3.0f);
	// The event turns box into a tiny while the assignment is under way. Its 7 is then dropped,
	// because offset 8 no longer fits in a 4-byte object.
	EXPECT_EQ(RunError("shrinkUnder"), "");
	EXPECT_STREQ(box->scriptObject.GetTypeName(), "tiny");
	EXPECT_EQ(Field(box, "only"), 0.0f);
}

TEST_F(axScriptObjectTest, TypesVariablesAndFunctionsAreFoundByName) {
	Compile(classes);
	axScriptObject object;
	EXPECT_FALSE(object.HasObject());
	EXPECT_FALSE(object.SetType("nothing"));
	EXPECT_FALSE(object.SetType("wait"));
	ASSERT_EQ(common->warnings.size(), 2u);
	EXPECT_EQ(common->warnings[0], "axScriptObject::SetType: Unknown type 'nothing'");
	EXPECT_EQ(common->warnings[1], "axScriptObject::SetType: Can't create object of type 'wait'.  Must be an object type.");
	ASSERT_TRUE(object.SetType("derived"));
	EXPECT_EQ(object.GetVariable("a", ev_float), object.data);
	EXPECT_EQ(object.GetVariable("c", ev_float), object.data + 4);
	// The name alone is not enough: asked for as a string, the float a is not found.
	EXPECT_EQ(object.GetVariable("a", ev_string), nullptr);
	EXPECT_EQ(object.GetFunction("hello"), program.FindFunction("base::hello"));
	EXPECT_EQ(object.GetConstructor(), nullptr);
	// The same type again keeps the block and zeroes it.
	uint8_t *block = object.data;
	// A dirtied byte makes the zeroing visible.
	block[0] = 1;
	ASSERT_TRUE(object.SetType("derived"));
	EXPECT_EQ(object.data, block);
	EXPECT_EQ(block[0], 0);
}

} // namespace
