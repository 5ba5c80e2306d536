// CastListStdImpl: the project's one cast list, shared as "Cast List". It owns the element
// "@@CAST_LIST@" and carries every member's data into the project container.
#pragma once

#include "CastMember.h"
#include "PluginInterfaces.h"
#include "SharedObjects.h"

class TARN_EXPORT CastListStdImpl : public virtual StaticInstancePlugin,
                                    public virtual SharedObject,
                                    public virtual CastList,
                                    public virtual OwnsFile {
    TARN_SINGLE_INSTANCE_CLASS(CastListStdImpl)
  public:
    void Initialise() override {}
    void Uninitialise() override;
    Array<String> GetDependencies() override { return Array<String>(); }
    String GetSharedObjectName() override { return kCastListName; }

    Array<Pointer<CastMember>>& GetCastMembers() override { return m_members; }
    int AddCastMember(Pointer<CastMember> member) override;
    int RemoveCastMember(Pointer<CastMember> member) override;
    Pointer<CastMember> FindCastMember(const String& name) override;

    bool LoadFromProject(Pointer<QVFile> project) override;
    bool SaveToProject(Pointer<MultiFile> newContainer, Pointer<MultiFile> oldContainer,
                       const String& projectPath) override;
    void ResetContents() override;
    Array<String> GetLoadDependencies() override { return Array<String>(); }

  private:
    // Reads the member records of the open element; members are loaded afterwards.
    void ReadMembers(Pointer<QVFile> project);

    Array<Pointer<CastMember>> m_members;
};
