// Reports of surface areas and duplicated images.
#ifndef VORN3_RENDERER_BACKEND_DEBUG_MEDIAREPORTS_H
#define VORN3_RENDERER_BACKEND_DEBUG_MEDIAREPORTS_H

class axCmdArgs;

// Every material the loaded models draw, smallest area first, in units of
// 64 x 64.
void R_ReportSurfaceAreas_f(const axCmdArgs &args);
// Pairs of file images with the same pixels under different names.
void R_ReportImageDuplication_f(const axCmdArgs &args);

#endif
