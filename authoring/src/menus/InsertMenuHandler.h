// InsertMenuHandler: the Insert menu's Cast Member, Frame Script and Light. A cast member is
// imported from a file by the first member class that reads it; a frame script goes to a frame
// the author names, a light to the current frame, each on the first track free there.
#pragma once

#include <QString>

#include "MenuManager.h"
#include "PluginInterfaces.h"

class TARN_EXPORT InsertMenuHandler : public virtual StaticInstancePlugin, public virtual MenuHandler {
    TARN_SINGLE_INSTANCE_CLASS(InsertMenuHandler)
  public:
    enum Item { kCastMember = 1, kFrameScript = 2, kLight = 3 };
    // A new light lasts from the current frame to this many frames after it.
    static constexpr int kLightExtraFrames = 20;

    void Initialise() override;
    void Uninitialise() override {}
    Array<String> GetDependencies() override;
    void OnMenuItem(int itemId) override;

    // What the items do once the author has chosen: each is one edit, false (and reported) when
    // nothing was inserted.
    bool ImportCastMember(const QString& path);
    bool AddFrameScript(int frame);
    bool AddLight();

  private:
    void InsertCastMember();
    void InsertFrameScript();
};
