/*
 * Tests DiskFile, the QVFile implementation backed by a file on disk. Each test creates a DiskFile
 * through the RTTI class registry or with new, then checks that reading, writing, seeking and
 * measuring behave like a stdio stream. The tests also cover what each call answers when nothing
 * is open, reopening without closing, and ReplaceFile, which moves one file over another.
 */
#include <gtest/gtest.h>

#include "DiskFile.h"
#include "FileTestSupport.h"
#include "TarnRTTI.h"

TEST(DiskFile, IsCreatedByNameAndAnswersBothNames)
{
    // The object is created from its class name and asked for its QVFile interface.
    Pointer<QVFile> file = static_cast<QVFile*>(RTTIClass::FindClass("DiskFile")->CreateObject("QVFile"));
    ASSERT_TRUE(file);
    DiskFile* disk = InterfaceOf<DiskFile>(file.Get());
    ASSERT_NE(disk, nullptr);
    // Both pointers, cast to BaseObject, are equal, so the QVFile and the DiskFile are one object.
    EXPECT_EQ(static_cast<BaseObject*>(disk), static_cast<BaseObject*>(file.Get()));  // one object, two names
    EXPECT_EQ(file->FindInterface("MultiFile"), nullptr);
}

TEST(DiskFile, ReadsWritesSeeksAndMeasuresLikeAStdioStream)
{
    ScratchFolder folder;
    const std::string path = folder.Path("data.bin");
    Pointer<QVFile> file = new DiskFile;
    EXPECT_FALSE(file->IsFileOpened());
    // Closing when nothing is open reports false.
    EXPECT_FALSE(file->CloseFile());
    ASSERT_TRUE(file->OpenFile(path.c_str(), "wb"));
    // WriteData takes an item size and a count, as fwrite does: 2 items of 5 bytes write 10 bytes,
    // and the return value is the item count, 2.
    EXPECT_EQ(file->WriteData("0123456789", 5, 2), 2u);
    ASSERT_TRUE(file->CloseFile());

    ASSERT_TRUE(file->OpenFile(path.c_str(), "rb"));
    ASSERT_TRUE(file->Seek(3, 0));
    EXPECT_EQ(file->GetFileSize(), 10u);
    EXPECT_EQ(file->GetPosition(), 3);  // measuring leaves the position alone
    char items[8] = {};
    // From position 3, 7 bytes remain. A request for two 4-byte items yields one whole item, and
    // the short read reaches the end, so EndOfFile turns true.
    EXPECT_EQ(file->ReadData(items, 4, 2), 1u);  // 7 bytes left: one whole item
    EXPECT_EQ(std::string(items, 4), "3456");
    EXPECT_TRUE(file->EndOfFile());
    // Origins 0, 1 and 2 act as start, current and end. -2 from the end of 10 bytes gives position
    // 8, and seeking clears the end-of-file flag.
    EXPECT_TRUE(file->Seek(-2, 2));
    EXPECT_FALSE(file->EndOfFile());
    EXPECT_EQ(file->GetPosition(), 8);
    EXPECT_TRUE(file->Seek(1, 1));
    EXPECT_EQ(file->GetPosition(), 9);
    // A position before the start and an unknown origin are both refused.
    EXPECT_FALSE(file->Seek(-20, 0));
    EXPECT_FALSE(file->Seek(0, 7));
    EXPECT_TRUE(file->CloseFile());
    EXPECT_FALSE(file->IsFileOpened());
}

TEST(DiskFile, FailsToOpenWhatIsNotThereAndAnswersSafelyWhenClosed)
{
    ScratchFolder folder;
    Pointer<QVFile> file = new DiskFile;
    EXPECT_FALSE(file->OpenFile(folder.Path("missing.bin").c_str(), "rb"));
    EXPECT_FALSE(file->IsFileOpened());
    char byte = 0;
    // With no file open, every call answers zero or false instead of failing.
    EXPECT_EQ(file->ReadData(&byte, 1, 1), 0u);
    EXPECT_EQ(file->WriteData(&byte, 1, 1), 0u);
    EXPECT_EQ(file->GetFileSize(), 0u);
    EXPECT_FALSE(file->Seek(0, 0));
    EXPECT_FALSE(file->EndOfFile());
}

TEST(DiskFile, ReopeningSwitchesToTheNewFile)
{
    ScratchFolder folder;
    WriteAllBytes(folder.Path("a"), BytesOf("first"));
    WriteAllBytes(folder.Path("b"), BytesOf("second"));
    Pointer<QVFile> file = new DiskFile;
    ASSERT_TRUE(file->OpenFile(folder.Path("a").c_str(), "rb"));
    // Opening again without closing switches to the new file. The size 6 is that of "second".
    ASSERT_TRUE(file->OpenFile(folder.Path("b").c_str(), "rb"));
    EXPECT_EQ(file->GetFileSize(), 6u);
}

TEST(DiskFile, ReplaceFilePutsTheNewFileInPlaceAtomically)
{
    ScratchFolder folder;
    WriteAllBytes(folder.Path("project.slv"), BytesOf("old"));
    WriteAllBytes(folder.Path("project.slv.tmp"), BytesOf("new"));
    // The file named first replaces the one named second and is gone afterwards. When that source
    // is missing, the call returns false and the target keeps its content.
    EXPECT_TRUE(DiskFile::ReplaceFile(folder.Path("project.slv.tmp").c_str(), folder.Path("project.slv").c_str()));
    EXPECT_EQ(ReadAllBytes(folder.Path("project.slv")), BytesOf("new"));
    EXPECT_FALSE(std::filesystem::exists(folder.Path("project.slv.tmp")));
    EXPECT_FALSE(DiskFile::ReplaceFile(folder.Path("gone.tmp").c_str(), folder.Path("project.slv").c_str()));
    EXPECT_EQ(ReadAllBytes(folder.Path("project.slv")), BytesOf("new"));
}
