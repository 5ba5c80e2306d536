// The one plug-in manager of the process: loads plug-in modules and their class lists, creates and
// initialises the singletons in dependency order, shows every plug-in class to the redirectors,
// creates other plug-ins on request and unloads everything at shut-down.
//
// Applications call LoadPluginFile for every module (ListPluginFiles gives the order), then
// InitialiseStaticPlugins and ProcessRedirectInterfaces once each; CreateDynamicPlugin any time
// after. At shut-down: GetSharedObjects().ClearPool(), then UnloadAllPlugins().
#pragma once

#include "PluginInterfaces.h"

// Bits of LoadPluginFile's listFlags.
enum PluginListFlags {
    kAuthoringPluginList = 1,
    kProjectorPluginList = 2,
};

// What one loaded module file provided: its handle, its name as given, and its plug-in classes.
class TARN_EXPORT PluginToModuleMap : public virtual BaseObject {
  public:
    PluginToModuleMap(void* hModule, const String& moduleName) : m_hModule(hModule), m_moduleName(moduleName) {}

    void* m_hModule;
    String m_moduleName;
    Array<const RTTIClass*> m_classes;  // the module's classes answering "BasePlugin", in list order
};

class TARN_EXPORT PluginManager {
  public:
    // Loads one module and the lists listFlags asks for; a name without a folder is looked for in
    // the current folder. False when the file cannot be loaded or has none of the requested list
    // functions; true otherwise, even when it offered no plug-in.
    bool LoadPluginFile(const String& fileName, int listFlags);
    // Initialises every singleton created so far, each after its dependencies; failures are
    // reported and the others go on. Singletons initialised before are not initialised again.
    void InitialiseStaticPlugins();
    // Shows every recorded plug-in class to every redirector, in load and list order.
    void ProcessRedirectInterfaces();
    // A new object of a registered plug-in class that is not a singleton, or null.
    Pointer<BasePlugin> CreateDynamicPlugin(const String& className);
    void RegisterRedirectInterfaces(Pointer<RedirectInterfaces> redirector);
    // The file name of the module that listed `cls`: the text after the first path separator of
    // the name it was loaded by. Empty when no module listed it.
    String GetPluginModuleName(const RTTIClass* cls);
    // Uninitialises every singleton, lets go of them and the redirectors, then unloads the modules.
    void UnloadAllPlugins();

  private:
    friend PluginManager& GetPluginManager();
    PluginManager() = default;
    PluginManager(const PluginManager&) = delete;
    PluginManager& operator=(const PluginManager&) = delete;

    void LoadPluginList(const char* list, Pointer<PluginToModuleMap> map);
    Pointer<StaticInstancePlugin> CreateStaticInstancePlugin(const RTTIClass* cls);
    void HandleIfSharedObject(Pointer<BasePlugin> plugin);
    void HandleIfRedirectInterfaces(Pointer<BasePlugin> plugin);
    bool InitialiseStaticPlugin(Pointer<StaticInstancePlugin> plugin);
    void InitialiseDependencies(Pointer<StaticInstancePlugin> plugin);

    Array<Pointer<StaticInstancePlugin>> m_staticPlugins;  // in creation order
    Array<Pointer<RedirectInterfaces>> m_redirectors;      // in order of discovery
    Array<Pointer<PluginToModuleMap>> m_modules;           // modules that provided a plug-in, in load order
    Array<String> m_initialisedNames;                      // class names of initialised singletons
    Array<Pointer<StaticInstancePlugin>> m_initStack;      // initialisations under way, outermost first
};

TARN_EXPORT PluginManager& GetPluginManager();

// Whether the module file at `path` is loaded in this process and itself defines one of the lists
// `listFlags` asks for; a list it only reaches through a module it links against does not count.
TARN_EXPORT bool IsLoadedPluginModule(const String& path, int listFlags);
