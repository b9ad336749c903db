// The vertex cache: stream buffers, heap copies, temporaries, frees, purges and the render thread.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "framework/CVarSystem.h"
#include "framework/Common.h"
#include "lib/core/Exception.h"
#include "platform/GLimp.h"
#include "renderer/GLConfig.h"
#include "renderer/RenderCVars.h"
#include "renderer/VertexCache.h"
#include "renderer/frontend/RenderSystemLocal.h"
#include "tests/support/DeclaredVariables.h"
#include "tests/support/RecordingCommon.h"

namespace {

testing::Environment *const environment = testing::AddGlobalTestEnvironment(new axDeclaredVariablesEnvironment);

const bufferTarget_t ARRAY = BT_VERTICES;
const bufferTarget_t ELEMENT = BT_INDICES;

// Buffer objects as GL would keep them: names reissued lowest first once
// deleted, the bound name per target, each buffer's bytes.
class axBufferRecorder : public axVertexBufferCalls {
public:
	uint32_t GenBuffer() override {
		calls++;
		uint32_t name = 1;
		// Searching from 1 makes a deleted name the next one issued if it is the lowest free, so a
		// header that kept a stale name would soon share a buffer with another block.
		while (buffers.count(name)) {
			name++;
		}
		buffers[name] = {};
		return name;
	}
	void DeleteBuffer(uint32_t name) override {
		calls++;
		buffers.erase(name);
	}
	void BindBuffer(bufferTarget_t target, uint32_t name) override {
		calls++;
		bound[target] = name;
	}
	void BufferData(bufferTarget_t target, int size, const void *data, bufferUsage_t) override {
		calls++;
		// Both lookups use at(), so an upload with nothing bound to the target, or to a name
		// already deleted, throws instead of creating an entry.
		std::vector<unsigned char> &bytes = buffers.at(bound.at(target));
		// A null data pointer leaves the storage zeroed, and size 0 leaves the name in the map
		// with no bytes, which is how a released but kept buffer shows up.
		bytes.assign(size, 0);
		if (data) {
			std::memcpy(bytes.data(), data, size);
		}
		dataCalls++;
	}
	void BufferSubData(bufferTarget_t target, int offset, int size, const void *data) override {
		calls++;
		std::vector<unsigned char> &bytes = buffers.at(bound.at(target));
		// On failure ASSERT_LE returns from this function, so the copy below never runs past the
		// buffer.
		ASSERT_LE(static_cast<size_t>(offset + size), bytes.size());
		std::memcpy(bytes.data() + offset, data, size);
	}
	int calls = 0;
	int dataCalls = 0;
	std::map<bufferTarget_t, uint32_t> bound;
	std::map<uint32_t, std::vector<unsigned char>> buffers;
};

class VertexCacheTest : public testing::Test {
protected:
	void SetUp() override {
		saved = ::common;
		::common = &*recording;
		// The cache must find the recorder here when a test calls Init, so this is set before any
		// test body runs.
		vertexBufferCalls = &buffers;
		glConfig.hasVertexBufferObject = true;
		renderSystemLocal.frameNumber = 0;
	}
	void TearDown() override {
		// Shutdown comes first, while common, vertexBufferCalls and glConfig still have the values
		// the cache ran under.
		vertexCache.Shutdown();
		// The tests look at slot 0 of deferredFree and tempBytesThisFrame, so each has to start
		// from frame set 0.
		vertexCacheFrameSet = 0;
		glimpRenderThreadEnabled = false;
		vertexBufferCalls = nullptr;
		glConfig.hasVertexBufferObject = false;
		cvarSystem->SetCVarInteger("r_showVertexCache", 0);
		// Init may change cvars itself, raising r_vertexBufferMegs from 4 to 8 or turning
		// r_useIndexBuffers off, so they go back whether or not the test set them.
		cvarSystem->SetCVarInteger("r_vertexBufferMegs", 32);
		cvarSystem->SetCVarInteger("r_clearVertexBuffer", 2);
		cvarSystem->SetCVarInteger("r_useVertexBuffers", 1);
		cvarSystem->SetCVarInteger("r_useIndexBuffers", 0);
		::common = saved;
	}
	void Start(bool renderThread = false) {
		// The flag is set before Init, so the cache starts up already in the mode under test.
		glimpRenderThreadEnabled = renderThread;
		vertexCache.Init();
		// Drops what Init printed, so a test can compare the whole recorded text with its own
		// output. Tests of Init's message call Init directly.
		recording->Clear();
	}
	// One frame end as the renderer's: the next frame's number, then the
	// cache's end.
	void EndFrame() {
		renderSystemLocal.frameNumber++;
		vertexCache.EndFrame();
	}
	static bool InList(const vertCache_t *block, const vertCache_t &head) {
		// The lists are circular with the head as sentinel: an empty list ends at once, and the
		// head itself never counts as a member.
		for (const vertCache_t *b = head.next; b != &head; b = b->next) {
			if (b == block) {
				return true;
			}
		}
		return false;
	}
	template <typename F>
	std::string Raised(F f) {
		try {
			f();
		} catch (const axException &e) {
			return e.GetError();
		}
		// An empty string means nothing was raised, which matches none of the expected messages.
		return "";
	}

	axCommon *saved = nullptr;
	axCommonRecording recording;
	axBufferRecorder buffers;
	// The first eight values differ, so copies taken from bytes + 1, + 2 or + 4 can be told from a
	// copy of the start.
	const unsigned char bytes[64] = {1, 2, 3, 4, 5, 6, 7, 8};
};

TEST_F(VertexCacheTest, InitMakesTwoStreamBuffersAndRaisesTheWorkingSetToEight) {
	cvarSystem->SetCVarInteger("r_vertexBufferMegs", 4);
	glimpRenderThreadEnabled = false;
	vertexCache.Init();
	EXPECT_EQ(recording->printed, "using ARB_vertex_buffer_object memory (FAST)\n");
	EXPECT_EQ(8, r_vertexBufferMegs.GetInteger());
	EXPECT_TRUE(vertexCache.IsFast());
	// 2 MB per stream buffer; the list test shows the same 2048k at a working set of 32.
	EXPECT_EQ(0x200000, vertexCache.frameBytes);
	for (const vertCache_t *stream : vertexCache.tempBuffers) {
		ASSERT_NE(nullptr, stream);
		EXPECT_EQ(VC_FIXED, stream->tag);
		EXPECT_EQ(BU_STREAM, stream->usage);
		EXPECT_EQ(0x200000u, buffers.buffers.at(stream->vbo).size());
		EXPECT_FALSE(InList(stream, vertexCache.staticBlocks[0]));
	}
	EXPECT_NE(vertexCache.tempBuffers[0]->vbo, vertexCache.tempBuffers[1]->vbo);
	// Out of the lists, still counted.
	EXPECT_EQ(2, vertexCache.staticBlockCount);
	EXPECT_EQ(2 * 0x200000, vertexCache.staticBytes);
}

TEST_F(VertexCacheTest, WithoutBufferObjectsEveryBlockIsAHeapCopy) {
	cvarSystem->SetCVarInteger("r_useVertexBuffers", 0);
	cvarSystem->SetCVarInteger("r_useIndexBuffers", 1);
	vertexCache.Init();
	EXPECT_EQ(recording->printed, "WARNING: vertex array range in virtual memory (SLOW)\n");
	EXPECT_FALSE(vertexCache.IsFast());
	EXPECT_FALSE(r_useIndexBuffers.GetBool());
	// Counted after Init, so the comparison at the end covers just the two allocations and the
	// reads.
	const int calls = buffers.calls;
	vertCache_t *block = nullptr;
	vertexCache.Alloc(bytes, 8, &block);
	const auto *position = static_cast<const unsigned char *>(vertexCache.Position(block));
	EXPECT_EQ(0, std::memcmp(position, bytes, 8));
	vertCache_t *temp = vertexCache.AllocFrameTemp(bytes + 2, 4);
	EXPECT_EQ(0, std::memcmp(vertexCache.Position(temp), bytes + 2, 4));
	EXPECT_EQ(calls, buffers.calls);
}

TEST_F(VertexCacheTest, TemporarySlicesFollowEachOtherAndTheFirstByteTooManyOverflows) {
	Start();
	const int stream = vertexCache.tempBuffers[vertexCache.tempIndex]->vbo;
	vertCache_t *first = vertexCache.AllocFrameTemp(bytes, 7);
	vertCache_t *second = vertexCache.AllocFrameTemp(bytes + 1, 5);
	EXPECT_EQ(0, first->offset);
	// Slices are packed without alignment: 7 bytes from offset 0 put the next slice at 7, and 5
	// more bring the total to 12.
	EXPECT_EQ(7, second->offset);
	EXPECT_EQ(VC_TEMP, second->tag);
	EXPECT_EQ(0, std::memcmp(buffers.buffers.at(stream).data() + 7, bytes + 1, 5));
	// Exactly the space left still fits.
	std::vector<unsigned char> rest(0x200000 - 12 - 1);
	// 12 + 2097139 = 2097151 bytes, which leaves one byte of the 2097152 for the next slice.
	vertexCache.AllocFrameTemp(rest.data(), static_cast<int>(rest.size()));
	vertCache_t *last = vertexCache.AllocFrameTemp(bytes, 1);
	EXPECT_EQ(VC_TEMP, last->tag);
	EXPECT_FALSE(vertexCache.tempOverflow);
	vertCache_t *over = vertexCache.AllocFrameTemp(bytes, 1);
	EXPECT_TRUE(vertexCache.tempOverflow);
	// The overflowing request still gets a usable block: a static one, already queued to be freed
	// at the frame end.
	EXPECT_EQ(VC_USED, over->tag);
	EXPECT_TRUE(InList(over, vertexCache.deferredFree[0]));

	cvarSystem->SetCVarInteger("r_showVertexCache", 1);
	recording->Clear();
	// The report counts 4 slices filling 2048k and one static block of 1 byte, shown as 0k. The
	// total of 3 is the two streams plus that block.
	EndFrame();
	EXPECT_EQ(recording->printed,
		"vertex dynamic:4=2048k(OVERFLOW), static alloc:1=0k used:0=0k total:3=4096k\n");
	EXPECT_FALSE(vertexCache.tempOverflow);
	EXPECT_EQ(0, vertexCache.tempBytesThisFrame[0]);
	EXPECT_EQ(VC_FREE, over->tag);
	// The slices' headers are ready for the next frame, newest first.
	EXPECT_EQ(last, vertexCache.AllocFrameTemp(bytes, 3));
}

TEST_F(VertexCacheTest, AFreedBlockIsDrawableUntilTheFrameEndAndItsHeaderIsReusedAtTheSameSize) {
	Start();
	vertCache_t *handle = nullptr;
	vertexCache.Alloc(bytes, 16, &handle);
	ASSERT_NE(nullptr, handle);
	vertCache_t *block = handle;
	EXPECT_EQ(&handle, block->owner);
	EXPECT_EQ(0, std::memcmp(buffers.buffers.at(block->vbo).data(), bytes, 16));
	vertexCache.Free(block);
	EXPECT_EQ(nullptr, block->owner);
	EXPECT_EQ(VC_USED, block->tag);
	// With buffer objects a null Position is the offset 0 in the buffer, not a failure; a bad
	// block raises instead.
	EXPECT_EQ(nullptr, vertexCache.Position(block));
	vertCache_t *other = nullptr;
	vertexCache.Alloc(bytes, 16, &other);
	// The freed header is still VC_USED, so an allocation in the same frame must not take it.
	EXPECT_NE(block, other);
	EndFrame();
	EXPECT_EQ(VC_FREE, block->tag);
	EXPECT_TRUE(InList(block, vertexCache.freeStaticHeaders[0]));

	// Under r_clearVertexBuffer 2 the name went back to GL: the header takes
	// a new one, never the name GL may have given another header since.
	vertCache_t *again = nullptr;
	vertexCache.Alloc(bytes + 8, 16, &again);
	EXPECT_EQ(block, again);
	EXPECT_NE(VERTCACHE_NO_NAME, again->vbo);
	EXPECT_NE(other->vbo, again->vbo);
	EXPECT_EQ(0, std::memcmp(buffers.buffers.at(again->vbo).data(), bytes + 8, 16));

	// Under 1 the storage is released and the name kept.
	cvarSystem->SetCVarInteger("r_clearVertexBuffer", 1);
	const uint32_t name = again->vbo;
	vertexCache.Free(again);
	EndFrame();
	// at() would throw had the name been deleted, so this checks both that the entry remains and
	// that its storage is gone.
	EXPECT_TRUE(buffers.buffers.at(name).empty());
	vertCache_t *kept = nullptr;
	vertexCache.Alloc(bytes, 16, &kept);
	EXPECT_EQ(again, kept);
	EXPECT_EQ(name, kept->vbo);
}

TEST_F(VertexCacheTest, PurgeNullsEveryHandleAndTheCountsFollow) {
	Start();
	vertCache_t *handles[3] = {};
	vertexCache.Alloc(bytes, 8, &handles[0]);
	vertexCache.Alloc(bytes, 12, &handles[1], true);
	vertexCache.Alloc(bytes, 20, &handles[2]);
	EXPECT_EQ(ELEMENT, handles[1]->target);
	// Three blocks plus the two stream buffers, which stay counted and survive the purge.
	EXPECT_EQ(5, vertexCache.staticBlockCount);
	vertexCache.PurgeAll();
	for (vertCache_t *handle : handles) {
		EXPECT_EQ(nullptr, handle);
	}
	EXPECT_EQ(2, vertexCache.staticBlockCount);
	EXPECT_EQ(2 * 0x200000, vertexCache.staticBytes);
}

TEST_F(VertexCacheTest, BadBlocksAndSizesAreRefused) {
	Start();
	vertCache_t *handle = nullptr;
	vertexCache.Alloc(bytes, 8, &handle);
	vertCache_t *temp = vertexCache.AllocFrameTemp(bytes, 8);
	// Called outside Raised, so an exception here would fail the test: freeing null is allowed.
	vertexCache.Free(nullptr);
	struct refusal_t {
		std::function<void()> call;
		const char *message;
	};
	// A separate copy keeps the header's address whatever the calls below do to handle.
	vertCache_t *freed = handle;
	// The entries run in table order and share state through their reference captures. The double
	// free has to come before the last Touch, which needs the block already freed.
	const refusal_t refusals[] = {
		{[&] { vertexCache.Alloc(bytes, 0, &handle); }, "axVertexCache::Alloc: size = 0\n"},
		{[&] { vertexCache.AllocFrameTemp(bytes, -4); }, "axVertexCache::AllocFrameTemp: size = -4\n"},
		{[&] { vertexCache.Touch(nullptr); }, "axVertexCache Touch: NULL pointer"},
		{[&] { vertexCache.Touch(temp); }, "axVertexCache Touch: temporary pointer"},
		{[&] { vertexCache.Free(temp); }, "axVertexCache Free: temporary pointer"},
		{[&] { vertexCache.Position(nullptr); }, "axVertexCache::Position: bad vertCache_t"},
		{[&] { axVertexCache::BindIndex(static_cast<bufferTarget_t>(5), 1); }, "BindIndex : unknown buffer target : 5\n"},
		{[&] { axVertexCache::UnbindIndex(BT_NONE); }, "UnbindIndex : unknown buffer target : 0\n"},
		{[&] {
			 vertexCache.Free(freed);
			 // Until the frame end the block is still VC_USED; this moves it to VC_FREE, so the
			 // second Free meets a freed header.
			 EndFrame();
			 vertexCache.Free(freed);
		 },
			"axVertexCache Free: freed pointer"},
		{[&] { vertexCache.Touch(freed); }, "axVertexCache Touch: freed pointer"},
	};
	for (const refusal_t &r : refusals) {
		EXPECT_EQ(r.message, Raised(r.call));
	}
}

TEST_F(VertexCacheTest, UnderTheRenderThreadTheMainThreadOnlyMarks) {
	Start(true);
	const int calls = buffers.calls;
	vertCache_t *handle = nullptr;
	vertexCache.Alloc(bytes, 24, &handle);
	vertCache_t *temp = vertexCache.AllocFrameTemp(bytes + 4, 6);
	vertexCache.Free(handle);
	vertexCache.Alloc(bytes, 24, &handle);
	EXPECT_EQ(calls, buffers.calls);
	EXPECT_EQ(VERTCACHE_NO_NAME, handle->vbo);
	EXPECT_TRUE(handle->needsUpload);

	// The render thread's part of the frame.
	const int published = vertexCache.tempIndex;
	vertexCache.UploadFrameBuffer(published);
	// Just the 6 bytes used this frame are uploaded, not the full 2 MB.
	EXPECT_EQ(6u, buffers.buffers.at(temp->vbo).size());
	EXPECT_EQ(0, std::memcmp(buffers.buffers.at(temp->vbo).data(), bytes + 4, 6));
	// Position performs the upload put off by Alloc: afterwards the block has a name, its bytes
	// are in the buffer and needsUpload is clear.
	EXPECT_EQ(nullptr, vertexCache.Position(handle));
	EXPECT_NE(VERTCACHE_NO_NAME, handle->vbo);
	EXPECT_FALSE(handle->needsUpload);
	EXPECT_EQ(0, std::memcmp(buffers.buffers.at(handle->vbo).data(), bytes, 24));

	// A block freed in this frame outlives the next frame end.
	vertCache_t *freed = handle;
	const uint32_t name = freed->vbo;
	vertexCache.Free(freed);
	// The render thread's side gives the name back to GL here, so the frame ends below only move
	// headers and make no buffer calls.
	vertexCache.ReleaseFrameBuffers(published);
	EXPECT_EQ(VERTCACHE_NO_NAME, freed->vbo);
	EXPECT_EQ(0u, buffers.buffers.count(name));
	const int beforeEnds = buffers.calls;
	EndFrame();
	EXPECT_NE(published, vertexCache.tempIndex);
	// Without the render thread one frame end frees the header; here it takes two.
	EXPECT_EQ(VC_USED, freed->tag);
	EndFrame();
	EXPECT_EQ(VC_FREE, freed->tag);
	EXPECT_EQ(beforeEnds, buffers.calls);
}

TEST_F(VertexCacheTest, TheListReportsHeadersAndModes) {
	Start();
	vertCache_t *handle = nullptr;
	vertexCache.Alloc(bytes, 8, &handle);
	vertexCache.AllocFrameTemp(bytes, 8);
	// The static headers add up to 1 active + 1021 free + 2 held by the streams = 1024, the
	// dynamic ones to 1023 free + 1 slice = 1024. The 32 megs is the value TearDown restores.
	vertexCache.List();
	EXPECT_EQ(recording->printed,
		"32 megs working set\n"
		"2 dynamic temp buffers of 2048k\n"
		"    1 active static headers\n"
		" 1021 free static headers\n"
		" 1023 free dynamic headers\n"
		"Vertex cache is in ARB_vertex_buffer_object memory (FAST).\n"
		"Index buffers are not used.\n");
}

}
