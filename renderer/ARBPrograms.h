#ifndef VORN3_RENDERER_ARBPROGRAMS_H
#define VORN3_RENDERER_ARBPROGRAMS_H

// The ARB vertex and fragment programs materials name, by target and file
// name. Each distinct pair gets one program number, from 1 on (0 is no
// program); the back end loads the program text when it first binds it.

#ifndef GL_VERTEX_PROGRAM_ARB
#define GL_VERTEX_PROGRAM_ARB 0x8620
#endif
#ifndef GL_FRAGMENT_PROGRAM_ARB
#define GL_FRAGMENT_PROGRAM_ARB 0x8804
#endif

int R_FindARBProgram(int target, const char *name);
// The target and name of a program number; null for a number never handed out.
const char *R_ARBProgramName(int program, int *target = nullptr);

#endif
