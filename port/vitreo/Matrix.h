// LibMatrix, the 4 x 4 matrix of OpenGL ES 2 programs.
#ifndef VORN3_PORT_VITREO_MATRIX_H
#define VORN3_PORT_VITREO_MATRIX_H

// 4 x 4 matrices for OpenGL ES 2 programs, single precision, angles in
// degrees. Rows after rows; points are row vectors multiplied from the left,
// so a transform is premultiplied: m = X x m.

namespace vitreo {

struct LibMatrix {
	float m[4][4];
};

void matrixLoadIdentity(LibMatrix *m);
// result = a x b; result may be a or b.
void matrixMultiply(LibMatrix *result, const LibMatrix *a, const LibMatrix *b);
void matrixScale(LibMatrix *m, float sx, float sy, float sz);
void matrixTranslate(LibMatrix *m, float tx, float ty, float tz);
// Unchanged for an axis of length 0.
void matrixRotate(LibMatrix *m, float angle, float x, float y, float z);
void matrixFrustum(LibMatrix *m, float left, float right, float bottom, float top, float nearZ, float farZ);
void matrixPerspective(LibMatrix *m, float fovy, float aspect, float nearZ, float farZ);
void matrixOrtho(LibMatrix *m, float left, float right, float bottom, float top, float nearZ, float farZ);
// The view matrices overwrite m; a direction of length 0 stays as it is.
void matrixLookAt(LibMatrix *m, float eyeX, float eyeY, float eyeZ, float targetX, float targetY, float targetZ,
	float upX, float upY, float upZ);
void gluLookAtMatrix(LibMatrix *m, float eyeX, float eyeY, float eyeZ, float targetX, float targetY, float targetZ,
	float upX, float upY, float upZ);
// Both may be one matrix.
LibMatrix *matrixTranspose(LibMatrix *destination, const LibMatrix *source);
// The upper-left 3 x 3's inverse in an identity; a singular one gives its adjugate.
LibMatrix *matrixInvert3x3(LibMatrix *destination, const LibMatrix *source);

}

#endif
