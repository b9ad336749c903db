// The vertex cache's start, stop and frame ends, beside what they need of
// the platform and the render system.
#include "renderer/VertexCache.h"

#include <cstring>

#include "framework/CmdSystem.h"
#include "framework/Common.h"
#include "lib/core/Heap.h"
#include "platform/GLimp.h"
#include "renderer/GLConfig.h"
#include "renderer/RenderCVars.h"
#include "renderer/frontend/RenderSystemLocal.h"

namespace {

void R_ListVertexCache_f(const axCmdArgs &) {
	vertexCache.List();
}

// The head is a sentinel and is not counted. The null test makes a zeroed head, whose list was
// never linked, count as 0.
int CountBlocks(const vertCache_t *head) {
	int count = 0;
	for (const vertCache_t *block = head->next; block && block != head; block = block->next) {
		count++;
	}
	return count;
}

}

void axVertexCache::Init() {
	if (headerPool.total > 0) {
		// A restart's new context: the old one's buffer names went with it.
		ReleaseMemory();
	} else {
		cmdSystem->AddCommand("listVertexCache", R_ListVertexCache_f, CMD_FL_RENDERER, "lists vertex cache");
	}
	if (r_vertexBufferMegs.GetInteger() < 8) {
		r_vertexBufferMegs.SetInteger(8);
	}
	// Read once per Init, so stream creation, frame ends and uploads all follow the same choice
	// until the next Init.
	renderThread = glimpRenderThreadEnabled;
	heapOnly = false;
	if (r_useVertexBuffers.GetBool() && glConfig.hasVertexBufferObject) {
		axLib::common->Printf("using ARB_vertex_buffer_object memory (FAST)\n");
	} else {
		heapOnly = true;
		r_useIndexBuffers.SetBool(false);
		axLib::common->Printf("WARNING: vertex array range in virtual memory (SLOW)\n");
	}
	// The lists must be linked before MakeStreamBuffer takes headers from them, and the totals
	// zeroed before its blocks are counted.
	InitLists();
	frameBytes = 0x200000;
	staticBytes = 0;
	staticBlockCount = 0;
	// Only fills the storage when Alloc makes the stream buffers; its contents are never set,
	// since temporary blocks overwrite them.
	void *scratch = Mem_Alloc(frameBytes);
	for (int i = 0; i < 2; i++) {
		MakeStreamBuffer(i, scratch);
	}
	Mem_Free(scratch);
	// Picks the first frame's set and stream buffer, and clears the per-frame counters that
	// creating the streams may have raised.
	EndFrame();
}

void axVertexCache::MakeStreamBuffer(int index, void *scratch) {
	if (renderThread) {
		// The render thread is not running yet: GL start-up holds the context.
		vertCache_t *stream = TakeHeader();
		stream->tag = VC_FIXED;
		stream->size = frameBytes;
		stream->heapCopy = static_cast<unsigned char *>(Mem_Alloc(frameBytes));
		stream->vbo = vertexBufferCalls->GenBuffer();
		stream->target = BT_VERTICES;
		stream->usage = BU_STREAM;
		vertexBufferCalls->BindBuffer(BT_VERTICES, stream->vbo);
		vertexBufferCalls->BufferData(BT_VERTICES, frameBytes, nullptr, BU_STREAM);
		// Linked to itself, the header sits in no list, so no list walk or splice reaches it.
		stream->next = stream->prev = stream;
		tempBuffers[index] = stream;
		return;
	}
	allocatingStream = true;
	Alloc(scratch, frameBytes, &tempBuffers[index]);
	allocatingStream = false;
	vertCache_t *stream = tempBuffers[index];
	stream->tag = VC_FIXED;
	// The stream is no longer an ordinary owned block, so tempBuffers is not registered as a
	// handle to null.
	stream->owner = nullptr;
	// Out of every list, still counted among the static blocks.
	stream->next->prev = stream->prev;
	stream->prev->next = stream->next;
	stream->next = stream->prev = stream;
}

// Closes the current frame set, then opens the next and recycles what it still holds. Under the
// render thread the set alternates: frame number 7 gives 7 % 2 = 1, so set 1 is emptied while set
// 0 keeps its blocks for one more frame end. Without it the set stays 0 and only tempIndex
// alternates.
void axVertexCache::EndFrame() {
	// Taken before the switch below, so the report shows the byte count of the frame that is
	// ending.
	const int set = vertexCacheFrameSet;
	if (r_showVertexCache.GetInteger() != 0) {
		int usedCount = 0;
		int usedBytes = 0;
		for (const vertCache_t *block = staticBlocks[0].next; block != &staticBlocks[0]; block = block->next) {
			if (block->frameUsed == currentFrame) {
				usedCount++;
				usedBytes += block->size;
			}
		}
		axLib::common->Printf("vertex dynamic:%i=%ik%s, static alloc:%i=%ik used:%i=%ik total:%i=%ik\n", tempCountThisFrame,
			tempBytesThisFrame[set] / 1024, tempOverflow ? "(OVERFLOW)" : "", staticAllocCountThisFrame,
			staticAllocBytesThisFrame / 1024, usedCount, usedBytes / 1024, staticBlockCount, staticBytes / 1024);
	}
	// Heap copies bind nothing.
	if (!heapOnly) {
		UnbindIndex(BT_VERTICES);
		UnbindIndex(BT_INDICES);
	}
	if (!renderThread && !heapOnly) {
		vertexBufferCalls->BindBuffer(BT_VERTICES, 0);
		vertexBufferCalls->BindBuffer(BT_INDICES, 0);
	}
	currentFrame = renderSystemLocal.frameNumber;
	tempIndex = currentFrame % 2;
	if (renderThread) {
		vertexCacheFrameSet = tempIndex;
	}
	const int next = vertexCacheFrameSet;
	staticAllocBytesThisFrame = 0;
	staticAllocCountThisFrame = 0;
	tempBytesThisFrame[next] = 0;
	tempCountThisFrame = 0;
	tempOverflow = false;
	vertCache_t *deferred = &deferredFree[next];
	// Takes the first block each time, so the loop ends only because ReleaseBlock unlinks it.
	while (deferred->next != deferred) {
		if (!deferred->next) {
			axLib::common->Error("axVertexCache Free: NULL pointer");
		}
		ReleaseBlock(deferred->next);
	}
	vertCache_t *temps = &tempBlocks[next];
	// Splices the whole chain onto the front of the free list without walking it: temporaries A, B
	// and free X become A, B, X. An empty list must be skipped, or its own sentinel would be
	// spliced in.
	if (temps->next != temps) {
		vertCache_t *first = temps->next;
		vertCache_t *last = temps->prev;
		last->next = freeTempHeaders.next;
		freeTempHeaders.next->prev = last;
		freeTempHeaders.next = first;
		first->prev = &freeTempHeaders;
		temps->next = temps->prev = temps;
	}
}

void axVertexCache::Shutdown() {
	if (!headerPool.total) {
		return;
	}
	// Must come before ReleaseMemory, which frees the headers the purge works on.
	if (r_clearVertexBuffer.GetInteger() == 2) {
		PurgeAll();
	}
	ReleaseMemory();
	cmdSystem->RemoveCommand("listVertexCache");
}

void axVertexCache::UploadFrameBuffer(int index) {
	if (!renderThread) {
		return;
	}
	const vertCache_t *stream = tempBuffers[index];
	vertexBufferCalls->BindBuffer(BT_VERTICES, stream->vbo);
	// Sends only the bytes handed out: with 300000 used, the buffer is respecified at 300000
	// bytes, not 2 MB. EndFrame zeroes this count when the set comes round again, so the upload
	// has to precede that.
	vertexBufferCalls->BufferData(BT_VERTICES, tempBytesThisFrame[index], stream->heapCopy, BU_STREAM);
}

// Drops only GL storage; the headers stay queued until EndFrame reaches this set. Any non-zero
// r_clearVertexBuffer empties the buffers, and 2 deletes their names too.
void axVertexCache::ReleaseFrameBuffers(int index) {
	if (!renderThread || r_clearVertexBuffer.GetInteger() == 0) {
		return;
	}
	for (vertCache_t *block = deferredFree[index].next; block != &deferredFree[index]; block = block->next) {
		// A temporary block shares its stream's buffer, so emptying it would discard the other
		// slices.
		if (block->tag == VC_TEMP || block->vbo == VERTCACHE_NO_NAME) {
			continue;
		}
		const bufferTarget_t target = block->isIndex ? BT_INDICES : BT_VERTICES;
		vertexBufferCalls->BindBuffer(target, block->vbo);
		vertexBufferCalls->BufferData(target, 0, nullptr, BU_STREAM);
		vertexBufferCalls->BindBuffer(target, 0);
		if (r_clearVertexBuffer.GetInteger() == 2) {
			vertexBufferCalls->DeleteBuffer(block->vbo);
			// Keeps the deleted name from being used again; the next fill makes a new one.
			block->vbo = VERTCACHE_NO_NAME;
		}
	}
}

void axVertexCache::List() const {
	axLib::common->Printf("%i megs working set\n", r_vertexBufferMegs.GetInteger());
	axLib::common->Printf("%i dynamic temp buffers of %ik\n", 2, frameBytes / 1024);
	// The stream buffers are in neither list, so this can be lower than staticBlockCount.
	axLib::common->Printf("%5i active static headers\n", CountBlocks(&staticBlocks[0]) + CountBlocks(&staticBlocks[1]));
	axLib::common->Printf("%5i free static headers\n", CountBlocks(&freeStaticHeaders[0]) + CountBlocks(&freeStaticHeaders[1]));
	axLib::common->Printf("%5i free dynamic headers\n", CountBlocks(&freeTempHeaders));
	axLib::common->Printf(heapOnly ? "Vertex cache is in virtual memory (SLOW)\n"
							: "Vertex cache is in ARB_vertex_buffer_object memory (FAST).\n");
	axLib::common->Printf(r_useIndexBuffers.GetBool() ? "Index buffers are accelerated.\n" : "Index buffers are not used.\n");
}
