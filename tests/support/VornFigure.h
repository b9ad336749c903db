// The vorn's animations and the player's poses, over the figure VornFigure() describes.
#ifndef VORN3_TESTS_SUPPORT_VORNFIGURE_H
#define VORN3_TESTS_SUPPORT_VORNFIGURE_H

#include <vector>

#include "tests/support/Md5AnimWriter.h"
#include "tests/support/SkeletalFigure.h"

// The vorn's animations, posed over the figure that VornFigure() describes.
namespace axVornFigure {

struct anim_t {
	// The file's base name: idle, walk, run, pain, death, af_pose, ik_pose,
	// blink.
	const char *name;
	axMd5AnimDesc desc;
};
// The eight animations; the walk is the figure's own frames, and each
// frame's bounds come from skinning the figure.
std::vector<anim_t> Anims(const axSkeletalFigure &figure);
// The five poses the player adds to the figure's: crouch, crouch_walk, jump,
// fall and land.
std::vector<anim_t> PlayerAnims(const axSkeletalFigure &figure);

}  // namespace axVornFigure

#endif
