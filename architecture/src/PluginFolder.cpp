#include "PluginFolder.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "ElfNeeded.h"
#include "PluginManager.h"
#include "PluginModule.h"

namespace {

bool IsPluginFileName(const std::string& name)
{
    constexpr std::string_view kExtension = ".so";
    return name.size() > kExtension.size() && name.ends_with(kExtension);
}

std::vector<std::string> PluginFileNamesByName(const std::filesystem::path& folder)
{
    std::vector<std::string> names;
    std::error_code error;
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        std::error_code typeError;
        const std::string name = it->path().filename().string();
        if (IsPluginFileName(name) && it->is_regular_file(typeError)) names.push_back(name);
    }
    std::sort(names.begin(), names.end(),
              [](const std::string& a, const std::string& b) { return String(a.c_str()).Compare(b.c_str()) < 0; });
    return names;
}

// For each module, the indices of the other modules of the folder it links against. The loader
// records a library by its file name (or its soname, which our modules set to the file name).
std::vector<std::vector<size_t>> LinkedModules(const std::filesystem::path& folder,
                                               const std::vector<std::string>& names)
{
    std::vector<std::vector<size_t>> linked(names.size());
    for (size_t i = 0; i < names.size(); ++i) {
        const Array<String> needed = ReadNeededLibraries((folder / names[i]).c_str());
        for (int n = 0; n < needed.GetSize(); ++n) {
            const std::string neededName = std::filesystem::path(needed[n].c_str()).filename().string();
            for (size_t j = 0; j < names.size(); ++j) {
                if (j != i && names[j] == neededName) linked[i].push_back(j);
            }
        }
    }
    return linked;
}

}  // namespace

Array<String> ListPluginFiles(const String& folder)
{
    const std::filesystem::path folderPath(folder.c_str());
    const std::vector<std::string> names = PluginFileNamesByName(folderPath);
    const std::vector<std::vector<size_t>> linked = LinkedModules(folderPath, names);

    // Each step takes the first module by name whose linked modules are all placed; when none is
    // ready, the rest link in a circle and the first remaining one by name goes next.
    Array<String> order;
    std::vector<bool> placed(names.size(), false);
    for (size_t step = 0; step < names.size(); ++step) {
        size_t next = names.size();
        for (size_t i = 0; i < names.size() && next == names.size(); ++i) {
            if (placed[i]) continue;
            const bool ready = std::all_of(linked[i].begin(), linked[i].end(), [&](size_t j) { return placed[j]; });
            if (ready) next = i;
        }
        if (next == names.size()) next = std::find(placed.begin(), placed.end(), false) - placed.begin();
        placed[next] = true;
        order.Add(String(names[next].c_str()));
    }
    return order;
}

bool MayOfferPluginList(const String& path, int listFlags)
{
    return ((listFlags & kAuthoringPluginList) && MayDefineDynamicSymbol(path, kAuthoringPluginListFunction)) ||
           ((listFlags & kProjectorPluginList) && MayDefineDynamicSymbol(path, kProjectorPluginListFunction));
}

int LoadPluginFolder(const String& folder, int listFlags, PluginFolderProgress* progress)
{
    const Array<String> names = ListPluginFiles(folder.IsEmpty() ? String("./") : folder);
    const bool everyList = (listFlags & kEveryPluginList) == kEveryPluginList;
    int loaded = 0;
    for (int i = 0; i < names.GetSize(); ++i) {
        const String path = folder + names[i];
        // A program that needs only some lists does not even load a module that cannot offer them:
        // loading runs its start-up code. One that needs every list tries every file, so that the
        // manager reports each one that is no plug-in module.
        if (!everyList && !MayOfferPluginList(path, listFlags)) continue;
        if (progress) progress->LoadingModule(names[i]);
        if (GetPluginManager().LoadPluginFile(path, listFlags)) ++loaded;
    }
    if (progress) progress->InitialisingSingletons();
    GetPluginManager().InitialiseStaticPlugins();
    if (progress) progress->RedirectingInterfaces();
    GetPluginManager().ProcessRedirectInterfaces();
    return loaded;
}
