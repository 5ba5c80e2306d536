#include "MouseScriptEventHandler.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "Player.h"
#include "SceneLock.h"
#include "SceneView.h"
#include "ScriptRunner.h"
#include "SharedObjects.h"
#include "Tarn.h"
#include "TarnException.h"

TARN_REGISTER_CLASS(MouseScriptEventHandler, BasePlugin, MouseScriptEventHandler, InputEventHandler);

namespace {

using InstanceQueue = std::deque<Pointer<Instance>>;

// What every handler object of the process shares with the one picking thread.
struct PickingState {
    std::mutex lock;               // guards the request and the thread's bookkeeping
    std::condition_variable wake;  // signalled when a request is posted or the thread must end
    bool started = false;
    bool running = false;
    MouseScriptEventHandler* owner = nullptr;
    std::thread thread;
    String failure;  // why the thread ended, until the user-interface thread reports it

    // The latest pointer position; a newer one replaces one not yet taken.
    InputEventSource* source = nullptr;
    int x = 0;
    int y = 0;
    bool pending = false;

    std::mutex queueLock;  // guards the two queues only
    InstanceQueue mouseOut;
    InstanceQueue mouseIn;

    ~PickingState()
    {
        // Every handler is normally gone (and the thread ended) before the module is unloaded.
        {
            std::lock_guard<std::mutex> guard(lock);
            running = false;
        }
        wake.notify_all();
        if (thread.joinable()) thread.join();
    }
};

PickingState& Picking()
{
    static PickingState state;
    return state;
}

Pointer<Instance> InstanceAt(InputEventSource* source, int x, int y)
{
    SceneView* view = InterfaceOf<SceneView>(source);
    return view ? view->GetInstanceAt(x, y) : Pointer<Instance>();
}

bool PlaybackRunning()
{
    Pointer<PlayerTimer> timer = GetSharedInterface<PlayerTimer>(kPlayerTimerName);
    return timer && timer->IsRunning();
}

void RunScriptOf(Instance* instance, const char* key)
{
    String text;
    if (instance->GetPropertyValue(key, text) && !text.IsEmpty()) {
        RunInstanceScript(static_cast<HasProperties*>(instance), key, text);
    }
}

void ReportPickingFailure()
{
    PickingState& picking = Picking();
    String failure;
    {
        std::lock_guard<std::mutex> guard(picking.lock);
        failure = picking.failure;
        picking.failure = String();
    }
    if (!failure.IsEmpty()) {
        Tarn::GetDebugger()->ErrorOut("Mouse scripts stopped: finding the instance under the pointer failed: %s\n",
                                      failure.c_str());
    }
}

}  // namespace

void MouseScriptEventHandler::PickingLoop(MouseScriptEventHandler* owner)
{
    PickingState& picking = Picking();
    for (;;) {
        {
            std::unique_lock<std::mutex> guard(picking.lock);
            picking.wake.wait(guard, [&picking] { return picking.pending || !picking.running; });
            if (!picking.running) return;
        }
        Pointer<Instance> found;
        {
            // The request is taken under the scene lock and the pick finishes under it, so a
            // window that withdraws its request under the same lock is never picked afterwards.
            SceneGuard scene;
            InputEventSource* source = nullptr;
            int x = 0;
            int y = 0;
            {
                std::lock_guard<std::mutex> guard(picking.lock);
                if (!picking.pending) continue;
                source = picking.source;
                x = picking.x;
                y = picking.y;
                picking.pending = false;
            }
            try {
                found = InstanceAt(source, x, y);
            } catch (Exception* e) {
                const ExceptionGuard error(e);
                std::lock_guard<std::mutex> guard(picking.lock);
                picking.failure = error->GetDescription();
                picking.running = false;
                return;
            }
        }
        if (found == owner->m_current) continue;
        {
            std::lock_guard<std::mutex> guard(picking.queueLock);
            if (owner->m_current) picking.mouseOut.push_back(owner->m_current);
            if (found) picking.mouseIn.push_back(found);
        }
        owner->m_current = found;
    }
}

bool MouseScriptEventHandler::AttachToSource(InputEventSource* source)
{
    SceneView* view = InterfaceOf<SceneView>(source);
    if (!view || !view->ShowsPlayerView()) return false;
    m_source = source;
    PickingState& picking = Picking();
    std::lock_guard<std::mutex> guard(picking.lock);
    if (picking.started) return true;
    picking.running = true;
    picking.pending = false;
    picking.failure = String();
    picking.owner = this;
    picking.started = true;
    picking.thread = std::thread(&MouseScriptEventHandler::PickingLoop, this);
    return true;
}

MouseScriptEventHandler::~MouseScriptEventHandler()
{
    PickingState& picking = Picking();
    bool isOwner = false;
    {
        std::lock_guard<std::mutex> guard(picking.lock);
        isOwner = picking.owner == this;
        if (isOwner) picking.running = false;
    }
    if (isOwner) {
        picking.wake.notify_all();
        picking.thread.join();
        {
            std::lock_guard<std::mutex> guard(picking.lock);
            picking.owner = nullptr;
            picking.started = false;
            picking.pending = false;
            picking.source = nullptr;
        }
        std::lock_guard<std::mutex> guard(picking.queueLock);
        picking.mouseOut.clear();
        picking.mouseIn.clear();
    } else if (m_source) {
        SceneGuard scene;
        std::lock_guard<std::mutex> guard(picking.lock);
        if (picking.pending && picking.source == m_source) picking.pending = false;
    }
}

bool MouseScriptEventHandler::OnMouseMove(int x, int y, InputEventSource* source)
{
    if (!PlaybackRunning()) return false;
    ReportPickingFailure();
    PickingState& picking = Picking();
    // The scripts run after the queues are let go, so the thread is never kept waiting on them.
    InstanceQueue leaving;
    InstanceQueue entering;
    {
        std::lock_guard<std::mutex> guard(picking.queueLock);
        leaving.swap(picking.mouseOut);
        entering.swap(picking.mouseIn);
    }
    for (Pointer<Instance>& instance : leaving) RunScriptOf(instance, "MouseOut");
    for (Pointer<Instance>& instance : entering) RunScriptOf(instance, "MouseIn");
    {
        std::lock_guard<std::mutex> guard(picking.lock);
        if (picking.running) {
            picking.source = source;
            picking.x = x;
            picking.y = y;
            picking.pending = true;
        }
    }
    picking.wake.notify_one();
    return false;
}

bool MouseScriptEventHandler::OnLButtonDown(int x, int y, InputEventSource* source)
{
    if (!PlaybackRunning()) return false;
    Pointer<Instance> instance;
    {
        SceneGuard scene;  // picks never overlap, whichever thread makes them
        instance = InstanceAt(source, x, y);
    }
    if (instance) RunScriptOf(instance, "MouseDown");
    return false;
}
