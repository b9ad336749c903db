// The window that renders a model.
#ifndef VORN3_GUI_RENDERWINDOW_H
#define VORN3_GUI_RENDERWINDOW_H

#include "gui/Window.h"
#include "renderer/RenderParms.h"

class axMD5Anim;
class axRenderWorld;

// A model, optionally animated, lit by one light and seen from a camera,
// rendered into the window's rectangle from a private render world. Scripts
// rebuild the scene by setting "needsRender"; light, rotation and camera
// follow their variables at every draw.
class axRenderWindow : public axWindow {
public:
	explicit axRenderWindow(axUserInterfaceLocal *gui);
	axRenderWindow(axGuiDrawContext *dc, axUserInterfaceLocal *gui);
	~axRenderWindow() override;

	axWinVar *GetWinVarByName(const char *name, bool fixup = false, axDrawEntry **owner = nullptr) override;
	void Draw(int time, float x, float y) override;
	bool ParseInternalVar(const char *name, axParser *src) override;

	// Read by the tests.
	const renderEntity_t &ModelEntity() const { return worldEntity; }
	axRenderWorld *World() const { return world; }

private:
	void CommonInit();
	void PreRender();
	void Render(int time);
	void BuildAnimation(int time);
	void FreeJoints();

	renderView_t view{};
	axRenderWorld *world = nullptr;
	renderEntity_t worldEntity{};
	renderLight_t rLight{};
	const axMD5Anim *modelAnim = nullptr;
	int lightDef = 0;
	int modelDef = -1;
	axWinStr modelName;
	axWinStr animName;
	axStr animClass;
	axWinVec4 lightOrigin;
	axWinVec4 lightColor;
	axWinVec4 modelOrigin;
	axWinVec4 modelRotate;
	axWinVec4 viewOffset;
	axWinBool needsRender;
	int animLength = 0;
	int animEndTime = -1;
	bool updateAnimation = true;
};

#endif
