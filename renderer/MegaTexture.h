#ifndef VORN3_RENDERER_MEGATEXTURE_H
#define VORN3_RENDERER_MEGATEXTURE_H

// A giant texture streamed in tiles around the view, drawn by a material
// stage's programs. The tiles of "megaTextures/<name>.mega" are not read yet:
// only its header is checked.
class axMegaTexture {
public:
	// False, with a printed line, when the file is missing or its header bad.
	bool InitFromMegaFile(const char *fileBase);
};

#endif
