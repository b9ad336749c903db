// Memory files and bit-message files.
#include "framework/filesystem/File.h"

#include <cstring>

#include "framework/Common.h"
#include "lib/core/Lib.h"
#include "lib/core/BitMsg.h"
#include "lib/core/Heap.h"

// ---------------------------------------------------------------------------
// Memory files
// ---------------------------------------------------------------------------

axFile_Memory::axFile_Memory() : axFile_Memory("*unknown*") {}

// Starts without a buffer; the first write allocates one.
axFile_Memory::axFile_Memory(const char *name)
	: name(name), modeBits(FS_MODE_WRITE), sizeLimit(0), length(0), capacity(0), growStep(GROW_STEP), data(nullptr),
	  cursor(nullptr) {}

// A nonzero sizeLimit marks the buffer as the caller's: OwnsBuffer is then false, so it is not
// freed, and Write reports an error instead of growing it.
axFile_Memory::axFile_Memory(const char *name, char *buffer, int size)
	: name(name), modeBits(FS_MODE_WRITE), sizeLimit(size), length(0), capacity(size), growStep(GROW_STEP),
	  data(buffer), cursor(buffer) {}

// A capacity of 0 keeps OwnsBuffer false, so the caller's data is not freed. The const is cast
// away only to share the field; read mode keeps Write from changing the data.
axFile_Memory::axFile_Memory(const char *name, const char *data, int length)
	: name(name), modeBits(FS_MODE_READ), sizeLimit(0), length(length), capacity(0), growStep(GROW_STEP),
	  data(const_cast<char *>(data)), cursor(const_cast<char *>(data)) {}

axFile_Memory::~axFile_Memory() {
	if (OwnsBuffer()) {
		Mem_Free(data);
	}
}

// Reads what is there when less than len remains: asking for 16 bytes with 10 left returns 10, and
// 0 at the end.
int axFile_Memory::Read(void *buffer, int len) {
	if (!(modeBits & FS_MODE_READ)) {
		axLib::common->FatalError("axFile_Memory::Read: %s not opened in read mode", name.Text());
	}
	const int left = static_cast<int>(data + length - cursor);
	if (len > left) {
		len = left;
	}
	if (len <= 0) {
		return 0;
	}
	std::memcpy(buffer, cursor, len);
	cursor += len;
	return len;
}

int axFile_Memory::Write(const void *buffer, int len) {
	if (!(modeBits & FS_MODE_WRITE)) {
		axLib::common->FatalError("axFile_Memory::Write: %s not opened in write mode", name.Text());
	}
	if (len <= 0) {
		return 0;
	}
	// Kept as an offset because growing moves the data and would leave the cursor pointing into
	// the old buffer.
	const int offset = static_cast<int>(cursor - data);
	// One byte always stays free for the terminating zero.
	const int need = offset + len + 1 - capacity;
	if (need > 0) {
		if (sizeLimit) {
			axLib::common->Error("axFile_Memory::Write: exceeded maximum size %d", sizeLimit);
		}
		// Grows in whole steps: a first write of 100 bytes needs 101 and allocates 16384.
		const int extra = growStep * (need / growStep + 1);
		char *grown = static_cast<char *>(Mem_Alloc(capacity + extra));
		if (capacity) {
			std::memcpy(grown, data, capacity);
		}
		if (OwnsBuffer()) {
			Mem_Free(data);
		}
		data = grown;
		cursor = data + offset;
		capacity += extra;
	}
	std::memcpy(cursor, buffer, len);
	cursor += len;
	// A write after a backward seek overwrites; the data ends at the furthest byte written.
	if (cursor - data > length) {
		length = static_cast<int>(cursor - data);
	}
	// Stays inside the buffer because the size check above counted one byte more than the data.
	data[length] = '\0';
	return len;
}

int axFile_Memory::Seek(long offset, fsSeekOrigin_t origin) {
	long position = 0;
	switch (origin) {
	case FS_FROM_CURRENT:
		position = (cursor - data) + offset;
		break;
	case FS_FROM_END:
		// The offset counts backwards from the end, unlike fseek: with 100 bytes, 10 leads to
		// position 90.
		position = length - offset;
		break;
	case FS_FROM_START:
		position = offset;
		break;
	default:
		axLib::common->FatalError("axFile_Memory::Seek: bad origin for %s\n", name.Text());
	}
	// A target outside the data still moves the cursor, to the nearer end, and reports -1.
	if (position < 0) {
		cursor = data;
		return -1;
	}
	if (position > length) {
		cursor = data + length;
		return -1;
	}
	cursor = data + position;
	return 0;
}

void axFile_Memory::MakeReadOnly() {
	modeBits = FS_MODE_READ;
	Rewind();
}

// Keeps the read or write mode. A caller's buffer is let go without being freed, and as sizeLimit
// is reset too, later writes allocate an owned one.
void axFile_Memory::Clear(bool freeMemory) {
	length = 0;
	growStep = GROW_STEP;
	if (freeMemory) {
		// Ownership is worked out from data, capacity and sizeLimit, so it must be tested before
		// they are reset.
		if (OwnsBuffer()) {
			Mem_Free(data);
		}
		data = nullptr;
		capacity = 0;
		sizeLimit = 0;
	}
	cursor = data;
	if (data && capacity) {
		data[0] = '\0';
	}
}

// Frees an owned buffer first, then takes the new data without owning it; it must outlive its use
// here.
void axFile_Memory::SetData(const char *newData, int newLength) {
	if (OwnsBuffer()) {
		Mem_Free(data);
	}
	data = const_cast<char *>(newData);
	cursor = data;
	length = newLength;
	growStep = GROW_STEP;
	modeBits = FS_MODE_READ;
	sizeLimit = 0;
	capacity = 0;
}

// ---------------------------------------------------------------------------
// Bit-message files
// ---------------------------------------------------------------------------

axFile_BitMsg::axFile_BitMsg(axBitMsg &message)
	: name("*unknown*"), modeBits(FS_MODE_WRITE), message(&message), readMessage(&message) {}

// There is no writable message in this mode, and Write stops at the mode check before it would use
// the null pointer.
axFile_BitMsg::axFile_BitMsg(const axBitMsg &message)
	: name("*unknown*"), modeBits(FS_MODE_READ), message(nullptr), readMessage(&message) {}

int axFile_BitMsg::Read(void *buffer, int len) {
	if (!(modeBits & FS_MODE_READ)) {
		axLib::common->FatalError("axFile_BitMsg::Read: %s not opened in read mode", name.Text());
	}
	// Only whole bytes count: 20 remaining bits allow a read of 2 bytes.
	const int left = readMessage->GetRemainingReadBits() / 8;
	if (len > left) {
		len = left;
	}
	return len > 0 ? readMessage->ReadData(buffer, len) : 0;
}

int axFile_BitMsg::Write(const void *buffer, int len) {
	if (!(modeBits & FS_MODE_WRITE)) {
		axLib::common->FatalError("axFile_BitMsg::Write: %s not opened in write mode", name.Text());
	}
	message->WriteData(buffer, len);
	return len;
}

int axFile_BitMsg::Length() const {
	return readMessage->GetSize();
}

int axFile_BitMsg::Tell() const {
	return readMessage->GetSize();
}
