// The plug-in modules of a folder in the order programs load them, and the one way programs load
// such a folder.
#pragma once

#include "PluginManager.h"
#include "TarnArray.h"
#include "TarnString.h"

// Both plug-in lists: what the authoring program loads.
inline constexpr int kEveryPluginList = kAuthoringPluginList | kProjectorPluginList;

// The file names (without folder) of the regular files ending in ".so" in `folder`, ordered by
// name byte for byte, except that a module comes after every module of the same folder that it
// links against, so the classes it builds on are registered and initialised first. Modules that
// link against each other in a circle keep their name order. A missing folder gives no names.
TARN_EXPORT Array<String> ListPluginFiles(const String& folder);

// Whether the module file at `path` can export one of the plug-in lists `listFlags` asks for
// (bits as for LoadPluginFile), judged from its file without loading it. Programs that need only
// some lists skip the other modules: loading one runs its start-up code and pulls in everything it
// links against (the authoring module brings the whole user-interface toolkit) only to unload it.
TARN_EXPORT bool MayOfferPluginList(const String& path, int listFlags);

// What LoadPluginFolder tells a program that shows its progress; every step is optional.
class TARN_EXPORT PluginFolderProgress {
  public:
    virtual ~PluginFolderProgress() = default;
    // Before the module `fileName` (without folder) is loaded.
    virtual void LoadingModule(const String& fileName) { (void)fileName; }
    // Before the singletons are initialised, and before the interfaces are redirected.
    virtual void InitialisingSingletons() {}
    virtual void RedirectingInterfaces() {}
};

// Loads a plug-in folder as every program does: each module of ListPluginFiles(folder) is loaded
// with `listFlags` by the name `folder` + file name (the plug-in manager reports a module that
// fails), then the singletons are initialised and the interfaces redirected, once each. When
// `listFlags` asks for only some of the lists, a module that cannot offer them (MayOfferPluginList)
// is skipped without being loaded. `folder` ends in "/"; given relative, it is taken from the
// current folder, and an empty one is the current folder itself, its modules named by their bare
// file names. Returns the number of modules that loaded.
TARN_EXPORT int LoadPluginFolder(const String& folder, int listFlags, PluginFolderProgress* progress = nullptr);
