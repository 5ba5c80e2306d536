/*
 * Implements the process's one plug-in manager. LoadPluginFile opens a module and calls only the
 * list functions that module itself defines; for each listed class LoadPluginList creates the
 * singleton if the class is one and records the class if it answers BasePlugin, publishing shared
 * objects and registering redirectors as they appear. InitialiseStaticPlugins then initialises
 * singletons in creation order, recursing into dependencies, with m_initStack catching circles and
 * m_initialisedNames stopping repeats. ProcessRedirectInterfaces shows every recorded class to
 * every redirector, and UnloadAllPlugins uninitialises and releases every object before it closes
 * the modules whose code destroys them.
 */
#include "PluginManager.h"

#include <dlfcn.h>
#include <link.h>

#include <cstring>
#include <string>

#include "DependencyExceptions.h"
#include "PluginModule.h"
#include "ReleaseAll.h"
#include "SharedObjects.h"
#include "Tarn.h"
#include "TarnException.h"
#include "TarnFormat.h"

namespace {

// The text is passed as a "%s" argument, so a percent sign in a file or class name is printed
// rather than read as a format; with no debugger the message is dropped.
void Print(const String& text)
{
    const CTPointer<Debugger> debugger = Tarn::GetDebugger();
    if (debugger) debugger->Print("%s", text.c_str());
}

void Notice(const String& text)
{
    const CTPointer<Debugger> debugger = Tarn::GetDebugger();
    if (debugger) debugger->Notice("%s", text.c_str());
}

void ErrorOut(const String& text)
{
    const CTPointer<Debugger> debugger = Tarn::GetDebugger();
    if (debugger) debugger->ErrorOut("%s", text.c_str());
}

String ClassNameOf(const RTTI* object)
{
    return object->GetClass()->GetName();
}

// A bare file name is looked for in the current folder, where programs run their plug-in folder
// from; the dynamic loader alone would search only the system's library paths for it.
void* OpenPluginModule(const String& fileName)
{
    // A name holding any slash, relative or absolute, goes to the loader unchanged; "Text.so" is
    // opened as "./Text.so".
    if (std::strchr(fileName, '/')) return TarnOpenModule(fileName);
    return TarnOpenModule(String("./") + fileName);
}

// A list function that the module itself defines. The loader also answers names from the
// libraries a module links against, so a module built on another plug-in module would otherwise
// hand out that module's list as its own and have its classes created a second time.
PluginListFunction FindOwnListFunction(void* hModule, const char* name)
{
    void* symbol = TarnModuleSymbol(hModule, name);
    if (!symbol) return nullptr;
    link_map* module = nullptr;
    link_map* owner = nullptr;
    Dl_info info;
    // The symbol is accepted only when the link map of the object that contains it is the module's
    // own map; failing either lookup counts as no list.
    if (dlinfo(hModule, RTLD_DI_LINKMAP, &module) != 0) return nullptr;
    if (!dladdr1(symbol, &info, reinterpret_cast<void**>(&owner), RTLD_DL_LINKMAP) || owner != module) return nullptr;
    return reinterpret_cast<PluginListFunction>(symbol);
}

}  // namespace

bool IsLoadedPluginModule(const String& path, int listFlags)
{
    // RTLD_NOLOAD finds a module only if it is already loaded, and loads nothing otherwise.
    void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD);
    // Not loaded in this process: nothing was opened, so nothing is closed.
    if (!module) return false;
    const bool offers =
        ((listFlags & kAuthoringPluginList) && FindOwnListFunction(module, kAuthoringPluginListFunction)) ||
        ((listFlags & kProjectorPluginList) && FindOwnListFunction(module, kProjectorPluginListFunction));
    // Drops only the reference this call's dlopen added; the module stays loaded.
    dlclose(module);
    return offers;
}

PluginManager& GetPluginManager()
{
    // Built on the first call; the private constructor is reachable only through this friend.
    static PluginManager manager;
    return manager;
}

bool PluginManager::LoadPluginFile(const String& fileName, int listFlags)
{
    Print(Format("Loading plugin file %s...\n", fileName.c_str()));
    Pointer<PluginToModuleMap> map = new PluginToModuleMap(OpenPluginModule(fileName), fileName);
    if (!map->m_hModule) {
        // Fetched before any message is written, and shown as a notice after the error.
        const String reason = TarnModuleError();
        ErrorOut(
            Format("%s is not a valid DLL file!\n Either that, or it depends on another plugin that is not "
                   "available.\n",
                   fileName.c_str()));
        Notice(reason + "\n");
        return false;
    }

    // A list not asked for is never looked up, so a module offering only that list is treated
    // below as having none.
    const PluginListFunction authoringList = (listFlags & kAuthoringPluginList)
                                                 ? FindOwnListFunction(map->m_hModule, kAuthoringPluginListFunction)
                                                 : nullptr;
    const PluginListFunction projectorList = (listFlags & kProjectorPluginList)
                                                 ? FindOwnListFunction(map->m_hModule, kProjectorPluginListFunction)
                                                 : nullptr;
    if (!authoringList && !projectorList) {
        Notice(Format("%s does not contain the necessary Solvane plugin lists!\n", fileName.c_str()));
        TarnCloseModule(map->m_hModule);
        return false;
    }

    // Counted first so the test below can tell whether this module created any singleton.
    const int singletonsBefore = m_staticPlugins.GetSize();
    // Authoring before projector: the authoring classes come first in m_classes and so reach
    // redirectors first.
    if (authoringList) LoadPluginList(authoringList(), map);
    if (projectorList) LoadPluginList(projectorList(), map);

    // A singleton whose class forgot to answer "BasePlugin" is recorded nowhere, yet it lives:
    // its code must stay loaded.
    if (map->m_classes.GetSize() == 0 && m_staticPlugins.GetSize() == singletonsBefore) {
        Notice(Format("%s does not contain relevant plugins!\n", fileName.c_str()));
        TarnCloseModule(map->m_hModule);
        // True because the module loaded and offered a requested list; it simply gave nothing
        // worth keeping, so it is not recorded.
        return true;
    }
    Print(Format("Loaded plugins from %s\n", fileName.c_str()));
    // Only recorded modules are closed by UnloadAllPlugins.
    m_modules.Add(map);
    return true;
}

void PluginManager::LoadPluginList(const char* list, Pointer<PluginToModuleMap> map)
{
    // Our own copy: the module's text is only read.
    const std::string text = list ? list : "";
    std::string::size_type start = 0;
    // Each name is the text up to a line feed: "A\nB\nC" yields A and B, never C.
    for (std::string::size_type end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
        const String className(text.substr(start, end - start).c_str());
        Print(Format("Trying plugin class %s...\n", className.c_str()));
        try {
            // A name that is no class reaches the catch below, so it skips only itself and the
            // list goes on.
            const RTTIClass* cls = RTTIClass::FindClass(className);
            // The singleton is created before its class is recorded; a class that is a singleton
            // but not BasePlugin still gets its instance.
            if (cls->ImplementsInterface(StaticInstancePlugin::kInterfaceName)) {
                Print(Format("Creating static instance plugin %s...\n", className.c_str()));
                CreateStaticInstancePlugin(cls);
            }
            if (cls->ImplementsInterface(BasePlugin::kInterfaceName)) {
                Print(Format("Registering plugin class %s...\n", className.c_str()));
                map->m_classes.Add(cls);
            }
        } catch (ClassNotFoundException* e) {
            const ExceptionGuard guard(e);
            ErrorOut(e->GetDescription());
        }
    }
}

Pointer<StaticInstancePlugin> PluginManager::CreateStaticInstancePlugin(const RTTIClass* cls)
{
    Pointer<StaticInstancePlugin> plugin =
        static_cast<StaticInstancePlugin*>(cls->CreateObject(StaticInstancePlugin::kInterfaceName));
    // A null object is neither kept, published nor registered.
    if (!plugin) return plugin;
    m_staticPlugins.Add(plugin);
    // Published and registered at creation, before any Initialise runs.
    HandleIfSharedObject(plugin);
    HandleIfRedirectInterfaces(plugin);
    return plugin;
}

void PluginManager::HandleIfSharedObject(Pointer<BasePlugin> plugin)
{
    SharedObject* shared = InterfaceOf<SharedObject>(plugin);
    if (shared) GetSharedObjects().AddObject(shared);
}

void PluginManager::HandleIfRedirectInterfaces(Pointer<BasePlugin> plugin)
{
    RedirectInterfaces* redirector = InterfaceOf<RedirectInterfaces>(plugin);
    if (redirector) RegisterRedirectInterfaces(redirector);
}

void PluginManager::RegisterRedirectInterfaces(Pointer<RedirectInterfaces> redirector)
{
    // Kept in registration order, the order ProcessRedirectInterfaces calls them in.
    m_redirectors.Add(redirector);
}

void PluginManager::InitialiseStaticPlugins()
{
    // Creation order decides who goes first among independent singletons; when A depends on B, B
    // is initialised inside A's turn and returns at once on its own.
    for (int i = 0; i < m_staticPlugins.GetSize(); ++i) {
        const Pointer<StaticInstancePlugin> plugin = m_staticPlugins[i];
        const String className = ClassNameOf(plugin);
        Print(Format("Initialising static instance plugin %s...\n", className.c_str()));
        try {
            if (!InitialiseStaticPlugin(plugin))
                ErrorOut(Format("Unable to initialise plugin : %s\n", className.c_str()));
        } catch (RecursiveDependencyException* e) {
            const ExceptionGuard guard(e);
            ErrorOut(e->GetDescription());
        }
    }
    // Emptied once every singleton has had its turn, so a later call starts with nothing under
    // way.
    m_initStack.SetSize(0);
}

bool PluginManager::InitialiseStaticPlugin(Pointer<StaticInstancePlugin> plugin)
{
    const String className = ClassNameOf(plugin);
    // Keyed by class name, so a second singleton of an already initialised class counts as done.
    if (m_initialisedNames.Find(className) >= 0) return true;
    // Meeting a singleton already under way means its dependencies led back to it: with A needing
    // B and B needing A, the stack is [A, B] when A is asked for again, and this throws.
    if (m_initStack.Find(plugin) >= 0) throw new RecursiveDependencyException(plugin, m_initStack);
    try {
        m_initStack.Add(plugin);
        InitialiseDependencies(plugin);
        plugin->Initialise();
        m_initialisedNames.Add(className);
        m_initStack.RemoveAll(plugin);
    } catch (DependencyNotFoundException* e) {
        const ExceptionGuard guard(e);
        ErrorOut(e->GetDescription());
        // Left on the stack, the plug-in would look like a dependency circle to everyone who asks
        // for it later, and they would be abandoned even with another provider at hand.
        m_initStack.RemoveAll(plugin);
        // Returned to a dependent's search, this lets the next candidate be tried.
        return false;
    }
    return true;
}

void PluginManager::InitialiseDependencies(Pointer<StaticInstancePlugin> plugin)
{
    // Each dependency names an interface or a class, matched through FindInterface.
    const Array<String> dependencies = plugin->GetDependencies();
    for (int d = 0; d < dependencies.GetSize(); ++d) {
        // The first singleton that answers the name and can be initialised provides it.
        bool provided = false;
        for (int i = 0; i < m_staticPlugins.GetSize() && !provided; ++i) {
            const Pointer<StaticInstancePlugin> candidate = m_staticPlugins[i];
            // A candidate that answers but fails to initialise does not end the search; the next
            // one in creation order is tried.
            provided = candidate->FindInterface(dependencies[d]) && InitialiseStaticPlugin(candidate);
        }
        // Dependencies already initialised for this plug-in stay initialised.
        if (!provided) throw new DependencyNotFoundException(ClassNameOf(plugin), dependencies[d]);
    }
}

Pointer<BasePlugin> PluginManager::CreateDynamicPlugin(const String& className)
{
    const RTTIClass* cls = nullptr;
    try {
        cls = RTTIClass::FindClass(className);
    } catch (ClassNotFoundException* e) {
        const ExceptionGuard guard(e);
        ErrorOut(e->GetDescription());
        // An unknown class name gives null after the report.
        return nullptr;
    }
    // Singletons are made only from module lists, never on request.
    if (cls->ImplementsInterface(StaticInstancePlugin::kInterfaceName)) {
        ErrorOut(Format("Unable to create dynamic plugin. Class %s implements StaticInstancePlugin interface\n",
                        className.c_str()));
        return nullptr;
    }
    Pointer<BasePlugin> plugin = static_cast<BasePlugin*>(cls->CreateObject(BasePlugin::kInterfaceName));
    if (plugin) {
        // A redirector created here sees classes only from the next ProcessRedirectInterfaces
        // call.
        HandleIfSharedObject(plugin);
        HandleIfRedirectInterfaces(plugin);
    }
    return plugin;
}

void PluginManager::ProcessRedirectInterfaces()
{
    // Redirectors registered while this runs wait for the next call.
    const int redirectorCount = m_redirectors.GetSize();
    // Each redirector sees every class of every module before the next redirector starts: two
    // redirectors and three classes give six calls.
    for (int r = 0; r < redirectorCount; ++r) {
        const Pointer<RedirectInterfaces> redirector = m_redirectors[r];
        Print(Format("Redirecting to %s...\n", ClassNameOf(redirector).c_str()));
        for (int m = 0; m < m_modules.GetSize(); ++m) {
            const Pointer<PluginToModuleMap> map = m_modules[m];
            for (int c = 0; c < map->m_classes.GetSize(); ++c) redirector->RedirectClass(map->m_classes[c]);
        }
    }
}

String PluginManager::GetPluginModuleName(const RTTIClass* cls)
{
    for (int m = 0; m < m_modules.GetSize(); ++m) {
        // The first module in load order that listed the class gives the name.
        if (m_modules[m]->m_classes.Find(cls) < 0) continue;
        const String& moduleName = m_modules[m]->m_moduleName;
        // The cut is at the first slash or backslash: "plugins/Text.so" gives "Text.so",
        // "./plugins/Text.so" gives "plugins/Text.so", and a name without one comes back whole.
        const char* separator = std::strpbrk(moduleName, "\\/");
        return separator ? String(separator + 1) : moduleName;
    }
    return String();
}

void PluginManager::UnloadAllPlugins()
{
    for (int i = 0; i < m_staticPlugins.GetSize(); ++i) {
        const Pointer<StaticInstancePlugin> plugin = m_staticPlugins[i];
        // All are uninitialised before any is released.
        plugin->Uninitialise();
    }
    // Every plug-in object goes now, while the code that destroys it is still loaded.
    ReleaseAll(m_staticPlugins);
    // Redirectors that are also singletons were released with them above.
    ReleaseAll(m_redirectors);
    for (int m = 0; m < m_modules.GetSize(); ++m) {
        // Closed in load order only after every object they hold code for is gone.
        TarnCloseModule(m_modules[m]->m_hModule);
        m_modules[m]->m_hModule = nullptr;
    }
    m_modules.SetSize(0);
}
