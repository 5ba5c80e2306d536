// TimeLineStdImpl: the project's one time line, shared as "Time Line". It passes every frame
// change to its instances and owns the element "@@TIME_LINE@", whose record it also reads and writes
// on any stream as a Persistent (the authoring program keeps the authored state that way).
#pragma once

#include "CastMember.h"
#include "Persistent.h"
#include "PluginInterfaces.h"
#include "SharedObjects.h"
#include "TimeLine.h"

class TARN_EXPORT TimeLineStdImpl : public virtual StaticInstancePlugin,
                                    public virtual SharedObject,
                                    public virtual TimeLine,
                                    public virtual NotifyFrameChange,
                                    public virtual OwnsFile,
                                    public virtual Persistent {
    TARN_SINGLE_INSTANCE_CLASS(TimeLineStdImpl)
  public:
    using Track = Array<Pointer<Instance>>;

    void Initialise() override {}
    void Uninitialise() override { ResetContents(); }
    Array<String> GetDependencies() override { return Array<String>(); }
    String GetSharedObjectName() override { return kTimeLineName; }

    Array<Pointer<Instance>>& GetInstances(int track, int fromFrame, int toFrame) override;
    void AddInstance(Pointer<Instance> instance, int track, int frameStart, int frameStop) override;
    void RemoveInstance(Pointer<Instance> instance, int track) override;
    void MoveInstance(Pointer<Instance> instance, int newTrack, int frameStart, int frameStop, int oldTrack) override;
    void SetSelectedInstance(Pointer<Instance> instance) override;
    Pointer<Instance> GetSelectedInstance() override { return m_selected; }
    void RemoveEmptyTracks() override;
    Pointer<Instance> FindInstance(const String& name) override;

    void FrameChanged(int oldFrame, int newFrame) override;

    bool LoadFromProject(Pointer<QVFile> project) override;
    bool SaveToProject(Pointer<MultiFile> newContainer, Pointer<MultiFile> oldContainer,
                       const String& projectPath) override;
    void ResetContents() override;
    Array<String> GetLoadDependencies() override;

    // The record of the element: replaces the tracks with the ones read (throws Exception* on a
    // damaged record, leaving what was read so far), or writes every track.
    void LoadFromFile(Pointer<QVFile> file) override;
    void WriteToFile(Pointer<QVFile> file) override;

    int GetTrackCount() const { return m_tracks.GetSize(); }
    // The instances of `track` (from 1), or null beyond the last track: for whoever keeps a state
    // of the tracks of its own (the authoring program's edit history) and puts it back track by
    // track, leaving the instances of the other tracks as they are.
    Track* GetTrack(int track) const;
    // Replaces the instances of `track` (from 1), adding empty tracks up to it.
    void SetTrack(int track, const Track& instances);
    // Keeps the first `count` tracks, adding empty ones up to it.
    void SetTrackCount(int count);

  private:
    void ReadTracks(Pointer<QVFile> project);

    Array<Pointer<Track>> m_tracks;
    Array<Pointer<Instance>> m_result;
    Pointer<Instance> m_selected;
};
