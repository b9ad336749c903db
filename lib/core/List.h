// axList, the engine's growable array.
#ifndef VORN3_LIB_CORE_LIST_H
#define VORN3_LIB_CORE_LIST_H

#include <algorithm>
#include <cstddef>
#include <utility>

#include "lib/core/Assert.h"
#include "lib/core/Str.h"

// The growable array. It grows in steps of its granularity rather than by
// doubling, which keeps the many short lists small; every allocated slot is a
// constructed element, and elements move by assignment, never as raw bytes,
// so that elements pointing into themselves (axStr) stay whole.
template <class T> class axList {
public:
	explicit axList(int newGranularity = 16) : num(0), size(0), granularity(newGranularity), list(nullptr) {}
	axList(const axList &other) : num(0), size(0), granularity(16), list(nullptr) { *this = other; }
	~axList() { Clear(); }

	axList &operator=(const axList &other);

	int Num() const { return num; }
	int NumAllocated() const { return size; }
	int GetGranularity() const { return granularity; }
	// Heap bytes held by the element array.
	size_t Allocated() const { return static_cast<size_t>(size) * sizeof(T); }
	size_t Size() const { return sizeof(*this) + Allocated(); }

	const T &operator[](int index) const {
		axassert(index >= 0 && index < num);
		return list[index];
	}
	T &operator[](int index) {
		axassert(index >= 0 && index < num);
		return list[index];
	}

	// The elements as an array; null while nothing is allocated.
	T *Ptr() { return list; }
	const T *Ptr() const { return list; }
	// Range iteration over the elements in order.
	T *begin() { return list; }
	T *end() { return list + num; }
	const T *begin() const { return list; }
	const T *end() const { return list + num; }

	// Returns the new element's index.
	int Append(const T &obj);
	// The index is clamped to 0 ... Num(); returns where the element went.
	int Insert(const T &obj, int index);
	// Keeps the order of the rest; an index out of range changes nothing.
	bool RemoveIndex(int index);
	int FindIndex(const T &obj) const;

	// Exactly newSize slots; 0 or less frees everything.
	void Resize(int newSize);
	void SetNum(int newNum);
	// With resize false the storage only grows, to a multiple of the
	// granularity, and is kept when the count shrinks.
	void SetNum(int newNum, bool resize);
	// Trims the allocation to the next multiple of the new step.
	void SetGranularity(int newGranularity);
	void Clear();

	// compare(const T *a, const T *b) answers negative, zero or positive;
	// equal elements end in no defined order.
	template <class Compare> void Sort(Compare compare);

private:
	int num;
	int size;
	int granularity;
	T *list;

	void Grow();
};

typedef axList<axStr> axStrList;

template <class T> axList<T> &axList<T>::operator=(const axList &other) {
	if (this == &other) {
		return *this;
	}
	Clear();
	num = other.num;
	size = other.size;
	granularity = other.granularity;
	if (size > 0) {
		list = new T[size];
		for (int i = 0; i < num; i++) {
			list[i] = other.list[i];
		}
	}
	return *this;
}

template <class T> void axList<T>::Clear() {
	delete[] list;
	list = nullptr;
	num = 0;
	size = 0;
}

template <class T> void axList<T>::Resize(int newSize) {
	if (newSize <= 0) {
		Clear();
		return;
	}
	if (newSize == size) {
		return;
	}
	T *old = list;
	size = newSize;
	if (num > size) {
		num = size;
	}
	list = new T[size];
	for (int i = 0; i < num; i++) {
		list[i] = std::move(old[i]);
	}
	delete[] old;
}

template <class T> void axList<T>::SetNum(int newNum) {
	Resize(newNum);
	num = newNum > 0 ? newNum : 0;
}

template <class T> void axList<T>::SetNum(int newNum, bool resize) {
	if (resize) {
		SetNum(newNum);
		return;
	}
	if (newNum > size) {
		const int step = granularity > 0 ? granularity : 16;
		Resize((newNum + step - 1) / step * step);
	}
	num = newNum > 0 ? newNum : 0;
}

template <class T> void axList<T>::SetGranularity(int newGranularity) {
	granularity = newGranularity;
	// A step of 0 or less only takes effect at the next growth, which makes it 16.
	if (list && newGranularity > 0) {
		const int newSize = (num + newGranularity - 1) / newGranularity * newGranularity;
		if (newSize != size) {
			Resize(newSize);
		}
	}
}

template <class T> void axList<T>::Grow() {
	if (!list) {
		Resize(granularity);
	}
	if (num == size) {
		if (granularity <= 0) {
			granularity = 16;
		}
		Resize(granularity * ((size + granularity) / granularity));
	}
}

template <class T> int axList<T>::Append(const T &obj) {
	// obj may be one of our own elements, which growing moves.
	if (num == size && list && &obj >= list && &obj < list + size) {
		const T copy(obj);
		return Append(copy);
	}
	Grow();
	list[num] = obj;
	return num++;
}

template <class T> int axList<T>::Insert(const T &obj, int index) {
	if (list && &obj >= list && &obj < list + size) {
		const T copy(obj);
		return Insert(copy, index);
	}
	Grow();
	if (index < 0) {
		index = 0;
	} else if (index > num) {
		index = num;
	}
	for (int i = num; i > index; i--) {
		list[i] = std::move(list[i - 1]);
	}
	list[index] = obj;
	num++;
	return index;
}

template <class T> bool axList<T>::RemoveIndex(int index) {
	if (index < 0 || index >= num) {
		return false;
	}
	num--;
	for (int i = index; i < num; i++) {
		list[i] = std::move(list[i + 1]);
	}
	return true;
}

template <class T> int axList<T>::FindIndex(const T &obj) const {
	for (int i = 0; i < num; i++) {
		if (list[i] == obj) {
			return i;
		}
	}
	return -1;
}

// Room for one more element: a list past `from` elements grows by half its
// size instead of by its granularity, so that long runs of appends take
// linear time; shorter lists grow as always.
template <class T> void axGrowForAppend(axList<T> &list, int from) {
	if (list.Num() == list.NumAllocated() && list.Num() >= from) {
		list.Resize(list.Num() + list.Num() / 2);
	}
}

template <class T> template <class Compare> void axList<T>::Sort(Compare compare) {
	// A heap sort stays inside the array even for a comparator that is no
	// strict ordering (floats with NaNs, say).
	auto less = [&compare](const T &a, const T &b) { return compare(&a, &b) < 0; };
	std::make_heap(list, list + num, less);
	std::sort_heap(list, list + num, less);
}

#endif
