// The renderer's model manager and image build: the objects behind two of
// the framework's service pointers.
#ifndef VORN3_RENDERER_RENDERERLOCAL_H
#define VORN3_RENDERER_RENDERERLOCAL_H

class axImageBuild;
class axRenderModelManager;

// What a program's composition installs in renderModelManager and imageBuild.
extern axRenderModelManager &renderModelManagerLocal;
extern axImageBuild &imageBuildLocal;

#endif
