/*
 * Implements the project container on top of a QVFile stream. OpenMultiFile reads and checks the
 * header and every directory entry into m_elements; after that, each element is served as a
 * read-only stream by seeking the shared container stream, with m_position counted from the
 * element's first byte and m_pCurrent marking the open element. Nothing is changed in place. An
 * insertion writes a whole new container under the ".tmp" name (header, shifted directory, old
 * elements, new bytes) and ReplaceWith renames it over the old one and reopens it, which rebuilds
 * the directory. Between BeginInsertions and CommitInsertions, new bytes wait in a ".spool" file
 * or behind held descriptors in m_pending until one commit writes them.
 */
#include "MultiFile.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "DiskFile.h"
#include "LittleEndian.h"
#include "Tarn.h"
#include "TarnException.h"
#include "TarnFormat.h"

TARN_REGISTER_CLASS(MultiFile, QVFile, MultiFile);

namespace {

constexpr unsigned char kMagic[4] = {'Q', 'V', 'M', 'F'};
// Four magic bytes followed by the 32-bit element count.
constexpr int64_t kHeaderBytes = 8;
constexpr int64_t kEntryBytes = MultiFileElement::kEntryBytes;
// Offsets are stored in 32 bits, so no container can reach past this.
constexpr int64_t kMaxContainerBytes = int64_t{1} << 32;

// Where the first element's bytes start in a container of `count` elements.
int64_t DataStart(int64_t count)
{
    // For example, three elements put the first data byte at 8 + 3 * 80 = 248.
    return kHeaderBytes + kEntryBytes * count;
}

// The write modes an element refuses; every other mode text opens it for reading.
constexpr const char* kWriteModes[] = {"w", "a", "at", "ab", "wt", "r+t", "wb", "r+b"};

// The new container being written during an insertion. Unless it is kept, it is closed and removed
// when the insertion ends, whether by a refusal or by an exception, so no half-written file stays.
class TemporaryContainer {
  public:
    explicit TemporaryContainer(const String& name) : m_name(name), m_pFile(new DiskFile) {}
    ~TemporaryContainer()
    {
        if (m_kept) return;
        m_pFile->CloseFile();
        // Only a file this object created is removed, so a failed Open deletes nothing.
        if (m_opened) std::remove(m_name);
    }
    bool Open()
    {
        // "wb" truncates any ".tmp" left over from an earlier attempt.
        m_opened = m_pFile->OpenFile(m_name, "wb");
        return m_opened;
    }
    // Complete on disk and closed; false when any of it could not be written.
    bool Finish() { return m_pFile->Flush() && m_pFile->CloseFile(); }
    // Called only after the rename: the temporary name then denotes the live project, or nothing
    // at all, so it must not be removed.
    void Keep() { m_kept = true; }
    Pointer<QVFile> File() const { return Pointer<QVFile>(m_pFile.Get()); }
    const String& Name() const { return m_name; }

  private:
    String m_name;
    Pointer<DiskFile> m_pFile;
    bool m_opened = false;
    bool m_kept = false;
};

// Closes the insertion's source on every way out of InsertFile.
class SourceCloser {
  public:
    explicit SourceCloser(Pointer<QVFile> source) : m_pSource(source) {}
    // A held source survives this, because HoldSource keeps its own duplicated descriptor.
    ~SourceCloser() { m_pSource->CloseFile(); }

  private:
    Pointer<QVFile> m_pSource;
};

}  // namespace

MultiFile::MultiFile(const String& fileName)
{
    // Failure leaves no container open; callers check IsMultiFileOpen or GetRefusalReason.
    OpenMultiFile(nullptr, fileName);
}

MultiFile::~MultiFile()
{
    CloseMultiFile();
}

bool MultiFile::CreateEmptyMultiFile(const String& fileName)
{
    Pointer<QVFile> file = new DiskFile;
    if (!file->OpenFile(fileName, "wb")) return false;
    unsigned char header[kHeaderBytes];
    std::memcpy(header, kMagic, sizeof kMagic);
    StoreLE32(header + 4, 0);
    const bool written = file->WriteData(header, sizeof header, 1) == 1;
    // The file is closed before the write result is used, so it is closed even after a failed
    // write.
    return file->CloseFile() && written;
}

bool MultiFile::OpenMultiFile(Pointer<QVFile> container, const String& fileName)
{
    // Closing first also drops any pending insertions of the previous container.
    CloseMultiFile();
    m_fileName = fileName;
    m_refusalReason = String();
    // A stream passed in by the caller is opened under `fileName`; otherwise the name is a path on
    // disk.
    m_pContainer = container ? container : Pointer<QVFile>(new DiskFile);
    if (!m_pContainer->OpenFile(fileName, "rb")) {
        m_pContainer = nullptr;
        // A program that has not chosen a debugger yet gets no report rather than a crash.
        if (CTPointer<Debugger> debugger = Tarn::GetDebugger()) {
            debugger->Print("Unable to open multi-file: %s\n", fileName.c_str());
        }
        return false;
    }
    unsigned char header[kHeaderBytes];
    // The magic is read on its own so that a file shorter than four bytes is reported as too
    // short, not as bad magic.
    if (m_pContainer->ReadData(header, 4, 1) != 1)
        return RefuseContainer("The file is too short to be a project (truncated).");
    if (std::memcmp(header, kMagic, sizeof kMagic) != 0) {
        return RefuseContainer("The file does not begin with the mark of a project file (bad magic).");
    }
    if (m_pContainer->ReadData(header + 4, 4, 1) != 1) {
        return RefuseContainer("The file ends inside its header (truncated).");
    }

    // The file comes from anywhere: its count and offsets must fit inside it before anything is
    // allocated or read on their word.
    const int64_t count = static_cast<int32_t>(LoadLE32(header + 4));
    const int64_t fileSize = m_pContainer->GetFileSize();
    if (count < 0) return RefuseContainer(Format("The element count %lld is negative (bad count).", (long long)count));
    // For example, a count of 2 needs 8 + 160 = 168 bytes, so a 100-byte file is refused before
    // anything is allocated.
    if (DataStart(count) > fileSize) {
        return RefuseContainer(
            Format("The directory of %lld elements does not fit in the file of %lld bytes (bad "
                   "count or truncated).",
                   (long long)count, (long long)fileSize));
    }
    // The array is sized before the loop; RefuseContainer empties it again if an entry fails.
    m_elements.SetSize(static_cast<int>(count));
    for (int i = 0; i < count; ++i) {
        unsigned char entry[kEntryBytes];
        Pointer<MultiFileElement> element = new MultiFileElement;
        if (m_pContainer->ReadData(entry, sizeof entry, 1) != 1) {
            return RefuseContainer(Format("The directory entry %d cannot be read (truncated).", i + 1));
        }
        if (!element->Decode(entry)) {
            return RefuseContainer(Format("The name of directory entry %d has no end (bad entry).", i + 1));
        }
        // For example, in a 1000-byte file an entry 248..999 passes, while an end of 1000 or an
        // end below its start refuses the whole container.
        if (element->GetEnd() < element->GetStart() || element->GetEnd() >= fileSize) {
            return RefuseContainer(Format("Element %d lies outside the file: bytes %lld to %lld of %lld (bad offsets).",
                                          i + 1, (long long)element->GetStart(), (long long)element->GetEnd(),
                                          (long long)fileSize));
        }
        m_elements[i] = element;
    }
    return true;
}

// Leaves the object closed and empty, with only the reason and m_fileName kept, so IsMultiFileOpen
// reports false.
bool MultiFile::RefuseContainer(const String& reason)
{
    m_refusalReason = reason;
    m_elements.SetSize(0);
    m_pContainer->CloseFile();
    m_pContainer = nullptr;
    return false;
}

bool MultiFile::CloseMultiFile()
{
    if (!m_pContainer) return false;
    CloseFile();
    // If the stream cannot be closed, nothing is cleared and the container counts as still open.
    if (!m_pContainer->CloseFile()) return false;
    m_elements.SetSize(0);
    m_pContainer = nullptr;
    DropPendingInsertions();
    return true;
}

bool MultiFile::IsMultiFileOpen()
{
    return !m_pContainer.IsNull();
}

Pointer<MultiFileElement> MultiFile::GetElement(int index) const
{
    if (index < 0 || index >= m_elements.GetSize()) return nullptr;
    return m_elements[index];
}

Pointer<MultiFileElement> MultiFile::FindElement(const char* name) const
{
    // Searching from the last entry makes a later entry of the same name win.
    for (int i = m_elements.GetSize() - 1; i >= 0; --i) {
        if (String(m_elements[i]->GetName()).EqualsNoCase(name)) return m_elements[i];
    }
    return nullptr;
}

bool MultiFile::OpenElement(const Pointer<MultiFileElement>& element)
{
    // The container stream now stands at the element's first byte, which is position 0 inside the
    // element.
    if (!m_pContainer->Seek(static_cast<long>(element->GetStart()), 0)) return false;
    m_pCurrent = element;
    m_position = 0;
    return true;
}

bool MultiFile::OpenFile(String name, String mode)
{
    CloseFile();
    if (!m_pContainer) return false;
    // Each mode is compared as whole text against the list; every mode not listed opens the
    // element for reading.
    for (const char* writeMode : kWriteModes) {
        if (mode == writeMode) {
            throw new Exception(
                "ERROR:\n\nA file element from a multi-file was opened for writing! This is not allowed by the Tarn "
                "framework.\n\nMulti-File filename: %s",
                m_fileName.c_str());
        }
    }
    Pointer<MultiFileElement> element = FindElement(name);
    return element && OpenElement(element);
}

bool MultiFile::CloseFile()
{
    if (!m_pCurrent) return false;
    m_pCurrent = nullptr;
    return true;
}

bool MultiFile::IsFileOpened()
{
    return !m_pCurrent.IsNull();
}

unsigned MultiFile::ReadData(void* buffer, unsigned size, unsigned count)
{
    if (!m_pCurrent || size == 0) return 0;
    // Counts only whole items left in the element, so a read never runs into the next element's
    // bytes. For example, size 10, position 4, item size 4 and count 3 read just one item.
    const int64_t whole = (m_pCurrent->GetSize() - m_position) / size;
    const unsigned wanted = static_cast<unsigned>(std::min<int64_t>(count, whole));
    if (wanted == 0) return 0;
    const unsigned read = m_pContainer->ReadData(buffer, size, wanted);
    // Advances by what the container actually delivered, keeping m_position in step with the
    // container stream.
    m_position += static_cast<int64_t>(size) * read;
    return read;
}

unsigned MultiFile::WriteData(const void*, unsigned, unsigned)
{
    if (!m_pCurrent) return 0;
    throw new Exception(
        "ERROR:\n\nAttempted to write into a file element from a multi-file! This is not allowed by the Tarn "
        "framework.\n\nMulti-File filename: %s",
        m_fileName.c_str());
}

unsigned MultiFile::GetFileSize()
{
    return m_pCurrent ? static_cast<unsigned>(m_pCurrent->GetSize()) : 0;
}

bool MultiFile::EndOfFile()
{
    // With no element open, the stream counts as ended.
    return !m_pCurrent || m_position >= m_pCurrent->GetSize();
}

bool MultiFile::Seek(long offset, int origin)
{
    if (!m_pCurrent || origin < 0 || origin > 2) return false;
    const int64_t size = m_pCurrent->GetSize();
    const int64_t base = origin == 0 ? 0 : origin == 1 ? m_position : size;
    // Any offset beyond twice the element's size lands on a bound anyway; limiting it first keeps
    // the sum from overflowing.
    const int64_t reach = std::clamp<int64_t>(offset, -2 * size, 2 * size);
    // For example, size 100, position 30, origin 1 and offset -50 give target 0, so the container
    // moves by -30.
    const int64_t target = std::clamp<int64_t>(base + reach, 0, size);
    // The container stream stands at start + position, so moving it by the difference reaches the target.
    if (!m_pContainer->Seek(static_cast<long>(target - m_position), 1)) return false;
    m_position = target;
    return true;
}

long MultiFile::GetPosition()
{
    return static_cast<long>(m_position);
}

bool MultiFile::ExtractToFile(const String& fileName)
{
    if (!m_pCurrent) return false;
    Seek(0, 0);
    const unsigned size = GetFileSize();
    // The whole element is held in memory, and its size is always at least 1 because an entry's
    // end is never below its start.
    std::vector<unsigned char> bytes(size);
    if (ReadData(bytes.data(), size, 1) != 1) {
        if (CTPointer<Debugger> debugger = Tarn::GetDebugger()) {
            debugger->ErrorOut("Error while reading data from multifile.\n");
        }
        return false;
    }
    Pointer<QVFile> output = new DiskFile;
    if (!output->OpenFile(fileName, "wb")) return false;
    const bool written = output->WriteData(bytes.data(), size, 1) == 1;
    return output->CloseFile() && written;
}

bool MultiFile::GetDiskPosition(int& descriptor, int64_t& offset)
{
    // Only a container that is a DiskFile has a descriptor; GetDescriptor flushes stdio buffers
    // first so the descriptor sees every byte.
    auto* disk = m_pCurrent ? dynamic_cast<DiskFile*>(m_pContainer.Get()) : nullptr;
    if (!disk) return false;
    descriptor = disk->GetDescriptor();
    // An absolute offset in the container, as pread in CopyPending needs.
    offset = static_cast<int64_t>(m_pCurrent->GetStart()) + m_position;
    return descriptor >= 0;
}

bool MultiFile::IsNameTaken(const String& name)
{
    // The check goes through OpenFile, so the name is compared without ASCII case and any open
    // element is closed as a side effect.
    CloseFile();
    if (OpenFile(name, "rb")) {
        CloseFile();
        return true;
    }
    for (const PendingElement& pending : m_pending) {
        if (pending.name.EqualsNoCase(name)) return true;
    }
    return false;
}

int64_t MultiFile::GrownSize(int addedCount, int64_t addedBytes) const
{
    // For example, elements of 100 and 50 bytes plus one new 30-byte element give 248 + 150 + 30 =
    // 428.
    int64_t total = DataStart(m_elements.GetSize() + addedCount) + addedBytes;
    for (int i = 0; i < m_elements.GetSize(); ++i) total += m_elements[i]->GetSize();
    return total;
}

namespace {

// Copies `size` bytes from `from` to `to` in pieces, so no element is ever held whole in memory.
// Returns false when a write failed; `readFailed` tells a failed read apart.
bool CopyBytes(QVFile* from, QVFile* to, int64_t size, bool& readFailed)
{
    constexpr unsigned kPiece = 1u << 20;
    // The buffer is only as large as the copy needs, so a small element does not allocate the full
    // 1 MiB piece.
    std::vector<unsigned char> buffer(static_cast<size_t>(std::min<int64_t>(size, kPiece)));
    readFailed = false;
    bool written = true;
    while (size > 0) {
        const unsigned piece = static_cast<unsigned>(std::min<int64_t>(size, kPiece));
        // Whole pieces only: a short read counts as a read failure.
        if (from->ReadData(buffer.data(), piece, 1) != 1) {
            readFailed = true;
            return false;
        }
        // Copying goes on after a failed write so the source is still consumed; the result reports
        // the failure.
        written &= to->WriteData(buffer.data(), piece, 1) == 1;
        size -= piece;
    }
    return written;
}

}  // namespace

bool MultiFile::InsertFile(Pointer<QVFile> source, const String& sourceName, String elementName)
{
    if (!m_pContainer) return false;
    if (elementName.IsEmpty()) elementName = sourceName;
    // A longer name would have to be cut, and the element would then be found under another name.
    if (elementName.Length() >= MultiFileElement::kNameBytes) return false;
    // The name is checked before the source is opened, so a taken name throws without touching the
    // source.
    if (IsNameTaken(elementName)) {
        throw new Exception("ERROR: Attempted to insert %s into multifile %s, but it already exists.",
                            elementName.c_str(), m_fileName.c_str());
    }

    if (!source) source = new DiskFile;
    if (!source->OpenFile(sourceName, "rb")) return false;
    SourceCloser sourceCloser(source);
    const unsigned sourceSize = source->GetFileSize();
    if (sourceSize == 0) return false;
    int64_t pendingBytes = 0;
    for (const PendingElement& pending : m_pending) pendingBytes += pending.size;
    // Bytes already pending count too, so the whole batch must fit the 32-bit offsets.
    if (GrownSize(static_cast<int>(m_pending.size()) + 1, pendingBytes + sourceSize) > kMaxContainerBytes) {
        return false;
    }
    auto sourceUnreadable = [&] {
        return new Exception(
            "ERROR:\n\nFailed to read input file when attemping to insert file into a multi-file.\n\nInput-file:%s\n"
            "Multi-file:%s",
            sourceName.c_str(), m_fileName.c_str());
    };

    bool readFailed = false;
    // Batch mode: the element is either held or appended to the spool, and m_pending keeps
    // insertion order, which the commit relies on to read the spool in sequence.
    if (m_pSpool) {
        PendingElement pending{elementName, sourceSize};
        if (HoldSource(source, pending)) {
            m_pending.push_back(pending);
            return true;
        }
        // Appends at the spool's current end; spooled elements lie back to back in m_pending
        // order.
        const bool copied = CopyBytes(source, m_pSpool, sourceSize, readFailed);
        if (readFailed) throw sourceUnreadable();
        if (!copied) return false;
        m_pending.push_back(pending);
        return true;
    }

    TemporaryContainer temporary(m_fileName + ".tmp");
    if (!temporary.Open()) return false;
    // The new entry comes last in the directory, so its bytes, copied after the old elements, land
    // exactly at the offsets just written.
    bool written = WriteContainerHead(temporary.File(), {{elementName, sourceSize}});
    written &= CopyBytes(source, temporary.File(), sourceSize, readFailed);
    if (readFailed) throw sourceUnreadable();
    if (!written || !temporary.Finish()) return false;
    // If this fails, the temporary container's destructor removes whatever is left under the
    // temporary name.
    if (!ReplaceWith(temporary.Name())) return false;
    temporary.Keep();
    return true;
}

bool MultiFile::BeginInsertions()
{
    if (!m_pContainer) return false;
    // A new batch discards any batch that was never committed.
    DropPendingInsertions();
    Pointer<QVFile> spool = new DiskFile;
    // "w+b" truncates the spool and allows the commit to read back what was written.
    if (!spool->OpenFile(m_fileName + ".spool", "w+b")) return false;
    m_pSpool = spool;
    return true;
}

bool MultiFile::HoldSource(QVFile* source, PendingElement& pending)
{
    // Small sources cost little to copy aside, and holding each open would use up descriptors.
    constexpr unsigned kHeldBytes = 1u << 16;
    constexpr size_t kMaxHeld = 256;
    // For example, a 65535-byte source is copied into the spool, while a 65536-byte one may be
    // held.
    if (pending.size < kHeldBytes) return false;
    size_t held = 0;
    for (const PendingElement& other : m_pending) held += other.held >= 0;
    if (held >= kMaxHeld) return false;

    int descriptor = -1;
    int64_t offset = 0;
    // A container element gives its container's descriptor and the absolute offset of its next
    // byte; a loose DiskFile gives its current position. Any other stream keeps descriptor -1 and
    // is copied instead.
    if (auto* multi = dynamic_cast<MultiFile*>(source)) {
        if (!multi->GetDiskPosition(descriptor, offset)) return false;
    } else if (auto* disk = dynamic_cast<DiskFile*>(source)) {
        offset = disk->GetPosition();
        descriptor = disk->GetDescriptor();
    }
    if (descriptor < 0 || offset < 0) return false;
    // The duplicate stays valid after the source is closed, and close-on-exec keeps it out of
    // child processes.
    const int copy = fcntl(descriptor, F_DUPFD_CLOEXEC, 0);
    if (copy < 0) return false;
    struct stat status {};
    // Only a regular file that still holds every byte of the range can be held.
    if (fstat(copy, &status) != 0 || !S_ISREG(status.st_mode) || offset + pending.size > status.st_size) {
        close(copy);
        return false;
    }
    // Identity, size and modification time are recorded so that CopyPending can refuse a file that
    // changed before the commit.
    pending.held = copy;
    pending.offset = offset;
    pending.device = status.st_dev;
    pending.inode = status.st_ino;
    pending.fileSize = status.st_size;
    pending.changedSeconds = status.st_mtim.tv_sec;
    pending.changedNanoseconds = status.st_mtim.tv_nsec;
    return true;
}

bool MultiFile::CopyPending(const PendingElement& pending, QVFile* temporary, bool& readFailed)
{
    readFailed = false;
    // Spooled bytes are read from the spool's current position; the commit rewinds it once, so
    // each spooled element starts where the one before it ended.
    if (pending.held < 0) return CopyBytes(m_pSpool, temporary, pending.size, readFailed);
    struct stat status {};
    // Any difference in device, inode, size or modification time refuses the commit rather than
    // copying changed bytes.
    if (fstat(pending.held, &status) != 0 || status.st_dev != pending.device || status.st_ino != pending.inode ||
        status.st_size != pending.fileSize || status.st_mtim.tv_sec != pending.changedSeconds ||
        status.st_mtim.tv_nsec != pending.changedNanoseconds) {
        readFailed = true;
        return false;
    }
    constexpr size_t kPiece = size_t{1} << 20;
    std::vector<unsigned char> buffer(std::min<size_t>(pending.size, kPiece));
    int64_t offset = pending.offset;
    int64_t left = pending.size;
    while (left > 0) {
        // pread leaves the descriptor's offset untouched; that offset is shared with the source
        // stream the descriptor was duplicated from.
        const ssize_t read =
            pread(pending.held, buffer.data(), static_cast<size_t>(std::min<int64_t>(left, kPiece)), offset);
        if (read < 0 && errno == EINTR) continue;
        // A read of 0 bytes means the file ended before the recorded range did.
        if (read <= 0) {
            readFailed = true;
            return false;
        }
        if (temporary->WriteData(buffer.data(), static_cast<unsigned>(read), 1) != 1) return false;
        offset += read;
        left -= read;
    }
    return true;
}

bool MultiFile::CommitInsertions()
{
    if (!m_pContainer || !m_pSpool) return false;
    // m_pending is emptied before ReplaceWith calls CloseMultiFile, so the held descriptors are
    // closed only once, by Release.
    const std::vector<PendingElement> added = std::move(m_pending);
    m_pending.clear();
    const String spoolName = m_fileName + ".spool";
    // The spool and the held files go whatever happens.
    struct Release {
        MultiFile& owner;
        const std::vector<PendingElement>& added;
        String name;
        ~Release()
        {
            for (const PendingElement& pending : added) {
                if (pending.held >= 0) close(pending.held);
            }
            // Reopening the new container has already let go of the spool.
            if (owner.m_pSpool) owner.m_pSpool->CloseFile();
            owner.m_pSpool = nullptr;
            std::remove(name);
        }
    } release{*this, added, spoolName};
    // An empty batch still releases and removes the spool through Release.
    if (added.empty()) return true;

    TemporaryContainer temporary(m_fileName + ".tmp");
    if (!temporary.Open()) return false;
    // The spool is rewound only after the head is written, because writing the head reads the old
    // elements through this object.
    bool written = WriteContainerHead(temporary.File(), added) && m_pSpool->Seek(0, 0);
    for (size_t i = 0; i < added.size() && written; ++i) {
        bool readFailed = false;
        // A read failure and a write failure both just end the commit with false; the old
        // container stays in place.
        written = CopyPending(added[i], temporary.File(), readFailed);
    }
    if (!written || !temporary.Finish()) return false;
    if (!ReplaceWith(temporary.Name())) return false;
    temporary.Keep();
    return true;
}

void MultiFile::DropPendingInsertions()
{
    for (const PendingElement& pending : m_pending) {
        if (pending.held >= 0) close(pending.held);
    }
    m_pending.clear();
    if (!m_pSpool) return;
    m_pSpool->CloseFile();
    m_pSpool = nullptr;
    // Dropping a batch also deletes its spool file from disk.
    std::remove(m_fileName + ".spool");
}

bool MultiFile::ReplaceWith(const String& temporaryName)
{
    // Only a complete new container ever takes the old one's place, in one rename: a crash at any
    // moment leaves either the old project or the new one on disk, never neither.
    const String fileName = m_fileName;
    // Closing also drops any pending insertions and the open element; the directory is rebuilt by
    // the reopen.
    CloseMultiFile();
    if (!DiskFile::ReplaceFile(temporaryName, fileName, m_durableReplacement)) {
        // After a failed rename the old container is reopened, so the object stays usable.
        OpenMultiFile(nullptr, fileName);
        return false;
    }
    return OpenMultiFile(nullptr, fileName);
}

bool MultiFile::WriteContainerHead(QVFile* temporary, const std::vector<PendingElement>& added)
{
    const int count = m_elements.GetSize();
    const int total = count + static_cast<int>(added.size());
    bool written = true;
    unsigned char header[kHeaderBytes];
    std::memcpy(header, kMagic, sizeof kMagic);
    // The header holds the new total count.
    StoreLE32(header + 4, static_cast<uint32_t>(total));
    written &= temporary->WriteData(header, sizeof header, 1) == 1;

    // The elements are written back to back in directory order, so each entry's offsets follow
    // from the sizes before it. For a container written here that is the old offsets plus the
    // room of the new entries.
    int64_t start = DataStart(total);
    for (int i = 0; i < total; ++i) {
        MultiFileElement entry;
        int64_t size;
        if (i < count) {
            // Copying the whole entry keeps the old name; only its range is recomputed.
            entry = *m_elements[i];
            size = m_elements[i]->GetSize();
        } else {
            // InsertFile already refused names that do not fit, so SetName succeeds here.
            entry.SetName(added[i - count].name);
            size = added[i - count].size;
        }
        // For example, old elements of 100 and 50 bytes and one new 30-byte element get 248–347,
        // 348–397 and 398–427, which matches GrownSize's total of 428.
        entry.SetRange(static_cast<uint32_t>(start), static_cast<uint32_t>(start + size - 1));
        start += size;
        unsigned char bytes[kEntryBytes];
        entry.Encode(bytes);
        written &= temporary->WriteData(bytes, sizeof bytes, 1) == 1;
    }

    // Old elements are reached through their own entries, never by name: a file may hold two
    // entries whose names differ only in case.
    for (int i = 0; i < count; ++i) {
        const Pointer<MultiFileElement> element = m_elements[i];
        if (!OpenElement(element)) {
            throw new Exception(
                "ERROR:\n\nFailed to open sub-file in multi-file when attemping to insert new file.\n\nSub-file:%s\n"
                "Multi-file:%s",
                element->GetName(), m_fileName.c_str());
        }
        bool readFailed = false;
        // This object serves as the source stream, reading the open element through ReadData.
        written &= CopyBytes(this, temporary, GetFileSize(), readFailed);
        CloseFile();
        if (readFailed) {
            throw new Exception(
                "ERROR:\n\nFailed to read sub-file in multi-file when attemping to insert new file.\n\nSub-file:%s\n"
                "Multi-file:%s",
                element->GetName(), m_fileName.c_str());
        }
    }
    return written;
}
