// The key and button states of a viewer platform and the listener told of their changes. Both
// platforms feed their events through it, so auto-repeat filtering and event codes agree.
#pragma once

#include "TarnPlatform.h"

enum class MouseButton { kLeft, kRight, kMiddle };
enum class ButtonAction { kDown, kUp, kDoubleClick };

class InputDispatch {
  public:
    static constexpr int kKeyCount = 256;

    void Clear();  // every key and button up
    void SetListener(Pointer<InputListener> listener);

    // Sets the key's state and reports OnKey(1, key), unless the key is already down: a held key
    // reports one press however often the keyboard repeats it.
    void KeyDown(int key);
    void KeyUp(int key);
    // A double click reports its own code and leaves the button state alone.
    void Button(MouseButton button, ButtonAction action, int x, int y);
    void PointerMoved(int x, int y);

    bool IsKeyDown(int key) const;
    bool IsButtonDown(MouseButton button) const;

  private:
    void TellKey(int event, int key);
    void TellMouse(int event, int x, int y);

    Pointer<InputListener> m_pInputListener;
    bool m_buttons[3] = {};
    bool m_keys[kKeyCount] = {};
};
