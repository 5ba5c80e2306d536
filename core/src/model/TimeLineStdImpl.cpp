/*
 * Holds the single time line: a list of tracks, each a list of instances. Track numbers start at
 * 1, and 0 means every track in queries and removal. GetInstances refills one shared result array,
 * so each call replaces what the previous call returned. The record is the track count, then, for
 * each track, its instance count and each instance's class name followed by the instance's own
 * record. Loading creates each instance by class name through the plugin manager. Inside a project
 * the record is stored as a named element, written through a temporary disk file, and a damaged
 * one loads as far as it can and reports false.
 */
#include "TimeLineStdImpl.h"

#include <cstdio>

#include "DiskFile.h"
#include "FieldIO.h"
#include "MultiFile.h"
#include "PluginManager.h"
#include "Project.h"
#include "SharedObjects.h"
#include "Tarn.h"

TARN_REGISTER_SINGLE_INSTANCE_CLASS(TimeLineStdImpl, TimeLineStdImpl, BasePlugin, StaticInstancePlugin, SharedObject,
                                    TimeLine, NotifyFrameChange, OwnsFile, Persistent);

namespace {
// Name of the time line's element inside the project container.
const char* const kTimeLineElement = "@@TIME_LINE@";
}

Array<Pointer<Instance>>& TimeLineStdImpl::GetInstances(int track, int fromFrame, int toFrame)
{
    m_result.SetSize(0);
    // (0, -1) asks for every instance. Any other range keeps instances that overlap it, ends
    // included: an instance spanning 10..20 is returned for the range 20..30.
    const bool everything = fromFrame == 0 && toFrame == -1;
    const int first = track == 0 ? 0 : track - 1;
    const int last = track == 0 ? m_tracks.GetSize() - 1 : track - 1;
    // A negative track gives an empty result. Track 0 with no tracks gives last = -1, so the loop
    // does not run.
    if (first < 0) return m_result;
    for (int t = first; t <= last && t < m_tracks.GetSize(); ++t) {
        Track* instances = m_tracks[t];
        if (!instances) continue;
        for (int i = 0; i < instances->GetSize(); ++i) {
            Instance* instance = (*instances)[i];
            if (!instance) continue;
            if (everything || (instance->GetFrameStop() >= fromFrame && instance->GetFrameStart() <= toFrame)) {
                // SetAt at the current size appends.
                m_result.SetAt(m_result.GetSize(), instance);
            }
        }
    }
    return m_result;
}

void TimeLineStdImpl::AddInstance(Pointer<Instance> instance, int track, int frameStart, int frameStop)
{
    // Adding to track n grows the list to n tracks and fills every empty slot, so all tracks up to
    // the count exist afterwards.
    if (track < 1 || !instance) return;
    if (m_tracks.GetSize() < track) m_tracks.SetSize(track);
    for (int t = 0; t < m_tracks.GetSize(); ++t) {
        if (!m_tracks[t]) m_tracks[t] = new Track;
    }
    instance->SetFrameStart(frameStart);
    instance->SetFrameStop(frameStop);
    m_tracks[track - 1]->Add(instance);
}

void TimeLineStdImpl::RemoveInstance(Pointer<Instance> instance, int track)
{
    // With a given track, every occurrence is removed from that track only. With 0, the search
    // stops after the first track that held the instance.
    if (track != 0) {
        if (track <= m_tracks.GetSize() && m_tracks[track - 1]) m_tracks[track - 1]->RemoveAll(instance);
        return;
    }
    for (int t = 0; t < m_tracks.GetSize(); ++t) {
        if (m_tracks[t] && m_tracks[t]->RemoveAll(instance) > 0) return;
    }
}

void TimeLineStdImpl::MoveInstance(Pointer<Instance> instance, int newTrack, int frameStart, int frameStop,
                                   int oldTrack)
{
    RemoveInstance(instance, oldTrack);
    AddInstance(instance, newTrack, frameStart, frameStop);
}

TimeLineStdImpl::Track* TimeLineStdImpl::GetTrack(int track) const
{
    // Returns null for a number outside 1..count or for a slot with no track.
    return track >= 1 && track <= m_tracks.GetSize() ? m_tracks[track - 1].Get() : nullptr;
}

void TimeLineStdImpl::SetTrack(int track, const Track& instances)
{
    if (track < 1) return;
    // Grows the list with empty tracks, then replaces the track's contents with a copy of the
    // given list.
    if (m_tracks.GetSize() < track) SetTrackCount(track);
    if (!m_tracks[track - 1]) m_tracks[track - 1] = new Track;
    *m_tracks[track - 1] = instances;
}

void TimeLineStdImpl::SetTrackCount(int count)
{
    const int had = m_tracks.GetSize();
    // Shrinking drops the tracks past the count; each new slot gets an empty track.
    m_tracks.SetSize(count);
    for (int t = had; t < count; ++t) m_tracks[t] = new Track;
}

void TimeLineStdImpl::SetSelectedInstance(Pointer<Instance> instance)
{
    // The old selection is cleared before the new one is flagged, so selecting the same instance
    // again leaves it selected.
    if (m_selected) m_selected->SetSelected(false);
    m_selected = instance;
    if (m_selected) m_selected->SetSelected(true);
}

void TimeLineStdImpl::RemoveEmptyTracks()
{
    // Trims only trailing tracks that hold no non-null instance, and empty tracks in between stay.
    // Example: tracks [A], [], [] shrink to one track.
    int keep = m_tracks.GetSize();
    while (keep > 0) {
        Track* track = m_tracks[keep - 1];
        bool empty = true;
        for (int i = 0; track && i < track->GetSize(); ++i) {
            if ((*track)[i]) empty = false;
        }
        if (!empty) break;
        --keep;
    }
    m_tracks.SetSize(keep);
}

Pointer<Instance> TimeLineStdImpl::FindInstance(const String& name)
{
    // Returns the first match in track order, compared without case. Instances that do not answer
    // "InstanceName" are skipped.
    for (int t = 0; t < m_tracks.GetSize(); ++t) {
        for (int i = 0; m_tracks[t] && i < m_tracks[t]->GetSize(); ++i) {
            Instance* instance = (*m_tracks[t])[i];
            String instanceName;
            if (instance && instance->GetPropertyValue("InstanceName", instanceName) &&
                instanceName.EqualsNoCase(name)) {
                return instance;
            }
        }
    }
    return nullptr;
}

void TimeLineStdImpl::FrameChanged(int oldFrame, int newFrame)
{
    for (int t = 0; t < m_tracks.GetSize(); ++t) {
        Pointer<Track> track = m_tracks[t];
        for (int i = 0; track && i < track->GetSize(); ++i) {
            Pointer<Instance> instance = (*track)[i];
            if (instance) instance->PlayerFrameChange(oldFrame, newFrame);
        }
    }
}

void TimeLineStdImpl::ResetContents()
{
    m_selected = nullptr;
    m_tracks.SetSize(0);
    m_result.SetSize(0);
}

// Lists CastList because instances look their members up in the shared cast list while loading
// (see Instance3D::LoadFromFile).
Array<String> TimeLineStdImpl::GetLoadDependencies()
{
    Array<String> names;
    names.Add("CastList");
    return names;
}

void TimeLineStdImpl::WriteToFile(Pointer<QVFile> file)
{
    Pointer<Project> project = GetSharedInterface<Project>(kProjectName);
    WriteInt32(file, m_tracks.GetSize());
    for (int t = 0; t < m_tracks.GetSize(); ++t) {
        // Empty slots become empty tracks and null instances are removed first, so every count
        // written matches the records that follow it.
        if (!m_tracks[t]) m_tracks[t] = new Track;
        Track& track = *m_tracks[t];
        track.RemoveAll(Pointer<Instance>());
        WriteInt32(file, track.GetSize());
        for (int i = 0; i < track.GetSize(); ++i) {
            // Each instance's class is registered with the project so that loading can later find
            // the plugin that creates it.
            if (project) project->AddPluginDependency(track[i]->GetClass());
            WriteString(file, track[i]->GetClass()->GetName());
            track[i]->WriteToFile(file);
        }
    }
}

void TimeLineStdImpl::LoadFromFile(Pointer<QVFile> file)
{
    ResetContents();
    ReadTracks(file);
}

bool TimeLineStdImpl::SaveToProject(Pointer<MultiFile> newContainer, Pointer<MultiFile>, const String& projectPath)
{
    // The record is written to a temporary file named after the project path and then copied into
    // the container. The temporary file is deleted whether or not the insert worked, and a failed
    // close skips the insert.
    const String recordPath = projectPath + ".timeLine";
    Pointer<QVFile> record = new DiskFile;
    if (!record->OpenFile(recordPath, "wb")) return false;
    WriteToFile(record);
    const bool inserted = record->CloseFile() && newContainer->InsertFile(nullptr, recordPath, kTimeLineElement);
    std::remove(recordPath);
    return inserted;
}

bool TimeLineStdImpl::LoadFromProject(Pointer<QVFile> project)
{
    ResetContents();
    // A project without a time line element loads as empty and counts as intact.
    if (!project->OpenFile(kTimeLineElement, "rb")) return true;
    bool intact = true;
    try {
        ReadTracks(project);
    } catch (Exception* e) {
        ExceptionGuard guard(e);
        intact = false;
        Tarn::GetDebugger()->ErrorOut("The time line of this project is damaged: %s\n", e->GetDescription().c_str());
    }
    // Reached both after success and after a caught exception, so the element is always closed
    // once it was opened.
    project->CloseFile();
    return intact;
}

void TimeLineStdImpl::ReadTracks(Pointer<QVFile> project)
{
    // A track takes at least its instance count.
    const int trackCount = ReadRecordCount(project, 4);
    for (int t = 0; t < trackCount; ++t) {
        Pointer<Track> track = new Track;
        // Each track is stored before it is filled, so a failure part-way leaves the tracks and
        // instances read so far in place.
        m_tracks.SetAt(t, track);
        // An instance takes at least its class name and an empty holder list.
        const int instanceCount = ReadRecordCount(project, 6);
        for (int i = 0; i < instanceCount; ++i) {
            String className;
            ReadString(project, className);
            Pointer<Instance> instance = InterfaceOf<Instance>(GetPluginManager().CreateDynamicPlugin(className));
            // The length of an unknown instance's record is unknown, so reading cannot go on.
            if (!instance) throw new Exception("Unknown instance class '%s'", className.c_str());
            instance->LoadFromFile(project);
            track->SetAt(i, instance);
        }
    }
}
