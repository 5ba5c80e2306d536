#include "Instance.h"

#include <GL/gl.h>

#include "AllowsKeyFrames.h"
#include "PropertyText.h"
#include "SolvaneCoreInterfaces.h"

void Instance::SetCastMember(Pointer<CastMember> member)
{
    m_castMember = member;
}

void Instance::SetFrameStart(int frame)
{
    SetPropertyValue("FrameStart", IntegerText(frame));
}

void Instance::SetFrameStop(int frame)
{
    SetPropertyValue("FrameStop", IntegerText(frame));
}

void Instance::SetSelected(bool selected)
{
    m_selected = selected;
}

void Instance::SetAlive(bool alive)
{
    m_alive = alive;
}

int Instance::GetFrameStart()
{
    String text;
    GetPropertyValue("FrameStart", text);
    return ParseInteger(text);
}

int Instance::GetFrameStop()
{
    String text;
    GetPropertyValue("FrameStop", text);
    return ParseInteger(text);
}

void Instance::PlayerFrameChange(int oldFrame, int newFrame)
{
    const bool wasAlive = m_alive;
    SetAlive(newFrame >= GetFrameStart() && newFrame <= GetFrameStop());
    if (m_alive) {
        if (auto* keyFramed = InterfaceOf<AllowsKeyFrames>(this))
            keyFramed->UpdateToFrame(newFrame - GetFrameStart() + 1);
    }
    if (!wasAlive && !m_alive) return;
    // Holders of an instance that just died get this last call too.
    for (int i = 0; i < m_holders.GetSize(); ++i) {
        if (m_holders[i]) m_holders[i]->PlayerFrameChange(oldFrame, newFrame, this);
    }
}

void Instance::PreRenderInstance()
{
    for (int i = 0; i < m_holders.GetSize(); ++i) {
        if (m_holders[i]) m_holders[i]->PreRenderInstance(this);
    }
    if (m_selected) {
        // Tint the selected instance by brightening the colour it is drawn with.
        GLfloat colour[4];
        glGetFloatv(GL_CURRENT_COLOR, colour);
        glPushAttrib(GL_CURRENT_BIT);
        glColor4f(colour[0] * 2.0f, colour[1] * 4.0f, colour[2] * 2.0f, 1.0f);
    }
}

void Instance::PostRenderInstance()
{
    if (m_selected) glPopAttrib();
    for (int i = m_holders.GetSize() - 1; i >= 0; --i) {
        if (m_holders[i]) m_holders[i]->PostRenderInstance(this);
    }
}

void Instance::AddHolders(const Array<const RTTIClass*>& classes, const char* marker)
{
    for (int i = 0; i < classes.GetSize(); ++i) {
        if (marker && !classes[i]->ImplementsInterface(marker)) continue;
        Pointer<PropertyHolder> holder = static_cast<PropertyHolder*>(classes[i]->CreateObject("PropertyHolder"));
        if (!holder) continue;
        m_holders.Add(holder);
        if (!holder->FindInterface("PropertyHolderForKeyFrame")) continue;
        Pointer<PropertyHolder> accumulated = static_cast<PropertyHolder*>(classes[i]->CreateObject("PropertyHolder"));
        accumulated->SetPropertyValue("Type", "Accum");
        m_holders.Add(accumulated);
    }
}

void Instance::AddInstanceHolders()
{
    if (SolvaneCoreInterfaces* lists = GetSolvaneCoreInterfaces()) {
        AddHolders(lists->GetClassList(SolvaneCoreInterfaces::kAllInstances));
    }
}
