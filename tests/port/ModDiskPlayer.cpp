// Plays a module through the wrapper library's module engine on the live
// back end, waits for the end of its song and stops:
//   ModDiskPlayer <module>
// With SDL's "disk" audio driver the sound goes to a file.

#include "port/vitreo/AhiEngine.h"

int main(int argc, char **argv) {
	if (argc != 2) {
		return 2;
	}
	vitreo::StartAHIEngine(argv[1]);
	aos::IExec->Wait(vitreo::END_OF_SONG_SIGNAL);
	return vitreo::StopAHIEngine("MODULE");
}
