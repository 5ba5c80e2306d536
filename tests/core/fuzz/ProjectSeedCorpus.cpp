// Writes the seed corpus of the project fuzzing target into the folder named: a project saved by
// the plug-ins themselves, with texts, a light with a key frame, a model instance without a
// member and a frame script, and an empty project.
#include <cstdio>
#include <filesystem>
#include <string>

#include "AllowsKeyFrames.h"
#include "DummyCM.h"
#include "Project.h"
#include "ProjectPlugins.h"

namespace {

Pointer<Instance> NewInstance(const char* className, const char* name)
{
    Pointer<Instance> instance = static_cast<Instance*>(RTTIClass::FindClass(className)->CreateObject("Instance"));
    instance->InitialiseProperties();
    instance->SetPropertyValue("InstanceName", name);
    return instance;
}

void BuildScene()
{
    Pointer<TimeLine> timeLine = GetSharedInterface<TimeLine>(kTimeLineName);
    Pointer<Instance> title = NewInstance("TextInstance", "Title");
    title->SetPropertyValue("Text", "Hello, world");
    title->SetPropertyValue("Alpha", "0.5");
    timeLine->AddInstance(title, 1, 1, 20);
    Pointer<Instance> lamp = NewInstance("Light", "Lamp");
    Pointer<KeyFrame> dimmed = InterfaceOf<AllowsKeyFrames>(lamp)->AddKeyFrame(4);
    dimmed->SetPropertyValue("Blue", "0.5");
    // Eased segments within the frames the target plays, so that mutated curves reach the solver.
    dimmed->SetPropertyValue("EasingX1", "0.7");
    Pointer<KeyFrame> faded = InterfaceOf<AllowsKeyFrames>(title)->AddKeyFrame(3);
    faded->SetPropertyValue("Alpha", "1");
    faded->SetPropertyValue("Easing", "EaseInOut");
    timeLine->AddInstance(lamp, 2, 1, 20);
    timeLine->AddInstance(NewInstance("Instance3D", "NoMember"), 3, 5, 10);
    Pointer<Instance> script = NewInstance("FrameScript", "Script");
    script->SetCastMember(new DummyCM);
    script->SetPropertyValue("ExitFrame", "Title.Alpha = 1\ngo to frame 1");
    timeLine->AddInstance(script, 4, 3, 3);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "Usage: %s FOLDER\nWrites the seed corpus of the project fuzzing target.\n", argv[0]);
        return 2;
    }
    const std::filesystem::path folder = std::filesystem::absolute(argv[1]);
    std::filesystem::create_directories(folder);
    LoadProjectPlugins();
    Pointer<Project> project = GetSharedInterface<Project>(kProjectName);
    project->NewProject();
    if (!project->SaveProject(nullptr, (folder / "empty.slv").c_str())) return 1;
    BuildScene();
    if (!project->SaveProject(nullptr, (folder / "scene.slv").c_str())) return 1;
    project->NewProject();
    return 0;
}
