/*
 * Serves a resource's bytes as a read-only file held in memory. OpenFile splits its name at the
 * first line feed into resource name and type, then looks them up in the table exported by
 * m_hModule, or, when that is null, in the program's own table and then in the archive appended to
 * the program. The file points into that table without copying the bytes, so CloseFile only
 * forgets the pointers. Reads and seeks move a position that stays within the size, and writes
 * store nothing.
 */
#include "ResourceFile.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

#include "ResourceArchive.h"

// Besides its own name, the class answers requests for QVFile.
TARN_REGISTER_CLASS(ResourceFile, QVFile, ResourceFile);

namespace {

// The table exported by `module` itself. A handle's lookup also reaches the libraries the module
// depends on, so a table found there belongs to another module and does not count.
const TarnResourceTable* TableOf(void* module)
{
    void* handle = module ? module : dlopen(nullptr, RTLD_NOW);
    if (!handle) return nullptr;
    const void* symbol = dlsym(handle, TARN_RESOURCE_TABLE_SYMBOL);
    struct link_map* wanted = nullptr;
    struct link_map* owner = nullptr;
    Dl_info info;
    // True only when the symbol was found and the object holding it has the same link map as the
    // handle.
    const bool own = symbol && dlinfo(handle, RTLD_DI_LINKMAP, &wanted) == 0 &&
                     dladdr1(symbol, &info, reinterpret_cast<void**>(&owner), RTLD_DL_LINKMAP) && owner == wanted;
    // Only a handle opened here for the program is closed; the caller's module stays loaded.
    if (!module) dlclose(handle);
    return own ? static_cast<const TarnResourceTable*>(symbol) : nullptr;
}

const TarnResource* FindInTable(const TarnResourceTable* table, const String& name, const String& type)
{
    if (!table) return nullptr;
    // A linear scan in which the first of several matching entries wins.
    for (int i = 0; i < table->count; ++i) {
        const TarnResource& resource = table->resources[i];
        if (name.EqualsNoCase(resource.name) && type.EqualsNoCase(resource.type)) return &resource;
    }
    return nullptr;
}

// The program's own resources are those compiled into it and those appended to its file (the
// project of a generated viewer).
const TarnResource* FindResource(void* module, const String& name, const String& type)
{
    const TarnResource* resource = FindInTable(TableOf(module), name, type);
    // A module that lacks the resource gets no fallback to the program's archive.
    if (resource || module) return resource;
    return FindInTable(&GetProgramArchiveTable(), name, type);
}

}  // namespace

ResourceFile::~ResourceFile()
{
    CloseFile();
}

bool ResourceFile::OpenFile(String name, String)
{
    CloseFile();
    if (name.Length() > kMaxResourceText) return false;
    // The name has the form "logo\nPNG": "logo" is the resource name and everything after the
    // first line feed, "PNG", is the type; both are matched ignoring case.
    const char* lineFeed = std::strchr(name, '\n');
    if (!lineFeed) return false;
    const std::string resourceName(name.c_str(), lineFeed);
    m_pResource = FindResource(m_hModule, resourceName.c_str(), lineFeed + 1);
    if (!m_pResource) return false;
    m_pData = m_pResource->bytes;
    m_size = m_pResource->size;
    m_position = 0;
    return true;
}

bool ResourceFile::CloseFile()
{
    if (!m_pData) return false;
    m_pResource = nullptr;
    m_pData = nullptr;
    m_position = 0;
    m_size = 0;
    return true;
}

bool ResourceFile::IsFileOpened()
{
    return m_pData != nullptr;
}

unsigned ResourceFile::ReadData(void* buffer, unsigned size, unsigned count)
{
    if (!m_pData || size == 0) return 0;
    // Only whole items are read: with 7 bytes left and items of 4, one item of 4 bytes is copied
    // and 3 bytes remain.
    const unsigned items = std::min(count, (m_size - m_position) / size);
    std::memcpy(buffer, m_pData + m_position, static_cast<size_t>(items) * size);
    m_position += items * size;
    return items;
}

unsigned ResourceFile::WriteData(const void*, unsigned, unsigned)
{
    return 0;
}

unsigned ResourceFile::GetFileSize()
{
    return m_size;
}

bool ResourceFile::EndOfFile()
{
    return m_pData && m_position == m_size;
}

bool ResourceFile::Seek(long offset, int origin)
{
    if (!m_pData) return false;
    const int64_t size = m_size;
    // Offsets far outside the resource land on a bound; limiting them first keeps sums in range.
    const int64_t reach = std::clamp<int64_t>(offset, -2 * size - 1, 2 * size + 1);
    // Origins 0, 1 and 2 count from the start, the current position and the end; any other origin
    // leaves the position unchanged and still reports success.
    switch (origin) {
        case 0:
            m_position = static_cast<unsigned>(std::clamp<int64_t>(reach, 0, size));
            break;
        case 1:
            m_position = static_cast<unsigned>(std::clamp<int64_t>(m_position + reach, 0, size));
            break;
        case 2:
            m_position = static_cast<unsigned>(std::clamp<int64_t>(size + reach, 0, size));
            break;
        default:
            break;
    }
    return true;
}

long ResourceFile::GetPosition()
{
    return static_cast<long>(m_position);
}
