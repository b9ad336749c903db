// The navigation file's implementation: its text form, queries and upkeep.
#ifndef VORN3_FRAMEWORK_AAS_AASFILELOCAL_H
#define VORN3_FRAMEWORK_AAS_AASFILELOCAL_H

#include "framework/aas/AASFile.h"

class axAASFileLocal : public axAASFile {
public:
	axAASFileLocal() = default;

	axVec3 EdgeCenter(int edgeNum) const override;
	axVec3 FaceCenter(int faceNum) const override;
	axVec3 AreaCenter(int areaNum) const override;
	axBounds EdgeBounds(int edgeNum) const override;
	axBounds FaceBounds(int faceNum) const override;
	axBounds AreaBounds(int areaNum) const override;
	int PointAreaNum(const axVec3 &origin) const override;
	int PointReachableAreaNum(const axVec3 &origin, const axBounds &searchBounds, int areaFlags,
		int excludeTravelFlags) const override;
	int BoundsReachableAreaNum(const axBounds &bounds, int areaFlags, int excludeTravelFlags) const override;
	void PushPointIntoAreaNum(int areaNum, axVec3 &point) const override;
	bool Trace(aasTrace_t &trace, const axVec3 &start, const axVec3 &end) const override;
	void PrintInfo() const override;

	// The text form. A CRC of 0 loads the file whatever CRC it stores; every
	// refusal prints one "WARNING: " line naming the file and where it failed.
	bool Write(const axStr &fileName, uint32_t mapFileCRC);
	bool Load(const axStr &fileName, uint32_t mapFileCRC);
	// Empties every list and releases the reachabilities.
	void Clear();

	// Upkeep.
	void FinishAreas();
	void LinkReversedReachabilities();
	void DeleteReachabilities();
	void DeleteClusters();
	void Optimize();
	int MaxTreeDepth() const;
	int MemorySize() const;
	int NumReachabilities() const;
	void ReportRoutingEfficiency() const;

	// A point on the area's floor, or its centre where it has none.
	axVec3 AreaReachableGoal(int areaNum) const;
	int AreaContentsTravelFlags(int areaNum) const;

private:
	int BoundsReachableAreaNum_r(int nodeNum, const axBounds &bounds, int areaFlags, int excludeTravelFlags) const;
	bool AreaPasses(int areaNum, int areaFlags, int excludeTravelFlags) const;
};

#endif
