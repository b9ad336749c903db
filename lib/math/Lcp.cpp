#include "lib/math/LcpPivoting.h"

namespace {
bool showFailures = false;
}

bool LCP_ShowFailures() {
	return showFailures;
}
