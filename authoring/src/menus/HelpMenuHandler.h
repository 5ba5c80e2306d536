// HelpMenuHandler: the author's guide. Its item, on F1, opens the guide at the page of the active
// document window (the time line's, the cast list's, the views'), or at its contents. The one guide
// window belongs to the handler and goes with it.
#pragma once

#include <QPointer>

#include "MenuManager.h"
#include "PluginInterfaces.h"
#include "help/GuideWindow.h"

class TARN_EXPORT HelpMenuHandler : public virtual StaticInstancePlugin, public virtual MenuHandler {
    TARN_SINGLE_INSTANCE_CLASS(HelpMenuHandler)
  public:
    enum Item { kGuide = 1 };

    ~HelpMenuHandler() override;
    void Initialise() override;
    // The guide window closes: its code leaves with the module.
    void Uninitialise() override;
    Array<String> GetDependencies() override;
    void OnMenuItem(int itemId) override;

    // The guide window, or null while it has never been opened.
    GuideWindow* GetGuideWindow() const { return m_guide; }

  private:
    QPointer<GuideWindow> m_guide;
};
