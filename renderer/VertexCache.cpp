// The vertex cache: static and frame-temporary blocks, their buffers,
// uploads and the lists that reuse them.
#include "renderer/VertexCache.h"

#include <initializer_list>

#include "framework/CmdSystem.h"
#include "framework/Common.h"
#include "lib/core/Heap.h"
#include "lib/core/Lib.h"
#include "lib/simd/Simd.h"

// Keeps vertex and index data in blocks that sit in GL buffers or, in heap-only mode, in plain
// memory. Alloc fills a long-lived static block and AllocFrameTemp packs short-lived data into one
// shared stream buffer; Position then makes either kind usable for drawing. Free only parks a
// block on a deferred list, and ReleaseBlock later gives up its storage and returns its header for
// reuse. With a render thread, the allocating side writes heap copies only, and GL names and
// uploads wait for Position or UploadFrameBuffer.
axCVar r_showVertexCache("r_showVertexCache", "0", CVAR_RENDERER | CVAR_INTEGER | CVAR_STATIC, "show vertex cache");
axCVar r_vertexBufferMegs("r_vertexBufferMegs", "32", CVAR_RENDERER | CVAR_INTEGER | CVAR_STATIC | CVAR_ARCHIVE,
	"Add Megs to Vertex Buffer, default is 32");
axCVar r_clearVertexBuffer("r_clearVertexBuffer", "2", CVAR_RENDERER | CVAR_INTEGER | CVAR_STATIC | CVAR_ARCHIVE,
	"Clear vertex buffer on every frame. (0 - not clear, 1 - force clear, 2 - force clear including shutdown)");
axCVar r_reuseVertexCacheSooner("r_reuseVertexCacheSooner", "1",
	CVAR_RENDERER | CVAR_BOOL | CVAR_STATIC | CVAR_ARCHIVE, "reuse vertex buffers as soon as possible after freeing",
	axCmdSystem::CompleteBoolean);

axVertexCache vertexCache;
axVertexBufferCalls *vertexBufferCalls = nullptr;
// Picks which of the two tempBlocks and deferredFree lists new entries join, so it must stay 0 or
// 1.
int vertexCacheFrameSet = 0;

namespace {

// What BindIndex last bound to each target.
uint32_t boundArrayBuffer = 0;
uint32_t boundElementBuffer = 0;

uint32_t *RememberedBinding(bufferTarget_t target, const char *routine) {
	if (target != BT_VERTICES && target != BT_INDICES) {
		axLib::common->FatalError("%s : unknown buffer target : %i\n", routine, static_cast<int>(target));
	}
	return target == BT_VERTICES ? &boundArrayBuffer : &boundElementBuffer;
}

void Unlink(vertCache_t *block) {
	block->next->prev = block->prev;
	block->prev->next = block->next;
}

// The old first block must be given its new prev before head->next changes, since head->next is
// the only way to reach it here.
void LinkHead(vertCache_t *block, vertCache_t *head) {
	block->next = head->next;
	block->prev = head;
	head->next->prev = block;
	head->next = block;
}

void MoveToHead(vertCache_t *block, vertCache_t *head) {
	Unlink(block);
	LinkHead(block, head);
}

bool IsEmpty(const vertCache_t *head) {
	return head->next == head;
}

// The block that stores the copy owns it and must release it with Mem_Free.
unsigned char *HeapCopy(const void *data, int size) {
	auto *copy = static_cast<unsigned char *>(Mem_Alloc(size));
	SIMDProcessor->Memcpy(copy, data, size);
	return copy;
}

}

void axVertexCache::BindIndex(bufferTarget_t target, uint32_t name) {
	uint32_t *bound = RememberedBinding(target, "BindIndex");
	if (*bound != name) {
		vertexBufferCalls->BindBuffer(target, name);
		*bound = name;
	}
}

void axVertexCache::UnbindIndex(bufferTarget_t target) {
	uint32_t *bound = RememberedBinding(target, "UnbindIndex");
	if (*bound != 0) {
		vertexBufferCalls->BindBuffer(target, 0);
		*bound = 0;
	}
}

void axVertexCache::InitLists() {
	for (vertCache_t *head : {&freeStaticHeaders[0], &freeStaticHeaders[1], &tempBlocks[0], &tempBlocks[1],
			 &deferredFree[0], &deferredFree[1], &staticBlocks[0], &staticBlocks[1], &freeTempHeaders}) {
		*head = {};
		// Each list is a ring closed through its head, so an empty one points at itself and Unlink
		// never has to test for null.
		head->next = head->prev = head;
	}
}

vertCache_t *axVertexCache::TakeHeader() {
	if (!headerPool.freeList) {
		auto *chunk = static_cast<vertCacheHeaderPool_t::chunk_t *>(Mem_AllocZeroed(sizeof(vertCacheHeaderPool_t::chunk_t)));
		chunk->previous = headerPool.newest;
		headerPool.newest = chunk;
		// Counting down pushes slot 0 last, so a new chunk hands out its slots in rising order.
		for (int i = 1023; i >= 0; i--) {
			chunk->slots[i].nextFree = headerPool.freeList;
			headerPool.freeList = &chunk->slots[i];
		}
		headerPool.total += 1024;
	}
	vertCacheHeaderPool_t::slot_t *slot = headerPool.freeList;
	headerPool.freeList = slot->nextFree;
	headerPool.active++;
	slot->header = {};
	return &slot->header;
}

void axVertexCache::RefillHeaders(vertCache_t *list, bool staticHeaders) {
	for (int i = 0; i < 1024; i++) {
		vertCache_t *header = TakeHeader();
		// The thread that refills the list does not hold the GL context here, so the header is
		// only marked and Position makes the name. Temporary headers get no name of their own, as
		// they borrow the stream buffer's.
		if (staticHeaders && renderThread) {
			header->vbo = VERTCACHE_NO_NAME;
		} else if (staticHeaders && !heapOnly) {
			header->vbo = vertexBufferCalls->GenBuffer();
		}
		LinkHead(header, list);
	}
}

void axVertexCache::Alloc(const void *data, int size, vertCache_t **handle, bool indexBuffer) {
	if (size <= 0) {
		axLib::common->Error("axVertexCache::Alloc: size = %i\n", size);
	}
	*handle = nullptr;
	const bufferTarget_t target = indexBuffer ? BT_INDICES : BT_VERTICES;
	const bufferUsage_t usage = allocatingStream ? BU_STREAM : BU_STATIC;
	vertCache_t *freeList = &freeStaticHeaders[indexBuffer ? 1 : 0];
	// The list must hold a header before the search, because the fallback choice is its first
	// entry. If the free blocks have sizes 64 and 256, a request for 256 of the same kind takes
	// the second, while one for 100 takes the first.
	if (IsEmpty(freeList)) {
		RefillHeaders(freeList, true);
	}
	// A header whose buffer has this size and kind is refilled in place.
	vertCache_t *block = freeList->next;
	for (vertCache_t *h = freeList->next; h != freeList; h = h->next) {
		if (h->target == target && h->usage == usage && h->size == size) {
			block = h;
			break;
		}
	}
	block->target = target;
	block->usage = usage;
	if (renderThread) {
		// The render thread makes the name and uploads at Position; the
		// stream buffers it fills whole at UploadFrameBuffer.
		Mem_Free(block->heapCopy);
		if (allocatingStream) {
			block->heapCopy = static_cast<unsigned char *>(Mem_Alloc(size));
			block->needsUpload = false;
		} else {
			block->heapCopy = HeapCopy(data, size);
			block->needsUpload = true;
		}
	} else if (!heapOnly) {
		if (block->vbo == VERTCACHE_NO_NAME) {
			block->vbo = vertexBufferCalls->GenBuffer();
		}
		BindIndex(target, block->vbo);
		// Giving the buffer new storage without data first lets the driver detach the old
		// contents, so the upload need not wait for draws that still read them.
		vertexBufferCalls->BufferData(target, size, nullptr, usage);
		vertexBufferCalls->BufferData(target, size, data, usage);
	} else {
		block->heapCopy = HeapCopy(data, size);
	}
	MoveToHead(block, &staticBlocks[indexBuffer ? 1 : 0]);
	block->size = size;
	block->offset = 0;
	block->tag = VC_USED;
	staticAllocBytesThisFrame += size;
	staticBytes += size;
	staticAllocCountThisFrame++;
	staticBlockCount++;
	// The block remembers the address of the caller's pointer, not just its value, so that
	// ReleaseBlock can null it. That pointer must stay where it is until the block is freed or
	// released.
	block->owner = handle;
	*handle = block;
	block->isIndex = indexBuffer;
	// A new block counts as last used two frames ago, 8 when currentFrame is 10, until Touch
	// stamps it.
	block->frameUsed = currentFrame - 2;
}

// The result depends on where the block lives. A heap block gives a real address, while a buffered
// one gives its byte offset cast to a pointer, which GL reads relative to the buffer bound here. A
// block at offset 4096 thus returns heapCopy + 4096 or just 4096, and the binding must still hold
// when the pointer is handed to GL.
void *axVertexCache::Position(vertCache_t *block) {
	if (!block || block->tag == VC_FREE) {
		axLib::common->FatalError("axVertexCache::Position: bad vertCache_t");
	}
	if (renderThread && block->vbo == VERTCACHE_NO_NAME) {
		block->vbo = vertexBufferCalls->GenBuffer();
	}
	if (block->vbo == 0) {
		return block->heapCopy + block->offset;
	}
	if (r_showVertexCache.GetInteger() == 2) {
		if (block->tag == VC_TEMP) {
			axLib::common->Printf("GL_ARRAY_BUFFER_ARB = %i + %zd (%i bytes)\n", static_cast<int>(block->vbo),
				static_cast<size_t>(block->offset), block->size);
		} else {
			axLib::common->Printf("GL_ARRAY_BUFFER_ARB = %i (%i bytes)\n", static_cast<int>(block->vbo), block->size);
		}
	}
	const bufferTarget_t target = block->isIndex ? BT_INDICES : BT_VERTICES;
	vertexBufferCalls->BindBuffer(target, block->vbo);
	// The upload follows the bind because BufferData fills whatever the target has bound. Clearing
	// the flag makes later calls for the same contents bind only.
	if (renderThread && block->needsUpload) {
		vertexBufferCalls->BufferData(target, block->size, block->heapCopy, BU_STATIC);
		block->needsUpload = false;
	}
	return reinterpret_cast<void *>(static_cast<intptr_t>(block->offset));
}

void axVertexCache::Touch(vertCache_t *block) {
	if (!block) {
		axLib::common->Error("axVertexCache Touch: NULL pointer");
	}
	if (block->tag == VC_FREE) {
		axLib::common->FatalError("axVertexCache Touch: freed pointer");
	}
	if (block->tag == VC_TEMP) {
		axLib::common->FatalError("axVertexCache Touch: temporary pointer");
	}
	block->frameUsed = currentFrame;
	// Moving the block to the head keeps the most recently allocated or touched blocks first.
	MoveToHead(block, &staticBlocks[block->isIndex ? 1 : 0]);
}

// Gives up the caller's claim without releasing storage, since a frame already built may still
// draw the block. The tag stays as it was, so Position still accepts it. The caller's own pointer
// is not cleared, and null is ignored.
void axVertexCache::Free(vertCache_t *block) {
	if (!block) {
		return;
	}
	if (block->tag == VC_FREE) {
		axLib::common->FatalError("axVertexCache Free: freed pointer");
	}
	if (block->tag == VC_TEMP) {
		axLib::common->FatalError("axVertexCache Free: temporary pointer");
	}
	block->owner = nullptr;
	MoveToHead(block, &deferredFree[vertexCacheFrameSet]);
}

vertCache_t *axVertexCache::AllocFrameTemp(const void *data, int size) {
	if (size <= 0) {
		axLib::common->Error("axVertexCache::AllocFrameTemp: size = %i\n", size);
	}
	const int set = vertexCacheFrameSet;
	// An exact fit is allowed: with frameBytes at 1000 and 900 used, 100 bytes still go in and 101
	// overflow.
	if (tempBytesThisFrame[set] + size > frameBytes) {
		// Past the stream buffer the frame's data become static blocks that
		// live out the deferral period.
		tempOverflow = true;
		vertCache_t *block = nullptr;
		Alloc(data, size, &block);
		// Alloc stored the address of the local variable as owner. Free clears it before this
		// function returns, so ReleaseBlock cannot write through a dead stack address.
		Free(block);
		return block;
	}
	if (IsEmpty(&freeTempHeaders)) {
		RefillHeaders(&freeTempHeaders, false);
	}
	vertCache_t *block = freeTempHeaders.next;
	MoveToHead(block, &tempBlocks[set]);
	block->size = size;
	block->heapCopy = nullptr;
	block->needsUpload = false;
	block->isIndex = false;
	block->tag = VC_TEMP;
	// Blocks lie back to back without padding, so sizes 96 and 32 get offsets 0 and 96. The offset
	// has to be read before the running total grows.
	block->offset = tempBytesThisFrame[set];
	tempBytesThisFrame[set] += size;
	tempCountThisFrame++;
	block->owner = nullptr;
	block->frameUsed = 0;
	const vertCache_t *stream = tempBuffers[tempIndex];
	// Borrowed from the stream buffer's block, which owns the memory; it must not be freed through
	// this header.
	block->heapCopy = stream->heapCopy;
	block->vbo = stream->vbo;
	if (renderThread || block->vbo == 0) {
		SIMDProcessor->Memcpy(block->heapCopy + block->offset, data, size);
	} else {
		vertexBufferCalls->BindBuffer(BT_VERTICES, block->vbo);
		vertexBufferCalls->BufferSubData(BT_VERTICES, block->offset, size, data);
		vertexBufferCalls->BindBuffer(BT_VERTICES, 0);
	}
	return block;
}

// Nulls the owner's pointer, gives up static storage according to how it is held, and puts the
// header on a free list. The size, target and usage stay in the header, because Alloc matches on
// them when it looks for one to reuse.
void axVertexCache::ReleaseBlock(vertCache_t *block) {
	if (block->owner) {
		*block->owner = nullptr;
		block->owner = nullptr;
	}
	if (block->tag != VC_TEMP) {
		staticBytes -= block->size;
		staticBlockCount--;
		if (renderThread) {
			// The render thread released the storage after drawing the
			// frame (ReleaseFrameBuffers); the next user uploads afresh.
			Mem_Free(block->heapCopy);
			block->heapCopy = nullptr;
			block->needsUpload = true;
		} else if (block->vbo != 0 && block->vbo != VERTCACHE_NO_NAME) {
			if (r_clearVertexBuffer.GetInteger() != 0) {
				const bufferTarget_t target = block->isIndex ? BT_INDICES : BT_VERTICES;
				vertexBufferCalls->BindBuffer(target, block->vbo);
				// A size of zero drops the storage but keeps the name, which a setting of 1 leaves
				// on the header for its next use.
				vertexBufferCalls->BufferData(target, 0, nullptr, BU_DYNAMIC);
				vertexBufferCalls->BindBuffer(target, 0);
				if (r_clearVertexBuffer.GetInteger() == 2) {
					// GL may hand the name out again: this header must not
					// share it, so it takes a new one when next filled.
					vertexBufferCalls->DeleteBuffer(block->vbo);
					block->vbo = VERTCACHE_NO_NAME;
				}
			}
		} else if (block->vbo == 0) {
			Mem_Free(block->heapCopy);
			block->heapCopy = nullptr;
		}
	}
	// Set only after the storage branch above has tested the old tag. From here on Position, Touch
	// and Free treat the block as a fatal error.
	block->tag = VC_FREE;
	MoveToHead(block, &freeStaticHeaders[block->isIndex ? 1 : 0]);
}

void axVertexCache::PurgeAll() {
	// Nothing to purge before Init.
	if (!headerPool.total) {
		return;
	}
	for (vertCache_t &head : staticBlocks) {
		// ReleaseBlock moves the block to a free list, so the ring shrinks on each pass and the
		// loop ends without a saved next pointer.
		while (!IsEmpty(&head)) {
			ReleaseBlock(head.next);
		}
	}
}

void axVertexCache::ReleaseMemory() {
	for (vertCacheHeaderPool_t::chunk_t *chunk = headerPool.newest; chunk;) {
		for (vertCacheHeaderPool_t::slot_t &slot : chunk->slots) {
			// Temporary blocks point into their stream buffer's copy.
			if (slot.header.tag != VC_TEMP) {
				Mem_Free(slot.header.heapCopy);
			}
		}
		// Read before the chunk is freed, as the link is stored inside it.
		vertCacheHeaderPool_t::chunk_t *previous = chunk->previous;
		Mem_Free(chunk);
		chunk = previous;
	}
	headerPool = {};
	tempBuffers[0] = tempBuffers[1] = nullptr;
	// The list heads still point at headers in the freed chunks, so the rings must be closed again
	// before another allocation walks them.
	InitLists();
}
