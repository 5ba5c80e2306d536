// FileMenuHandler: New, Open, Save and Save As of the shared "Project", and Generate EXE, which
// saves the project and makes a standalone viewer program of it. Every command stops playback
// first; New and Open leave the player on frame 1.
#pragma once

#include "MenuManager.h"
#include "PluginInterfaces.h"

class TARN_EXPORT FileMenuHandler : public virtual StaticInstancePlugin, public virtual MenuHandler {
    TARN_SINGLE_INSTANCE_CLASS(FileMenuHandler)
  public:
    enum Item { kNew = 1, kOpen = 2, kSave = 3, kSaveAs = 4, kGenerateExe = 5 };
    static constexpr const char* kProjectFilter = "Solvane Projects (*.slv)|*.slv|All Files (*.*)|*.*||";
    static constexpr const char* kProjectExtension = "slv";

    void Initialise() override;
    void Uninitialise() override {}
    Array<String> GetDependencies() override;
    void OnMenuItem(int itemId) override;

  private:
    void NewProject();
    void OpenProject();
    // Whether the project was saved; false also when the user cancelled.
    bool SaveProject();
    bool SaveProjectAs();
    void GenerateExe();
};
