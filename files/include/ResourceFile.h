// ResourceFile: a read-only stream over one data resource compiled into a program module, opened as
// "NAME\nTYPE" (for example "IDR_LIGHTCOB\nCOB").
#pragma once

#include "ModuleResources.h"
#include "QVFile.h"

class TARN_EXPORT ResourceFile : public virtual QVFile {
    TARN_CLASS(ResourceFile)
  public:
    // The longest "NAME\nTYPE" text that can be opened.
    static constexpr int kMaxResourceText = 259;

    ResourceFile() = default;
    ~ResourceFile() override;
    ResourceFile(const ResourceFile&) = delete;
    ResourceFile& operator=(const ResourceFile&) = delete;

    // The module whose resources are opened: a dlopen handle (see TarnOwnModuleHandle), or null
    // for the program itself: its compiled-in resources, then those appended to its file
    // (ResourceArchive.h).
    void SetModule(void* module) { m_hModule = module; }

    // Closes any open resource first; `mode` is ignored. Names and types are compared without
    // regard to ASCII case. False when the text has no line feed, is too long, or names nothing.
    bool OpenFile(String name, String mode) override;
    bool CloseFile() override;
    bool IsFileOpened() override;
    // Copies whole items only; 0 when nothing is open.
    unsigned ReadData(void* buffer, unsigned size, unsigned count) override;
    // Resources are read-only: nothing is written, nothing is reported.
    unsigned WriteData(const void* buffer, unsigned size, unsigned count) override;
    unsigned GetFileSize() override;
    bool EndOfFile() override;
    // Clamps the position to the resource; an origin other than 0, 1 or 2 changes nothing.
    bool Seek(long offset, int origin) override;
    long GetPosition() override;

  private:
    void* m_hModule = nullptr;
    const TarnResource* m_pResource = nullptr;  // the table entry found by OpenFile
    const unsigned char* m_pData = nullptr;     // null when closed
    unsigned m_position = 0;
    unsigned m_size = 0;
};
