// axImageBuild, the offline build's image batch and the reload of a
// material's images, which the renderer keeps.
#ifndef VORN3_FRAMEWORK_IMAGEBUILD_H
#define VORN3_FRAMEWORK_IMAGEBUILD_H

class axMaterial;

// A program made with the renderer installs its own; without it "startBuild" and
// "finishBuild" collect nothing and no images are read again.
class axImageBuild {
public:
	virtual ~axImageBuild() = default;

	// "startBuild" empties the batch; "finishBuild" writes it, merging the
	// existing file's lines when asked.
	virtual void StartBuild() = 0;
	virtual void FinishBuild(bool mergeExisting) = 0;
	virtual void ReloadImages(const axMaterial *material) = 0;
};

extern axImageBuild *imageBuild;

#endif
