// The console listings of PSK models and PSA animations.
#include "platform/Sys.h"
#include "renderer/formats/PskModel.h"

namespace {

// Writes a loaded model or animation to the debug output for inspection and changes nothing in it.
// Lists of bulk data are given as a count, while bones, materials and animation entries are listed
// one per line under their count. Both Print methods share the bone listing, and this rule closes
// each section.
const char *const separator = "\n------------------------------------------------------\n";

void PrintBones(const axList<pskBone_t> &bones) {
	axLib::sys->DebugPrintf("bone num: %d\n", bones.Num());
	for (int i = 0; i < bones.Num(); i++) {
		const pskBone_t &b = bones[i];
		// The rotation is kept with w first but printed as x, y, z, w, the file's order, hence the
		// indexes 1, 2, 3, 0. The flags are cast because %x takes an unsigned value.
		axLib::sys->DebugPrintf("%d: %s flags=%x children=%d parent=%d quat=(%f, %f, %f, %f) pos=(%f, %f, %f) "
								"length=%f size=(%f, %f, %f)   \n",
			i, b.name, static_cast<unsigned int>(b.flags), b.numChildren, b.parentIndex, b.orientation[1],
			b.orientation[2], b.orientation[3], b.orientation[0], b.position[0], b.position[1], b.position[2],
			b.length, b.size[0], b.size[1], b.size[2]);
	}
	axLib::sys->DebugPrintf("%s", separator);
}

void PrintCount(const char *what, int count) {
	axLib::sys->DebugPrintf("%s num: %d\n", what, count);
	axLib::sys->DebugPrintf("%s", separator);
}

}

void axPskModel::Print() const {
	PrintCount("vertex", points.Num());
	PrintCount("wedge", wedges.Num());
	PrintCount("face", faces.Num());
	axLib::sys->DebugPrintf("material num: %d\n", materials.Num());
	for (int i = 0; i < materials.Num(); i++) {
		// Names can be printed with %s because the reader zeroes one byte more than the 64 it
		// fills. The number in front is the one a face's materialIndex refers to.
		axLib::sys->DebugPrintf("%d: %s   \n", i, materials[i].name);
	}
	axLib::sys->DebugPrintf("%s", separator);
	PrintCount("weight", weights.Num());
	PrintBones(bones);
	PrintCount("normal", normals.Num());
	PrintCount("color", colors.Num());
	PrintCount("extra uv", extraUVs.Num());
	PrintCount("morph info", morphInfos.Num());
	PrintCount("morph data", morphDeltas.Num());
}

void axPsaAnim::Print() const {
	PrintBones(bones);
	axLib::sys->DebugPrintf("animinfo num: %d\n", animInfos.Num());
	for (int i = 0; i < animInfos.Num(); i++) {
		const psaAnimInfo_t &a = animInfos[i];
		// The frame and bone numbers are shown as stored, without a check against the keys or
		// bones that were read.
		axLib::sys->DebugPrintf("%d: action=%s group=%s bones=%d root_include=%d key_compression_style=%d "
								"key_quotum=%d key_reduction=%f track_time=%f anim_rate=%f start_bone=%d "
								"first_raw_frame=%d num_raw_frames=%d  \n",
			i, a.action, a.group, a.totalBones, a.rootInclude, a.keyCompressionStyle, a.keyQuotum, a.keyReduction,
			a.trackTime, a.animRate, a.startBone, a.firstRawFrame, a.numRawFrames);
	}
	axLib::sys->DebugPrintf("%s", separator);
	PrintCount("animkey", keys.Num());
}
