// What the X server shows of a window, read back for painting tests. Kept apart from the platform
// headers: X11 declares a type named Window, as the framework does.
#pragma once

#include <vector>

struct SDL_Window;

// The red, green and blue values shown at a client pixel of the window; empty when unreadable.
std::vector<int> ShownPixel(SDL_Window* window, int x, int y);
