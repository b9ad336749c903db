// Every kind of window a GUI definition can create.
#ifndef VORN3_GUI_WINDOWKINDS_H
#define VORN3_GUI_WINDOWKINDS_H

#include "gui/BindWindow.h"
#include "gui/ChoiceWindow.h"
#include "gui/EditWindow.h"
#include "gui/FieldWindow.h"
#include "gui/GameBearShootWindow.h"
#include "gui/GameBustOutWindow.h"
#include "gui/GameSSDWindow.h"
#include "gui/ListWindow.h"
#include "gui/MarkerWindow.h"
#include "gui/RenderWindow.h"
#include "gui/SliderWindow.h"
#include "gui/Window.h"

#endif
