/*
 * Keeps the project's cast members and moves them into and out of a project container.
 * SaveToProject writes a temporary record beside the project path holding the member count and
 * each member's class name and element name. It then inserts each member's data under that element
 * and inserts the record itself as @@CAST_LIST@. LoadFromProject reads that record back and
 * creates each member by class name through the plug-in manager. Only after every record is read
 * does each member load its own data.
 */
#include "CastListStdImpl.h"

#include <cstdio>

#include "DiskFile.h"
#include "FieldIO.h"
#include "MultiFile.h"
#include "PluginManager.h"
#include "Project.h"
#include "SharedObjects.h"
#include "Tarn.h"

TARN_REGISTER_SINGLE_INSTANCE_CLASS(CastListStdImpl, CastListStdImpl, BasePlugin, StaticInstancePlugin, SharedObject,
                                    CastList, OwnsFile);

namespace {
const char* const kCastListElement = "@@CAST_LIST@";
}

void CastListStdImpl::Uninitialise()
{
    m_members.SetSize(0);
}

void CastListStdImpl::ResetContents()
{
    m_members.SetSize(0);
}

int CastListStdImpl::AddCastMember(Pointer<CastMember> member)
{
    return m_members.Add(member);
}

int CastListStdImpl::RemoveCastMember(Pointer<CastMember> member)
{
    return m_members.RemoveAll(member);
}

Pointer<CastMember> CastListStdImpl::FindCastMember(const String& name)
{
    // An empty name never matches; otherwise the first member whose short name equals it, ignoring
    // letter case, is returned.
    if (name.IsEmpty()) return nullptr;
    for (int i = 0; i < m_members.GetSize(); ++i) {
        if (m_members[i] && m_members[i]->GetShortName().EqualsNoCase(name)) return m_members[i];
    }
    return nullptr;
}

bool CastListStdImpl::SaveToProject(Pointer<MultiFile> newContainer, Pointer<MultiFile> oldContainer,
                                    const String& projectPath)
{
    Pointer<Project> project = GetSharedInterface<Project>(kProjectName);
    // Null entries are dropped first so the count written matches the records that follow it.
    m_members.RemoveAll(Pointer<CastMember>());
    const String recordPath = projectPath + ".castList";
    Pointer<QVFile> record = new DiskFile;
    if (!record->OpenFile(recordPath, "wb")) return false;
    WriteInt32(record, m_members.GetSize());
    bool complete = true;
    for (int i = 0; i < m_members.GetSize(); ++i) {
        CastMember* member = m_members[i];
        if (project) project->AddPluginDependency(member->GetClass());
        // The element is the short name behind an @, so a member named Ball is stored as @Ball; a
        // file path starting with @ is read as such an element of the old container.
        const String elementName = String("@") + member->GetShortName();
        WriteString(record, member->GetClass()->GetName());
        WriteString(record, elementName);
        const String path = member->GetFilePath();
        // Data already in the project is copied from the container it was loaded from.
        Pointer<QVFile> source;
        if (path[0] == '@') {
            source = Pointer<QVFile>(oldContainer.Get());
        } else {
            source = new DiskFile;
        }
        // A member that fails is reported and the loop goes on, so every failure is listed, but
        // the save as a whole then fails.
        if (!source || !newContainer->InsertFile(source, path, elementName)) {
            Tarn::GetDebugger()->ErrorOut("Unable to store the data of cast member %s from %s\n",
                                          member->GetShortName().c_str(), path.c_str());
            complete = false;
        }
    }
    // The record is inserted only when it closed and every member was stored; the temporary file
    // is removed in either case.
    const bool written = record->CloseFile() && complete;
    const bool inserted = written && newContainer->InsertFile(nullptr, recordPath, kCastListElement);
    std::remove(recordPath);
    return inserted;
}

bool CastListStdImpl::LoadFromProject(Pointer<QVFile> project)
{
    ResetContents();
    // A project without the element simply has an empty cast list, which is not counted as damage.
    if (!project->OpenFile(kCastListElement, "rb")) return true;
    bool intact = true;
    try {
        ReadMembers(project);
    } catch (Exception* e) {
        ExceptionGuard guard(e);
        // Members read before the damage stay in the list and are still loaded below.
        intact = false;
        Tarn::GetDebugger()->ErrorOut("The cast list of this project is damaged: %s\n", e->GetDescription().c_str());
    }
    project->CloseFile();
    for (int i = 0; i < m_members.GetSize(); ++i) m_members[i]->LoadFromFile();
    return intact;
}

void CastListStdImpl::ReadMembers(Pointer<QVFile> project)
{
    // Each entry takes at least two empty strings.
    const int count = ReadRecordCount(project, 4);
    for (int i = 0; i < count; ++i) {
        String className, path;
        ReadString(project, className);
        ReadString(project, path);
        Pointer<CastMember> member = InterfaceOf<CastMember>(GetPluginManager().CreateDynamicPlugin(className));
        // An unknown class was reported by the plug-in manager; its path was read, so the next
        // record is still in step and the entry is simply left out.
        if (!member) continue;
        member->SetFilePath(project, path);
        AddCastMember(member);
    }
}
