// MultiFile: the container in which projects are stored. A file of named elements ("QVMF" magic, a
// count, an 80-byte directory entry per element, then the elements' bytes back to back), read one
// element at a time through the byte-stream interface. Elements are added with InsertFile, which
// rewrites the whole container through a temporary file; they are never changed in place.
#pragma once

#include <cstdint>
#include <vector>

#include "MultiFileElement.h"
#include "QVFile.h"
#include "TarnArray.h"

class TARN_EXPORT MultiFile : public virtual QVFile {
    TARN_CLASS(MultiFile)
  public:
    MultiFile() = default;
    // Opens the container `fileName` with a new DiskFile.
    explicit MultiFile(const String& fileName);
    ~MultiFile() override;
    MultiFile(const MultiFile&) = delete;
    MultiFile& operator=(const MultiFile&) = delete;

    // Writes the 8 bytes of a container without elements.
    static bool CreateEmptyMultiFile(const String& fileName);
    // Reads the directory of the container; a null `container` means a new DiskFile. Refuses
    // (false, closed) a file that cannot be opened, has the wrong magic, or whose count or entries
    // do not fit inside it.
    bool OpenMultiFile(Pointer<QVFile> container, const String& fileName);
    // Why the last OpenMultiFile refused the container (one line, without a line feed), or empty
    // when it opened it or could not open the file at all.
    const String& GetRefusalReason() const { return m_refusalReason; }
    bool CloseMultiFile();
    bool IsMultiFileOpen();
    // Adds the bytes of `sourceName` (read through `source`, or a new DiskFile when null) as the
    // element `elementName` (`sourceName` when empty). Throws Exception* when the name is already
    // taken or the old elements or the source cannot be read; false when the source is missing or
    // empty, the name is too long to store, or the new container cannot be written completely. The
    // container on disk is replaced only by a complete new one.
    bool InsertFile(Pointer<QVFile> source, const String& sourceName, String elementName);
    // Between these two calls InsertFile only checks the insertion and sets the bytes aside; the
    // new container is written once by CommitInsertions, with exactly the bytes one-by-one
    // insertion would give. Building a container of many large elements this way writes each byte
    // a bounded number of times instead of copying the whole container per element. A large
    // source on disk (a loose file, or an element of a container on disk) is not copied aside but
    // held open and read once, by the commit, straight into the new container: it must stay
    // unchanged until then. False when no container is open, or when the new container could not
    // be written completely, or a held source changed (the container on disk is then unchanged).
    // A container closed before committing drops what was set aside.
    bool BeginInsertions();
    bool CommitInsertions();
    // Where the next byte of the open element lies on disk: the container's descriptor and the
    // offset in it, for copying in the kernel; false when no element is open or the container is
    // not a file on disk.
    bool GetDiskPosition(int& descriptor, int64_t& offset);
    // Whether putting a new container in the place of this one also waits until the folder's
    // entry is on disk (the default). A save that afterwards moves the container to its final
    // place, and makes that durable, turns it off; the new container's bytes are synced either way.
    void SetDurableReplacement(bool durable) { m_durableReplacement = durable; }
    // Copies the open element into the disk file `fileName`; false when that cannot be done.
    bool ExtractToFile(const String& fileName);

    // The number of elements and their directory entries, in file order.
    int GetElementCount() const { return m_elements.GetSize(); }
    Pointer<MultiFileElement> GetElement(int index) const;

    // Opens the element `name` (ASCII case ignored; the last entry of that name wins). Throws
    // Exception* for a write mode.
    bool OpenFile(String name, String mode) override;
    bool CloseFile() override;
    bool IsFileOpened() override;
    unsigned ReadData(void* buffer, unsigned size, unsigned count) override;
    // Throws Exception* whenever an element is open: elements are read-only.
    unsigned WriteData(const void* buffer, unsigned size, unsigned count) override;
    unsigned GetFileSize() override;
    bool EndOfFile() override;
    bool Seek(long offset, int origin) override;
    long GetPosition() override;

  private:
    bool OpenElement(const Pointer<MultiFileElement>& element);
    Pointer<MultiFileElement> FindElement(const char* name) const;
    bool RefuseContainer(const String& reason);
    // An element inserted but not yet written: its name and where its bytes wait, in the spool
    // or, when `held` is open, in that file from `offset` on.
    struct PendingElement {
        String name;
        unsigned size;
        int held = -1;
        int64_t offset = 0;
        // What the held file was when it was inserted, to refuse it if it changes meanwhile.
        uint64_t device = 0, inode = 0;
        int64_t fileSize = 0, changedSeconds = 0, changedNanoseconds = 0;
    };
    // Holds the open source instead of copying it aside, when it is large and on disk.
    bool HoldSource(QVFile* source, PendingElement& pending);
    // Copies the bytes of a pending element from where they wait into `temporary`; false when
    // they cannot be read whole or a held file changed.
    bool CopyPending(const PendingElement& pending, QVFile* temporary, bool& readFailed);
    // Whether `name` is taken by an element or a pending insertion (ASCII case ignored).
    bool IsNameTaken(const String& name);
    // The size this container would have with `added` more bytes in `addedCount` more elements.
    int64_t GrownSize(int addedCount, int64_t addedBytes) const;
    // Writes the header and directory of this container followed by `added`, then the old
    // elements' data; false when a write failed, Exception* when an old element cannot be read.
    bool WriteContainerHead(QVFile* temporary, const std::vector<PendingElement>& added);
    // Puts a complete temporary container in the place of this one and reopens it.
    bool ReplaceWith(const String& temporaryName);
    void DropPendingInsertions();

    std::vector<PendingElement> m_pending;
    Pointer<QVFile> m_pSpool;  // the set-aside bytes of pending insertions, back to back

    Pointer<QVFile> m_pContainer;
    int64_t m_position = 0;  // 64 bits: an element may be larger than 2 GiB
    Array<Pointer<MultiFileElement>> m_elements;
    Pointer<MultiFileElement> m_pCurrent;
    String m_fileName;
    String m_refusalReason;
    bool m_durableReplacement = true;
};
