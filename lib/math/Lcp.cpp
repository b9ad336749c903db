// The failure-report switch the LCP solvers read by name.
#include "framework/CVarSystem.h"
#include "lib/math/LcpPivoting.h"

// lcp_showFailures is declared with the framework's settings; the library
// reads it by name, and only when there is a failure to report.
bool LCP_ShowFailures() {
	return axLib::cvarSystem && axLib::cvarSystem->GetCVarBool("lcp_showFailures");
}
