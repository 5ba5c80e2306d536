/*
 * Keeps a down flag for each key and mouse button and turns changes into listener calls. KeyDown,
 * KeyUp and Button update the flags first, then TellKey or TellMouse pass an event code to
 * whatever listener is set at that moment. IsKeyDown and IsButtonDown only read the flags.
 */
#include "InputDispatch.h"

#include <algorithm>
#include <iterator>

void InputDispatch::Clear()
{
    // Resets the state silently: no listener hears these releases.
    std::fill(std::begin(m_buttons), std::end(m_buttons), false);
    std::fill(std::begin(m_keys), std::end(m_keys), false);
}

void InputDispatch::SetListener(Pointer<InputListener> listener)
{
    m_pInputListener = listener;
}

void InputDispatch::KeyDown(int key)
{
    // A repeat of a held key, or a code outside 0 to 255, reports nothing.
    if (key < 0 || key >= kKeyCount || m_keys[key]) return;
    m_keys[key] = true;
    TellKey(kKeyPressed, key);
}

void InputDispatch::KeyUp(int key)
{
    if (key < 0 || key >= kKeyCount) return;
    // Unlike KeyDown, a release is reported even when the key was not recorded as down.
    m_keys[key] = false;
    TellKey(kKeyReleased, key);
}

void InputDispatch::Button(MouseButton button, ButtonAction action, int x, int y)
{
    // Rows follow MouseButton and columns ButtonAction, so kRight with kUp picks kRightButtonUp.
    static constexpr int kCodes[3][3] = {
        {kLeftButtonDown, kLeftButtonUp, kLeftDoubleClick},
        {kRightButtonDown, kRightButtonUp, kRightDoubleClick},
        {kMiddleButtonDown, kMiddleButtonUp, kMiddleDoubleClick},
    };
    const int b = static_cast<int>(button);
    if (action == ButtonAction::kDown) m_buttons[b] = true;
    if (action == ButtonAction::kUp) m_buttons[b] = false;
    TellMouse(kCodes[b][static_cast<int>(action)], x, y);
}

void InputDispatch::PointerMoved(int x, int y)
{
    TellMouse(kPointerMoved, x, y);
}

bool InputDispatch::IsKeyDown(int key) const
{
    return key >= 0 && key < kKeyCount && m_keys[key];
}

bool InputDispatch::IsButtonDown(MouseButton button) const
{
    return m_buttons[static_cast<int>(button)];
}

// The listener may replace itself while it is being told; the local reference keeps it alive.
void InputDispatch::TellKey(int event, int key)
{
    Pointer<InputListener> listener = m_pInputListener;
    if (listener) listener->OnKey(event, key);
}

void InputDispatch::TellMouse(int event, int x, int y)
{
    Pointer<InputListener> listener = m_pInputListener;
    // Positions travel as signed 16-bit client coordinates.
    if (listener) listener->OnMouse(event, static_cast<int16_t>(x), static_cast<int16_t>(y));
}
