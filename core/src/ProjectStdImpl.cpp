/*
 * Opens, saves and resets a project kept as a multifile container whose elements belong to the
 * classes SolvaneCoreInterfaces lists as file owners. Opening checks the plug-in dependency
 * element first, then loads owners in an order that meets their load dependencies, and a failed
 * load resets everything to a new project. Saving writes every owner and a record of used plug-in
 * classes into a temporary container beside the target, then renames it over the target, so any
 * failure leaves the old file. m_path names the last file opened or saved and serves as the old
 * container on the next save.
 */
#include "ProjectStdImpl.h"

#include <cstdio>

#include "DiskFile.h"
#include "FieldIO.h"
#include "MultiFile.h"
#include "PluginManager.h"
#include "SolvaneCoreInterfaces.h"
#include "Tarn.h"

TARN_REGISTER_SINGLE_INSTANCE_CLASS(ProjectStdImpl, ProjectStdImpl, BasePlugin, StaticInstancePlugin, SharedObject,
                                    Project);

namespace {
const char* const kDependencyElement = "@@PLUGIN_DEPENDENCIES@";
}

// Owners come in the order of the class list; a class that creates no object is left out.
Array<Pointer<OwnsFile>> ProjectStdImpl::GetOwners()
{
    Array<Pointer<OwnsFile>> owners;
    SolvaneCoreInterfaces* lists = GetSolvaneCoreInterfaces();
    if (!lists) return owners;
    const Array<const RTTIClass*>& classes = lists->GetClassList(SolvaneCoreInterfaces::kOwnsFile);
    for (int i = 0; i < classes.GetSize(); ++i) {
        Pointer<OwnsFile> owner = static_cast<OwnsFile*>(classes[i]->CreateObject("OwnsFile"));
        if (owner) owners.SetAt(owners.GetSize(), owner);
    }
    return owners;
}

void ProjectStdImpl::NewProject()
{
    // Without a path the next save opens no old container.
    m_path = String();
    Array<Pointer<OwnsFile>> owners = GetOwners();
    for (int i = 0; i < owners.GetSize(); ++i) owners[i]->ResetContents();
}

void ProjectStdImpl::AddPluginDependency(const RTTIClass* cls)
{
    // Null and already listed classes are ignored, so each class is recorded once.
    if (!cls || m_usedClasses.Find(cls) >= 0) return;
    m_usedClasses.Add(cls);
}

bool ProjectStdImpl::CheckPluginDependencies(Pointer<QVFile> container)
{
    // A container without the record passes the check.
    if (!container->OpenFile(kDependencyElement, "rb")) return true;
    try {
        // Each entry takes at least two empty strings.
        const int count = ReadRecordCount(container, 4);
        for (int i = 0; i < count; ++i) {
            String className, moduleName;
            ReadString(container, className);
            ReadString(container, moduleName);
            // Every class the project uses is saved by name: an entry without one is damage.
            if (className.IsEmpty()) throw new Exception("entry %d names no class", i + 1);
            try {
                // An unknown class throws ClassNotFoundException*; the first one found ends the
                // check with the message below.
                RTTIClass::FindClass(className);
            } catch (ClassNotFoundException* e) {
                const ExceptionGuard guard(e);
                // Without a module name there is nothing the author could copy.
                if (moduleName.IsEmpty()) throw new Exception("entry %d names no plug-in module", i + 1);
                container->CloseFile();
                Tarn::GetDebugger()->ErrorOut(
                    "Unable to load plugin dependency!\n\nPlugin %s requires %s to load! Please copy this DLL file "
                    "and place it in the Plugin sub-directory.",
                    PrintableText(className).c_str(), PrintableText(moduleName).c_str());
                return false;
            }
        }
    } catch (Exception* e) {
        ExceptionGuard guard(e);
        container->CloseFile();
        Tarn::GetDebugger()->ErrorOut("The plug-in list of this project is damaged: %s\n", e->GetDescription().c_str());
        return false;
    }
    container->CloseFile();
    return true;
}

bool ProjectStdImpl::LoadOwners(Pointer<QVFile> container)
{
    // Passes repeat until one loads nothing. Each pass loads every pending owner whose every
    // dependency name some loaded owner answers through FindInterface. With A needing "TimeLine"
    // listed before B, which needs nothing and answers it, the first pass skips A and loads B, the
    // second loads A, the third loads nothing and stops. An owner whose needs are never met is not
    // loaded and does not count against the result.
    Array<Pointer<OwnsFile>> pending = GetOwners();
    Array<Pointer<OwnsFile>> loaded;
    bool intact = true;
    bool progress = true;
    while (progress) {
        progress = false;
        for (int i = 0; i < pending.GetSize(); ++i) {
            OwnsFile* owner = pending[i];
            if (loaded.Find(pending[i]) >= 0) continue;
            const Array<String> needs = owner->GetLoadDependencies();
            bool ready = true;
            for (int n = 0; n < needs.GetSize() && ready; ++n) {
                bool answered = false;
                for (int l = 0; l < loaded.GetSize() && !answered; ++l) answered = loaded[l]->FindInterface(needs[n]);
                ready = answered;
            }
            if (!ready) continue;
            // A failing owner marks the project damaged but the others still load.
            intact &= owner->LoadFromProject(container);
            loaded.SetAt(loaded.GetSize(), pending[i]);
            progress = true;
        }
    }
    return intact;
}

bool ProjectStdImpl::OpenProject(Pointer<QVFile> file, const String& path)
{
    if (!file) file = new DiskFile;
    Pointer<MultiFile> container = new MultiFile;
    if (!container->OpenMultiFile(file, path)) {
        // The first line stays the same for every refusal; the reason follows when there is one.
        const String& reason = container->GetRefusalReason();
        if (reason.IsEmpty()) {
            Tarn::GetDebugger()->ErrorOut("Unable to open multifile %s\n", path.c_str());
        } else {
            Tarn::GetDebugger()->ErrorOut("Unable to open multifile %s\n%s\n", path.c_str(), reason.c_str());
        }
        return false;
    }
    // A missing plug-in ends the open before any owner loads, so the current contents stay as they
    // were.
    if (!CheckPluginDependencies(Pointer<QVFile>(container.Get()))) return false;
    if (!LoadOwners(Pointer<QVFile>(container.Get()))) {
        // A half-loaded project would mislead the author and could be saved over the damaged
        // file: what was read is dropped and the project is a new, empty one.
        NewProject();
        return false;
    }
    // The path changes only once every owner has loaded.
    m_path = path;
    return true;
}

bool ProjectStdImpl::WriteDependencies(Pointer<MultiFile> container, const String& temporaryPath)
{
    // The record is built as a disk file beside the temporary container, inserted as the
    // dependency element, then deleted whether or not the insertion worked.
    const String recordPath = temporaryPath + ".pluginDependencies";
    Pointer<QVFile> record = new DiskFile;
    if (!record->OpenFile(recordPath, "wb")) return false;
    // The layout CheckPluginDependencies reads: a count, then a class name and a module name for
    // each class.
    WriteInt32(record, m_usedClasses.GetSize());
    for (int i = 0; i < m_usedClasses.GetSize(); ++i) {
        WriteString(record, m_usedClasses[i]->GetName());
        WriteString(record, GetPluginManager().GetPluginModuleName(m_usedClasses[i]));
    }
    const bool inserted = record->CloseFile() && container->InsertFile(nullptr, recordPath, kDependencyElement);
    std::remove(recordPath);
    return inserted;
}

bool ProjectStdImpl::WriteParts(Pointer<MultiFile> container, Pointer<MultiFile> oldContainer,
                                const String& temporaryPath)
{
    // Emptied first, so the record lists only the classes added while the owners save.
    m_usedClasses.SetSize(0);
    Array<Pointer<OwnsFile>> owners = GetOwners();
    // The parts are collected and the container is written once at the end, so saving costs time
    // in proportion to the project's size rather than to its square.
    if (!container->BeginInsertions()) return false;
    for (int i = 0; i < owners.GetSize(); ++i) {
        // The first owner that fails stops the save; the insertions then stay uncommitted.
        if (!owners[i]->SaveToProject(container, oldContainer, temporaryPath)) return false;
    }
    return WriteDependencies(container, temporaryPath) && container->CommitInsertions();
}

bool ProjectStdImpl::SaveProject(Pointer<QVFile> file, const String& path)
{
    if (path.IsEmpty()) return false;
    Pointer<MultiFile> oldContainer;
    if (!m_path.IsEmpty()) {
        oldContainer = new MultiFile;
        // The old container is handed to every owner's SaveToProject.
        if (!oldContainer->OpenMultiFile(nullptr, m_path)) {
            Tarn::GetDebugger()->ErrorOut("Error! Unable to load old file %s\n", m_path.c_str());
            return false;
        }
    }
    const String temporaryPath = path + ".tmp";
    if (!MultiFile::CreateEmptyMultiFile(temporaryPath)) {
        Tarn::GetDebugger()->ErrorOut("ERROR! Unable to create file %s.tmp\n", path.c_str());
        return false;
    }
    Pointer<MultiFile> container = new MultiFile;
    if (!container->OpenMultiFile(file, temporaryPath)) {
        std::remove(temporaryPath);
        Tarn::GetDebugger()->ErrorOut("ERROR! Unable to open new multifile %s.tmp\n", path.c_str());
        return false;
    }
    // The temporary container becomes durable with the last rename below, in one sync of the folder.
    container->SetDurableReplacement(false);
    // An Exception* from an owner is kept as text for the message below, so both containers are
    // still closed and the temporary file removed.
    bool written = false;
    String problem;
    try {
        written = WriteParts(container, oldContainer, temporaryPath);
    } catch (Exception* e) {
        ExceptionGuard guard(e);
        problem = e->GetDescription();
    }
    if (oldContainer) oldContainer->CloseMultiFile();
    // Closing always runs, even after a failure, and a failed close also makes the save fail.
    written &= container->CloseMultiFile();
    // The file at `path` is replaced only by a complete new container, in one atomic rename.
    if (written) written = DiskFile::ReplaceFile(temporaryPath, path);
    if (!written) {
        std::remove(temporaryPath);
        Tarn::GetDebugger()->ErrorOut("Unable to save the project to %s; the file there is unchanged.\n%s\n",
                                      path.c_str(), problem.c_str());
        return false;
    }
    m_path = path;
    return true;
}
