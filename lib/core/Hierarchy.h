// axHierarchy, the intrusive tree node of parents, siblings and children.
#ifndef VORN3_LIB_CORE_HIERARCHY_H
#define VORN3_LIB_CORE_HIERARCHY_H

#include "lib/core/Lib.h"

// A tree node owned by an object: a parent, the next child of the same
// parent and the first child. New children go first among their siblings.
template <class type>
class axHierarchy {
public:
	constexpr axHierarchy() : parent(nullptr), sibling(nullptr), child(nullptr), owner(nullptr) {}
	// Leaves the parent; the children move up to it, or stand alone without one.
	~axHierarchy() { RemoveFromHierarchy(); }

	axHierarchy(const axHierarchy &) = delete;
	axHierarchy &operator=(const axHierarchy &) = delete;

	void SetOwner(type *object) { owner = object; }
	type *Owner() const { return owner; }

	void ParentTo(axHierarchy &node) {
		RemoveFromParent();
		parent = &node;
		sibling = node.child;
		node.child = this;
	}

	void RemoveFromParent() {
		if (parent) {
			axHierarchy *prev = GetPriorSiblingNode();
			if (prev) {
				prev->sibling = sibling;
			} else {
				parent->child = sibling;
			}
		}
		parent = nullptr;
		sibling = nullptr;
	}

	void RemoveFromHierarchy() {
		axHierarchy *parentNode = parent;
		RemoveFromParent();
		while (child) {
			axHierarchy *node = child;
			if (parentNode) {
				node->ParentTo(*parentNode);
			} else {
				node->RemoveFromParent();
			}
		}
	}

	type *GetParent() const { return parent ? parent->owner : nullptr; }
	type *GetChild() const { return child ? child->owner : nullptr; }
	type *GetSibling() const { return sibling ? sibling->owner : nullptr; }

	// Depth-first pre-order: the first child, else the sibling, else the
	// sibling of the nearest ancestor that has one; null at the end.
	type *GetNext() const {
		if (child) {
			return child->owner;
		}
		const axHierarchy *node = this;
		while (node && !node->sibling) {
			node = node->parent;
		}
		return node ? node->sibling->owner : nullptr;
	}

private:
	// The child of the parent that comes before this one; null when this is
	// the first. A node missing from its parent's list is an error.
	axHierarchy *GetPriorSiblingNode() const {
		if (parent->child == this) {
			return nullptr;
		}
		for (axHierarchy *node = parent->child; node; node = node->sibling) {
			if (node->sibling == this) {
				return node;
			}
		}
		axLib::Error("axHierarchy::GetPriorSibling: could not find node in parent's list of children");
	}

	axHierarchy *parent;
	axHierarchy *sibling;
	axHierarchy *child;
	type *owner;
};

#endif
