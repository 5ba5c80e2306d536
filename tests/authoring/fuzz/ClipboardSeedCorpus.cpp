// Writes the seed corpus of the clipboard fuzzing target into the folder named: copied instances
// as the Edit menu's Copy writes them — a light with a key frame, a text, a frame script and an
// instance of a model member with its data — and an empty clip.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "AllowsKeyFrames.h"
#include "ProjectPlugins.h"
#include "project/ClipRecord.h"

namespace {

Pointer<Instance> NewInstance(const char* className)
{
    Pointer<Instance> instance = static_cast<Instance*>(RTTIClass::FindClass(className)->CreateObject("Instance"));
    instance->InitialiseProperties();
    return instance;
}

void Write(const std::filesystem::path& path, const ClipContents& clip)
{
    const std::vector<unsigned char> bytes = WriteClip(clip);
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: ClipboardSeedCorpus FOLDER\n");
        return 2;
    }
    LoadProjectPlugins();
    const std::filesystem::path folder = argv[1];
    std::filesystem::create_directories(folder);
    ClipContents clip;
    Pointer<Instance> light = NewInstance("Light");
    light->SetFrameStart(3);
    light->SetFrameStop(12);
    InterfaceOf<AllowsKeyFrames>(light)->AddKeyFrame(4)->SetPropertyValue("TranslateX", "2");
    AddToClip(clip, light, 0, true);
    Pointer<Instance> text = NewInstance("TextInstance");
    text->SetPropertyValue("Text", "Hello");
    AddToClip(clip, text, 1, true);
    AddToClip(clip, NewInstance("FrameScript"), 2, true);
    Write(folder / "instances.clip", clip);

    // A model member with a few bytes of data, and an instance that names it.
    ClipContents model;
    model.members.push_back({"CastMember3D", "cube", {'C', 'a', 'l', 'i', 'g', 'a', 'r', 'i'}});
    Pointer<Instance> instance = NewInstance("Instance3D");
    AddToClip(model, instance, 0, true);
    Write(folder / "model.clip", model);
    Write(folder / "empty.clip", ClipContents());
    return 0;
}
