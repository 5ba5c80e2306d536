// ClipRecord: what Copy puts on the clipboard and Paste takes from it, as bytes under the
// program's own type: the instances in the time line's own records, with their tracks counted
// from the first copied one, and the cast members they use with their data, so that a paste into
// another project brings the members it lacks. The bytes come from any program on the desktop:
// reading them never trusts a count, a length or a class name.
#pragma once

#include <cstdint>
#include <vector>

#include "CastMember.h"
#include "Instance.h"

// The clipboard type of copied instances.
inline constexpr const char* kClipMimeType = "application/x-solvane-instances";

// A cast member as copied: its class, its short name and the bytes of its data.
struct ClipMember {
    String className;
    String name;
    std::vector<unsigned char> data;
};

// An instance as copied: its track counted from the first copied track (0), its class and its
// record as the time line writes it.
struct ClipInstance {
    int track = 0;
    String className;
    std::vector<unsigned char> record;
};

struct ClipContents {
    std::vector<ClipMember> members;
    std::vector<ClipInstance> instances;
};

// The copy of `instance` at `track` (relative); with `member`, its member too when it has one in
// the cast list that is not yet in `clip`. False (reported) when the member's data could not be
// read.
bool AddToClip(ClipContents& clip, Instance* instance, int track, bool member);

std::vector<unsigned char> WriteClip(const ClipContents& clip);
// Reads bytes written by WriteClip; false with `why` set for anything else.
bool ReadClip(const std::vector<unsigned char>& bytes, ClipContents& clip, String& why);

// The shared cast list's member for `member`: an existing one of the same class and name whose
// data is the same, or else a new member made from the copied data (under a free name when the
// name is taken, given in `name`) and added to the cast list. Null (reported in `why`) when the
// data cannot be stored or loaded.
Pointer<CastMember> PlaceClipMember(const ClipMember& member, String& name, String& why);

// A new instance made from `instance`'s record; null (reported in `why`) for an unknown class or a
// damaged record. The members it names must already be in the cast list.
Pointer<Instance> MakeClipInstance(const ClipInstance& instance, String& why);

// The bytes of a member's data, from the file it was imported from or the project it was loaded
// from; false when they cannot be read.
bool ReadMemberData(CastMember* member, std::vector<unsigned char>& data);
