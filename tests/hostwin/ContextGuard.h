// The check both platforms share: their OpenGL context is used by one thread at a time, and a
// second thread can draw once the first has given the context back.
#pragma once

#include <gtest/gtest.h>

#include <GL/gl.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "TarnPlatform.h"

inline void ExpectContextGuarded(Window* window)
{
    window->ReleaseCurrent();  // an unbalanced release must not make room for a second holder
    window->MakeCurrent();
    std::atomic<bool> drew = false;
    std::thread other([&] {
        window->MakeCurrent();
        drew = glGetString(GL_VERSION) != nullptr;
        window->ReleaseCurrent();
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_FALSE(drew) << "the second thread got the context while the first held it";
    window->ReleaseCurrent();
    other.join();
    EXPECT_TRUE(drew);
}
