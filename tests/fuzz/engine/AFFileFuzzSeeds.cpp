// Writes the figure declarations' fuzz seeds: the shipped vorn figure and
// small figures of every constraint kind.
#include <cstdio>
#include <string>

#include "tests/fuzz/engine/FuzzedEngine.h"
#include "tests/support/ShippedData.h"

int main(int argc, char **argv) {
	if (argc != 3) {
		std::fprintf(stderr, "usage: af_fuzz_seeds AFFile <corpus directory>\n");
		return 1;
	}
	// The folder is copied out first because StartFuzzedEngine takes argc and argv by address and
	// could change them.
	const std::string directory = argv[2];
	StartFuzzedEngine(&argc, &argv);
	WriteFuzzSeed(directory, "vorn.af", ShippedSourceFile("af/vorn.af"));
	// Three bodies, each with a different shape, are declared ahead of the six constraints that
	// name them, one of each kind. The slider's second body is "world", which is not among the
	// bodies declared here. Joint names must exist in the vorn's model: the harness answers a game
	// error by rebuilding the room and dropping the rest of the input, so a wrong name would keep
	// this seed from being stepped.
	WriteFuzzSeed(directory, "kinds.af",
		"articulatedFigure kinds {\n"
		"\tsettings { model \"monster_vorn\" friction 0.01, 0.01, 0.8, 0.5 totalMass 100 }\n"
		"\tbody \"pelvis\" { joint \"origin\" model box( ( -4, -6, -3 ), ( 4, 6, 4 ) ) origin joint( \"hips\" ) "
		"density 0.2 containedJoints \"*origin\" }\n"
		"\tbody \"chest\" { joint \"chest\" model bone( joint( \"chest\" ), joint( \"neck\" ), 6 ) "
		"origin bonecenter( \"chest\", \"neck\" ) density 0.2 containedJoints \"chest\" }\n"
		"\tbody \"head\" { joint \"neck\" model cylinder( ( -4, -4, -4 ), ( 4, 4, 4 ), 6 ) origin joint( \"head\" ) "
		"density 0.2 inertiaScale ( 1 0 0 0 1 0 0 0 1 ) containedJoints \"*neck\" }\n"
		"\tballAndSocketJoint \"back\" { body1 \"chest\" body2 \"pelvis\" anchor joint( \"spine\" ) "
		"pyramidLimit ( 0, 0, 1 ), 30, 20, 0, ( 0, 0, 1 ) friction 0.5 }\n"
		"\tuniversalJoint \"neck\" { body1 \"head\" body2 \"chest\" anchor joint( \"neck\" ) "
		"shafts ( 0, 0, 1 ), ( 0, 0, -1 ) coneLimit ( 0, 0, 1 ), 40 }\n"
		"\thinge \"nod\" { body1 \"head\" body2 \"pelvis\" anchor joint( \"head\" ) axis ( 0, 1, 0 ) limit 0, 60, 0 }\n"
		"\tfixed \"stiff\" { body1 \"chest\" body2 \"head\" }\n"
		"\tslider \"slide\" { body1 \"pelvis\" body2 \"world\" axis ( 0, 0, 1 ) }\n"
		"\tspring \"pull\" { body1 \"head\" body2 \"pelvis\" anchor1 ( 0, 0, 0 ) anchor2 ( 0, 0, 10 ) stretch 1 }\n"
		"}\n");
	return 0;
}
