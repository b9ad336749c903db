// axLCP, the bounded linear complementarity solvers' interface.
#ifndef VORN3_LIB_MATH_LCP_H
#define VORN3_LIB_MATH_LCP_H

class axMatX;
class axVecX;

// Bounded linear complementarity problems of the physics code: forces f and
// accelerations a = A·f - b with, for every variable, either lo < f < hi and
// a = 0, or f = lo and a >= 0, or f = hi and a <= 0. Bounds of exactly
// -1e30 and +1e30 mean none. A box index makes a variable's bounds
// proportional to the solved force of another variable.
class axLCP {
public:
	// The solver for any square matrix (LU factors of the clamped block).
	static axLCP *AllocSquare();
	// The solver for a symmetric matrix (LDLT factors of the clamped block).
	static axLCP *AllocSymmetric();

	virtual ~axLCP() = default;

	// x must hold A's row count of entries, in the caller's order; boxIndex
	// is null or one entry per variable (negative for none, else the
	// caller's index of an unboxed variable). A's columns are permuted
	// during the solve and put back before it returns, unless the caller
	// said it reads A no more (SetRestoreColumns). A bounded variable
	// whose row depends on those already clamped keeps the force it had
	// when it came to clamp. False when the problem could not be solved (a
	// singular unbounded block, or the iteration limit); x is then not
	// written.
	virtual bool Solve(axMatX &A, axVecX &x, const axVecX &b, const axVecX &lo, const axVecX &hi,
		const int *boxIndex = nullptr) = 0;
	// Driving steps allowed per bounded variable.
	virtual void SetMaxIterations(int max) { maxIterations = max; }
	virtual int GetMaxIterations() { return maxIterations; }
	// False for a caller that builds A afresh for every solve: its columns
	// are then left in the solve's order, which saves putting them back.
	void SetRestoreColumns(bool restore) { restoreColumns = restore; }

protected:
	int maxIterations = 32;
	bool restoreColumns = true;
};

#endif
