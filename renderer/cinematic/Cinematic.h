// Cinematics: changing pictures a material stage draws like a texture.
#ifndef VORN3_RENDERER_CINEMATIC_CINEMATIC_H
#define VORN3_RENDERER_CINEMATIC_CINEMATIC_H

#include <cstdint>

enum cinStatus_t {
	CIN_IDLE = 0,
	CIN_PLAYING = 1,
	CIN_ENDED = 2,
	// The file was rewound; the next frame is its first.
	CIN_RESTARTED = 5
};

// One picture of a cinematic: width x height pixels of four bytes (red,
// green, blue, 0). All zero when there is no picture.
struct cinFrame_t {
	int32_t width;
	int32_t height;
	const uint8_t *pixels;
	int32_t status;
};

// A source of changing pictures that a material stage draws like a texture.
// The base class plays nothing.
class axCinematic {
public:
	// A RoQ player (axCinematicLocal), ended until InitFromFile.
	static axCinematic *Create();

	virtual ~axCinematic() = default;
	virtual bool InitFromFile(const char *name, bool looping);
	// Milliseconds.
	virtual int AnimationLength();
	// The picture of the time in milliseconds.
	virtual cinFrame_t ImageForTime(int milliseconds);
	virtual void Close() {}
	// Starts playback at the current view's time (at the next request when
	// no view is being drawn).
	virtual void ResetTime() {}
};

// The sound system's current output as a picture: "waveform" draws the
// waveform, any other name the other drawing.
class axSndWindow : public axCinematic {
public:
	bool InitFromFile(const char *name, bool looping) override;
	int AnimationLength() override { return -1; }
	cinFrame_t ImageForTime(int milliseconds) override;

private:
	bool showWaveform = false;
};

// The decoder's shared read buffer, codebooks and colour tables, made when
// the render system starts and freed when it stops. Frame requests of all
// players must not run at the same time.
void R_StartCinematicDecoder();
void R_StopCinematicDecoder();

#endif
