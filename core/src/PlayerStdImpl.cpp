#include "PlayerStdImpl.h"

#include <GL/gl.h>

#include <algorithm>

#include "Lights.h"
#include "SceneLock.h"
#include "SolvaneCoreInterfaces.h"
#include "TimeLine.h"

TARN_REGISTER_SINGLE_INSTANCE_CLASS(PlayerStdImpl, PlayerStdImpl, BasePlugin, StaticInstancePlugin, SharedObject,
                                    Player);

void PlayerStdImpl::SetFrame(int frame)
{
    // The instances change alive state and animated values here: no pick may draw them meanwhile.
    SceneGuard scene;
    const int oldFrame = m_currentFrame;
    m_currentFrame = frame;
    SolvaneCoreInterfaces* lists = GetSolvaneCoreInterfaces();
    if (!lists) return;
    const Array<const RTTIClass*>& listeners = lists->GetClassList(SolvaneCoreInterfaces::kNotifyFrameChange);
    for (int i = 0; i < listeners.GetSize(); ++i) {
        // A singleton answers with its one object; any other class with a new one for this call.
        Pointer<NotifyFrameChange> listener =
            static_cast<NotifyFrameChange*>(listeners[i]->CreateObject("NotifyFrameChange"));
        if (listener) listener->FrameChanged(oldFrame, frame);
    }
}

void PlayerStdImpl::ApplyViewTranslation()
{
    glTranslatef(0.0f, 0.0f, -12.0f);
}

void PlayerStdImpl::BuildRenderList()
{
    m_renderList.clear();
    Pointer<TimeLine> timeLine = GetSharedInterface<TimeLine>(kTimeLineName);
    if (!timeLine) return;
    Array<Pointer<Instance>>& instances = timeLine->GetInstances(0, m_currentFrame, m_currentFrame);
    for (int i = 0; i < instances.GetSize(); ++i) {
        Pointer<CastMember> member = instances[i]->GetCastMember();
        Pointer<Renderable> renderable = InterfaceOf<Renderable>(member);
        if (!renderable) continue;
        m_renderList.push_back(RenderEntry{instances[i], renderable, renderable->GetRenderOrder()});
    }
    // By order, equal orders kept in the order they were met in; one sort rather than an insertion
    // into the list for each of thousands of instances.
    std::stable_sort(m_renderList.begin(), m_renderList.end(),
                     [](const RenderEntry& a, const RenderEntry& b) { return a.order < b.order; });
}

void PlayerStdImpl::Render(bool picking)
{
    // A pass rebuilds the render list and counts light units; drawing and picking passes made on
    // different threads take turns.
    SceneGuard scene;
    // A picking pass names the entries of the list the last drawing pass showed.
    if (!picking) BuildRenderList();
    if (picking) {
        glInitNames();
        glPushName(0);
    }
    InitLights(!picking);
    for (size_t i = 0; i < m_renderList.size(); ++i) {
        const RenderEntry& entry = m_renderList[i];
        if (picking) glLoadName(static_cast<GLuint>(i));
        entry.instance->PreRenderInstance();
        entry.renderable->Render(entry.instance);
        entry.instance->PostRenderInstance();
    }
}

Pointer<Instance> PlayerStdImpl::GetRenderedInstance(int index)
{
    if (index < 0 || static_cast<size_t>(index) >= m_renderList.size()) return nullptr;
    return m_renderList[index].instance;
}
