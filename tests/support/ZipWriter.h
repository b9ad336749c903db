// Zip archives (".pk4" paks) made by the tests, and the damage a reader must survive.
#ifndef VORN3_TESTS_SUPPORT_ZIPWRITER_H
#define VORN3_TESTS_SUPPORT_ZIPWRITER_H

#include <cstdint>
#include <string>
#include <vector>

// Zip archives (".pk4" paks) made by the tests themselves: stored and
// deflated members with any names, and the damage a reader must survive.
struct zipMember_t {
	std::string name;
	std::string bytes;
	bool deflate = false;
	// The member's local record loses its signature.
	bool brokenLocalHeader = false;
	// The stored CRC is off by one, so reading the member whole fails.
	bool wrongCrc = false;
	// The size the directory declares instead of the real one; -1 keeps it.
	int64_t declaredSize = -1;
};

// The archive's bytes; declaredCount (when not -1) replaces the member
// count its end record declares.
std::string BuildZip(const std::vector<zipMember_t> &members, int declaredCount = -1);
// Writes the archive, creating the directories above it.
void WriteZip(const std::string &path, const std::vector<zipMember_t> &members, int declaredCount = -1);

#endif
