// The bits of a material stage's draw-state word.
#ifndef VORN3_RENDERER_DRAWSTATEBITS_H
#define VORN3_RENDERER_DRAWSTATEBITS_H

// The draw-state word of a material stage: blend factors, write masks and
// the depth function. Materials write it; the back end carries it out.

// Source factor, the low four bits.
constexpr int GLS_SRCBLEND_ONE = 0x0;
constexpr int GLS_SRCBLEND_ZERO = 0x1;
constexpr int GLS_SRCBLEND_DST_COLOR = 0x3;
constexpr int GLS_SRCBLEND_ONE_MINUS_DST_COLOR = 0x4;
constexpr int GLS_SRCBLEND_SRC_ALPHA = 0x5;
constexpr int GLS_SRCBLEND_ONE_MINUS_SRC_ALPHA = 0x6;
constexpr int GLS_SRCBLEND_DST_ALPHA = 0x7;
constexpr int GLS_SRCBLEND_ONE_MINUS_DST_ALPHA = 0x8;
constexpr int GLS_SRCBLEND_ALPHA_SATURATE = 0x9;
constexpr int GLS_SRCBLEND_BITS = 0xf;

// Destination factor, bits 4 to 7.
constexpr int GLS_DSTBLEND_ZERO = 0x00;
constexpr int GLS_DSTBLEND_ONE = 0x20;
constexpr int GLS_DSTBLEND_SRC_COLOR = 0x30;
constexpr int GLS_DSTBLEND_ONE_MINUS_SRC_COLOR = 0x40;
constexpr int GLS_DSTBLEND_SRC_ALPHA = 0x50;
constexpr int GLS_DSTBLEND_ONE_MINUS_SRC_ALPHA = 0x60;
constexpr int GLS_DSTBLEND_DST_ALPHA = 0x70;
constexpr int GLS_DSTBLEND_ONE_MINUS_DST_ALPHA = 0x80;
constexpr int GLS_DSTBLEND_BITS = 0xf0;

// Writes left out.
constexpr int GLS_DEPTHMASK = 0x100;
constexpr int GLS_REDMASK = 0x200;
constexpr int GLS_GREENMASK = 0x400;
constexpr int GLS_BLUEMASK = 0x800;
constexpr int GLS_ALPHAMASK = 0x1000;
constexpr int GLS_COLORMASK = GLS_REDMASK | GLS_GREENMASK | GLS_BLUEMASK;

// Polygons drawn as lines.
constexpr int GLS_POLYMODE_LINE = 0x2000;

// The depth function, bits 16 and 17: clear is GL_LEQUAL; EQUAL wins when
// both are set.
constexpr int GLS_DEPTHFUNC_ALWAYS = 0x10000;
constexpr int GLS_DEPTHFUNC_EQUAL = 0x20000;
constexpr int GLS_DEPTHFUNC_BITS = 0x30000;

// The alpha test, bits 28 to 30; another combination leaves it as it was.
constexpr int GLS_ATEST_EQ_ONE = 0x10000000;
constexpr int GLS_ATEST_LT_HALF = 0x20000000;
constexpr int GLS_ATEST_GE_HALF = 0x40000000;
constexpr int GLS_ATEST_BITS = 0x70000000;

// The draw state of an interaction stage that is also drawn as a plain
// pass, for back ends that draw lit materials that way.
constexpr int GLS_AMBIENT_STANDIN = 9000;

#endif
