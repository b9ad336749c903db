// The processor report made from exec's description of the processor.
#include "port/vitreo/CpuReport.h"

#include <string>

#include "platform/CPUReport.h"
#include "port/system/Dos.h"
#include "port/system/Exec.h"

namespace vitreo {

// Copies exec's description of the processor into the platform layer's report structure and prints
// through dos the text that Sys_CPUReport makes of it.
const char *printCpuInfo() {
	// Static so that the returned pointer outlives the call; the next call may invalidate it.
	static std::string model;
	aos::cpuInfo_t info{};
	aos::IExec->GetCPUInfo(&info);
	sysCPUInfo_t report{};
	report.family = static_cast<int>(info.family);
	report.model = static_cast<int>(info.model);
	report.altivec = info.vectorUnit == 1;
	report.clock = static_cast<int64_t>(info.speed);
	for (int level = 0; level < 3; level++) {
		report.cacheBytes[level] = info.cacheSizes[level];
	}
	// Strings that exec leaves null become empty ones.
	report.modelName = info.modelString ? info.modelString : "";
	report.version = info.versionString ? info.versionString : "";
	aos::IDOS->PutStr(Sys_CPUReport(report).c_str());
	model = report.modelName;
	return model.c_str();
}

}
