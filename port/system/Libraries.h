// Every service of the stand-in, in one include.
#ifndef VORN3_PORT_SYSTEM_LIBRARIES_H
#define VORN3_PORT_SYSTEM_LIBRARIES_H

// Every service of the stand-in.
#include "port/system/Ahi.h"
#include "port/system/Asl.h"
#include "port/system/Console.h"
#include "port/system/Dos.h"
#include "port/system/Exec.h"
#include "port/system/Gles2.h"
#include "port/system/Graphics.h"
#include "port/system/Intuition.h"
#include "port/system/Keymap.h"
#include "port/system/LowLevel.h"
#include "port/system/Runtime.h"
#include "port/system/Timer.h"

#endif
