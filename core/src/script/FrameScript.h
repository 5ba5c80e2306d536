// FrameScript: a frame script on the time line, one frame long, carrying an ExitFrameScript
// holder. Its cast member is a DummyCM, so nothing is drawn for it.
#pragma once

#include "Instance.h"
#include "PluginInterfaces.h"

class TARN_EXPORT FrameScript : public virtual BasePlugin, public Instance {
    TARN_CLASS(FrameScript)
  public:
    // The holders of every instance, then those of the frame-script classes.
    void InitialiseProperties() override;
    // The holder list; the cast member is not stored, so a new DummyCM is set.
    void LoadFromFile(Pointer<QVFile> file) override;
    bool AcceptsCastMember(Pointer<CastMember>) override { return false; }
    // The frame range is always one frame: either call sets both ends.
    void SetFrameStart(int frame) override;
    void SetFrameStop(int frame) override;
};
