// The failure-report switch the LCP solvers read by name, and the products
// of a driving step's change of force with the rows.
#include "framework/CVarSystem.h"
#include "lib/math/LcpPivoting.h"

// lcp_showFailures is declared with the framework's settings; the library
// reads it by name, and only when there is a failure to report.
bool LCP_ShowFailures() {
	return axLib::cvarSystem && axLib::cvarSystem->GetCVarBool("lcp_showFailures");
}

#if defined(__x86_64__)
// Compiled twice, for processors with eight-float registers (the four
// double sums of a product in one) and for the rest, the form the
// processor runs chosen when the program starts; the operations are the
// same in both, so are the bits. Called only from this file: clang gives
// the dispatch another name than the one a call from another file takes.
#define LCP_CLONES __attribute__((target_clones("avx", "default")))
#else
#define LCP_CLONES
#endif

// Many short products a step: inline, as the processor sums them.
static LCP_CLONES void AccelerationChanges(float *changes, const float *const *rows, int first, int last, int d,
	const float *delta, int count, const float *lower, const float *upper) {
	using axLCPConstants::BOUND_EPSILON;
	axSIMD_DotRows(
		rows, first, last, delta, count,
		[&](int j) { return j == d || !(lower[j] >= -BOUND_EPSILON && upper[j] <= BOUND_EPSILON); },
		[&](int j, float dot) { changes[j] = dot + rows[j][d] * delta[d]; });
}

void LCP_AccelerationChanges(float *changes, const float *const *rows, int first, int last, int d,
	const float *delta, int count, const float *lower, const float *upper) {
	AccelerationChanges(changes, rows, first, last, d, delta, count, lower, upper);
}
