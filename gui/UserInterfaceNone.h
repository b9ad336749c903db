// The GUI manager of the self-contained build, which loads no GUI.
#ifndef VORN3_GUI_USERINTERFACENONE_H
#define VORN3_GUI_USERINTERFACENONE_H

class axUserInterfaceManager;

// What a program of the self-contained build installs in uiManager, in place
// of the GUI library it has no render system for.
extern axUserInterfaceManager &uiManagerNone;

#endif
