// The assert macro of the test builds and the report it calls on failure.
#ifndef VORN3_LIB_CORE_ASSERT_H
#define VORN3_LIB_CORE_ASSERT_H

// Prints the failed assertion on the platform's debug output and halts at once.
[[noreturn]] void ReportAssertionFailure(const char *file, int line, const char *expression);

// Assertions are compiled only into builds that ask for them (the test builds).
#if VORN3_ASSERTS
#define axassert(x) ((x) ? (void)0 : ReportAssertionFailure(__FILE__, __LINE__, #x))
#else
#define axassert(x) ((void)0)
#endif

#endif
