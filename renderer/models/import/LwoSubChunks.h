// The loop over a LightWave record's sub-chunks.
#ifndef VORN3_RENDERER_MODELS_IMPORT_LWOSUBCHUNKS_H
#define VORN3_RENDERER_MODELS_IMPORT_LWOSUBCHUNKS_H

#include "framework/filesystem/File.h"
#include "renderer/models/import/LwoObject.h"

// The sub-chunks (a four-character identifier, a 16-bit size, the data padded
// to an even length) of a record that began at start and spans size bytes:
// read(id, size) handles one, its reads counted from 0; what it leaves unread
// is skipped. The loop ends once the record's bytes are read; with exactEnd
// an overrun of the record fails it. A header not read whole, a sub-chunk
// running past the file, a count beyond the sub-chunk or a failed handler
// fails it too.
template <class handler_t> bool LWO_ReadSubChunks(axFile *fp, int start, int size, bool exactEnd, handler_t read) {
	for (;;) {
		const int at = fp->Tell() - start;
		if (at >= size) {
			return !exactEnd || at == size;
		}
		LWO_SetReadCount(0);
		const unsigned int id = LWO_ReadU4(fp);
		int subSize = LWO_ReadU2(fp);
		if (LWO_GetReadCount() != 6) {
			return false;
		}
		if (subSize > LWO_BytesLeft(fp)) {
			return false;
		}
		subSize += subSize & 1;
		LWO_SetReadCount(0);
		if (!read(id, subSize)) {
			return false;
		}
		const int count = LWO_GetReadCount();
		if (count < 0 || count > subSize) {
			return false;
		}
		if (count < subSize && fp->Seek(subSize - count, FS_FROM_CURRENT) != 0) {
			return false;
		}
	}
}

#endif
