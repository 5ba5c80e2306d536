/*
 * Shows a blocking SDL error box that has no parent window.
 */
#include "MessageBox.h"

#include <SDL.h>

void ShowErrorBox(const char* title, const char* text)
{
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title, text, nullptr);
}
