/*
 * Turns the import entries that cast-member classes list into the open dialog's filter, and
 * matches a chosen file name against an entry's patterns. Each entry is split at its first line
 * feed into a description and a pattern. ForEachEntry walks the entries of every member in order
 * and skips null members and entries without a line feed, so the filter's own lines and its
 * "Supported Types" line are built from the same entries.
 */
#include "ImportFilter.h"

#include <algorithm>
#include <cstring>
#include <string>

bool SplitImportEntry(const String& entry, ImportEntry& split)
{
    const char* text = entry;
    const char* lineFeed = std::strchr(text, '\n');
    if (!lineFeed) return false;
    // The description is the text before the first line feed; the pattern is all that follows,
    // e.g. "*.wav;*.flac;*.ogg;*.oga;*.opus;*.mp3".
    split.description = String(std::string(text, lineFeed).c_str());
    split.pattern = String(lineFeed + 1);
    return true;
}

namespace {

// Calls `use` with every usable entry of every member, in order.
template <class Use>
void ForEachEntry(const Array<Pointer<CastMember>>& members, Use use)
{
    for (int i = 0; i < members.GetSize(); ++i) {
        // A null slot in the array is passed over, not treated as an error.
        if (!members[i]) continue;
        const Array<String> entries = members[i]->GetSupportedExtensions();
        for (int k = 0; k < entries.GetSize(); ++k) {
            ImportEntry entry;
            if (SplitImportEntry(entries[k], entry)) use(entry);
        }
    }
}

}  // namespace

String SupportedPatterns(const Array<Pointer<CastMember>>& members)
{
    std::string patterns;
    ForEachEntry(members, [&](const ImportEntry& entry) {
        if (!patterns.empty()) patterns += "; ";
        patterns += entry.pattern.c_str();
    });
    return String(patterns.c_str());
}

String BuildImportFilter(const Array<Pointer<CastMember>>& members)
{
    std::string entries;
    ForEachEntry(members, [&](const ImportEntry& entry) {
        entries += std::string(entry.description.c_str()) + "|" + entry.pattern.c_str() + "|";
    });
    const String patterns = SupportedPatterns(members);
    std::string filter;
    // Inside one entry the patterns stay joined by ";", and between entries they are joined by ";
    // ", e.g. "*.glb;*.gltf; *.wav;*.flac".
    if (!patterns.IsEmpty()) filter = std::string("Supported Types|") + patterns.c_str() + "|";
    filter += entries + "All Files (*.*)|*.*||";
    return String(filter.c_str());
}

bool MatchesImportPattern(const String& pattern, const String& fileName)
{
    const char* name = fileName;
    // The name is cut after its last '/', so a dot in a folder name is never taken for the
    // extension: "/a.b/scene" has no dot and matches nothing.
    for (const char* p = name; *p; ++p) {
        if (*p == '/') name = p + 1;
    }
    const char* dot = std::strrchr(name, '.');
    if (!dot) return false;
    // "scene.GLB" gives "*.GLB", which matches "*.glb" because the comparison ignores case.
    const String wanted = String("*") + String(dot);
    // An entry may list several patterns between ";" ("*.glb;*.gltf").
    const std::string patterns = pattern.c_str();
    size_t start = 0;
    // The `<=` also checks the piece after the last ';': in "*.glb;*.gltf", "*.glb" is checked
    // first, then start is 6 and find gives npos, so end is the size and "*.gltf" is checked,
    // after which start passes the size and the loop ends.
    while (start <= patterns.size()) {
        const size_t end = std::min(patterns.find(';', start), patterns.size());
        if (wanted.EqualsNoCase(String(patterns.substr(start, end - start).c_str()))) return true;
        start = end + 1;
    }
    return false;
}
