// The linked list: adding, inserting, removing and clearing nodes.
#include "lib/core/LinkList.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Each Item holds its own link, and SetOwner ties that link back to the item so that a walk yields
// items rather than links. A separate axLinkList without an owner serves as the head. The tests
// move, clear and destroy nodes and compare the walk from the head each time.
struct Item {
	int value;
	axLinkList<Item> node;
	explicit Item(int v) : value(v) { node.SetOwner(this); }
};

std::vector<int> Values(const axLinkList<Item> &head) {
	std::vector<int> out;
	// The walk relies on Next giving null after the last item.
	for (Item *item = head.Next(); item; item = item->node.Next()) {
		out.push_back(item->value);
	}
	return out;
}

TEST(LinkList, AddsInsertsAndRemoves) {
	axLinkList<Item> head;
	EXPECT_TRUE(head.IsListEmpty());
	Item a(1), b(2), c(3);
	a.node.AddToEnd(head);
	c.node.AddToEnd(head);
	b.node.InsertBefore(c.node);
	EXPECT_EQ(Values(head), (std::vector<int>{1, 2, 3}));
	EXPECT_EQ(head.Num(), 3);
	EXPECT_EQ(b.node.ListHead(), &head);
	// Moving a node takes it out of where it was.
	a.node.AddToEnd(head);
	EXPECT_EQ(Values(head), (std::vector<int>{2, 3, 1}));
	b.node.Remove();
	EXPECT_EQ(Values(head), (std::vector<int>{3, 1}));
	EXPECT_FALSE(b.node.InList());
	EXPECT_EQ(b.node.Next(), nullptr);
}

TEST(LinkList, ClearOnHeadUnlinksAllAndOnMemberOnlyItself) {
	axLinkList<Item> head;
	Item a(1), b(2), c(3);
	a.node.AddToEnd(head);
	b.node.AddToEnd(head);
	c.node.AddToEnd(head);
	// Cleared on a member, the call takes out that node alone and joins its neighbours.
	b.node.Clear();
	EXPECT_EQ(Values(head), (std::vector<int>{1, 3}));
	head.Clear();
	EXPECT_TRUE(head.IsListEmpty());
	EXPECT_FALSE(a.node.InList());
	EXPECT_FALSE(c.node.InList());
}

TEST(LinkList, DestroyedNodeLeavesItsList) {
	axLinkList<Item> head;
	Item a(1);
	a.node.AddToEnd(head);
	{
		Item b(2);
		b.node.AddToEnd(head);
	}
	// The destructor of b has unlinked it, so the head does not reach a dead item.
	EXPECT_EQ(Values(head), (std::vector<int>{1}));
}

}
