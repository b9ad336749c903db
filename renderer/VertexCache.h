// The vertex cache and the buffer calls it makes.
#ifndef VORN3_RENDERER_VERTEXCACHE_H
#define VORN3_RENDERER_VERTEXCACHE_H

#include <cstdint>

#include "framework/CVarSystem.h"

// The binding a buffer is filled and drawn through; none before its first fill.
enum bufferTarget_t : int32_t {
	BT_NONE = 0,
	BT_VERTICES = 1,
	BT_INDICES = 2,
};

// How often a buffer's contents are replaced; none before its first fill.
enum bufferUsage_t : int32_t {
	BU_NONE = 0,
	BU_STATIC = 1,
	BU_STREAM = 2,
	BU_DYNAMIC = 3,
};

// The buffer calls of the vertex cache, in the renderer's terms, which the
// back end translates. The cache reaches GL only through this interface, so
// its bookkeeping runs and is checked without a GL context.
class axVertexBufferCalls {
public:
	virtual ~axVertexBufferCalls() = default;
	virtual uint32_t GenBuffer() = 0;
	virtual void DeleteBuffer(uint32_t name) = 0;
	virtual void BindBuffer(bufferTarget_t target, uint32_t name) = 0;
	// data may be null: storage of undefined contents, or none at size 0.
	virtual void BufferData(bufferTarget_t target, int size, const void *data, bufferUsage_t usage) = 0;
	virtual void BufferSubData(bufferTarget_t target, int offset, int size, const void *data) = 0;
};

// The GL context's, set by GL start-up; null without GL.
extern axVertexBufferCalls *vertexBufferCalls;

enum vertBlockTag_t : int32_t {
	VC_FREE = 0,
	// A static block, allocated.
	VC_USED = 1,
	// One of the two stream buffers.
	VC_FIXED = 2,
	// A slice of this frame's stream buffer.
	VC_TEMP = 3,
};

// A header carries no buffer name yet: one is made when it is next filled.
const uint32_t VERTCACHE_NO_NAME = 0xFFFFFFFFu;

// One block of vertex or index data.
struct vertCache_t {
	// 0: the data lives in heapCopy.
	uint32_t vbo;
	// As last filled.
	bufferTarget_t target;
	bufferUsage_t usage;
	// Without buffers, or kept for the render thread; a temporary block
	// points into its stream buffer's copy.
	unsigned char *heapCopy;
	bool isIndex;
	// In the buffer; non-zero only for temporary blocks.
	int32_t offset;
	int32_t size;
	int32_t tag;
	// The caller's handle, nulled when the cache itself frees the block.
	vertCache_t **owner;
	vertCache_t *next;
	vertCache_t *prev;
	// The frame that last touched the block.
	int32_t frameUsed;
	// Under the render thread: heapCopy still has to go into vbo.
	bool needsUpload;
};

// Headers in chunks of 1024, handed out and never taken back until
// shutdown; they circulate between the cache's lists.
struct vertCacheHeaderPool_t {
	struct slot_t {
		vertCache_t header;
		slot_t *nextFree;
	};
	struct chunk_t {
		slot_t slots[1024];
		chunk_t *previous;
	};
	chunk_t *newest;
	slot_t *freeList;
	int32_t total;
	int32_t active;
};

// The vertex and index data the GL draws from: static blocks kept across
// frames (freed two frame ends later, so the GPU never draws from a buffer
// just released) and temporary slices of two 2 MB stream buffers that
// alternate by frame. Under the render thread the main thread only keeps
// heap copies and marks; the render thread makes, fills and releases the
// buffers.
class axVertexCache {
public:
	void Init();
	void Shutdown();
	// Sets *handle to a new static block holding the data.
	void Alloc(const void *data, int size, vertCache_t **handle, bool indexBuffer = false);
	// A slice of this frame's stream buffer, valid until the frame end that
	// recycles its set.
	vertCache_t *AllocFrameTemp(const void *data, int size);
	// The data's address: a heap pointer, or the offset in the bound buffer.
	void *Position(vertCache_t *block);
	// The block is used this frame.
	void Touch(vertCache_t *block);
	// Releases a static block at the frame end of its set; the caller
	// drops its handle. Null is ignored.
	void Free(vertCache_t *block);
	void EndFrame();
	// Frees every static block and nulls every owner's handle.
	void PurgeAll();
	// Render thread: the frame set's temporary data to the GPU in one call.
	void UploadFrameBuffer(int index);
	// Render thread: releases the storage of the set's freed blocks.
	void ReleaseFrameBuffers(int index);
	bool IsFast() const { return !heapOnly; }
	int OtherTempIndex() const { return (tempIndex + 1) % 2; }
	// listVertexCache.
	void List() const;

	// Binds the buffer unless the target's remembered binding is it.
	static void BindIndex(bufferTarget_t target, uint32_t name);
	// Binds 0 unless the target's remembered binding is 0.
	static void UnbindIndex(bufferTarget_t target);

	int32_t staticBlockCount = 0;
	int32_t staticBytes = 0;
	int32_t staticAllocBytesThisFrame = 0;
	int32_t staticAllocCountThisFrame = 0;
	int32_t tempBytesThisFrame[2] = {0, 0};
	int32_t tempCountThisFrame = 0;
	int32_t currentFrame = 0;
	int32_t tempIndex = 0;
	vertCache_t *tempBuffers[2] = {nullptr, nullptr};
	bool heapOnly = false;
	bool allocatingStream = false;
	bool tempOverflow = false;
	vertCacheHeaderPool_t headerPool = {};
	vertCache_t freeStaticHeaders[2] = {};
	vertCache_t tempBlocks[2] = {};
	vertCache_t deferredFree[2] = {};
	vertCache_t staticBlocks[2] = {};
	vertCache_t freeTempHeaders = {};
	int32_t frameBytes = 0;
	// The render thread was on at Init: GL calls are left to it.
	bool renderThread = false;

private:
	void InitLists();
	vertCache_t *TakeHeader();
	// Moves 1024 new headers to the head of the list.
	void RefillHeaders(vertCache_t *list, bool staticHeaders);
	void MakeStreamBuffer(int index, void *scratch);
	// The final free of one block.
	void ReleaseBlock(vertCache_t *block);
	// Frees the headers' heap copies and the pool.
	void ReleaseMemory();
};

extern axVertexCache vertexCache;

// The cache's own settings; r_reuseVertexCacheSooner is only registered.
extern axCVar r_showVertexCache;
extern axCVar r_vertexBufferMegs;
extern axCVar r_clearVertexBuffer;
extern axCVar r_reuseVertexCacheSooner;

// The file-level frame set: follows tempIndex under the render thread,
// else stays 0.
extern int vertexCacheFrameSet;

#endif
