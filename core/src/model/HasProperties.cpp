/*
 * Gives an object a list of property holders and routes property access and persistence through
 * them. Lookups ask each holder in turn. The file form is a count followed, for each holder, by
 * its class name and that holder's own data, which LoadFromFile reads back by creating each class
 * through the plug-in manager.
 */
#include "HasProperties.h"

#include "FieldIO.h"
#include "PluginManager.h"
#include "Project.h"
#include "SharedObjects.h"

HasProperties::HasProperties(const HasProperties& other) : BaseObject(), Persistent(), m_holders(other.m_holders) {}

HasProperties& HasProperties::operator=(const HasProperties& other)
{
    m_holders = other.m_holders;
    return *this;
}

bool HasProperties::GetPropertyValue(const String& name, String& value)
{
    // The first non-null holder that answers the name wins, so a later holder with the same name
    // is never reached.
    for (int i = 0; i < m_holders.GetSize(); ++i) {
        if (m_holders[i] && m_holders[i]->GetPropertyValue(name, value)) return true;
    }
    return false;
}

bool HasProperties::SetPropertyValue(const String& name, const String& value)
{
    for (int i = 0; i < m_holders.GetSize(); ++i) {
        if (m_holders[i] && m_holders[i]->SetPropertyValue(name, value)) return true;
    }
    return false;
}

void HasProperties::AddHoldersOf(const Array<const RTTIClass*>& classes, const char* marker)
{
    for (int i = 0; i < classes.GetSize(); ++i) {
        // A null marker takes every class; otherwise only classes implementing that interface get
        // a holder.
        if (marker && !classes[i]->ImplementsInterface(marker)) continue;
        Pointer<PropertyHolder> holder = static_cast<PropertyHolder*>(classes[i]->CreateObject("PropertyHolder"));
        if (holder) m_holders.Add(holder);
    }
}

void HasProperties::WriteToFile(Pointer<QVFile> file)
{
    // Null holders are removed so none is counted or written.
    m_holders.RemoveAll(Pointer<PropertyHolder>());
    WriteHolderList(file, m_holders);
}

void HasProperties::WriteHolderList(Pointer<QVFile> file, const Array<Pointer<PropertyHolder>>& holders)
{
    WriteInt32(file, holders.GetSize());
    Pointer<Project> project = GetSharedInterface<Project>(kProjectName);
    for (int i = 0; i < holders.GetSize(); ++i) {
        Persistent* persistent = InterfaceOf<Persistent>(holders[i]);
        if (!persistent) {
            // A holder that cannot persist is written as an empty class name with no data, and
            // LoadFromFile skips such entries.
            WriteString(file, "");
            continue;
        }
        // Each written holder's class is recorded as a plug-in dependency of the project.
        if (project) project->AddPluginDependency(holders[i]->GetClass());
        WriteString(file, holders[i]->GetClass()->GetName());
        persistent->WriteToFile(file);
    }
}

void HasProperties::LoadFromFile(Pointer<QVFile> file)
{
    m_holders.SetSize(0);
    // Every entry takes at least its two-byte class name.
    const int count = ReadRecordCount(file, 2);
    for (int i = 0; i < count; ++i) {
        String className;
        ReadString(file, className);
        if (className.IsEmpty()) continue;
        Pointer<BasePlugin> plugin = GetPluginManager().CreateDynamicPlugin(className);
        Persistent* persistent = InterfaceOf<Persistent>(plugin);
        PropertyHolder* holder = InterfaceOf<PropertyHolder>(plugin);
        // The length of an unknown holder's record is unknown too, so nothing after it can be read.
        if (!persistent || !holder) throw new Exception("Unknown property holder class '%s'", className.c_str());
        persistent->LoadFromFile(file);
        m_holders.Add(Pointer<PropertyHolder>(holder));
    }
}
