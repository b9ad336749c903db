// A text as a path: file name hashes, extensions and taking paths apart.
#include "lib/core/Str.h"

#include <gtest/gtest.h>

namespace {

TEST(StrPath, FileNameHashIgnoresCaseSlashKindAndExtension) {
	// Each character is multiplied by its position plus 119, and the low ten bits of the sum are
	// kept: 97 * 119 = 11543, and 11543 & 1023 = 279.
	EXPECT_EQ(axStr("a").FileNameHash(), 279);
	EXPECT_EQ(axStr("").FileNameHash(), 0);
	EXPECT_EQ(axStr("A.tga").FileNameHash(), axStr("a.bmp").FileNameHash());
	EXPECT_EQ(axStr("a\\b").FileNameHash(), axStr("a/b").FileNameHash());
	EXPECT_EQ(axStr("ab").FileNameHash(), (97 * 119 + 98 * 120) & 1023);
	// The weight by position tells the two orders apart: the sums are 23303 and 23302, which give
	// 775 and 774.
	EXPECT_NE(axStr("ab").FileNameHash(), axStr("ba").FileNameHash());
	const axStr high("\xFF\xFF");
	// Bytes count as 255 here, not as -1, so the hash does not depend on whether char is signed.
	EXPECT_EQ(high.FileNameHash(), (255 * 119 + 255 * 120) & 1023);
}

// Applies an editing operation to a copy of the text and answers the result.
template <class Edit> std::string Edited(const char *text, Edit edit) {
	axStr s(text);
	edit(s);
	// The std::string result copies the text before s, which owns it, is destroyed.
	return s.Text();
}

TEST(StrPath, Extensions) {
	auto stripExt = [](axStr &s) { s.StripFileExtension(); };
	// The cut is made at the last dot even when a directory name holds it, so "/level" goes too.
	// DefaultFileExtension likewise takes the dot in "dir.d/a" for an extension and adds nothing.
	EXPECT_EQ(Edited("maps/test.old/level", stripExt), "maps/test");
	EXPECT_EQ(Edited("noext", stripExt), "noext");
	EXPECT_EQ(Edited("a.b.c", [](axStr &s) { s.StripAllExtensions(); }), "a");
	// The old extension is replaced, and the new one may come with or without its dot.
	EXPECT_EQ(Edited("a.jpg", [](axStr &s) { s.SetFileExtension("tga"); }), "a.tga");
	EXPECT_EQ(Edited("a.jpg", [](axStr &s) { s.SetFileExtension(".tga"); }), "a.tga");
	EXPECT_EQ(Edited("a", [](axStr &s) { s.SetFileExtension("tga"); }), "a.tga");
	EXPECT_EQ(Edited("a", [](axStr &s) { s.DefaultFileExtension(".cfg"); }), "a.cfg");
	EXPECT_EQ(Edited("a.txt", [](axStr &s) { s.DefaultFileExtension(".cfg"); }), "a.txt");
	EXPECT_EQ(Edited("dir.d/a", [](axStr &s) { s.DefaultFileExtension("cfg"); }), "dir.d/a");

	EXPECT_TRUE(axStr::HasExtension("file.TGA", ".tga"));
	// The dot is part of the compared ending, so a name that merely ends in "tga" does not match.
	EXPECT_FALSE(axStr::HasExtension("footga", ".tga"));
	EXPECT_FALSE(axStr::HasExtension("a", ".tga"));
	EXPECT_TRUE(axStr::HasExtension(".tga", ".TGA"));
	EXPECT_TRUE(axStr::HasExtension("x", ""));
}

TEST(StrPath, DefaultAndAppendPath) {
	EXPECT_EQ(Edited("file", [](axStr &s) { s.DefaultPath("base/"); }), "base/file");
	// DefaultPath puts its argument in front as it is, without adding a separator. A leading slash
	// of either kind leaves the text alone.
	EXPECT_EQ(Edited("file", [](axStr &s) { s.DefaultPath("base"); }), "basefile");
	EXPECT_EQ(Edited("/abs", [](axStr &s) { s.DefaultPath("base/"); }), "/abs");
	EXPECT_EQ(Edited("\\abs", [](axStr &s) { s.DefaultPath("base/"); }), "\\abs");

	EXPECT_EQ(Edited("base", [](axStr &s) { s.AppendPath("/sub\\file"); }), "base/sub/file");
	EXPECT_EQ(Edited("base/", [](axStr &s) { s.AppendPath("/sub\\file"); }), "base/sub/file");
	// One leading '/' of the argument is dropped, but a leading backslash is not. It turns into a
	// slash behind the added separator, hence two.
	EXPECT_EQ(Edited("base", [](axStr &s) { s.AppendPath("\\sub"); }), "base//sub");
	// A trailing backslash does not count as a separator, and the text already present is not
	// converted.
	EXPECT_EQ(Edited("base\\", [](axStr &s) { s.AppendPath("x"); }), "base\\/x");
	EXPECT_EQ(Edited("", [](axStr &s) { s.AppendPath("/x"); }), "x");
	EXPECT_EQ(Edited("base", [](axStr &s) { s.AppendPath(""); }), "base");
	EXPECT_EQ(Edited("base", [](axStr &s) { s.AppendPath(nullptr); }), "base");
	// The argument points into the string being edited, so its characters must survive the added
	// separator and any growth.
	EXPECT_EQ(Edited("self", [](axStr &s) { s.AppendPath(s.Text()); }), "self/self");
}

TEST(StrPath, TakingPathsApart) {
	struct Case {
		// The two strip columns edit the string itself, the other four are extracted into another
		// one. StripFilename drops the separator that ExtractFilePath keeps. The base ends at the
		// first dot and the extension starts after the last, so "f.x.y" gives "f" and "y".
		const char *in, *stripFilename, *stripPath, *filePath, *fileName, *fileBase, *fileExtension;
	} cases[] = {
		{ "a/b/c", "a/b", "c", "a/b/", "c", "c", "" },
		{ "dir/file.tga", "dir", "file.tga", "dir/", "file.tga", "file", "tga" },
		{ "dir\\sub\\f.x.y", "dir\\sub", "f.x.y", "dir\\sub\\", "f.x.y", "f", "y" },
		{ "c", "", "c", "", "c", "c", "" },
		{ "/c", "", "c", "/", "c", "c", "" },
		{ "dir/", "dir", "", "dir/", "dir/", "dir/", "" }, // a final separator is not examined
		{ "a.b", "", "a.b", "", "a.b", "a", "b" },
		{ "abc.", "", "abc.", "", "abc.", "abc", "" },
		{ "", "", "", "", "", "", "" },
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(c.in);
		EXPECT_EQ(Edited(c.in, [](axStr &s) { s.StripFilename(); }), c.stripFilename);
		EXPECT_EQ(Edited(c.in, [](axStr &s) { s.StripPath(); }), c.stripPath);
		const axStr s(c.in);
		// The old content shows that extraction replaces the destination, also when the result is
		// empty.
		axStr out("stale");
		s.ExtractFilePath(out);
		EXPECT_STREQ(out.Text(), c.filePath);
		s.ExtractFileName(out);
		EXPECT_STREQ(out.Text(), c.fileName);
		s.ExtractFileBase(out);
		EXPECT_STREQ(out.Text(), c.fileBase);
		s.ExtractFileExtension(out);
		EXPECT_STREQ(out.Text(), c.fileExtension);
	}
	// The destination may be the string itself.
	axStr self("dir/file.tga");
	self.ExtractFileBase(self);
	EXPECT_STREQ(self.Text(), "file");
	self = "dir/file.tga";
	self.ExtractFilePath(self);
	EXPECT_STREQ(self.Text(), "dir/");
}

TEST(StrPath, MediaNamesSlashesAndNumbers) {
	axStr out;
	axStr::StripMediaName("Textures\\Base\\Wall.TGA", out);
	EXPECT_STREQ(out.Text(), "textures/base/wall");
	out = "Self.name";
	// The source is the destination's own text, so it must not be cleared before it has been read.
	axStr::StripMediaName(out.Text(), out);
	EXPECT_STREQ(out.Text(), "self");
	EXPECT_EQ(Edited("a\\b\\c", [](axStr &s) { s.BackSlashesToSlashes(); }), "a/b/c");

	struct Case {
		// One leading '-', digits and a single dot are accepted. No digit is required, so "" and
		// "-" pass, while a plus sign or an exponent fails.
		const char *text;
		bool numeric;
	} cases[] = {
		{ "-12.5", true }, { "1.2.3", false }, { "1e5", false }, { "", true }, { "-", true },
		{ "007", true },   { ".5", true },	   { "5.", true },	  { "+1", false }, { "--1", false },
	};
	for (const Case &c : cases) {
		EXPECT_EQ(axStr::IsNumeric(c.text), c.numeric) << c.text;
	}
}

}
