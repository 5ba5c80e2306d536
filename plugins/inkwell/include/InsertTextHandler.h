// InsertTextHandler: the Text command of the authoring tool's Insert menu, which puts a new text
// on the time line at the current frame.
#pragma once

#include "MenuManager.h"
#include "PluginInterfaces.h"

class InsertTextHandler : public virtual StaticInstancePlugin, public virtual MenuHandler {
    TARN_SINGLE_INSTANCE_CLASS(InsertTextHandler)
  public:
    enum Item { kText = 1 };

    Array<String> GetDependencies() override;
    // Adds the Insert pop-up before the Window menu (unless it is there) and Text in it.
    void Initialise() override;
    void Uninitialise() override {}
    // Text: a new text ("Text" at (-1, 2, 1)) for 21 frames from the current one, on the first
    // track free for all of them, shown at once. Other items do nothing.
    void OnMenuItem(int itemId) override;

  private:
    // False when the player, the time line or the text classes are missing.
    bool InsertText();
};
