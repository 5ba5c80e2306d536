// The fuzzing target of the script engine: any text is compiled and run against a small scene (two
// named instances, a frame script that runs the same text when playback leaves its frame, the
// player and a timer), with a tight loop guard, and playback then moves on from whatever frame the
// script went to. Each run must end without a crash, a leak, undefined behaviour or a hang.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "CastMember.h"
#include "DummyCM.h"
#include "Player.h"
#include "PluginManager.h"
#include "QuietHost.h"
#include "ScriptCompilerStdImpl.h"
#include "ScriptErrorException.h"
#include "ScriptExceptionHandler.h"
#include "SharedObjects.h"
#include "Tarn.h"
#include "TimeLine.h"

namespace {

template <class I>
Pointer<I> Create(const char* className)
{
    return static_cast<I*>(RTTIClass::FindClass(className)->CreateObject(I::kInterfaceName));
}

Pointer<Instance> AddInstance(const char* name, int start, int stop)
{
    Pointer<Instance> instance = Create<Instance>("TestInstance");
    instance->InitialiseProperties();
    instance->GetPropertyHolders().Add(Create<PropertyHolder>("Instance3DScript"));
    instance->SetPropertyValue("InstanceName", name);
    GetSharedInterface<TimeLine>(kTimeLineName)->AddInstance(instance, 1, start, stop);
    return instance;
}

struct Scene {
    Pointer<ScriptCompilerStdImpl> compiler;
    Pointer<Player> player;
    Pointer<TimeLine> timeLine;
};

Scene LoadScene()
{
    Tarn::SetDebugger(static_cast<Debugger*>(RTTIClass::FindClass("DefaultDebugger")->CreateObject("Debugger")));
    const char* app = std::getenv("SOLVANE_APP_DIR");
    const std::string plugins = std::string(app ? app : ".") + "/Plugins/SolvaneCore.so";
    if (!GetPluginManager().LoadPluginFile(plugins.c_str(), 2) ||
        !GetPluginManager().LoadPluginFile(TEST_MODULE_DIR "/CoreTestPlugins.so", 2)) {
        std::abort();
    }
    GetPluginManager().InitialiseStaticPlugins();
    GetPluginManager().ProcessRedirectInterfaces();
    GetSharedObjects().AddObject(static_cast<SharedObject*>(new QuietScriptHandler));
    GetSharedObjects().AddObject(static_cast<SharedObject*>(new StillTimer));
    Scene scene;
    scene.compiler = static_cast<ScriptCompilerStdImpl*>(
        GetSharedInterface<ScriptCompiler>(kScriptCompilerName)->FindInterface("ScriptCompilerStdImpl"));
    scene.player = GetSharedInterface<Player>(kPlayerName);
    scene.timeLine = GetSharedInterface<TimeLine>(kTimeLineName);
    if (!scene.compiler || !scene.player || !scene.timeLine) std::abort();
    // An endless loop costs a few milliseconds here, not seconds.
    scene.compiler->SetLoopGuard(200, 5);
    return scene;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const Scene scene = LoadScene();
    // A stored script holds at most 32,767 characters; the text ends at its first NUL.
    if (size > 32767) return 0;
    const std::string text(reinterpret_cast<const char*>(data), size);

    scene.compiler->ForgetVariables();
    InterfaceOf<OwnsFile>(scene.timeLine)->ResetContents();
    AddInstance("Box", 1, 10);
    AddInstance("My-Box", 2147483646, 2147483647);
    Pointer<Instance> frameScript = Create<Instance>("FrameScript");
    frameScript->SetCastMember(new DummyCM);
    frameScript->InitialiseProperties();
    frameScript->SetPropertyValue("ExitFrame", text.c_str());
    scene.timeLine->AddInstance(frameScript, 2, 2, 2);
    scene.player->SetFrame(1);

    Array<String> lines;
    scene.compiler->Compile(text.c_str(), lines);
    try {
        scene.compiler->Execute(lines, 1);
    } catch (ScriptErrorException* e) {
        delete e;
    }
    // Playback goes on from wherever the script went; leaving frame 2 runs the text again.
    scene.player->SetFrame(2);
    for (int tick = 0; tick < 3; ++tick) scene.player->SetFrame(FrameAfter(scene.player->GetCurrentFrame()));
    InterfaceOf<OwnsFile>(scene.timeLine)->ResetContents();
    return 0;
}
