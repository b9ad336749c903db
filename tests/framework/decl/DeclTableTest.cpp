// Table declarations: lookups that wrap, clamp and snap, and defaults.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "framework/decl/DeclTable.h"
#include "tests/framework/decl/DeclTest.h"

namespace {

// Checks how tables turn a position into a value. The fixture declares small tables that differ in
// flags, size and errors, and the tests look positions up in them, including positions that are no
// usable number.
class DeclTable : public axDeclTest {
protected:
	void SetUp() override {
		axDeclTest::SetUp();
		files.AddFile("materials/tables.mtr",
			"table ramp { { 0, 1 } }\n"
			"table clamped { clamp { 0, 1 } }\n"
			"table steps { snap { 0, 1, 2, 3 } }\n"
			"table single { { 7 } }\n"
			"table nocomma { { 0 1 } }\n"
			"table empty { { } }\n"
			"table none { }\n"
			"table negative { { -2, 4 } }\n");
		StartDecls();
	}
	const axDeclTable *Table(const char *name) { return Find<axDeclTable>(DECL_TABLE, name); }
};

TEST_F(DeclTable, LookupsFollowWrapClampAndSnap) {
	// A wrapping table scales the position by its number of values and blends the last value into
	// the first. For ramp, 0.75 * 2 = 1.5 lies halfway from 1 back to 0, giving 0.5, and -0.25
	// wraps to the same place.
	const struct {
		const char *table;
		float position;
		float expected;
	} cases[] = {
		{"ramp", 0.25f, 0.5f},
		{"ramp", 0.75f, 0.5f},
		{"ramp", 1.0f, 0.0f},
		{"ramp", -0.25f, 0.5f},
		{"ramp", 0.5f, 1.0f},
		{"clamped", 0.25f, 0.25f},
		{"clamped", 2.0f, 1.0f},
		{"clamped", -1.0f, 0.0f},
		{"steps", 0.6f, 2.0f},
		{"single", 0.3f, 1.0f},
		{"negative", 0.25f, 1.0f},
	};
	// A clamped table scales by one less, so 0.25 * 1 = 0.25. Snapping drops the fraction: 0.6 * 4
	// = 2.4 reads value 2. A single value is not used, so the answer is 1 and not 7.
	for (const auto &c : cases) {
		EXPECT_FLOAT_EQ(Table(c.table)->Lookup(c.position), c.expected) << c.table << " at " << c.position;
	}
}

TEST_F(DeclTable, MissingCommaDefaultsTheTable) {
	const axDeclTable *table = Table("nocomma");
	EXPECT_TRUE(Warned("expected comma or brace"));
	EXPECT_EQ(table->GetState(), DS_DEFAULTED);
	EXPECT_FLOAT_EQ(table->Lookup(0.5f), 1.0f);
}

TEST_F(DeclTable, TablesWithoutValuesAnswerOne) {
	// Empty inner braces are an error, while leaving them out parses. Both end without values and
	// answer 1.
	EXPECT_EQ(Table("empty")->GetState(), DS_DEFAULTED);
	EXPECT_FLOAT_EQ(Table("empty")->Lookup(0.2f), 1.0f);
	EXPECT_EQ(Table("none")->GetState(), DS_PARSED);
	EXPECT_FLOAT_EQ(Table("none")->Lookup(0.2f), 1.0f);
}

TEST_F(DeclTable, PositionsBeyondNumbersStayInTheTable) {
	// Converting such floats to an integer index is undefined in C++, so they must be handled
	// before a value is read.
	const float odd[] = {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
		-std::numeric_limits<float>::infinity(), 1e30f, -1e30f, 3e9f};
	for (const char *name : {"ramp", "clamped", "steps"}) {
		for (float position : odd) {
			const float value = Table(name)->Lookup(position);
			EXPECT_TRUE(std::isfinite(value)) << name << " at " << position;
			EXPECT_GE(value, 0.0f);
			// The largest value in the three tables is 3, so anything above it came from outside
			// them.
			EXPECT_LE(value, 3.0f);
		}
	}
}

} // namespace
