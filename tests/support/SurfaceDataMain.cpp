// Makes the slice's surfaces: for each its diffuse, height and specular
// maps, and the glow map of one that glows.
// Usage: surface_data <out folder>.

#include <cstdio>
#include <string>

#include "tests/support/GameTree.h"
#include "tests/support/SurfaceImages.h"

int main(int argc, char **argv) {
	if (argc != 2) {
		std::fprintf(stderr, "usage: surface_data <out folder>\n");
		return 1;
	}
	const std::string out = std::string(argv[1]) + "/textures/slice/";
	bool written = true;
	for (const axSurfaceSpec &spec : SliceSurfaces()) {
		const axSurfaceImages images = PaintSurface(spec.paint, spec.width, spec.height, spec.texelsPerUnit, spec.glossShrink);
		const std::string base = out + spec.name;
		written = written && WriteTreeFile(base + "_d.tga", images.diffuse) && WriteTreeFile(base + "_h.tga", images.height) &&
				  WriteTreeFile(base + "_s.tga", images.specular) &&
				  (images.glow.empty() || WriteTreeFile(base + "_g.tga", images.glow));
	}
	if (!written) {
		std::fprintf(stderr, "surface_data: cannot write into %s\n", argv[1]);
		return 1;
	}
	return 0;
}
