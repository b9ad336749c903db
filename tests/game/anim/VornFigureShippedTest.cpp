// The shipped vorn figure is the one the tests write.
#include <string>

#include <gtest/gtest.h>

#include "tests/support/ShippedData.h"
#include "tests/support/VornFigure.h"

namespace {

// The build's generator and the tests' fixtures write one figure: what ships
// is, byte for byte, what the tests write from the same description.
TEST(VornFigureShippedTest, TheShippedFilesAreTheTestsFigure) {
	const axSkeletalFigure figure = VornFigure();
	const std::string folder = "models/md5/monsters/vorn/";
	EXPECT_EQ(ShippedGeneratedFile(folder + "vorn.md5mesh"), WriteMd5Mesh(figure.ToMd5()));
	for (const axVornFigure::anim_t &anim : axVornFigure::Anims(figure)) {
		EXPECT_EQ(ShippedGeneratedFile(folder + anim.name + ".md5anim"), WriteMd5Anim(anim.desc)) << anim.name;
	}
}

}  // namespace
