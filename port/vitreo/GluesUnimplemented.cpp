// The GLUT calls the emulation does not carry out, each saying so.
#include "port/vitreo/Glues.h"

namespace vitreo {

namespace {

// Stands in for GLUT calls on windows, cursor, colormap and joystick: each function passes a name
// to one helper, which writes a debug line, and changes no state. The arguments are unnamed
// because they are ignored. Functions with a result return zero, so a program that calls them
// carries on.
void NotImplemented(const char *name) {
	gluDebugLine("W/%s not implemented !\n", name);
}

}

void glutWarpPointer(int32_t, int32_t) {
	NotImplemented("glutWarpPointer");
}

void glutSetCursor(int32_t) {
	NotImplemented("glutSetCursor");
}

int32_t glutCreateSubWindow(int32_t, int32_t, int32_t, int32_t, int32_t) {
	NotImplemented("glutCreateSubWindow");
	// Zero comes back whatever size or parent was asked for, the same number glutGetWindow gives.
	return 0;
}

void glutSetWindow(int32_t) {
	NotImplemented("glutSetWindow");
}

int32_t glutGetWindow() {
	NotImplemented("glutGetWindow");
	return 0;
}

void glutShowWindow() {
	NotImplemented("glutShowWindow");
}

void glutHideWindow() {
	NotImplemented("glutHideWindow");
}

void glutIconifyWindow() {
	NotImplemented("glutIconifyWindow");
}

void glutSetWindowTitle(const char *) {
	NotImplemented("glutSetWindowTitle");
}

void glutSetIconTitle(const char *) {
	NotImplemented("glutSetIconTitle");
}

void glutDestroyWindow(int32_t) {
	NotImplemented("glutDestroyWindow");
}

int32_t glutLayerGet(int32_t) {
	NotImplemented("glutLayerGet");
	// Every query gives 0, so the caller cannot tell an unanswered query from a real value of
	// zero.
	return 0;
}

void glutPositionWindow(int32_t, int32_t) {
	NotImplemented("glutPositionWindow");
}

void glutReshapeWindow(int32_t, int32_t) {
	NotImplemented("glutReshapeWindow");
}

void glutPopWindow() {
	NotImplemented("glutPopWindow");
}

// Says what glutPopWindow says.
void glutPushWindow() {
	NotImplemented("glutPopWindow");
}

void glutSetColor(int32_t, float, float, float) {
	NotImplemented("glutSetColor");
}

float glutGetColor(int32_t, int32_t) {
	NotImplemented("glutGetColor");
	return 0.0f;
}

void glutCopyColormap(int32_t) {
	NotImplemented("glutCopyColormap");
}

void glutForceJoystickFunc() {
	NotImplemented("glutForceJoystickFunc");
}

}
