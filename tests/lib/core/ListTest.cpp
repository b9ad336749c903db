// The list: growth, granularity, insertion, copies, sorting and bounds.
#include "lib/core/List.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace {

// The tests watch two numbers that change separately, the elements in use (Num) and the storage
// behind them (NumAllocated), while lists grow, shrink, copy and sort. Integer lists show sizes
// and order, with this helper copying them out for comparison. String lists show that elements are
// copied or moved whole, since an axStr may hold its text inside itself or on the heap. The last
// test covers axGrowForAppend, a helper called before Append to make storage grow faster on long
// lists.
std::vector<int> Elements(const axList<int> &list) {
	std::vector<int> out;
	for (int i = 0; i < list.Num(); i++) {
		out.push_back(list[i]);
	}
	return out;
}

TEST(List, GrowsByItsGranularity) {
	axList<int> list;
	EXPECT_EQ(list.GetGranularity(), 16);
	EXPECT_EQ(list.NumAllocated(), 0);
	EXPECT_EQ(list.Allocated(), 0u);
	EXPECT_EQ(list.Append(0), 0);
	EXPECT_EQ(list.NumAllocated(), 16);
	for (int i = 1; i < 16; i++) {
		list.Append(i);
	}
	EXPECT_EQ(list.NumAllocated(), 16);
	EXPECT_EQ(list.Append(16), 16);
	EXPECT_EQ(list.NumAllocated(), 32);
	EXPECT_EQ(list.Num(), 17);
	EXPECT_EQ(list.Allocated(), 32 * sizeof(int));
	// Size adds the list object itself to the element storage that Allocated reports.
	EXPECT_EQ(list.Size(), sizeof(list) + 32 * sizeof(int));

	axList<int> odd(5);
	for (int i = 0; i < 6; i++) {
		odd.Append(i);
	}
	// The sixth element does not fit in 5, so storage goes up to the next multiple, 10.
	EXPECT_EQ(odd.NumAllocated(), 10);
}

TEST(List, GranularityZeroSwitchesTo16OnGrowth) {
	axList<int> fresh(0);
	fresh.Append(1);
	EXPECT_EQ(fresh.GetGranularity(), 16);
	EXPECT_EQ(fresh.NumAllocated(), 16);

	axList<int> list;
	list.Append(1);
	list.SetGranularity(0); // no trim with a zero step
	EXPECT_EQ(list.NumAllocated(), 16);
	// One element plus these 16 make 17, which forces a growth while the granularity is zero. That
	// growth sets it to 16 and rounds the storage up to 32.
	for (int i = 0; i < 16; i++) {
		list.Append(i);
	}
	EXPECT_EQ(list.GetGranularity(), 16);
	EXPECT_EQ(list.NumAllocated(), 32);
}

TEST(List, ResizeSetNumAndSetGranularity) {
	axList<int> list;
	for (int i = 0; i < 5; i++) {
		list.Append(i);
	}
	list.Resize(16);
	EXPECT_EQ(list.NumAllocated(), 16);
	// Resizing below the count drops the elements at the end, so Num falls from 5 to 3.
	list.Resize(3);
	EXPECT_EQ(list.Num(), 3);
	EXPECT_EQ(Elements(list), (std::vector<int>{ 0, 1, 2 }));
	list.Resize(0);
	EXPECT_EQ(list.Num(), 0);
	EXPECT_EQ(list.NumAllocated(), 0);

	list.SetNum(4);
	EXPECT_EQ(list.Num(), 4);
	// SetNum allocates just what is asked, not a multiple of 16.
	EXPECT_EQ(list.NumAllocated(), 4);
	// A negative count acts like zero and also frees the storage.
	list.SetNum(-2);
	EXPECT_EQ(list.Num(), 0);
	EXPECT_EQ(list.NumAllocated(), 0);

	axList<int> big;
	for (int i = 0; i < 17; i++) {
		big.Append(i);
	}
	big.Resize(48);
	big.SetGranularity(16);
	// 17 elements rounded up to a multiple of 16 need 32, so the spare 16 of the 48 are given up.
	EXPECT_EQ(big.NumAllocated(), 32);
	EXPECT_EQ(big.Num(), 17);
	big.SetNum(0);
	big.Append(1);
	big.RemoveIndex(0);
	big.SetGranularity(8);
	EXPECT_EQ(big.NumAllocated(), 0); // an empty list with storage is freed
}

TEST(List, InsertRemoveAndFind) {
	axList<int> list;
	list.Append(1);
	list.Append(2);
	list.Append(3);
	EXPECT_TRUE(list.RemoveIndex(0));
	EXPECT_EQ(Elements(list), (std::vector<int>{ 2, 3 }));
	// With two elements, index 2 is one past the end and is refused, not clamped.
	EXPECT_FALSE(list.RemoveIndex(2));
	EXPECT_FALSE(list.RemoveIndex(-1));
	// Insert clamps its index, unlike RemoveIndex: -5 becomes 0, and 100 becomes the end, which is
	// 3 by then.
	EXPECT_EQ(list.Insert(0, -5), 0);
	EXPECT_EQ(list.Insert(9, 100), 3);
	EXPECT_EQ(list.Insert(5, 2), 2);
	EXPECT_EQ(Elements(list), (std::vector<int>{ 0, 2, 5, 3, 9 }));
	EXPECT_EQ(list.FindIndex(5), 2);
	EXPECT_EQ(list.FindIndex(7), -1);

	axList<int> empty;
	EXPECT_EQ(empty.Insert(4, 3), 0);
	EXPECT_EQ(Elements(empty), std::vector<int>{ 4 });
}

TEST(List, ElementsThatAreOurOwnSurviveGrowth) {
	// A granularity of 1 makes each append reallocate. The references passed below point into the
	// storage being replaced, so the list has to copy the element before it lets the old storage
	// go.
	axStrList list(1);
	list.Append("a text that lives on the heap, long enough");
	list.Append(list[0]);
	list.Insert(list[1], 0);
	ASSERT_EQ(list.Num(), 3);
	for (int i = 0; i < 3; i++) {
		EXPECT_STREQ(list[i].Text(), "a text that lives on the heap, long enough");
	}
}

TEST(List, CopiesOwnSeparateTexts) {
	axStrList a(4);
	a.Append("first string, long enough for the heap");
	a.Append("second");
	axStrList b(a);
	EXPECT_EQ(b.Num(), 2);
	EXPECT_EQ(b.NumAllocated(), 4);
	EXPECT_EQ(b.GetGranularity(), 4);
	// Writing through the copy shows whether the two lists share a text.
	b[0][0] = 'F';
	EXPECT_STREQ(a[0].Text(), "first string, long enough for the heap");
	EXPECT_STREQ(b[0].Text(), "First string, long enough for the heap");
	EXPECT_NE(a[0].Text(), b[0].Text());

	axStrList c;
	c.Append("x");
	c = a;
	EXPECT_EQ(c.Num(), 2);
	EXPECT_STREQ(c[1].Text(), "second");
	// Assigning a list to itself must not clear the elements before they are read.
	c = c;
	EXPECT_EQ(c.Num(), 2);
	EXPECT_STREQ(c[0].Text(), "first string, long enough for the heap");

	// Assigning an empty list also gives up the storage, so it does not stay behind for reuse.
	c = axStrList();
	EXPECT_EQ(c.Num(), 0);
	EXPECT_EQ(c.NumAllocated(), 0);
}

TEST(List, SortMovesElementsWhole) {
	axStrList list;
	const char *texts[] = { "pear", "a very long name that is stored on the heap", "apple", "zebra",
							"mango, another long text for a heap block", "fig" };
	for (const char *t : texts) {
		list.Append(t);
	}
	// The comparator gets pointers to elements and returns a negative, zero or positive number.
	list.Sort([](const axStr *a, const axStr *b) { return axStr::Compare(a->Text(), b->Text()); });
	const char *sorted[] = { "a very long name that is stored on the heap", "apple", "fig",
							 "mango, another long text for a heap block", "pear", "zebra" };
	ASSERT_EQ(list.Num(), 6);
	for (int i = 0; i < 6; i++) {
		EXPECT_STREQ(list[i].Text(), sorted[i]);
		EXPECT_EQ(list[i].Length(), static_cast<int>(std::strlen(sorted[i])));
	}
	// Inline texts still point into their own objects after moving.
	list.Append("x");
	EXPECT_STREQ(list[2].Text(), "fig");
}

TEST(List, SortStaysInBoundsWithAComparatorThatIsNoOrder) {
	axList<float> list;
	for (int i = 0; i < 200; i++) {
		list.Append(i % 3 == 0 ? std::numeric_limits<float>::quiet_NaN() : static_cast<float>((i * 37) % 101));
	}
	// NaN compares false both ways and so counts as equal to everything, while other values still
	// differ from each other. No sorted order exists then, so only the count and the NaNs are
	// checked.
	list.Sort([](const float *a, const float *b) { return *a < *b ? -1 : (*a > *b ? 1 : 0); });
	EXPECT_EQ(list.Num(), 200);
	int nans = 0;
	for (int i = 0; i < list.Num(); i++) {
		nans += std::isnan(list[i]) ? 1 : 0;
	}
	// The multiples of 3 from 0 to 198 number 67, so no element was lost or doubled.
	EXPECT_EQ(nans, 67);

	axList<int> ints;
	for (int v : { 5, 3, 9, 1, 3 }) {
		ints.Append(v);
	}
	ints.Sort([](const int *a, const int *b) { return *a - *b; });
	EXPECT_EQ(Elements(ints), (std::vector<int>{ 1, 3, 3, 5, 9 }));
	axList<int> none;
	none.Sort([](const int *a, const int *b) { return *a - *b; });
}

#if VORN3_ASSERTS
TEST(ListDeathTest, ElementAccessChecksTheIndex) {
	axList<int> list;
	list.Append(1);
	// A death test runs its statement in a child process, which is why list[0] is still 1 at the
	// end.
	EXPECT_DEATH(list[1]++, "");
	EXPECT_DEATH(list[-1]++, "");
	const axList<int> &constList = list;
	EXPECT_DEATH((void)constList[5], "");
	EXPECT_EQ(list[0], 1);
}
#endif

}

namespace {

TEST(List, GrowForAppendTakesHalfPastItsThreshold) {
	axList<int> list;
	std::vector<int> sizes;
	for (int i = 0; i < 100; i++) {
		// Comes before Append, so that Append finds room and does not grow by its own granularity.
		axGrowForAppend(list, 33);
		list.Append(i);
		if (sizes.empty() || sizes.back() != list.NumAllocated()) {
			sizes.push_back(list.NumAllocated());
		}
	}
	// The granularity's steps up to the threshold, then half the size each time.
	EXPECT_EQ((std::vector<int>{ 16, 32, 48, 72, 108 }), sizes);
	for (int i = 0; i < 100; i++) {
		EXPECT_EQ(i, list[i]);
	}
}

}
