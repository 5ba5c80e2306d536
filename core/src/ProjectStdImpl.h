// ProjectStdImpl: the one project, shared as "Project". It orchestrates new, open and save over
// the shared objects that own a part of the project file.
#pragma once

#include "CastMember.h"
#include "PluginInterfaces.h"
#include "Project.h"
#include "SharedObjects.h"

class TARN_EXPORT ProjectStdImpl : public virtual StaticInstancePlugin,
                                   public virtual SharedObject,
                                   public virtual Project {
    TARN_SINGLE_INSTANCE_CLASS(ProjectStdImpl)
  public:
    void Initialise() override {}
    void Uninitialise() override { m_usedClasses.SetSize(0); }
    Array<String> GetDependencies() override { return Array<String>(); }
    String GetSharedObjectName() override { return kProjectName; }

    String GetProjectPath() override { return m_path; }
    void NewProject() override;
    bool OpenProject(Pointer<QVFile> file, const String& path) override;
    bool SaveProject(Pointer<QVFile> file, const String& path) override;
    void AddPluginDependency(const RTTIClass* cls) override;

  private:
    // The owners of project parts, in class-list order.
    Array<Pointer<OwnsFile>> GetOwners();
    // False (reported) when a class the project names is not registered or the record is damaged.
    bool CheckPluginDependencies(Pointer<QVFile> container);
    // Loads every owner once its load dependencies are loaded; false when a part was damaged.
    bool LoadOwners(Pointer<QVFile> container);
    // Every owner's part and the dependency record into `container`; false (reported) on failure.
    bool WriteParts(Pointer<MultiFile> container, Pointer<MultiFile> oldContainer, const String& temporaryPath);
    bool WriteDependencies(Pointer<MultiFile> container, const String& temporaryPath);

    String m_path;
    Array<const RTTIClass*> m_usedClasses;
};
