// The string pool: sharing one spelling, freeing and copying strings.
#include "lib/core/StrPool.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(StrPool, CaseBlindPoolSharesOneSpelling) {
	axStrPool pool;
	pool.SetCaseSensitive(false);
	const axPoolStr *a = pool.AllocString("Origin");
	const axPoolStr *b = pool.AllocString("ORIGIN");
	EXPECT_EQ(a, b);
	// The spelling added first is kept. The second call returns the same string and raises its
	// user count.
	EXPECT_STREQ(b->Text(), "Origin");
	EXPECT_EQ(a->NumUsers(), 2);
	EXPECT_EQ(pool.Num(), 1);

	axStrPool exact;
	// A pool is case sensitive unless told otherwise.
	EXPECT_NE(exact.AllocString("Yes"), exact.AllocString("yes"));
	EXPECT_EQ(exact.Num(), 2);
}

TEST(StrPool, FreeingMovesOnlyTheLastString) {
	axStrPool pool;
	const axPoolStr *strings[10];
	for (int i = 0; i < 10; i++) {
		strings[i] = pool.AllocString(std::to_string(i).c_str());
	}
	// A free costs the same wherever the string stands: the last one fills its slot.
	pool.FreeString(strings[2]);
	ASSERT_EQ(pool.Num(), 9);
	for (int i = 0; i < 9; i++) {
		// "9" came from the end into slot 2, and the other strings keep their index.
		EXPECT_EQ(pool[i], strings[i == 2 ? 9 : i]);
	}
	// This string now stands last, so nothing has to move.
	pool.FreeString(strings[8]);
	EXPECT_EQ(pool[2], strings[9]);
	// "9" is freed from slot 2, where it was moved before, and "7", now the last, takes its place.
	pool.FreeString(strings[9]);
	EXPECT_EQ(pool[2], strings[7]);
	EXPECT_EQ(pool.AllocString("7"), strings[7]);
	EXPECT_EQ(pool.Num(), 7);
}

TEST(StrPool, FreeingKeepsEveryOtherStringFound) {
	axStrPool pool;
	const axPoolStr *strings[40];
	for (int i = 0; i < 40; i++) {
		strings[i] = pool.AllocString(std::to_string(i).c_str());
	}
	pool.AllocString("7");
	// "7" has two users here, so the first free only drops one. The free in the loop below removes
	// it.
	pool.FreeString(strings[7]);
	EXPECT_EQ(pool.Num(), 40);
	for (int i : { 0, 7, 13 }) {
		pool.FreeString(strings[i]);
	}
	EXPECT_EQ(pool.Num(), 37);
	// Every string left is still found, under its new index.
	for (int i = 0; i < 40; i++) {
		if (i == 0 || i == 7 || i == 13) {
			continue;
		}
		EXPECT_EQ(pool.AllocString(std::to_string(i).c_str()), strings[i]);
		// Finding a string through AllocString also adds a user, hence 2.
		EXPECT_EQ(strings[i]->NumUsers(), 2);
	}
	EXPECT_NE(pool.AllocString("7"), nullptr);
	EXPECT_EQ(pool.Num(), 38);
}

TEST(StrPool, CopyWithinAndAcrossPools) {
	axStrPool first, second;
	const axPoolStr *s = first.AllocString("text");
	// Within one pool a copy is the same string with one more user, while another pool makes its
	// own, which outlives Clear on the first.
	EXPECT_EQ(first.CopyString(s), s);
	EXPECT_EQ(s->NumUsers(), 2);
	const axPoolStr *t = second.CopyString(s);
	EXPECT_NE(t, s);
	EXPECT_EQ(t->GetPool(), &second);
	EXPECT_STREQ(t->Text(), "text");
	first.Clear();
	EXPECT_EQ(first.Num(), 0);
	EXPECT_EQ(second.Num(), 1);
}

}
