// The hierarchy: child order, the pre-order walk and destroyed nodes.
#include "lib/core/Hierarchy.h"

#include <gtest/gtest.h>

#include <string>


namespace {

struct Node {
	char name;
	axHierarchy<Node> node;
	explicit Node(char n) : name(n) { node.SetOwner(this); }
};

std::string PreOrder(const Node &root) {
	std::string out;
	for (Node *n = root.node.GetChild(); n; n = n->node.GetNext()) {
		out += n->name;
	}
	return out;
}

TEST(Hierarchy, ChildrenGoFirstAndWalkIsPreOrder) {
	Node root('r'), a('a'), b('b'), c('c'), d('d');
	a.node.ParentTo(root.node);
	b.node.ParentTo(root.node);
	c.node.ParentTo(a.node);
	d.node.ParentTo(c.node);
	// b was parented last, so it comes first.
	EXPECT_EQ(PreOrder(root), "bacd");
	EXPECT_EQ(d.node.GetParent(), &c);
	// Re-parenting leaves the old parent first.
	c.node.ParentTo(b.node);
	EXPECT_EQ(PreOrder(root), "bcda");
	EXPECT_EQ(a.node.GetChild(), nullptr);
}

TEST(Hierarchy, DestroyedNodeHandsItsChildrenToItsParent) {
	Node root('r'), c('c'), d('d');
	{
		Node a('a');
		a.node.ParentTo(root.node);
		c.node.ParentTo(a.node);
		d.node.ParentTo(a.node);
	}
	EXPECT_EQ(c.node.GetParent(), &root);
	EXPECT_EQ(d.node.GetParent(), &root);
	EXPECT_EQ(PreOrder(root), "cd");
}

}
