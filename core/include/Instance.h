// Instance: one appearance of a cast member on the time line, from FrameStart to FrameStop.
// Its frame range and name live in its InstanceStdProperties holder.
#pragma once

#include "CastMember.h"
#include "HasProperties.h"

class TARN_EXPORT Instance : public HasProperties {
    TARN_INTERFACE(Instance)
  public:
    virtual bool AcceptsCastMember(Pointer<CastMember> member) = 0;
    virtual void SetCastMember(Pointer<CastMember> member);
    virtual void SetFrameStart(int frame);
    virtual void SetFrameStop(int frame);
    virtual void SetSelected(bool selected);
    // Calls every holder's PreRenderInstance; tints a selected instance.
    virtual void PreRenderInstance();
    // Undoes PreRenderInstance, holders last to first.
    virtual void PostRenderInstance();

    Pointer<CastMember> GetCastMember() const { return m_castMember; }
    bool IsAlive() const { return m_alive; }
    bool IsSelected() const { return m_selected; }
    int GetFrameStart();
    int GetFrameStop();
    // Recomputes alive and the animated values, then tells the holders.
    void PlayerFrameChange(int oldFrame, int newFrame);

  protected:
    virtual void SetAlive(bool alive);
    // Appends a holder of every class of `classes` that answers `marker` (null: every class), each
    // key-framed one followed by its accumulated twin (Type "Accum").
    void AddHolders(const Array<const RTTIClass*>& classes, const char* marker = nullptr);
    // The holders every instance has: those of the "PropertyHolderForAllInstances" classes.
    void AddInstanceHolders();

  private:
    Pointer<CastMember> m_castMember;
    bool m_alive = false;
    bool m_selected = false;
};
