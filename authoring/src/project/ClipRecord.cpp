/*
 * Turns copied time-line instances, and the cast members they use, into one block of clipboard
 * bytes, and rebuilds members and instances from such bytes. AddToClip stores each instance's own
 * record. With a member, it also stores that member's file bytes, read through ReadMemberData.
 * WriteClip lays out a fixed header, then member blocks, then instance blocks. ReadClip checks
 * every count and length against the bytes left before it trusts them. PlaceClipMember either
 * reuses an identical existing member or stores the data in a temporary folder and loads a new
 * member from it. MakeClipInstance then recreates each instance from its record.
 */
#include "ClipRecord.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstring>
#include <string>

#include "DiskFile.h"
#include "FieldIO.h"
#include "MemoryStream.h"
#include "MultiFile.h"
#include "PluginManager.h"
#include "Project.h"
#include "SharedObjects.h"
#include "Tarn.h"
#include "TarnException.h"

namespace {

// The first bytes of every clip, then its version.
constexpr char kMagic[8] = {'S', 'L', 'V', 'C', 'L', 'I', 'P', 0};
// ReadClip rejects a clip whose version differs from this value, so changing the layout means
// raising it.
constexpr int32_t kVersion = 1;

// The longest member data a clip carries: more than any model or sound an author imports.
constexpr int32_t kMaxDataBytes = 1 << 30;

// The layout is a 32-bit length, then the bytes. An empty vector writes only the length 0, which
// ReadBytes reads back as an empty block.
void WriteBytes(QVFile* file, const std::vector<unsigned char>& bytes)
{
    WriteInt32(file, static_cast<int32_t>(bytes.size()));
    if (!bytes.empty()) file->WriteData(bytes.data(), 1, static_cast<unsigned>(bytes.size()));
}

// A length-prefixed block of bytes; throws when the length cannot be in what follows.
std::vector<unsigned char> ReadBytes(QVFile* file)
{
    int32_t length = 0;
    if (!ReadInt32(file, length)) throw new Exception("the clip ends before a block's length");
    // The length is checked against what is left in the stream before anything is allocated. For
    // example, a 20-byte stream read at position 12 leaves 8, so a block claiming 9 bytes throws.
    const long remaining = static_cast<long>(file->GetFileSize()) - file->GetPosition();
    if (length < 0 || length > kMaxDataBytes || length > remaining)
        throw new Exception("a block of %d bytes cannot fit in the %ld bytes that follow it", length, remaining);
    std::vector<unsigned char> bytes(static_cast<size_t>(length));
    if (length > 0 && file->ReadData(bytes.data(), 1, static_cast<unsigned>(length)) != static_cast<unsigned>(length))
        throw new Exception("the clip ends inside a block");
    return bytes;
}

// The folder the data of pasted members is kept in until the project is saved, as imported files
// are; it goes when the program ends.
const QTemporaryDir& PasteFolder()
{
    // As a function-local static, the folder is made on the first paste and removed when it is
    // destroyed at program exit. QTemporaryDir replaces the X characters with random ones.
    static const QTemporaryDir folder(QDir::tempPath() + "/solvane-paste-XXXXXX");
    return folder;
}

// `name`, or "name 2", "name 3"... the first one no member of the cast list has.
String FreeMemberName(CastList& castList, const String& name)
{
    if (!castList.FindCastMember(name)) return name;
    // The counter starts at 2. If "Box" and "Box 2" are both taken, the result is "Box 3".
    for (int n = 2;; ++n) {
        const String candidate = (std::string(name.c_str()) + " " + std::to_string(n)).c_str();
        if (!castList.FindCastMember(candidate)) return candidate;
    }
}

}  // namespace

bool ReadMemberData(CastMember* member, std::vector<unsigned char>& data)
{
    if (!member) return false;
    const String path = member->GetFilePath();
    Pointer<QVFile> file;
    String name = path;
    // A path starting with '@' is opened inside the project file through a MultiFile over the
    // project's path. Any other path is opened from disk. In both cases the unchanged path is what
    // OpenFile receives.
    if (path[0] == '@') {
        // The data is in the project file the member was loaded from.
        const Pointer<Project> project = GetSharedInterface<Project>(kProjectName);
        if (!project) return false;
        Pointer<MultiFile> container = new MultiFile;
        if (!container->OpenMultiFile(nullptr, project->GetProjectPath())) return false;
        file = Pointer<QVFile>(container.Get());
    } else {
        file = new DiskFile;
    }
    // OpenFile can throw. The guard releases the exception, and a throw counts the same as a
    // failed open.
    try {
        if (!file->OpenFile(name, "rb")) return false;
    } catch (Exception* e) {
        const ExceptionGuard guard(e);
        return false;
    }
    const unsigned size = file->GetFileSize();
    data.resize(size);
    // An empty file counts as read without calling ReadData.
    const bool read = size == 0 || file->ReadData(data.data(), 1, size) == size;
    file->CloseFile();
    return read;
}

bool AddToClip(ClipContents& clip, Instance* instance, int track, bool withMember)
{
    ClipInstance copied;
    copied.track = track;
    copied.className = instance->GetClass()->GetName();
    // The record is exactly what the instance's WriteToFile produces. MakeClipInstance hands it
    // back to LoadFromFile and requires it to be consumed entirely.
    const Pointer<MemoryStream> stream = new MemoryStream;
    stream->OpenFile("", "wb");
    instance->WriteToFile(Pointer<QVFile>(stream.Get()));
    stream->CloseFile();
    copied.record = stream->GetBytes();
    clip.instances.push_back(std::move(copied));

    // Only a member of the cast list is carried: lights and texts make their own.
    if (!withMember) return true;
    const Pointer<CastMember> member = instance->GetCastMember();
    const Pointer<CastList> castList = GetSharedInterface<CastList>(kCastListName);
    // A member is carried only when the cast list's member under that short name is this very
    // object. An instance whose member is missing or replaced is copied without one.
    if (!member || !castList || castList->FindCastMember(member->GetShortName()) != member) return true;
    // Names are compared without regard to case, so several instances sharing one member carry its
    // data once.
    for (const ClipMember& carried : clip.members) {
        if (carried.name.EqualsNoCase(member->GetShortName())) return true;
    }
    ClipMember carried;
    carried.className = member->GetClass()->GetName();
    carried.name = member->GetShortName();
    // On failure the instance record pushed above stays in the clip; only the member is missing.
    if (!ReadMemberData(member, carried.data)) {
        Tarn::GetDebugger()->ErrorOut("Unable to read the data of cast member %s\n", carried.name.c_str());
        return false;
    }
    clip.members.push_back(std::move(carried));
    return true;
}

std::vector<unsigned char> WriteClip(const ClipContents& clip)
{
    const Pointer<MemoryStream> stream = new MemoryStream;
    stream->OpenFile("", "wb");
    // The order is the header, the version, the member count, then each member's class, name and
    // data block. After that come the instance count and each instance's track, class and record
    // block. ReadClip reads in exactly this order.
    stream->WriteData(kMagic, 1, sizeof kMagic);
    WriteInt32(stream, kVersion);
    WriteInt32(stream, static_cast<int32_t>(clip.members.size()));
    for (const ClipMember& member : clip.members) {
        WriteString(Pointer<QVFile>(stream.Get()), member.className);
        WriteString(Pointer<QVFile>(stream.Get()), member.name);
        WriteBytes(stream, member.data);
    }
    WriteInt32(stream, static_cast<int32_t>(clip.instances.size()));
    for (const ClipInstance& instance : clip.instances) {
        WriteInt32(stream, instance.track);
        WriteString(Pointer<QVFile>(stream.Get()), instance.className);
        WriteBytes(stream, instance.record);
    }
    stream->CloseFile();
    return stream->GetBytes();
}

bool ReadClip(const std::vector<unsigned char>& bytes, ClipContents& clip, String& why)
{
    clip = ClipContents();
    // At least the header and the 4-byte version must be present before any stream is opened.
    if (bytes.size() < sizeof kMagic + 4 || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0) {
        why = "not copied instances";
        return false;
    }
    const Pointer<MemoryStream> stream = new MemoryStream(bytes);
    stream->OpenFile("", "rb");
    stream->Seek(sizeof kMagic, SEEK_SET);
    try {
        if (ReadInt32(stream) != kVersion) throw new Exception("copied by another version of the program");
        // A member takes at least two empty names and a length.
        const int memberCount = ReadRecordCount(stream, 8);
        for (int i = 0; i < memberCount; ++i) {
            ClipMember member;
            ReadString(Pointer<QVFile>(stream.Get()), member.className);
            ReadString(Pointer<QVFile>(stream.Get()), member.name);
            // An empty name is refused, because PlaceClipMember finds and names the member by it.
            if (member.name.IsEmpty()) throw new Exception("a member without a name");
            member.data = ReadBytes(stream);
            clip.members.push_back(std::move(member));
        }
        // An instance takes at least its track, an empty class name and a length.
        const int instanceCount = ReadRecordCount(stream, 10);
        for (int i = 0; i < instanceCount; ++i) {
            ClipInstance instance;
            instance.track = ReadInt32(stream);
            // Tracks are relative to the first copied track, so anything below 0 or above 1048576
            // is refused.
            if (instance.track < 0 || instance.track > 1 << 20) throw new Exception("a track out of range");
            ReadString(Pointer<QVFile>(stream.Get()), instance.className);
            instance.record = ReadBytes(stream);
            clip.instances.push_back(std::move(instance));
        }
        // Trailing bytes make the whole clip invalid, so only exactly what WriteClip wrote is
        // accepted.
        if (stream->GetPosition() != static_cast<long>(bytes.size())) throw new Exception("bytes after the clip");
    } catch (Exception* e) {
        const ExceptionGuard guard(e);
        why = e->GetDescription();
        // The clip is emptied again, so a failed read never leaves part of the contents behind.
        clip = ClipContents();
        return false;
    }
    return true;
}

Pointer<CastMember> PlaceClipMember(const ClipMember& member, String& name, String& why)
{
    const Pointer<CastList> castList = GetSharedInterface<CastList>(kCastListName);
    if (!castList) return nullptr;
    const Pointer<CastMember> existing = castList->FindCastMember(member.name);
    // A member is reused only when it has the same class and byte-identical data. A same-named
    // member with other data leads to a new member under a free name, such as "Rock 2".
    if (existing && existing->GetClass()->GetName() == member.className) {
        std::vector<unsigned char> data;
        if (ReadMemberData(existing, data) && data == member.data) {
            name = existing->GetShortName();
            return existing;
        }
    }
    const Pointer<CastMember> made = InterfaceOf<CastMember>(GetPluginManager().CreateDynamicPlugin(member.className));
    if (!made) {
        why = String("a member of the unknown class ") + member.className;
        return nullptr;
    }
    // `name` tells the caller which name the placed member got, because copied instance records
    // may still use the old one.
    name = FreeMemberName(*castList, member.name);
    const QTemporaryDir& folder = PasteFolder();
    // The file's name is the member's: a cast member takes its name from its path, and the
    // extension that follows the last dot is cut.
    const QString path = folder.path() + "/" + QString::fromUtf8(name.c_str()) + ".member";
    // The file is named after the free name, which makes the loaded member's short name match it.
    QFile file(path);
    if (!folder.isValid() || !file.open(QIODevice::WriteOnly) ||
        file.write(reinterpret_cast<const char*>(member.data.data()), static_cast<qint64>(member.data.size())) !=
            static_cast<qint64>(member.data.size())) {
        why = String("unable to store the data of ") + member.name;
        return nullptr;
    }
    file.close();
    made->SetFilePath(new DiskFile, QFile::encodeName(path).constData());
    if (!made->LoadFromFile()) {
        why = String("the data of ") + member.name + " does not load";
        // A file whose data does not load is removed. A file that loads stays in the paste folder,
        // because the member reads from it.
        QFile::remove(path);
        return nullptr;
    }
    // The member joins the cast list only after it has loaded.
    castList->AddCastMember(made);
    return made;
}

Pointer<Instance> MakeClipInstance(const ClipInstance& copied, String& why)
{
    const Pointer<Instance> instance = InterfaceOf<Instance>(GetPluginManager().CreateDynamicPlugin(copied.className));
    if (!instance) {
        why = String("an instance of the unknown class ") + copied.className;
        return nullptr;
    }
    const Pointer<MemoryStream> stream = new MemoryStream(copied.record);
    stream->OpenFile("", "rb");
    try {
        // LoadFromFile may throw on a bad record. The exception is released by the guard and its
        // description becomes `why`.
        instance->LoadFromFile(Pointer<QVFile>(stream.Get()));
    } catch (Exception* e) {
        const ExceptionGuard guard(e);
        why = e->GetDescription();
        return nullptr;
    }
    // Bytes left unread mean the record does not fit the class it names.
    if (stream->GetPosition() != static_cast<long>(copied.record.size())) {
        why = String("a damaged record of ") + copied.className;
        return nullptr;
    }
    return instance;
}
