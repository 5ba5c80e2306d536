// FileMenuHandler: New, Open, Save and Save As of the shared "Project", Generate EXE, which
// saves the project and makes a standalone viewer program of it, and Export Movie, which saves it
// and renders it as a movie file. Every command stops playback
// first; New and Open leave the player on frame 1. New, Open, Exit and closing the main window ask
// before a modified project is replaced.
#pragma once

#include <memory>

#include <QObject>

#include "MenuManager.h"
#include "PluginInterfaces.h"

class TARN_EXPORT FileMenuHandler : public virtual StaticInstancePlugin, public virtual MenuHandler {
    TARN_SINGLE_INSTANCE_CLASS(FileMenuHandler)
  public:
    // The recent projects are kRecentProject + 0 to kRecentProject + 7, newest first.
    enum Item { kNew = 1, kOpen = 2, kSave = 3, kSaveAs = 4, kGenerateExe = 5, kRecentProject = 6, kExportMovie = 14 };
    static constexpr const char* kProjectFilter = "Solvane Projects (*.slv)|*.slv|All Files (*.*)|*.*||";
    static constexpr const char* kProjectExtension = "slv";

    ~FileMenuHandler() override;
    // Also starts watching the main window's close, which asks before a modified project is lost.
    void Initialise() override;
    void Uninitialise() override;
    Array<String> GetDependencies() override;
    // The recent projects show their paths; those not there are hidden.
    void UpdateMenuItem(int itemId, Pointer<MenuItemState> state) override;
    void OnMenuItem(int itemId) override;

    // True when the project may be replaced: it is not modified, or the author saved it or chose
    // to discard it. False when the author cancelled or the save failed (the project is unchanged).
    bool MayReplaceProject();

  private:
    void NewProject();
    void OpenProject();
    void OpenRecentProject(int index);
    // Opens `path` and leaves the player on frame 1; the project reports its own failures.
    bool OpenProjectFile(const QString& path);
    // Whether the project was saved; false also when the user cancelled.
    bool SaveProject();
    bool SaveProjectAs();
    void GenerateExe();
    void ExportMovie();

    std::unique_ptr<QObject> m_closeGuard;
};
