// The string encoding of every persisted record.
#include <cstdint>
#include <vector>

#include "LittleEndian.h"
#include "QVFile.h"
#include "TarnException.h"

void WriteString(Pointer<QVFile> file, const String& text)
{
    const int length = text.Length();
    if (length > kMaxStoredStringLength) {
        // A longer length would wrap to a negative number and read back as the empty string, with
        // the text's bytes then taken for the records that follow.
        throw new Exception(
            "ERROR:\n\nA text of %d characters cannot be stored: stored texts hold at most %d characters.", length,
            kMaxStoredStringLength);
    }
    unsigned char stored[2];
    StoreLE16(stored, static_cast<uint16_t>(length));
    file->WriteData(stored, 2, 1);
    if (length > 0) file->WriteData(text.c_str(), static_cast<unsigned>(length), 1);
}

void ReadString(Pointer<QVFile> file, String& text)
{
    unsigned char stored[2] = {0, 0};
    if (file->ReadData(stored, 2, 1) != 1) {
        text = String();
        return;
    }
    const int length = static_cast<int16_t>(LoadLE16(stored));
    if (length <= 0) {
        text = String();
        return;
    }
    // Read byte by byte so that a stream ending inside the text gives exactly the bytes it had.
    std::vector<char> bytes(static_cast<size_t>(length) + 1, 0);
    const unsigned got = file->ReadData(bytes.data(), 1, static_cast<unsigned>(length));
    bytes[got] = 0;
    text = String(bytes.data());
}
