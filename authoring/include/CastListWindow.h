// CastListWindow: what the handlers of the open cast list window may ask of it (found by its
// published name) — which member lies under a point, and the members the pointer rests on, drags
// and selected.
#pragma once

#include "CastMember.h"
#include "TarnClass.h"

// The name the cast list window is published under while it exists.
inline constexpr const char* kCastListWindowName = "Cast List Window";

class TARN_EXPORT CastListWindow : public virtual BaseObject {
    TARN_INTERFACE(CastListWindow)
  public:
    // The member in the cell under a client point, or null. `index` receives the cell's place in
    // the cast list whenever the point lies strictly inside the client area and left of the last
    // column's right edge, even when no member fills that cell; otherwise it is left alone.
    virtual Pointer<CastMember> GetCastMemberAt(int x, int y, int& index) = 0;
    // The member the pointer was last seen over; stored only, nothing is redrawn.
    virtual void SetHoverCastMember(Pointer<CastMember> member) = 0;
    // The member being dragged, null when no drag is under way; stored only, nothing is redrawn.
    virtual void SetPressedCastMember(Pointer<CastMember> member) = 0;
    virtual Pointer<CastMember> GetHoverCastMember() = 0;
    virtual Pointer<CastMember> GetPressedCastMember() = 0;
    // The member the author last pressed on, which the inspector shows; stored only.
    virtual void SetSelectedCastMember(Pointer<CastMember> member) = 0;
    virtual Pointer<CastMember> GetSelectedCastMember() = 0;
};
