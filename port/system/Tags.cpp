// Finding a tag in a tag list and reading its value.
#include "port/system/Tags.h"

namespace aos {

const tag_t *FindTag(const tag_t *tags, uint32_t tag) {
	for (const tag_t *item = tags; item && item->tag != TAG_DONE; item++) {
		if (item->tag == tag) {
			return item;
		}
	}
	return nullptr;
}

uintptr_t TagValue(const tag_t *tags, uint32_t tag, uintptr_t fallback) {
	const tag_t *item = FindTag(tags, tag);
	return item ? item->data : fallback;
}

}
