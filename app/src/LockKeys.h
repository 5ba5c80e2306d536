// The state of the three lock keys, for the status bar's indicators.
#pragma once

struct LockKeyState {
    bool capsLock = false;
    bool numLock = false;
    bool scrollLock = false;
};

// The keyboard's lock indicators; all off where the window system cannot tell.
LockKeyState QueryLockKeys();
