// Reading, writing and printing pak checksum lists.
#include "network/PakChecksums.h"

#include "lib/core/BitMsg.h"
#include "lib/core/Str.h"

pakListRead_t Net_ReadPakChecksums(const axBitMsg &msg, int32_t list[], int max, int &count) {
	count = 0;
	list[0] = 0;
	while (msg.GetRemainingReadBits() >= 32) {
		if (count >= max - 2) {
			// One more value would be the (max - 1)th: no room for it and its 0.
			const int32_t value = msg.ReadLong();
			if (value == 0) {
				return PAK_LIST_OK;
			}
			list[0] = 0;
			count = 0;
			return PAK_LIST_TOO_LONG;
		}
		const int32_t value = msg.ReadLong();
		if (value == 0) {
			break;
		}
		list[count++] = value;
		list[count] = 0;
	}
	return PAK_LIST_OK;
}

void Net_WritePakChecksums(axBitMsg &msg, const int32_t list[]) {
	for (int i = 0; list[i]; i++) {
		msg.WriteLong(list[i]);
	}
	msg.WriteLong(0);
}

void Net_FormatPakChecksums(const int32_t list[], char *text, int size) {
	axStr out;
	for (int i = 0; list[i]; i++) {
		out += axStr::FormatRotating("0x%x ", static_cast<unsigned>(list[i]));
	}
	axStr::Copynz(text, out.Text(), size);
}
