// axLinkList, the intrusive circular list node.
#ifndef VORN3_LIB_CORE_LINKLIST_H
#define VORN3_LIB_CORE_LINKLIST_H

// An intrusive circular list node owned by an object. A head is a node whose
// head is itself; a node alone is its own head, so unlinking never needs a
// null check.
template <class type>
class axLinkList {
public:
	axLinkList() : head(this), next(this), prev(this), owner(nullptr) {}
	~axLinkList() { Clear(); }

	axLinkList(const axLinkList &) = delete;
	axLinkList &operator=(const axLinkList &) = delete;

	bool IsListEmpty() const { return head->next == head; }
	bool InList() const { return head != this; }

	// On a head: unlinks every node. On a member: unlinks only itself.
	void Clear() {
		if (head == this) {
			while (next != this) {
				next->Remove();
			}
		} else {
			Remove();
		}
	}

	// Nodes in the list, the head not counted.
	int Num() const {
		int num = 0;
		for (const axLinkList *node = head->next; node != head; node = node->next) {
			num++;
		}
		return num;
	}

	void Remove() {
		prev->next = next;
		next->prev = prev;
		next = this;
		prev = this;
		head = this;
	}

	// Links in front of the node, in the node's list.
	void InsertBefore(axLinkList &node) {
		Remove();
		next = &node;
		prev = node.prev;
		node.prev = this;
		prev->next = this;
		head = node.head;
	}

	void InsertAfter(axLinkList &node) {
		Remove();
		prev = &node;
		next = node.next;
		node.next = this;
		next->prev = this;
		head = node.head;
	}

	void AddToEnd(axLinkList &node) { InsertBefore(*node.head); }
	void AddToFront(axLinkList &node) { InsertAfter(*node.head); }

	axLinkList *ListHead() const { return head; }
	// The owner of the following node; null at the end of the list.
	type *Next() const { return next == head ? nullptr : next->owner; }
	type *Prev() const { return prev == head ? nullptr : prev->owner; }
	axLinkList *NextNode() const { return next == head ? nullptr : next; }

	type *Owner() const { return owner; }
	void SetOwner(type *object) { owner = object; }

private:
	axLinkList *head;
	axLinkList *next;
	axLinkList *prev;
	type *owner;
};

#endif
