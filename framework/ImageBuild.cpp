// The image build's pointer and its form without a renderer.
#include "framework/ImageBuild.h"

namespace {

class axImageBuildNone : public axImageBuild {
public:
	void StartBuild() override {}
	void FinishBuild(bool) override {}
	void ReloadImages(const axMaterial *) override {}
};

axImageBuildNone imageBuildNone;

}

axImageBuild *imageBuild = &imageBuildNone;
