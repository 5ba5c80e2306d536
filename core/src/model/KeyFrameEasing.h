// KeyFrameEasing: the holder of a key frame's easing, the curve the segment ending at the key
// frame follows. Every key frame has one in memory; a linear one is left out of the file, so
// projects without easing read and write as they always did.
#pragma once

#include "Easing.h"
#include "Persistent.h"
#include "PluginInterfaces.h"
#include "PropertyHolder.h"

class TARN_EXPORT KeyFrameEasing : public virtual BasePlugin, public virtual PropertyHolder, public virtual Persistent {
    TARN_CLASS(KeyFrameEasing)
  public:
    // "Easing" (the kind's name) and "EasingX1", "EasingY1", "EasingX2", "EasingY2" (reals).
    bool GetPropertyValue(const String& name, String& value) override;
    // Naming a preset also sets its control points; setting a coordinate makes the curve a
    // Bézier. An unknown name or a coordinate that is not a number within 0..1 is refused (false),
    // and the curve stays as it was.
    bool SetPropertyValue(const String& name, const String& value) override;
    Array<String> GetPropertyNames() override;

    // The kind (32-bit integer), then x1, y1, x2, y2 (32-bit reals). A kind or coordinate out of
    // range is refused with an exception: a damaged file never reaches the solver.
    void LoadFromFile(Pointer<QVFile> file) override;
    void WriteToFile(Pointer<QVFile> file) override;

    const EasingCurve& GetCurve() const { return m_curve; }
    bool IsLinear() const { return m_curve.kind == EasingKind::kLinear; }

  private:
    EasingCurve m_curve;
};
