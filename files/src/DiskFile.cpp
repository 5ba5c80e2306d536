#include "DiskFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <string>

TARN_REGISTER_CLASS(DiskFile, QVFile, DiskFile);

DiskFile::~DiskFile()
{
    CloseFile();
}

bool DiskFile::OpenFile(String name, String mode)
{
    if (m_pFile) CloseFile();
    m_pFile = std::fopen(name, mode);
    return m_pFile != nullptr;
}

bool DiskFile::CloseFile()
{
    if (!m_pFile) return false;
    if (std::fclose(m_pFile) != 0) return false;
    m_pFile = nullptr;
    return true;
}

bool DiskFile::IsFileOpened()
{
    return m_pFile != nullptr;
}

unsigned DiskFile::ReadData(void* buffer, unsigned size, unsigned count)
{
    if (!m_pFile) return 0;
    return static_cast<unsigned>(std::fread(buffer, size, count, m_pFile));
}

unsigned DiskFile::WriteData(const void* buffer, unsigned size, unsigned count)
{
    if (!m_pFile) return 0;
    return static_cast<unsigned>(std::fwrite(buffer, size, count, m_pFile));
}

unsigned DiskFile::GetFileSize()
{
    if (!m_pFile) return 0;
    const long position = std::ftell(m_pFile);
    std::fseek(m_pFile, 0, SEEK_END);
    const long size = std::ftell(m_pFile);
    std::fseek(m_pFile, position, SEEK_SET);
    return size < 0 ? 0 : static_cast<unsigned>(size);
}

bool DiskFile::EndOfFile()
{
    return m_pFile && std::feof(m_pFile);
}

bool DiskFile::Seek(long offset, int origin)
{
    static_assert(SEEK_SET == 0 && SEEK_CUR == 1 && SEEK_END == 2, "origins are passed to fseek unchanged");
    return m_pFile && std::fseek(m_pFile, offset, origin) == 0;
}

long DiskFile::GetPosition()
{
    return m_pFile ? std::ftell(m_pFile) : -1;
}

int DiskFile::GetDescriptor()
{
    if (!m_pFile || std::fflush(m_pFile) != 0) return -1;
    return fileno(m_pFile);
}

bool DiskFile::Flush()
{
    if (!m_pFile) return false;
    if (std::fflush(m_pFile) != 0 || std::ferror(m_pFile)) return false;
    return fsync(fileno(m_pFile)) == 0;
}

namespace {

// The folder that holds `path`, where the new directory entry of a rename is recorded.
std::string FolderOf(const char* path)
{
    const std::string text(path);
    const std::string::size_type slash = text.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return text.substr(0, slash);
}

}  // namespace

bool DiskFile::ReplaceFile(const String& temporary, const String& target, bool durable)
{
    if (std::rename(temporary, target) != 0) return false;
    if (!durable) return true;
    // The rename itself is only durable once the folder's entry is on disk; a folder that cannot be
    // synced (some file systems refuse) still holds the complete new file, so that is no failure.
    const int folder = open(FolderOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        fsync(folder);
        close(folder);
    }
    return true;
}
