// The project: orchestrates new, open and save over every shared object that owns a part of the
// project file, and records which plug-in classes a saved project needs.
#pragma once

#include "QVFile.h"

// The name the project is published under.
inline constexpr const char* kProjectName = "Project";

class TARN_EXPORT Project : public virtual BaseObject {
    TARN_INTERFACE(Project)
  public:
    // The file last opened or saved; empty for a new project.
    virtual String GetProjectPath() = 0;
    virtual void NewProject() = 0;
    // Reads the container at `path` through `file` (null: a disk file).
    virtual bool OpenProject(Pointer<QVFile> file, const String& path) = 0;
    // Writes the whole project to `path`; the file there is replaced only by a complete save.
    virtual bool SaveProject(Pointer<QVFile> file, const String& path) = 0;
    // Records that the project uses `cls`; called by every writer during a save.
    virtual void AddPluginDependency(const RTTIClass* cls) = 0;
};
