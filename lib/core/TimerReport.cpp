// The timing report's entries, their accumulated times and the table printed
// on the console.
#include "lib/core/TimerReport.h"

#include "framework/Common.h"

axTimerReport::~axTimerReport() {
	Clear();
}

void axTimerReport::SetReportName(const char *name) {
	reportName = name ? name : "Timer Report";
}

int axTimerReport::AddReport(const char *name) {
	if (!name || !name[0]) {
		return -1;
	}
	// The two lists grow together, so one index finds an entry's name and its timer. Existing
	// names are not looked up, so adding a name twice makes two entries.
	names.Append(axStr(name));
	return timers.Append(new axTimer);
}

void axTimerReport::AddTime(const char *name, const axTimer &timer) {
	if (!name || !name[0]) {
		return;
	}
	for (int i = 0; i < names.Num(); i++) {
		// The first match takes the time; a later entry with the same name gains nothing here.
		if (names[i].CompareNoCase(name) == 0) {
			*timers[i] += timer;
			return;
		}
	}
	const int index = AddReport(name);
	*timers[index] += timer;
}

void axTimerReport::Reset() {
	for (int i = 0; i < timers.Num(); i++) {
		// Only the times go back to 0; names and indices stay valid.
		timers[i]->Clear();
	}
}

void axTimerReport::Clear() {
	for (int i = 0; i < timers.Num(); i++) {
		// The list holds plain pointers, so each timer is freed before the list forgets it.
		delete timers[i];
	}
	timers.Clear();
	names.Clear();
	reportName.Empty();
}

void axTimerReport::PrintReport() const {
	axLib::common->Printf("Timing Report for %s\n", reportName.Text());
	axLib::common->Printf("-------------------------------\n");
	uint32_t total = 0;
	for (int i = 0; i < names.Num(); i++) {
		const uint32_t ms = timers[i]->Milliseconds();
		// Milliseconds become seconds here: 1500 prints as 1.50.
		axLib::common->Printf("%s consumed %5.2f seconds\n", names[i].Text(), static_cast<float>(ms) * 0.001);
		total += ms;
	}
	axLib::common->Printf("Total time for report %s was %5.2f\n\n", reportName.Text(), static_cast<float>(total) * 0.001);
}
