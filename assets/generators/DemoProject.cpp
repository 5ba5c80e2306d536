// Builds the demo project through the engine itself, as an author would in the authoring tool:
// the core plug-ins are loaded from the app folder, two models made with the COB writer join the
// cast, and the time line gets their instances with key-framed motion, a light whose colour
// changes, a mouse-down script that makes the cube grow, and a frame script that loops playback.
//   MakeDemoProject APP_FOLDER       writes APP_FOLDER/demo.slv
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
#include "PluginFolder.h"
#include "PluginManager.h"
#include "Project.h"
#include "SharedObjects.h"
#include "Tarn.h"
#include "TimeLine.h"

namespace {

constexpr int kLastFrame = 60;

using Vec = std::array<float, 3>;

// A closed solid of triangles in one colour; `corners` index `vertices`.
CobWriter Solid(const std::string& name, const std::vector<Vec>& vertices,
                const std::vector<std::array<int, 3>>& triangles, float red, float green, float blue)
{
    CobPolygonObject object;
    object.id = 1;
    object.name = name;
    object.vertices = vertices;
    object.texCoords = {{0, 0}};
    for (const auto& triangle : triangles) {
        CobFace face;
        face.corners = {{triangle[0], 0}, {triangle[1], 0}, {triangle[2], 0}};
        object.faces.push_back(face);
    }
    CobMaterial material;
    material.id = 2;
    material.parentId = 1;
    material.red = red;
    material.green = green;
    material.blue = blue;
    CobWriter writer;
    writer.AddPolygonObject(object);
    writer.AddMaterial(material);
    writer.AddEnd();
    return writer;
}

CobWriter Cube()
{
    const float s = 1.0f;
    return Solid("Cube",
                 {{-s, -s, -s}, {s, -s, -s}, {s, s, -s}, {-s, s, -s}, {-s, -s, s}, {s, -s, s}, {s, s, s}, {-s, s, s}},
                 {{4, 5, 6}, {4, 6, 7}, {1, 0, 3}, {1, 3, 2}, {5, 1, 2}, {5, 2, 6},
                  {0, 4, 7}, {0, 7, 3}, {7, 6, 2}, {7, 2, 3}, {0, 1, 5}, {0, 5, 4}},
                 0.9f, 0.55f, 0.15f);
}

CobWriter Pyramid()
{
    return Solid("Pyramid", {{-1, -1, -1}, {1, -1, -1}, {1, -1, 1}, {-1, -1, 1}, {0, 1.2f, 0}},
                 {{0, 1, 2}, {0, 2, 3}, {3, 2, 4}, {2, 1, 4}, {1, 0, 4}, {0, 3, 4}}, 0.2f, 0.6f, 0.95f);
}

template <class I>
Pointer<I> Create(const char* className)
{
    return static_cast<I*>(RTTIClass::FindClass(className)->CreateObject(I::kInterfaceName));
}

bool AddModel(const std::string& path, const CobWriter& model)
{
    if (!model.Save(path)) return false;
    Pointer<CastMember> member = Create<CastMember>("CastMember3D");
    member->SetFilePath(nullptr, path.c_str());
    if (!member->LoadFromFile()) return false;
    GetSharedInterface<CastList>("Cast List")->AddCastMember(member);
    return true;
}

Pointer<Instance> AddInstance(const char* className, const char* name, const char* memberName, int track)
{
    Pointer<Instance> instance = Create<Instance>(className);
    instance->InitialiseProperties();
    if (memberName) instance->SetCastMember(GetSharedInterface<CastList>("Cast List")->FindCastMember(memberName));
    instance->SetPropertyValue("InstanceName", name);
    GetSharedInterface<TimeLine>("Time Line")->AddInstance(instance, track, 1, kLastFrame);
    return instance;
}

void Key(Instance* instance, int frame, const char* name, const char* value)
{
    InterfaceOf<AllowsKeyFrames>(instance)->AddKeyFrame(frame)->SetPropertyValue(name, value);
}

bool BuildDemo(const std::string& scratch, const std::string& output)
{
    if (!AddModel(scratch + "/Cube.cob", Cube()) || !AddModel(scratch + "/Pyramid.cob", Pyramid())) {
        std::fprintf(stderr, "MakeDemoProject: cannot write or read the demo models in %s\n", scratch.c_str());
        return false;
    }
    // Lights come first in any frame; a light in front, above and to the right.
    Pointer<Instance> light = AddInstance("Light", "Lamp", nullptr, 1);
    light->SetPropertyValue("TranslateX", "4");
    light->SetPropertyValue("TranslateY", "4");
    light->SetPropertyValue("TranslateZ", "6");
    Key(light, 20, "Blue", "0.2");
    Key(light, 40, "Red", "0.3");
    Key(light, kLastFrame, "Green", "0.3");

    // The cube swings left to right while it turns; a click on it makes it grow.
    Pointer<Instance> cube = AddInstance("Instance3D", "Cube1", "Cube", 2);
    cube->SetPropertyValue("TranslateX", "-2.5");
    cube->SetPropertyValue("RotationX", "25");
    Key(cube, 30, "TranslateX", "2.5");
    Key(cube, kLastFrame, "TranslateX", "-2.5");
    Key(cube, kLastFrame, "RotationY", "360");
    cube->SetPropertyValue("MouseDown", "Cube1.ScaleX = 1.6\nCube1.ScaleY = 1.6\nCube1.ScaleZ = 1.6");

    // The pyramid rises and falls behind it, spinning the other way.
    Pointer<Instance> pyramid = AddInstance("Instance3D", "Pyramid1", "Pyramid", 3);
    pyramid->SetPropertyValue("TranslateZ", "-3");
    pyramid->SetPropertyValue("TranslateY", "-1.5");
    Key(pyramid, 30, "TranslateY", "1.5");
    Key(pyramid, kLastFrame, "TranslateY", "-1.5");
    Key(pyramid, kLastFrame, "RotationY", "-360");

    // Leaving the last frame goes back to the first. The frame script has the last track, so every
    // other instance has seen the frame change before the jump.
    Pointer<Instance> loop = Create<Instance>("FrameScript");
    loop->InitialiseProperties();
    loop->SetPropertyValue("ExitFrame", "goto 1");
    GetSharedInterface<TimeLine>("Time Line")->AddInstance(loop, 4, kLastFrame, kLastFrame);

    if (!GetSharedInterface<Project>("Project")->SaveProject(nullptr, output.c_str())) {
        std::fprintf(stderr, "MakeDemoProject: cannot save %s\n", output.c_str());
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "Usage: MakeDemoProject APP_FOLDER\n");
        return 2;
    }
    Tarn::SetDebugger(static_cast<Debugger*>(RTTIClass::FindClass("DefaultDebugger")->CreateObject("Debugger")));
    const std::filesystem::path app = std::filesystem::absolute(argv[1]);
    const std::filesystem::path scratch = std::filesystem::temp_directory_path() / ("solvane-demo-" + std::to_string(getpid()));
    std::filesystem::create_directories(scratch);

    bool built = false;
    // Modules are loaded by their names in the app folder, as the programs load them, so the
    // project records them the same way.
    if (Tarn::LoadLibrary("libQVObject.so") && chdir(app.c_str()) == 0) {
        const Array<String> names = ListPluginFiles("Plugins/");
        for (int i = 0; i < names.GetSize(); ++i) {
            if (MayOfferPluginList(String("Plugins/") + names[i], kProjectorPluginList))
                GetPluginManager().LoadPluginFile(String("Plugins/") + names[i], kProjectorPluginList);
        }
        GetPluginManager().InitialiseStaticPlugins();
        GetPluginManager().ProcessRedirectInterfaces();
        if (GetSharedInterface<Project>("Project")) {
            built = BuildDemo(scratch.string(), (app / "demo.slv").string());
        } else {
            std::fprintf(stderr, "MakeDemoProject: no core plug-ins in %s/Plugins\n", app.c_str());
        }
    } else {
        std::fprintf(stderr, "MakeDemoProject: cannot load the model library beside the framework in %s\n", app.c_str());
    }
    GetSharedObjects().ClearPool();
    GetPluginManager().UnloadAllPlugins();
    Tarn::CleanUp();
    std::filesystem::remove_all(scratch);
    return built ? 0 : 1;
}
