// Translation of SDL keys to the virtual-key codes that are the system's key vocabulary
// (VirtualKeys.h).
#pragma once

#include <SDL2/SDL_keyboard.h>

// The virtual-key code of a key, or 0 for a key that has none. `numLock` decides whether the
// keypad digits are digits or the navigation keys printed on them.
int VirtualKeyFromSDL(SDL_Keycode key, bool numLock);
