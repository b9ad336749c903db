#include <cstdio>

#include "lib/core/Lib.h"

// The program entry. The engine's start-up (the common object) grows here;
// until it does the entry brings the base library up and down.
int main(int, char **) {
	axLib::Init();
	std::printf("vorn3: base library started and stopped\n");
	axLib::Shutdown();
	return 0;
}
