// The time line of a recorded demo.
#ifndef VORN3_GUI_MARKERWINDOW_H
#define VORN3_GUI_MARKERWINDOW_H

#include <cstdint>

#include "gui/Window.h"

// The time line of a recorded demo: a graph of the statistics file that
// the state's "statData" names, a marker for every screenshot beside it,
// the time under the mouse, and the commands "cmdDemoGotoMarker" and
// "cmdDemoPauseFrame" for its owner.
class axMarkerWindow : public axWindow {
public:
	static constexpr int MAX_LOGGED_STATS = 7200;
	static constexpr int GRAPH_WIDTH = 512;
	static constexpr int GRAPH_HEIGHT = 64;

	struct markerData_t {
		int time = 0;
		const axMaterial *mat = nullptr;
		axRectangle rect;
	};
	struct loggedStat_t {
		int16_t values[4];
	};

	axMarkerWindow(axGuiDrawContext *dc, axUserInterfaceLocal *gui);
	~axMarkerWindow() override;

	const char *HandleEvent(const sysEvent_t *event, bool *updateVisuals) override;
	void Activate(bool activate, axStr &act) override;
	void Draw(int time, float x, float y) override;
	const char *RouteMouseCoords(float xd, float yd) override;
	bool ParseInternalVar(const char *name, axParser *src) override;

	int NumStats() const { return numStats; }
	const loggedStat_t &Stat(int i) const { return loggedStats[i]; }
	int NumMarkers() const { return markerTimes.Num(); }
	const markerData_t &Marker(int i) const { return markerTimes[i]; }
	int CurrentMarker() const { return currentMarker; }
	int StopTime() const { return stopTime; }

private:
	void ReadStats();
	void BuildGraph();
	void Point(int x, int y, uint32_t color);
	void Line(int x1, int y1, int x2, int y2, uint32_t color);
	// The first marker under the cursor, -1 for none.
	int MarkerUnderCursor() const;
	void ShowPreview(const markerData_t &marker);
	void ShowNoPreview();
	void ShowPick(int time);

	loggedStat_t loggedStats[MAX_LOGGED_STATS];
	int numStats = 0;
	axList<markerData_t> markerTimes;
	axStr statData;
	uint8_t *imageBuff = nullptr;
	const axMaterial *markerMat = nullptr;
	const axMaterial *markerStop = nullptr;
	// Opaque white until "markerColor" gives one.
	axVec4 markerColor = axVec4(1.0f, 1.0f, 1.0f, 1.0f);
	int currentMarker = -1;
	int currentTime = -1;
	int stopTime = -1;
};

#endif
