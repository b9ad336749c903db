// axTimerReport, named accumulated times for profiling long tasks.
#ifndef VORN3_LIB_CORE_TIMERREPORT_H
#define VORN3_LIB_CORE_TIMERREPORT_H

#include "lib/core/List.h"
#include "lib/core/Str.h"
#include "lib/core/Timer.h"

// Named accumulated times, printed as a small table on the console for
// profiling long tasks. Each name owns one timer.
class axTimerReport {
public:
	axTimerReport() = default;
	~axTimerReport();
	axTimerReport(const axTimerReport &) = delete;
	axTimerReport &operator=(const axTimerReport &) = delete;

	// A null name titles the report "Timer Report".
	void SetReportName(const char *name);
	// The index of a new entry, or -1 for a null or empty name.
	int AddReport(const char *name);
	// Adds the timer's time to the entry of that name (ignoring case), made when needed.
	void AddTime(const char *name, const axTimer &timer);
	void Reset();
	void Clear();
	void PrintReport() const;

	int Num() const { return timers.Num(); }

private:
	axList<axTimer *> timers;
	axStrList names;
	axStr reportName;
};

#endif
