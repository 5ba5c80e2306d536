// A large project made in the shared cast list and time line, as a long piece of an author's would
// be: 3D models placed over many tracks, each with key frames, and a frame script at a steady
// interval on the first track. The benchmarks measure edits, redraws, playing and saving on it; the
// edit history's tests take a smaller one of the same shape.
#pragma once

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include "AllowsKeyFrames.h"
#include "CastMember.h"
#include "PluginManager.h"
#include "SharedObjects.h"
#include "TimeLine.h"

struct LargeProjectShape {
    int instances = 20000;
    int tracks = 400;
    int frames = 60000;
    int members = 500;
    int keyFramesPerInstance = 3;
    // A frame script on the first track every `scriptEvery` frames from frame 1; they count as
    // instances.
    int scriptEvery = 100;
    // The project's tracks start here; those above are left as they are.
    int firstTrack = 1;
};

// Adds to the project `shape.members` 3D members whose files are written into `memberFolder` with
// the bytes of `modelBytes`, then the frame scripts on the first track, then the other instances
// spread evenly over the tracks after it, one after the other, each member in turn. The key frames
// split each instance's frames evenly. Returns the number of instances placed.
inline int BuildLargeProject(const LargeProjectShape& shape, const std::filesystem::path& memberFolder,
                             const std::string& modelBytes)
{
    const Pointer<CastList> castList = GetSharedInterface<CastList>(kCastListName);
    const Pointer<TimeLine> timeLine = GetSharedInterface<TimeLine>(kTimeLineName);
    if (!castList || !timeLine || shape.tracks < 2 || shape.firstTrack < 1) return 0;
    std::filesystem::create_directories(memberFolder);
    Array<Pointer<CastMember>> members;
    for (int m = 0; m < shape.members; ++m) {
        const std::filesystem::path path = memberFolder / ("model" + std::to_string(m) + ".cob");
        std::ofstream(path, std::ios::binary).write(modelBytes.data(), static_cast<std::streamsize>(modelBytes.size()));
        Pointer<CastMember> member = InterfaceOf<CastMember>(GetPluginManager().CreateDynamicPlugin("CastMember3D"));
        member->SetFilePath(nullptr, path.string().c_str());
        castList->AddCastMember(member);
        members.Add(member);
    }
    int placed = 0;
    for (int frame = 1; shape.scriptEvery > 0 && frame <= shape.frames && placed < shape.instances;
         frame += shape.scriptEvery) {
        const Pointer<Instance> script = InterfaceOf<Instance>(GetPluginManager().CreateDynamicPlugin("FrameScript"));
        script->SetCastMember(InterfaceOf<CastMember>(GetPluginManager().CreateDynamicPlugin("DummyCM")));
        script->InitialiseProperties();
        timeLine->AddInstance(script, shape.firstTrack, frame, frame);
        ++placed;
    }
    const int models = shape.instances - placed;
    const int modelTracks = shape.tracks - 1;
    const int perTrack = (models + modelTracks - 1) / modelTracks;
    const int length = std::max(1, shape.frames / std::max(1, perTrack));
    for (int i = 0; i < models; ++i) {
        const int track = shape.firstTrack + 1 + i % modelTracks;
        const int start = 1 + (i / modelTracks) * length;
        const Pointer<Instance> instance = InterfaceOf<Instance>(GetPluginManager().CreateDynamicPlugin("Instance3D"));
        if (members.GetSize() > 0) instance->SetCastMember(members[i % members.GetSize()]);
        instance->InitialiseProperties();
        timeLine->AddInstance(instance, track, start, start + length - 1);
        if (AllowsKeyFrames* keyFrames = InterfaceOf<AllowsKeyFrames>(instance.Get())) {
            for (int k = 1; k <= shape.keyFramesPerInstance; ++k)
                keyFrames->AddKeyFrame(1 + k * (length - 1) / (shape.keyFramesPerInstance + 1));
        }
        ++placed;
    }
    return placed;
}
