/*
 * Maps an SDL keycode to a virtual-key code in a fixed order. Contiguous ranges come first
 * (letters, digits, function keys), then the keypad table, whose answer depends on Num Lock, then
 * a flat table searched in order. Any other key yields 0.
 */
#include "SdlVirtualKeys.h"

namespace {

// Several SDL keys may share one code: left and right Shift come out the same, as do left and
// right Ctrl, and Return and keypad Enter.
struct KeyPair {
    SDL_Keycode sdl;
    int vk;
};

// Searched linearly; the first row whose SDL key matches gives the code.
constexpr KeyPair kKeys[] = {
    {SDLK_BACKSPACE, 0x08},   {SDLK_TAB, 0x09},         {SDLK_CLEAR, 0x0C},        {SDLK_RETURN, 0x0D},
    {SDLK_KP_ENTER, 0x0D},    {SDLK_LSHIFT, 0x10},      {SDLK_RSHIFT, 0x10},       {SDLK_LCTRL, 0x11},
    {SDLK_RCTRL, 0x11},       {SDLK_PAUSE, 0x13},       {SDLK_CAPSLOCK, 0x14},     {SDLK_ESCAPE, 0x1B},
    {SDLK_SPACE, 0x20},       {SDLK_PAGEUP, 0x21},      {SDLK_PAGEDOWN, 0x22},     {SDLK_END, 0x23},
    {SDLK_HOME, 0x24},        {SDLK_LEFT, 0x25},        {SDLK_UP, 0x26},           {SDLK_RIGHT, 0x27},
    {SDLK_DOWN, 0x28},        {SDLK_SELECT, 0x29},      {SDLK_EXECUTE, 0x2B},      {SDLK_PRINTSCREEN, 0x2C},
    {SDLK_INSERT, 0x2D},      {SDLK_DELETE, 0x2E},      {SDLK_HELP, 0x2F},         {SDLK_LGUI, 0x5B},
    {SDLK_RGUI, 0x5C},        {SDLK_APPLICATION, 0x5D}, {SDLK_SLEEP, 0x5F},        {SDLK_KP_MULTIPLY, 0x6A},
    {SDLK_KP_PLUS, 0x6B},     {SDLK_KP_MINUS, 0x6D},    {SDLK_KP_DIVIDE, 0x6F},    {SDLK_NUMLOCKCLEAR, 0x90},
    {SDLK_SCROLLLOCK, 0x91},  {SDLK_SEMICOLON, 0xBA},   {SDLK_EQUALS, 0xBB},       {SDLK_COMMA, 0xBC},
    {SDLK_MINUS, 0xBD},       {SDLK_PERIOD, 0xBE},      {SDLK_SLASH, 0xBF},        {SDLK_BACKQUOTE, 0xC0},
    {SDLK_LEFTBRACKET, 0xDB}, {SDLK_BACKSLASH, 0xDC},   {SDLK_RIGHTBRACKET, 0xDD}, {SDLK_QUOTE, 0xDE},
};

// Keypad keys 0-9 and the decimal point: the digit codes with Num Lock on, the keys printed on
// them with it off.
constexpr struct {
    SDL_Keycode sdl;
    int digit;
    int navigation;
} kKeypad[] = {
    {SDLK_KP_0, 0x60, 0x2D}, {SDLK_KP_1, 0x61, 0x23}, {SDLK_KP_2, 0x62, 0x28},      {SDLK_KP_3, 0x63, 0x22},
    {SDLK_KP_4, 0x64, 0x25}, {SDLK_KP_5, 0x65, 0x0C}, {SDLK_KP_6, 0x66, 0x27},      {SDLK_KP_7, 0x67, 0x24},
    {SDLK_KP_8, 0x68, 0x26}, {SDLK_KP_9, 0x69, 0x21}, {SDLK_KP_PERIOD, 0x6E, 0x2E},
};

}  // namespace

int VirtualKeyFromSDL(SDL_Keycode key, bool numLock)
{
    // Letters always map to the uppercase character, whatever the shift state: SDLK_c gives 'C'.
    if (key >= SDLK_a && key <= SDLK_z) return 'A' + (key - SDLK_a);
    if (key >= SDLK_0 && key <= SDLK_9) return '0' + (key - SDLK_0);
    // The function keys are taken as one run by offset: SDLK_F3 gives 0x70 + 2.
    if (key >= SDLK_F1 && key <= SDLK_F12) return 0x70 + (key - SDLK_F1);
    if (key >= SDLK_F13 && key <= SDLK_F24) return 0x7C + (key - SDLK_F13);
    // numLock picks the column: SDLK_KP_4 gives 0x64 with Num Lock on and 0x25 with it off.
    for (const auto& k : kKeypad)
        if (k.sdl == key) return numLock ? k.digit : k.navigation;
    for (const KeyPair& k : kKeys)
        if (k.sdl == key) return k.vk;
    // Callers get 0 for any key found in no range or table.
    return 0;
}
