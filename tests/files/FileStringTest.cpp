/*
 * Tests the stored-text format used by WriteString and ReadString on a QVFile: a two-byte
 * little-endian length followed by the characters, with no terminator. The fixture's Encode writes
 * texts through a DiskFile into one scratch file and returns its bytes. OpenBytes writes given
 * bytes to that same file and reopens it for reading. The tests cover round trips, an embedded
 * zero byte, broken or truncated records, and a text too long for its length field.
 */
#include <gtest/gtest.h>

#include <string>

#include "DiskFile.h"
#include "FileTestSupport.h"
#include "TarnException.h"

namespace {

class StringEncoding : public ::testing::Test {
  protected:
    // Writes the texts into a fresh file and returns its bytes.
    Bytes Encode(std::initializer_list<std::string> texts)
    {
        Pointer<QVFile> file = new DiskFile;
        EXPECT_TRUE(file->OpenFile(m_path.c_str(), "wb"));
        for (const std::string& text : texts) WriteString(file, text.c_str());
        // Closing before ReadAllBytes ensures every written byte is on disk.
        file->CloseFile();
        return ReadAllBytes(m_path);
    }
    Pointer<QVFile> OpenBytes(const Bytes& bytes)
    {
        // Every call overwrites the one file at m_path, so each file returned holds only these
        // bytes.
        WriteAllBytes(m_path, bytes);
        Pointer<QVFile> file = new DiskFile;
        EXPECT_TRUE(file->OpenFile(m_path.c_str(), "rb"));
        return file;
    }

    ScratchFolder m_folder;
    // This initializer uses m_folder, so m_folder must stay declared above it.
    std::string m_path = m_folder.Path("strings.bin");
};

}  // namespace

TEST_F(StringEncoding, WritesALittleEndianLengthAndTheBareCharacters)
{
    EXPECT_EQ(Encode({""}), (Bytes{0, 0}));
    EXPECT_EQ(Encode({"Hello"}), (Bytes{5, 0, 'H', 'e', 'l', 'l', 'o'}));
    Bytes long300(302, 'x');
    // 300 is 0x012C.
    long300[0] = 0x2C;  // 300, low byte first
    long300[1] = 0x01;
    EXPECT_EQ(Encode({std::string(300, 'x')}), long300);
}

TEST_F(StringEncoding, ReadsBackWhatWasWrittenInOrder)
{
    // kMaxStoredStringLength is the longest text that is accepted. One more character is refused,
    // as the last test shows.
    const Bytes bytes = Encode({"", "Hello", std::string(kMaxStoredStringLength, 'z'), "end"});
    Pointer<QVFile> file = OpenBytes(bytes);
    // Starting from "stale" shows that each read replaces the text, even when the record is empty.
    String text = "stale";
    ReadString(file, text);
    EXPECT_EQ(text, "");
    ReadString(file, text);
    EXPECT_EQ(text, "Hello");
    ReadString(file, text);
    EXPECT_EQ(text.Length(), kMaxStoredStringLength);
    ReadString(file, text);
    EXPECT_EQ(text, "end");
    // The final position equals the byte count, so each read consumed exactly its own record.
    EXPECT_EQ(file->GetPosition(), static_cast<long>(bytes.size()));
}

TEST_F(StringEncoding, AZeroByteEndsTheTextButAllBytesAreConsumed)
{
    // The length 5 covers 'a', 'b', 0, 'c', 'd'. The text stops at the zero, but all five bytes
    // are skipped, so the position is 2 + 5 = 7 and the next record, "ok", is read from the right
    // place.
    Pointer<QVFile> file = OpenBytes({5, 0, 'a', 'b', 0, 'c', 'd', 2, 0, 'o', 'k'});
    String text;
    ReadString(file, text);
    EXPECT_EQ(text, "ab");
    EXPECT_EQ(file->GetPosition(), 7);
    ReadString(file, text);
    EXPECT_EQ(text, "ok");
}

TEST_F(StringEncoding, BrokenOrTruncatedRecordsGiveOnlyWhatIsThere)
{
    struct Case {
        const char* what;
        Bytes bytes;
        const char* text;
        long positionAfter;
    };
    // The length is read as signed: 0xFFFF is -1, and 0x8000 is the most negative value. A
    // negative length gives empty text and leaves the following bytes unread. A short stream
    // yields what is there: 6 claimed and 3 present gives "abc" at position 5.
    const Case cases[] = {
        {"empty stream", {}, "", 0},
        {"half a length", {7}, "", 1},
        {"negative length", {0xFF, 0xFF, 'a', 'b'}, "", 2},
        {"most negative length", {0x00, 0x80, 'a'}, "", 2},
        {"stream ends inside the text", {6, 0, 'a', 'b', 'c'}, "abc", 5},
        {"stream ends right after the length", {3, 0}, "", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Pointer<QVFile> file = OpenBytes(c.bytes);
        // Reset to "stale" in every case to show that even a failed read clears the text.
        String text = "stale";
        ReadString(file, text);
        EXPECT_EQ(text, c.text);
        EXPECT_EQ(file->GetPosition(), c.positionAfter);
    }
}

TEST_F(StringEncoding, ATextTooLongForItsLengthFieldIsRefusedWithoutWritingAnything)
{
    Pointer<QVFile> file = new DiskFile;
    ASSERT_TRUE(file->OpenFile(m_path.c_str(), "wb"));
    // This text is one character longer than the limit, 32768 characters, as the expected message
    // states.
    const std::string tooLong(kMaxStoredStringLength + 1, 'q');
    std::string description;
    try {
        WriteString(file, tooLong.c_str());
    } catch (Exception* e) {
        ExceptionGuard guard(e);
        description = e->GetDescription().c_str();
    }
    EXPECT_EQ(description,
              "ERROR:\n\nA text of 32768 characters cannot be stored: stored texts hold at most 32767 characters.");
    // Position 0 shows that the refusal comes before the length or any character is written.
    EXPECT_EQ(file->GetPosition(), 0);
}
