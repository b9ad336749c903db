// The user-command generator's one implementation, as a program's
// composition installs it.
#ifndef VORN3_FRAMEWORK_USERCMDGENLOCAL_H
#define VORN3_FRAMEWORK_USERCMDGENLOCAL_H

#include "framework/UsercmdGen.h"

extern axUsercmdGen &usercmdGenLocal;

#endif
