// Builds the demo project through the engine itself, as an author would in the authoring tool:
// the core plug-ins are loaded from the app folder, two models made with the COB writer and a
// chime sound made here join the cast, and the time line gets their instances with key-framed
// motion, a light whose colour changes, a mouse-down script that makes the cube grow, the sound
// following the swinging cube, a title whose transparency frame scripts change, and a frame
// script that loops playback. A second copy adds a frame script to every frame, for measuring what
// scripts cost while playing.
//   MakeDemoProject APP_FOLDER       writes APP_FOLDER/demo.slv and APP_FOLDER/demo-frame-scripts.slv
#include <unistd.h>

#include <array>
#include <cmath>
#include <cstdint>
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
#include "TarnException.h"
#include "TimeLine.h"

namespace {

constexpr int kLastFrame = 60;

CobWriter Cube()
{
    const float s = 1.0f;
    return SolidModel(
        "Cube", {{-s, -s, -s}, {s, -s, -s}, {s, s, -s}, {-s, s, -s}, {-s, -s, s}, {s, -s, s}, {s, s, s}, {-s, s, s}},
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
        0.9f, 0.55f, 0.15f);
}

CobWriter Pyramid()
{
    return SolidModel("Pyramid", {{-1, -1, -1}, {1, -1, -1}, {1, -1, 1}, {-1, -1, 1}, {0, 1.2f, 0}},
                      {{0, 1, 2}, {0, 2, 3}, {3, 2, 4}, {2, 1, 4}, {1, 0, 4}, {0, 3, 4}}, 0.2f, 0.6f, 0.95f);
}

// A short chime: two bell-like partials dying away, 16-bit mono at 22050 Hz, as a RIFF WAVE file.
bool WriteChime(const std::string& path)
{
    constexpr int kRate = 22050;
    constexpr int kSamples = kRate * 3 / 2;
    std::vector<int16_t> samples(kSamples);
    for (int i = 0; i < kSamples; ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double bell =
            std::sin(2 * M_PI * 660 * t) * std::exp(-3 * t) + 0.5 * std::sin(2 * M_PI * 1320 * t) * std::exp(-5 * t);
        samples[i] = static_cast<int16_t>(bell * 12000);
    }
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    auto put32 = [&](uint32_t v) {
        const unsigned char b[4] = {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8),
                                    static_cast<unsigned char>(v >> 16), static_cast<unsigned char>(v >> 24)};
        std::fwrite(b, 1, 4, file);
    };
    auto put16 = [&](uint16_t v) {
        const unsigned char b[2] = {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8)};
        std::fwrite(b, 1, 2, file);
    };
    const uint32_t dataBytes = kSamples * 2;
    std::fwrite("RIFF", 1, 4, file);
    put32(36 + dataBytes);
    std::fwrite("WAVEfmt ", 1, 8, file);
    put32(16);
    put16(1);  // PCM
    put16(1);  // mono
    put32(kRate);
    put32(kRate * 2);
    put16(2);
    put16(16);
    std::fwrite("data", 1, 4, file);
    put32(dataBytes);
    for (int16_t sample : samples) put16(static_cast<uint16_t>(sample));
    return std::fclose(file) == 0;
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
    GetSharedInterface<CastList>(kCastListName)->AddCastMember(member);
    return true;
}

Pointer<Instance> AddInstance(const char* className, const char* name, const char* memberName, int track)
{
    Pointer<Instance> instance = Create<Instance>(className);
    instance->InitialiseProperties();
    if (memberName) instance->SetCastMember(GetSharedInterface<CastList>(kCastListName)->FindCastMember(memberName));
    instance->SetPropertyValue("InstanceName", name);
    GetSharedInterface<TimeLine>(kTimeLineName)->AddInstance(instance, track, 1, kLastFrame);
    return instance;
}

void Key(Instance* instance, int frame, const char* name, const char* value)
{
    InterfaceOf<AllowsKeyFrames>(instance)->AddKeyFrame(frame)->SetPropertyValue(name, value);
}

bool Save(const std::string& output)
{
    if (GetSharedInterface<Project>(kProjectName)->SaveProject(nullptr, output.c_str())) return true;
    std::fprintf(stderr, "MakeDemoProject: cannot save %s\n", output.c_str());
    return false;
}

bool BuildDemo(const std::string& scratch, const std::string& output)
{
    if (!AddModel(scratch + "/Cube.cob", Cube()) || !AddModel(scratch + "/Pyramid.cob", Pyramid())) {
        std::fprintf(stderr, "MakeDemoProject: cannot write or read the demo models in %s\n", scratch.c_str());
        return false;
    }
    const std::string chime = scratch + "/Chime.wav";
    if (!WriteChime(chime)) {
        std::fprintf(stderr, "MakeDemoProject: cannot write the demo sound in %s\n", scratch.c_str());
        return false;
    }
    Pointer<CastMember> sound = Create<CastMember>("WaveCM");
    sound->SetFilePath(nullptr, chime.c_str());
    sound->LoadFromFile();  // without a sound device the member stays silent but is kept
    GetSharedInterface<CastList>(kCastListName)->AddCastMember(sound);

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
    // The chime rings from wherever the cube is, over and over while it is on stage.
    cube->SetPropertyValue("Sound", "Chime");
    cube->SetPropertyValue("SoundLoop", "y");

    // The pyramid rises and falls behind it, spinning the other way.
    Pointer<Instance> pyramid = AddInstance("Instance3D", "Pyramid1", "Pyramid", 3);
    pyramid->SetPropertyValue("TranslateZ", "-3");
    pyramid->SetPropertyValue("TranslateY", "-1.5");
    Key(pyramid, 30, "TranslateY", "1.5");
    Key(pyramid, kLastFrame, "TranslateY", "-1.5");
    Key(pyramid, kLastFrame, "RotationY", "-360");

    // A title above the scene in warm yellow, fading out in steps and back at the loop.
    Pointer<Instance> title = AddInstance("TextInstance", "Title", nullptr, 4);
    title->SetPropertyValue("Text", "Solvane");
    title->SetPropertyValue("TranslateX", "-1.8");
    title->SetPropertyValue("TranslateY", "2.2");
    title->SetPropertyValue("Red", "1");
    title->SetPropertyValue("Green", "0.85");
    title->SetPropertyValue("Blue", "0.3");
    for (int step = 1; step <= 5; ++step) {
        Pointer<Instance> fade = Create<Instance>("FrameScript");
        fade->InitialiseProperties();
        fade->SetPropertyValue("ExitFrame",
                               (std::string("Title.Alpha = ") + std::to_string(1.0 - 0.18 * step)).c_str());
        GetSharedInterface<TimeLine>(kTimeLineName)->AddInstance(fade, 5, step * 10, step * 10);
    }

    // Leaving the last frame goes back to the first. The frame script has the last track, so every
    // other instance has seen the frame change before the jump.
    Pointer<Instance> loop = Create<Instance>("FrameScript");
    loop->InitialiseProperties();
    loop->SetPropertyValue("ExitFrame", "Title.Alpha = 1\ngoto 1");
    GetSharedInterface<TimeLine>(kTimeLineName)->AddInstance(loop, 5, kLastFrame, kLastFrame);

    return Save(output);
}

// The demo with a frame script on every frame of a track of its own: each reads and writes a
// property of the title (leaving its value as it was) through an expression.
bool BuildFrameScriptsCopy(const std::string& output)
{
    for (int frame = 1; frame <= kLastFrame; ++frame) {
        Pointer<Instance> script = Create<Instance>("FrameScript");
        script->InitialiseProperties();
        script->SetPropertyValue("ExitFrame", "Title.TranslateZ = Title.TranslateZ + 0");
        GetSharedInterface<TimeLine>(kTimeLineName)->AddInstance(script, 6, frame, frame);
    }
    return Save(output);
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
    const std::filesystem::path scratch =
        std::filesystem::temp_directory_path() / ("solvane-demo-" + std::to_string(getpid()));
    std::filesystem::create_directories(scratch);

    bool built = false;
    // Modules are loaded by their names in the app folder, as the programs load them, so the
    // project records them the same way.
    if (Tarn::LoadLibrary("libQVObject.so") && chdir(app.c_str()) == 0) {
        LoadPluginFolder("Plugins/", kProjectorPluginList);
        if (GetSharedInterface<Project>(kProjectName)) {
            try {
                built = BuildDemo(scratch.string(), (app / "demo.slv").string()) &&
                        BuildFrameScriptsCopy((app / "demo-frame-scripts.slv").string());
            } catch (Exception* e) {
                ExceptionGuard guard(e);
                std::fprintf(stderr, "MakeDemoProject: %s (are all plug-ins built?)\n", e->GetDescription().c_str());
            }
        } else {
            std::fprintf(stderr, "MakeDemoProject: no core plug-ins in %s/Plugins\n", app.c_str());
        }
    } else {
        std::fprintf(stderr, "MakeDemoProject: cannot load the model library beside the framework in %s\n",
                     app.c_str());
    }
    GetSharedObjects().ClearPool();
    GetPluginManager().UnloadAllPlugins();
    Tarn::CleanUp();
    std::filesystem::remove_all(scratch);
    return built ? 0 : 1;
}
