// Builds a project holding one model through the engine's own plug-ins, as an author would: the
// COB file becomes a 3D member, shown by one instance turned to show three of its sides, lit by a
// light in front of it. With --resave it opens a project and saves it under another name, as an
// author's Open and Save As do.
//   MakeModelStage APP_FOLDER MODEL.cob OUTPUT.slv [SCALE]
//   MakeModelStage APP_FOLDER --resave PROJECT.slv OUTPUT.slv
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "CastMember.h"
#include "Instance.h"
#include "PluginFolder.h"
#include "PluginManager.h"
#include "Project.h"
#include "SharedObjects.h"
#include "Tarn.h"
#include "TimeLine.h"

namespace {

template <class I>
Pointer<I> Create(const char* className)
{
    return static_cast<I*>(RTTIClass::FindClass(className)->CreateObject(I::kInterfaceName));
}

Pointer<Instance> AddInstance(const char* className, const char* name, Pointer<CastMember> member, int track)
{
    Pointer<Instance> instance = Create<Instance>(className);
    instance->InitialiseProperties();
    if (member) instance->SetCastMember(member);
    instance->SetPropertyValue("InstanceName", name);
    GetSharedInterface<TimeLine>(kTimeLineName)->AddInstance(instance, track, 1, 30);
    return instance;
}

bool BuildProject(const char* model, const String& path, const char* scale)
{
    Pointer<CastMember> member = Create<CastMember>("CastMember3D");
    member->SetFilePath(nullptr, model);
    if (!member->LoadFromFile()) return false;
    GetSharedInterface<CastList>(kCastListName)->AddCastMember(member);
    Pointer<Instance> light = AddInstance("Light", "Lamp", nullptr, 1);
    light->SetPropertyValue("TranslateY", "10");
    light->SetPropertyValue("TranslateZ", "30");
    Pointer<Instance> shown = AddInstance("Instance3D", "Model1", member, 2);
    shown->SetPropertyValue("RotationX", "25");
    shown->SetPropertyValue("RotationY", "35");
    for (const char* axis : {"ScaleX", "ScaleY", "ScaleZ"}) shown->SetPropertyValue(axis, scale);
    return GetSharedInterface<Project>(kProjectName)->SaveProject(nullptr, path);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 4 && argc != 5) {
        std::fprintf(stderr,
                     "Usage: MakeModelStage APP_FOLDER MODEL.cob OUTPUT.slv [SCALE]\n"
                     "       MakeModelStage APP_FOLDER --resave PROJECT.slv OUTPUT.slv\n");
        return 2;
    }
    Tarn::SetDebugger(static_cast<Debugger*>(RTTIClass::FindClass("DefaultDebugger")->CreateObject("Debugger")));
    const bool resave = std::string(argv[2]) == "--resave";
    const std::string input = std::filesystem::absolute(argv[resave ? 3 : 2]).string();
    const std::filesystem::path output = std::filesystem::absolute(argv[resave ? 4 : 3]);
    bool built = false;
    if (Tarn::LoadLibrary("libQVObject.so") && chdir(argv[1]) == 0) {
        LoadPluginFolder("Plugins/", kProjectorPluginList);
        Pointer<Project> project = GetSharedInterface<Project>(kProjectName);
        if (resave) {
            built = project && project->OpenProject(nullptr, input.c_str()) &&
                    project->SaveProject(nullptr, output.c_str());
        } else {
            built = project && BuildProject(input.c_str(), output.c_str(), argc == 5 ? argv[4] : "1");
        }
    }
    if (!built) std::fprintf(stderr, "MakeModelStage: cannot build %s\n", output.c_str());
    GetSharedObjects().ClearPool();
    GetPluginManager().UnloadAllPlugins();
    Tarn::CleanUp();
    return built ? 0 : 1;
}
