// The liquid model: a rippling water surface stepped with the view's time.
#ifndef VORN3_RENDERER_MODELS_MODELLIQUID_H
#define VORN3_RENDERER_MODELS_MODELLIQUID_H

#include "lib/core/List.h"
#include "lib/geometry/DrawVert.h"
#include "renderer/models/ModelStatic.h"

class axParser;
struct deformInfo_t;

// A rectangular water surface that ripples by itself: two height fields
// over a grid, stepped by a wave filter at a fixed rate of the view's time,
// with random drops. The grid's topology is built once and shared by every
// snapshot.
class axRenderModelLiquid : public axRenderModelStatic {
public:
	axRenderModelLiquid();
	~axRenderModelLiquid() override;

	void InitFromFile(const char *fileName) override;
	void Reset() override;
	dynamicModelKind_t IsDynamicModel() const override { return DM_CONTINUOUS; }
	axBounds Bounds(const renderEntity_t *) const override { return bounds; }
	// Steps up to five periods towards the view's time and returns a new
	// snapshot; null when the file did not load.
	axRenderModel *InstantiateDynamicModel(const renderEntity_t *ent, const viewDef_t *view,
		axRenderModel *cachedModel) override;

	// One period of the wave filter, with a drop when one is due.
	void StepWaves();
	// A drop on a page; a negative x or y is chosen at random.
	void AddDrop(int x, int y, float *page);
	// The heights blended blend of page 1 and the rest of page 2.
	modelSurface_t BuildSurface(float blend);
	// Lowers the newest heights under the box to its bottom.
	void FlattenUnderBounds(const axBounds &box);

	int GridX() const { return gridX; }
	int GridY() const { return gridY; }
	float CellX() const { return cellX; }
	float CellY() const { return cellY; }
	int Time() const { return time; }
	int UpdatePeriod() const { return updatePeriod; }
	int LiquidType() const { return liquidType; }
	int DropDelay() const { return dropDelay; }
	const axMaterial *LiquidMaterial() const { return material; }
	// Height of grid vertex (x, y) on page 1 or 2.
	float Height(int page, int x, int y) const { return (page == 1 ? page1 : page2)[y * gridX + x]; }

private:
	// The next number of the drop generator, 0 to 32767.
	int NextRandom();
	// Reads the file's keys; false, with the parser's warning, for a bad one.
	bool ParseFile(axParser &parser);
	void InitGrid();

	int gridX;
	int gridY;
	float cellX;
	float cellY;
	int time;
	int liquidType;
	int updatePeriod;
	int seed;
	int randomState;
	const axMaterial *material;
	deformInfo_t *deformInfo;
	float density;
	float dropHeight;
	int dropRadius;
	int dropDelay;
	axList<float> pages;
	float *page1;
	float *page2;
	axList<axDrawVert> verts;
	int nextDropTime;
};

#endif
