// The program's composition: every service it is made of, installed in the
// framework's pointers.
#ifndef VORN3_ENGINE_COMPOSITION_H
#define VORN3_ENGINE_COMPOSITION_H

// Installs each service's own object in the framework's pointer for it, in
// the order the common object's Init starts them; called once, before it.
void Engine_Compose();

#endif
