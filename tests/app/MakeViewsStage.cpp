// Builds the stage of the views' end-to-end test through the engine's own plug-ins, as an author
// would: two models made with the COB writer, their instances, a light, a key frame and a
// mouse-down script.
//   MakeViewsStage APP_FOLDER OUTPUT.slv
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "AllowsKeyFrames.h"
#include "CastMember.h"
#include "CobWriter.h"
#include "Instance.h"
#include "KeyFrame.h"
#include "PluginFolder.h"
#include "PluginManager.h"
#include "Project.h"
#include "SharedObjects.h"
#include "Tarn.h"
#include "TimeLine.h"

namespace {

// A warm cube and a cool pyramid, told apart in any picture by their colours.
CobWriter Cube()
{
    return SolidModel(
        "Cube", {{-1, -1, -1}, {1, -1, -1}, {1, 1, -1}, {-1, 1, -1}, {-1, -1, 1}, {1, -1, 1}, {1, 1, 1}, {-1, 1, 1}},
        {{4, 5, 6},
         {4, 6, 7},
         {1, 0, 3},
         {1, 3, 2},
         {5, 1, 2},
         {5, 2, 6},
         {0, 4, 7},
         {0, 7, 3},
         {7, 6, 2},
         {7, 2, 3},
         {0, 1, 5},
         {0, 5, 4}},
        1.0f, 0.5f, 0.1f);
}

CobWriter Pyramid()
{
    return SolidModel("Pyramid", {{-1, -1, -1}, {1, -1, -1}, {1, -1, 1}, {-1, -1, 1}, {0, 1, 0}},
                      {{0, 1, 2}, {0, 2, 3}, {3, 2, 4}, {2, 1, 4}, {1, 0, 4}, {0, 3, 4}}, 0.1f, 0.5f, 1.0f);
}

template <class I>
Pointer<I> Create(const char* className)
{
    return static_cast<I*>(RTTIClass::FindClass(className)->CreateObject(I::kInterfaceName));
}

Pointer<Instance> AddInstance(const char* className, const char* name, const char* member, int track)
{
    Pointer<Instance> instance = Create<Instance>(className);
    instance->InitialiseProperties();
    if (member) instance->SetCastMember(GetSharedInterface<CastList>(kCastListName)->FindCastMember(member));
    instance->SetPropertyValue("InstanceName", name);
    GetSharedInterface<TimeLine>(kTimeLineName)->AddInstance(instance, track, 1, 200);
    return instance;
}

// The stage: a still cube at x = -2 that grows when clicked, a pyramid at z = -3 that rises while
// playing, and a light far up, right and in front, out of every view.
bool BuildProject(const std::string& folder, const String& path)
{
    for (const auto& [name, writer] : {std::pair{"Cube", Cube()}, std::pair{"Pyramid", Pyramid()}}) {
        const std::string file = folder + "/" + name + ".cob";
        if (!writer.Save(file)) return false;
        Pointer<CastMember> member = Create<CastMember>("CastMember3D");
        member->SetFilePath(nullptr, file.c_str());
        if (!member->LoadFromFile()) return false;
        GetSharedInterface<CastList>(kCastListName)->AddCastMember(member);
    }
    Pointer<Instance> light = AddInstance("Light", "Lamp", nullptr, 1);
    light->SetPropertyValue("TranslateX", "30");
    light->SetPropertyValue("TranslateY", "30");
    light->SetPropertyValue("TranslateZ", "30");
    Pointer<Instance> cube = AddInstance("Instance3D", "Cube1", "Cube", 2);
    cube->SetPropertyValue("TranslateX", "-2");
    cube->SetPropertyValue("MouseDown", "Cube1.ScaleX = 1.5\nCube1.ScaleY = 1.5");
    Pointer<Instance> pyramid = AddInstance("Instance3D", "Pyramid1", "Pyramid", 3);
    pyramid->SetPropertyValue("TranslateZ", "-3");
    InterfaceOf<AllowsKeyFrames>(pyramid)->AddKeyFrame(200)->SetPropertyValue("TranslateY", "6");
    return GetSharedInterface<Project>(kProjectName)->SaveProject(nullptr, path);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "Usage: MakeViewsStage APP_FOLDER OUTPUT.slv\n");
        return 2;
    }
    Tarn::SetDebugger(static_cast<Debugger*>(RTTIClass::FindClass("DefaultDebugger")->CreateObject("Debugger")));
    const std::filesystem::path output = std::filesystem::absolute(argv[2]);
    const std::filesystem::path scratch =
        std::filesystem::temp_directory_path() / ("solvane-stage-" + std::to_string(getpid()));
    std::filesystem::create_directories(scratch);
    bool built = false;
    if (Tarn::LoadLibrary("libQVObject.so") && chdir(argv[1]) == 0) {
        LoadPluginFolder("Plugins/", kProjectorPluginList);
        built = GetSharedInterface<Project>(kProjectName) && BuildProject(scratch.string(), output.c_str());
    }
    if (!built) std::fprintf(stderr, "MakeViewsStage: cannot build %s\n", output.c_str());
    GetSharedObjects().ClearPool();
    GetPluginManager().UnloadAllPlugins();
    Tarn::CleanUp();
    std::filesystem::remove_all(scratch);
    return built ? 0 : 1;
}
