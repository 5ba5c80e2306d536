// Listeners for platform tests: they record what the platform tells them.
#pragma once

#include <GL/gl.h>

#include <functional>
#include <string>
#include <vector>

#include "TarnPlatform.h"

// Records every key and mouse event as a line of text, so a test can compare the whole sequence
// with one vector; the hook fires on keys only.
class RecordingInputListener : public virtual InputListener {
  public:
    void OnKey(int event, int key) override
    {
        // The format is "key <event> <key>": a press of 'A' with event code 1 reads "key 1 65".
        m_events.push_back("key " + std::to_string(event) + " " + std::to_string(key));
        // Runs after the line is pushed, so the hook already sees its own event in m_events.
        if (m_onKey) m_onKey();
    }
    void OnMouse(int event, int x, int y) override
    {
        m_events.push_back("mouse " + std::to_string(event) + " " + std::to_string(x) + " " + std::to_string(y));
    }
    // Only the exact name "InputListener" answers, with this object's InputListener base; the
    // const_cast is needed because the query is const.
    void* FindInterface(const char* name) const override
    {
        return std::string(name) == "InputListener"
                   ? static_cast<InputListener*>(const_cast<RecordingInputListener*>(this))
                   : nullptr;
    }

    std::vector<std::string> m_events;
    std::function<void()> m_onKey;
};

// Paints the top half of the frame red and the bottom half blue; records the sizes it is told.
class TwoColourPainter : public virtual WindowListener {
  public:
    void OnInit() override { ++m_inits; }
    void OnPaint() override
    {
        // The whole frame is cleared blue first, then cleared red again inside a scissor box over
        // the upper rows; OpenGL counts rows from the bottom, so those rows are the top half.
        glClearColor(0, 0, 1, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        glEnable(GL_SCISSOR_TEST);
        // The box starts at row height/2 and takes the rest: for height 5, rows 2 to 4 turn red,
        // so an odd row goes to the red half. Before any OnSize the box is empty and the frame
        // stays all blue.
        glScissor(0, m_height / 2, m_width, m_height - m_height / 2);
        glClearColor(1, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        glDisable(GL_SCISSOR_TEST);
        ++m_paints;
    }
    void OnSize(int width, int height) override
    {
        m_width = width;
        m_height = height;
        m_sizes.push_back(std::to_string(width) + "x" + std::to_string(height));
        glViewport(0, 0, width, height);
    }
    void* FindInterface(const char* name) const override
    {
        return std::string(name) == "WindowListener" ? static_cast<WindowListener*>(const_cast<TwoColourPainter*>(this))
                                                     : nullptr;
    }

    int m_inits = 0;
    int m_paints = 0;
    int m_width = 0;
    int m_height = 0;
    std::vector<std::string> m_sizes;
};
