/*
 * Looks up "key=value" entries among the whitespace-separated tokens of a text file. A lookup
 * opens and closes the file itself unless the caller has already opened it with OpenFile.
 * SetFileName keeps that open state for the new file.
 */
#include "ConfigReader.h"

#include <cstring>

TARN_REGISTER_CLASS(ConfigReader, ConfigReader);

ConfigReader::ConfigReader(const String& fileName) : m_fileName(fileName) {}

ConfigReader::~ConfigReader()
{
    CloseFile();
}

void ConfigReader::SetFileName(const String& fileName)
{
    // The file is reopened only when one was open, so a reader that opens per lookup stays closed.
    const bool wasOpen = CloseFile();
    m_fileName = fileName;
    if (wasOpen && !m_fileName.IsEmpty()) OpenFile();
}

bool ConfigReader::OpenFile()
{
    if (m_file) return true;
    if (m_fileName.IsEmpty()) return false;
    m_file = std::fopen(m_fileName, "r");
    return m_file != nullptr;
}

bool ConfigReader::CloseFile()
{
    if (!m_file) return false;
    std::fclose(m_file);
    m_file = nullptr;
    return true;
}

bool ConfigReader::ReadKey(const String& key, String& value)
{
    const bool openedHere = !m_file;
    if (openedHere && !OpenFile()) return false;
    value = String();
    // Rewinding makes every lookup scan from the start, so keys can be read in any order.
    std::rewind(m_file);
    const String prefix = key + String("=");
    const size_t prefixLength = std::strlen(prefix);
    char token[256];
    // Tokens longer than 255 characters are read in pieces of at most 255.
    while (std::fscanf(m_file, "%255s", token) == 1) {
        if (std::strncmp(token, prefix, prefixLength) == 0) {
            value = String(token + prefixLength);
            break;
        }
    }
    if (openedHere) CloseFile();
    // An entry with nothing after "=" counts as missing.
    return !value.IsEmpty();
}
