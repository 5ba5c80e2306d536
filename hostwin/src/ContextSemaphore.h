// The one-unit semaphore that guards a platform's OpenGL context. Release without a matching
// Acquire does nothing, so an unbalanced ReleaseCurrent can never let two threads draw at once.
#pragma once

#include <condition_variable>
#include <mutex>

class ContextSemaphore {
  public:
    // Waits without time limit; not re-entrant.
    void Acquire()
    {
        std::unique_lock lock(m_mutex);
        m_free.wait(lock, [this] { return !m_held; });
        m_held = true;
    }
    void Release()
    {
        {
            std::lock_guard lock(m_mutex);
            if (!m_held) return;
            m_held = false;
        }
        m_free.notify_one();
    }

  private:
    std::mutex m_mutex;
    std::condition_variable m_free;
    bool m_held = false;
};
