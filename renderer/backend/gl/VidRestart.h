// The video restart.
#ifndef VORN3_RENDERER_BACKEND_GL_VIDRESTART_H
#define VORN3_RENDERER_BACKEND_GL_VIDRESTART_H

class axCmdArgs;

// "vid_restart [partial] [windowed]": a full restart makes the context
// anew; a partial one only asks for the screen again, which changes
// nothing here. Either frees what the worlds derived and regenerates them.
// Nothing happens before GL is up.
void R_RestartVideo(const axCmdArgs &args);

#endif
