// LightWave surfaces, texture blocks, clips and envelopes.
#include <cmath>
#include <cstring>
#include <memory>
#include <string>

#include "lib/core/Heap.h"
#include "renderer/models/import/LwoObject.h"
#include "tests/renderer/models/import/ImportTest.h"
#include "tests/support/MemoryFileSystem.h"
#include "tests/support/MeshFileWriters.h"

namespace {

// Builds LightWave chunks as byte strings and hands them directly to the surface, clip and
// envelope readers, without a whole model file around them. U2 and F4 make the big-endian numbers
// from which the larger builders are put together. The read helpers put the leading fields in
// front of the sub-chunks and pass the exact data size, and most results are held by pointers that
// call the matching free function. The tests then check parsed values, defaults, list order,
// refusals and the evaluation of envelopes.
std::string U2(int v) {
	std::string s;
	AppendBigU2(s, v);
	return s;
}
std::string F4(float v) {
	std::string s;
	AppendBigF4(s, v);
	return s;
}

struct surfaceDeleter_t {
	// A unique_ptr does not call its deleter for null, so a refused surface needs no special care.
	void operator()(axLwoSurface *s) const { LWO_FreeSurface(s); }
};
using surfaceHolder_t = std::unique_ptr<axLwoSurface, surfaceDeleter_t>;

// A new-format surface of the given sub-chunks, read from its data.
surfaceHolder_t ReadSurface(const std::string &subChunks) {
	// A new-format surface has two strings before its sub-chunks; the old format, read further
	// down, has just one.
	const std::string data = LwoString("surf") + LwoString("") + subChunks;
	axMemoryFile file("s", data);
	return surfaceHolder_t(LWO_ReadSurface(&file, static_cast<int>(data.size())));
}

// A texture block: its header (ordinal, channel) and the rest.
std::string Block(const char *type, const std::string &ordinal, const char *channel, const std::string &rest) {
	// The channel belongs inside the header sub-chunk, after the ordinal, while the texture's own
	// settings follow the header within the block.
	const std::string header = LwoString(ordinal) + LwoSubChunk("CHAN", channel);
	return LwoSubChunk("BLOK", LwoSubChunk(type, header) + rest);
}

class LwoSurfaceTest : public ImportTest {};

TEST_F(LwoSurfaceTest, SurfaceFieldsLinesAndBlocks) {
	surfaceHolder_t line = ReadSurface(LwoSubChunk("LINE", "") + LwoSubChunk("SMAN", F4(0.5f)));
	ASSERT_NE(nullptr, line);
	EXPECT_EQ(1, line->line.enabled);
	EXPECT_EQ(0.5f, line->smooth);
	// The data holds neither a colour nor a side setting, so these two are the reader's defaults.
	EXPECT_FLOAT_EQ(0.78431f, line->color.rgb[0]);
	EXPECT_EQ(1, line->sideFlags);
	// Only two bytes follow the flags, too few for a four-byte float, so the line size stays 0.
	surfaceHolder_t flags = ReadSurface(LwoSubChunk("LINE", U2(3) + U2(0)));
	EXPECT_EQ(3, flags->line.flags);
	EXPECT_EQ(0.0f, flags->line.size.value);

	// The ordinals are written as two literals because a hex escape takes in all hex digits that
	// follow: the letters a and b would become part of the number.
	surfaceHolder_t blocks = ReadSurface(
		Block("PROC", "\x80" "b", "COLR", LwoSubChunk("VALU", F4(0.25f))) +
		Block("PROC", "\x80" "a", "COLR", LwoSubChunk("VALU", F4(0.5f) + F4(0.75f))) +
		Block("PROC", "\x80" "a", "COLR", LwoSubChunk("FUNC", LwoString("noise") + "data")) +
		Block("IMAP", "\x80", "WXYZ", LwoSubChunk("IMAG", U2(1))) +
		Block("GRAD", "\x80", "DIFF", LwoSubChunk("FKEY", std::string(40, '\0')) + LwoSubChunk("IKEY", U2(1) + U2(2))));
	ASSERT_NE(nullptr, blocks);
	// By ordinal, equal ones in file order; the unknown channel is dropped.
	const axLwoTexture *t = blocks->color.textures;
	ASSERT_NE(nullptr, t);
	EXPECT_EQ(0.5f, t->param.procedural.value[0]);
	EXPECT_EQ(0.75f, t->param.procedural.value[1]);
	ASSERT_NE(nullptr, t->next);
	EXPECT_STREQ("noise", t->next->param.procedural.name);
	ASSERT_NE(nullptr, t->next->next);
	EXPECT_EQ(0.25f, t->next->next->param.procedural.value[0]);
	// VALU held a single float here, so the second value stays 0.
	EXPECT_EQ(0.0f, t->next->next->param.procedural.value[1]);
	EXPECT_EQ(nullptr, t->next->next->next);
	// A gradient key is a position and four colour values, 20 bytes as floats, so the 40 bytes of
	// FKEY are two keys. IKEY then gives one interpolation for each.
	EXPECT_EQ(2, blocks->diffuse.textures->param.gradient.numKeys);
	EXPECT_EQ(2, blocks->diffuse.textures->param.gradient.interpolations[1]);

	// A function block with no data after its name fails the surface.
	EXPECT_EQ(nullptr, ReadSurface(Block("PROC", "\x80", "COLR", LwoSubChunk("FUNC", LwoString("noise")))));
}

TEST_F(LwoSurfaceTest, OldSurfacesAndTheirTextureNames) {
	// Reading an old surface adds clips and envelopes to this object. The surface refers to them
	// by number and does not own them, so both lists are freed by hand at the end.
	axLwoObject object = {};
	const auto read = [&](const std::string &subChunks) {
		const std::string data = LwoString("old") + subChunks;
		axMemoryFile file("o", data);
		return surfaceHolder_t(LWO_ReadOldSurface(&file, static_cast<int>(data.size()), &object));
	};
	// Texture sub-chunks apply to the texture opened last. TFLG and the image name a come before
	// CTEX opens one, and b follows a procedural texture, so neither name makes a clip.
	surfaceHolder_t s = read(LwoSubChunk("FLAG", U2(0x0104)) + LwoSubChunk("GLOS", U2(1024)) +
							 LwoSubChunk("LUMI", U2(256)) + LwoSubChunk("DIFF", U2(0xFF80)) +
							 LwoSubChunk("TFLG", U2(4)) + LwoSubChunk("SDAT", "xx") + LwoSubChunk("TIMG", LwoString("a")) +
							 LwoSubChunk("CTEX", "Planar Image Map") + LwoSubChunk("TIMG", LwoString("(sequence)")) +
							 LwoSubChunk("TVEL", F4(1) + F4(0) + F4(0)) + LwoSubChunk("DTEX", "Turbulence") +
							 LwoSubChunk("TIMG", LwoString("b")) + LwoSubChunk("TVAL", U2(128)) +
							 LwoSubChunk("RIMG", LwoString("wall (sequence)")));
	ASSERT_NE(nullptr, s);
	// The two bits of the flag word 0x0104 show up separately: one turns on smoothing with its
	// default angle, the other makes the surface two-sided.
	EXPECT_FLOAT_EQ(1.56207f, s->smooth);
	EXPECT_EQ(3, s->sideFlags);
	// Glossiness has its own scale: 1024 gives a third, not the 4 that a division by 256 would
	// give.
	EXPECT_NEAR(0.3333f, s->glossiness.value, 1e-4f);
	EXPECT_EQ(1.0f, s->luminosity.value);
	// Levels are signed and 256 stands for 1.0, so 0xFF80 is -128 and gives -0.5. The texture
	// value 128 below gives 0.5 in the same way.
	EXPECT_EQ(-0.5f, s->diffuse.value);
	const axLwoTexture *image = s->color.textures;
	ASSERT_NE(nullptr, image);
	EXPECT_EQ(LWO_ID('I', 'M', 'A', 'P'), image->type);
	EXPECT_EQ(0, image->param.imageMap.projection);
	// Clip numbers start at 1, so 0 is free to mean no clip; the reflection image, added second,
	// is clip 2.
	EXPECT_EQ(1, image->param.imageMap.clip);
	EXPECT_EQ(1, image->mapping.center.envelope);
	EXPECT_EQ(LWO_ID('P', 'R', 'O', 'C'), s->diffuse.textures->type);
	EXPECT_STREQ("Turbulence", s->diffuse.textures->param.procedural.name);
	EXPECT_EQ(0.5f, s->diffuse.textures->param.procedural.value[0]);
	// Two clips: "(sequence)" alone, an empty prefix; "wall (sequence)", "wall".
	ASSERT_EQ(2, object.numClips);
	EXPECT_EQ(LWO_ID('I', 'S', 'E', 'Q'), object.clips->type);
	EXPECT_STREQ("", object.clips->source.seq.prefix);
	EXPECT_STREQ("wall", object.clips->next->source.seq.prefix);
	EXPECT_EQ(3, object.clips->next->source.seq.digits);
	EXPECT_EQ(2, s->reflection.clip);
	EXPECT_EQ(3, s->reflection.options);
	// The texture velocity becomes one envelope per axis, attached to the texture's centre. The
	// velocity of 1 along x puts 1 x 30 in the second key of the first envelope.
	ASSERT_EQ(3, object.numEnvelopes);
	EXPECT_STREQ("Position.Y", object.envelopes->next->name);
	EXPECT_EQ(30.0f, object.envelopes->keys->next->value);

	for (const char *name : {"Cubic Image Map", "Planar Front Image Map", "Front Image Map"}) {
		char *copy = static_cast<char *>(Mem_AllocZeroed(64));
		std::strcpy(copy, name);
		axLwoTexture *tex = LWO_OldTextureFromName(copy);
		// The start of the name decides: Planar Front Image Map is planar, 0, although it also
		// contains Front, which alone gives 4.
		EXPECT_EQ(name[0] == 'C' ? 3 : name[1] == 'l' ? 0 : 4, tex->param.imageMap.projection) << name;
		LWO_FreeTexture(tex);
	}
	LWO_ListFree(object.clips, LWO_FreeClip);
	LWO_ListFree(object.envelopes, LWO_FreeEnvelope);
}

TEST_F(LwoSurfaceTest, ClipsReadTheirSourceAndFilters) {
	const auto read = [](const std::string &subChunks) {
		// The clip's number is a four-byte 5. The length is passed because the literal begins with
		// zero bytes.
		const std::string data = std::string("\0\0\0\x05", 4) + subChunks;
		axMemoryFile file("c", data);
		return LWO_ReadClip(&file, static_cast<int>(data.size()));
	};
	axLwoClip *still = read(LwoSubChunk("STIL", LwoString("images/a.tga")) + LwoSubChunk("GAMM", F4(2) + U2(0)));
	ASSERT_NE(nullptr, still);
	EXPECT_EQ(5, still->index);
	EXPECT_STREQ("images/a.tga", still->source.still.name);
	EXPECT_EQ(2.0f, still->gamma.value);
	// No contrast sub-chunk was given, so this is the default, which leaves an image unchanged.
	EXPECT_EQ(1.0f, still->contrast.value);
	LWO_FreeClip(still);
	// Both clips end where plug-in data should begin: ANIM after its two names, IFLT after its
	// name and flags. The whole clip is refused, even when a good STIL came first.
	EXPECT_EQ(nullptr, read(LwoSubChunk("ANIM", LwoString("a") + LwoString("b"))));
	EXPECT_EQ(nullptr, read(LwoSubChunk("STIL", LwoString("a")) + LwoSubChunk("IFLT", LwoString("f") + U2(0))));
}

struct envelopeDeleter_t {
	void operator()(axLwoEnvelope *e) const { LWO_FreeEnvelope(e); }
};
using envelopeHolder_t = std::unique_ptr<axLwoEnvelope, envelopeDeleter_t>;

std::string Key(float time, float value, const char *shape = "LINE") {
	// A span describes the key read just before it, so this order matters; a span with no key
	// ahead of it is refused, as a test below checks.
	return LwoSubChunk("KEY ", F4(time) + F4(value)) + LwoSubChunk("SPAN", shape);
}

envelopeHolder_t ReadEnvelope(const std::string &subChunks, int pre = 1, int post = 1) {
	const std::string data = U2(1) + LwoSubChunk("PRE ", U2(pre)) + LwoSubChunk("POST", U2(post)) + subChunks;
	axMemoryFile file("e", data);
	return envelopeHolder_t(LWO_ReadEnvelope(&file, static_cast<int>(data.size())));
}

TEST_F(LwoSurfaceTest, EnvelopesKeepKeysInTimeOrder) {
	// The file order is 2, 0, 1, 1. Keys are sorted by time, and the two at time 1 keep their file
	// order, 10 before 11.
	envelopeHolder_t env = ReadEnvelope(Key(2, 20) + Key(0, 0) + Key(1, 10) + Key(1, 11));
	ASSERT_NE(nullptr, env);
	EXPECT_EQ(4, env->numKeys);
	const float values[] = {0, 10, 11, 20};
	const axLwoKey *key = env->keys;
	for (float value : values) {
		ASSERT_NE(nullptr, key);
		EXPECT_EQ(value, key->value);
		key = key->next;
	}
	// The span carries one of its parameters, and those left out must read as 0.
	envelopeHolder_t herm = ReadEnvelope(LwoSubChunk("KEY ", F4(0) + F4(0)) + LwoSubChunk("SPAN", "HERM" + F4(0.5f)));
	EXPECT_EQ(0.5f, herm->keys->param[0]);
	EXPECT_EQ(0.0f, herm->keys->param[1]);
	EXPECT_EQ(nullptr, ReadEnvelope(LwoSubChunk("SPAN", "LINE")));
	EXPECT_EQ(nullptr, ReadEnvelope(Key(0, 0) + LwoSubChunk("CHAN", LwoString("f") + U2(0))));
}

TEST_F(LwoSurfaceTest, EnvelopesEvaluateOverTheirBehaviours) {
	// The keys run from 0 at time 0 to 10 at time 1. Time 1.25 is a quarter into the next pass:
	// repeating gives 2.5, offsetting adds the pass's rise of 10 for 12.5, and oscillating runs
	// backwards, at 0.75, for 7.5. Reset gives 0, and linear follows the slope of 10 on to 20 at
	// time 2.
	const struct {
		int post;
		float time;
		float value;
	} cases[] = {
		{LWO_BEH_CONSTANT, 0.25f, 2.5f},
		{LWO_BEH_CONSTANT, 1.0f, 10.0f},
		{LWO_BEH_CONSTANT, 3.0f, 10.0f},
		{LWO_BEH_REPEAT, 1.25f, 2.5f},
		{LWO_BEH_OFFSET, 1.25f, 12.5f},
		{LWO_BEH_OSCILLATE, 1.25f, 7.5f},
		{LWO_BEH_RESET, 3.0f, 0.0f},
		{LWO_BEH_LINEAR, 2.0f, 20.0f},
		// A behaviour past the known ones holds the last value.
		{9, 3.0f, 10.0f},
	};
	for (const auto &c : cases) {
		envelopeHolder_t env = ReadEnvelope(Key(0, 0) + Key(1, 10), LWO_BEH_CONSTANT, c.post);
		EXPECT_FLOAT_EQ(c.value, LWO_EvalEnvelope(env.get(), c.time)) << c.post << " " << c.time;
	}
	envelopeHolder_t one = ReadEnvelope(Key(5, 7), LWO_BEH_RESET, LWO_BEH_RESET);
	// With a single key there is no range to repeat or extend, so its value holds at any time,
	// even under the reset behaviour.
	EXPECT_EQ(7.0f, LWO_EvalEnvelope(one.get(), -100.0f));
	envelopeHolder_t step = ReadEnvelope(Key(0, 1, "STEP") + Key(1, 5, "STEP"));
	// A stepped span holds the earlier key's value until the next key's time is reached.
	EXPECT_EQ(1.0f, LWO_EvalEnvelope(step.get(), 0.99f));
	EXPECT_EQ(5.0f, LWO_EvalEnvelope(step.get(), 1.0f));
	// Keys at one time span nothing: the first key's value, no division.
	envelopeHolder_t same = ReadEnvelope(Key(0, 1) + Key(1, 2, "TCB ") + Key(1, 3, "TCB ") + Key(2, 4, "TCB "));
	// Time 1.5 lies between the second key at 1 and the key at 2. The key before that span has the
	// same time as its start, which is the zero interval a TCB tangent would divide by.
	EXPECT_TRUE(std::isfinite(LWO_EvalEnvelope(same.get(), 1.5f)));
	// A curve that never reaches the time stops after its halvings.
	envelopeHolder_t bezier =
		ReadEnvelope(Key(0, 0) + LwoSubChunk("KEY ", F4(1) + F4(1)) +
					 LwoSubChunk("SPAN", "BEZ2" + F4(-1e30f) + F4(0) + F4(0) + F4(0)));
	EXPECT_TRUE(std::isfinite(LWO_EvalEnvelope(bezier.get(), 0.5f)));
}

}  // namespace
