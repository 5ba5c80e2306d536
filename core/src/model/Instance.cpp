#include "Instance.h"

#include <climits>
#include <cstddef>
#include <typeinfo>

#include <GL/gl.h>

#include "AllowsKeyFrames.h"
#include "InstanceStdProperties.h"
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

namespace {

// `holder` as the holder every instance has, or null when it is of another class. The frame range
// is read on every redraw of the time line and every frame change of every instance, so its
// numbers are taken from that holder as they are, without the text a property lookup makes. The
// class is told by its type alone, and the place of its holder interface inside it is the same in
// every object of the class, found once.
InstanceStdProperties* AsStdProperties(PropertyHolder* holder)
{
    if (typeid(*holder) != typeid(InstanceStdProperties)) return nullptr;
    static const std::ptrdiff_t offset =
        reinterpret_cast<char*>(dynamic_cast<InstanceStdProperties*>(holder)) - reinterpret_cast<char*>(holder);
    return reinterpret_cast<InstanceStdProperties*>(reinterpret_cast<char*>(holder) + offset);
}

// The start (or stop) frame of an instance with `holders`, as GetPropertyValue reads it: the first
// holder that answers the name gives the value.
int ReadFrameRange(const Array<Pointer<PropertyHolder>>& holders, bool stop)
{
    const char* const name = stop ? "FrameStop" : "FrameStart";
    for (int i = 0; i < holders.GetSize(); ++i) {
        PropertyHolder* holder = holders[i];
        if (!holder) continue;
        if (InstanceStdProperties* range = AsStdProperties(holder))
            return stop ? range->GetFrameStop() : range->GetFrameStart();
        String text;
        if (holder->GetPropertyValue(name, text)) return ParseInteger(text);
    }
    return ParseInteger(String());
}

}  // namespace

int Instance::GetFrameStart()
{
    return ReadFrameRange(m_holders, false);
}

int Instance::GetFrameStop()
{
    return ReadFrameRange(m_holders, true);
}

namespace {

// The number of `frame` among the instance's own frames (1 is its first frame). A start frame read
// from a file may be far below the frame, so the difference is taken in 64 bits and clamped.
int KeyFrameNumber(int frame, int frameStart)
{
    const long long number = static_cast<long long>(frame) - frameStart + 1;
    return number > INT_MAX ? INT_MAX : static_cast<int>(number);
}

}  // namespace

void Instance::PlayerFrameChange(int oldFrame, int newFrame)
{
    const bool wasAlive = m_alive;
    SetAlive(newFrame >= GetFrameStart() && newFrame <= GetFrameStop());
    if (m_alive) {
        if (auto* keyFramed = InterfaceOf<AllowsKeyFrames>(this))
            keyFramed->UpdateToFrame(KeyFrameNumber(newFrame, GetFrameStart()));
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
