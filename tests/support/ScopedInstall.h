// A service pointer holding a test's stand-in for a scope, given back what
// it held before at the end.
#ifndef VORN3_TESTS_SUPPORT_SCOPEDINSTALL_H
#define VORN3_TESTS_SUPPORT_SCOPEDINSTALL_H

template <typename Service>
class axScopedInstall {
public:
	axScopedInstall(Service *&pointer, Service *standIn) : pointer(pointer), previous(pointer) { pointer = standIn; }
	~axScopedInstall() { pointer = previous; }
	axScopedInstall(const axScopedInstall &) = delete;
	axScopedInstall &operator=(const axScopedInstall &) = delete;

private:
	Service *&pointer;
	Service *const previous;
};

#endif
