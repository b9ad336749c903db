// The program's engine hooks: the object behind the framework's engineHooks
// pointer.
#ifndef VORN3_ENGINE_ENGINEHOOKSLOCAL_H
#define VORN3_ENGINE_ENGINEHOOKSLOCAL_H

class axEngineHooks;

// The tools' commands and the hand-over of every service to the game module.
extern axEngineHooks &engineHooksLocal;

#endif
