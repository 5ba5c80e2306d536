// Stand-ins for the core's player and the program's timer, and a main window with a document
// area, for the tests of the authoring windows and menus.
#pragma once

#include <GL/gl.h>

#include <QMdiArea>

#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "MenuManager.h"
#include "MenuTestSupport.h"
#include "Player.h"
#include "SharedObjects.h"

// Publishes an object for the life of the stand-in and withdraws it afterwards.
template <class T>
class Published {
  public:
    Published() : m_object(new T) { GetSharedObjects().AddObject(Pointer<SharedObject>(m_object.Get())); }
    ~Published() { GetSharedObjects().RemoveObject(Pointer<SharedObject>(m_object.Get())); }
    T* operator->() const { return m_object.Get(); }
    T* Get() const { return m_object.Get(); }

  private:
    Pointer<T> m_object;
};

// Everything the stand-ins were asked to do, in order.
struct CallLog {
    std::vector<std::string> calls;
};
inline CallLog g_calls;

// A stage of two squares facing the viewer: a small red one (selection name 0) at z = 2 in front
// of a large blue one (name 1) at z = -2, drawn after it, so that only the depth decides.
class TwoSquaresPlayer : public virtual SharedObject, public virtual Player {
  public:
    static constexpr float kNearHalfSize = 1.0f;
    static constexpr float kFarHalfSize = 3.0f;

    String GetSharedObjectName() override { return kPlayerName; }
    void SetFrame(int frame) override
    {
        m_frame = frame;
        g_calls.calls.push_back("SetFrame " + std::to_string(frame));
    }
    int GetCurrentFrame() override { return m_frame; }
    void ApplyViewTranslation() override { glTranslatef(0.0f, 0.0f, -12.0f); }
    void Render(bool picking) override
    {
        if (picking) {
            std::lock_guard<std::mutex> guard(m_lock);
            m_pickThreads.push_back(std::this_thread::get_id());
            glInitNames();
            glPushName(0);
        }
        glDisable(GL_LIGHTING);
        Square(0, kNearHalfSize, 2.0f, 1.0f, 0.0f, 0.0f, picking);
        Square(1, kFarHalfSize, -2.0f, 0.0f, 0.0f, 1.0f, picking);
    }
    Pointer<Instance> GetRenderedInstance(int index) override
    {
        return index >= 0 && index < 2 ? m_instances[index] : Pointer<Instance>();
    }
    void* FindInterface(const char* name) const override
    {
        auto* self = const_cast<TwoSquaresPlayer*>(this);
        if (!std::strcmp(name, SharedObject::kInterfaceName)) return static_cast<SharedObject*>(self);
        if (!std::strcmp(name, Player::kInterfaceName)) return static_cast<Player*>(self);
        return nullptr;
    }
    std::vector<std::thread::id> PickThreads()
    {
        std::lock_guard<std::mutex> guard(m_lock);
        return m_pickThreads;
    }

    Pointer<Instance> m_instances[2];

  private:
    static void Square(GLuint name, float half, float z, float r, float g, float b, bool picking)
    {
        if (picking) glLoadName(name);
        glColor3f(r, g, b);
        glBegin(GL_QUADS);
        glVertex3f(-half, -half, z);
        glVertex3f(half, -half, z);
        glVertex3f(half, half, z);
        glVertex3f(-half, half, z);
        glEnd();
    }

    int m_frame = 1;
    std::mutex m_lock;
    std::vector<std::thread::id> m_pickThreads;
};

class FakePlayerTimer : public virtual SharedObject, public virtual PlayerTimer {
  public:
    String GetSharedObjectName() override { return kPlayerTimerName; }
    void Start() override
    {
        m_running = true;
        g_calls.calls.push_back("Start");
    }
    void Stop() override
    {
        m_running = false;
        g_calls.calls.push_back("Stop");
    }
    bool IsRunning() override { return m_running; }
    void* FindInterface(const char* name) const override
    {
        auto* self = const_cast<FakePlayerTimer*>(this);
        if (!std::strcmp(name, SharedObject::kInterfaceName)) return static_cast<SharedObject*>(self);
        if (!std::strcmp(name, PlayerTimer::kInterfaceName)) return static_cast<PlayerTimer*>(self);
        return nullptr;
    }

    bool m_running = false;
};

// The program's main window as far as the authoring windows need it: menus and a document area.
class DocumentWindow : public SkeletonWindow {
  public:
    DocumentWindow() : m_pArea(new QMdiArea(this))
    {
        setCentralWidget(m_pArea);
        resize(1000, 800);
        show();
    }
    QMdiArea* m_pArea;
};
