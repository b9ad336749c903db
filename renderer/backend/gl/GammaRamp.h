// The brightness and gamma ramp, and where gamma is applied.
#ifndef VORN3_RENDERER_BACKEND_GL_GAMMARAMP_H
#define VORN3_RENDERER_BACKEND_GL_GAMMARAMP_H

#include "renderer/backend/BackEnd.h"

#include <cstdint>

// The hardware ramp of a brightness and a gamma: 256 16-bit entries.
void R_GammaRamp(float brightness, float gamma, uint16_t ramp[256]);
// Hands the ramp of r_brightness and r_gamma to the window for red, green
// and blue.
void R_BuildGammaRamp();
// At GL start-up: says where gamma is applied, and sets the ramp when the
// hardware applies it.
void R_StartGammaSettings();
// Gamma applied by the lit surfaces' shaders: brightness in x, y and z and
// 1 / gamma in w while r_gammaInShader is set, all ones otherwise (which
// leaves a colour as it is). False when the hardware applies gamma.
bool R_ShaderGamma(float parm[4]);

#endif
