// The tag lists, libraries and interfaces every service of the stand-in
// is built from.
#ifndef VORN3_PORT_SYSTEM_TAGS_H
#define VORN3_PORT_SYSTEM_TAGS_H

#include <cstdint>

// Our stand-in for the target's system services: the declarations the
// wrapper library calls, in our own words. Options travel as tag lists,
// pairs of a tag number and a value ended by TAG_DONE.

namespace aos {

constexpr uint32_t TAG_DONE = 0;
constexpr uint32_t TAG_USER = 0x80000000u;

struct tag_t {
	uint32_t tag;
	uintptr_t data;
};

// The first pair with the tag, or null.
const tag_t *FindTag(const tag_t *tags, uint32_t tag);
uintptr_t TagValue(const tag_t *tags, uint32_t tag, uintptr_t fallback);

// What every library and device base and every interface record begins with.
struct library_t {
	const char *name;
	uint32_t version;
};

struct interface_t {
	library_t *library;
};

// A record of an interface filled from the functions its entries list
// names: AOS_INTERFACE(execIFace_t, AOS_EXEC_ENTRIES).
#define AOS_FILL_ENTRY(name) iface.name = name;
#define AOS_INTERFACE(type, ENTRIES) \
	[] { \
		type iface{}; \
		ENTRIES(AOS_FILL_ENTRY) \
		return iface; \
	}()

}

#endif
