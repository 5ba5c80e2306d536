/*
 * Tests MultiFile, a container file laid out as the "QVMF" magic and a 32-bit little-endian
 * element count, then one 80-byte directory entry per element, then the element data. Each entry
 * is a 72-byte zero-filled name followed by an inclusive start and end offset. The fixture creates
 * an empty container at m_path, opens it in m_container and inserts loose files. Elements are then
 * opened and read through the QVFile interface of that same object. Insertion rewrites the whole
 * container through a ".tmp" file beside it. BeginInsertions collects insertions, and
 * CommitInsertions writes them in one rewrite, using a ".spool" file that is removed afterwards.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "ContainerWriter.h"
#include "DiskFile.h"
#include "ExceptionText.h"
#include "FileTestSupport.h"
#include "MultiFile.h"
#include "RecordingDebugger.h"
#include "TarnException.h"

namespace {

class Container : public ::testing::Test {
  protected:
    std::string Path(const std::string& name) const { return m_folder.Path(name); }
    // A loose file with `bytes`, ready to be inserted.
    std::string Loose(const std::string& name, const Bytes& bytes)
    {
        // Overwrites any earlier file of that name. Build reuses "source" for every element, which
        // works because each insertion there completes before the next one overwrites it.
        WriteAllBytes(Path(name), bytes);
        return Path(name);
    }
    // A container at m_path holding the given elements, opened in m_container.
    void Build(const std::vector<std::pair<std::string, Bytes>>& elements)
    {
        ASSERT_TRUE(MultiFile::CreateEmptyMultiFile(m_path.c_str()));
        ASSERT_TRUE(m_container->OpenMultiFile(nullptr, m_path.c_str()));
        for (const auto& [name, bytes] : elements) {
            ASSERT_TRUE(m_container->InsertFile(nullptr, Loose("source", bytes).c_str(), name.c_str()));
        }
    }
    // The whole of element `name`, read through the byte-stream interface.
    Bytes ElementBytes(const std::string& name)
    {
        // The container is also a QVFile, so opening an element here changes which element
        // m_container has open.
        Pointer<QVFile> file = m_container.Get();
        // A sentinel that can never equal a real element, so a missing element fails the
        // comparison visibly.
        if (!file->OpenFile(name.c_str(), "rb")) return BytesOf("<missing>");
        Bytes bytes(file->GetFileSize());
        // The whole element is read as one item of its full size, so success returns 1.
        EXPECT_EQ(file->ReadData(bytes.data(), static_cast<unsigned>(bytes.size()), 1), 1u);
        file->CloseFile();
        return bytes;
    }

    ScratchFolder m_folder;
    std::string m_path = m_folder.Path("project.slv");
    Pointer<MultiFile> m_container = new MultiFile;
};

const Bytes kTen = BytesOf("0123456789");

}  // namespace

TEST_F(Container, IsCreatedByNameAndAnswersBothNames)
{
    Pointer<QVFile> file = static_cast<QVFile*>(RTTIClass::FindClass("MultiFile")->CreateObject("QVFile"));
    ASSERT_TRUE(file);
    EXPECT_EQ(static_cast<BaseObject*>(InterfaceOf<MultiFile>(file.Get())), static_cast<BaseObject*>(file.Get()));
    EXPECT_FALSE(file->IsFileOpened());
    // With no container open, no element can be opened.
    EXPECT_FALSE(file->OpenFile("anything", "rb"));  // no container open
}

TEST_F(Container, AnEmptyContainerIsTheMagicAndACountOfZero)
{
    ASSERT_TRUE(MultiFile::CreateEmptyMultiFile(m_path.c_str()));
    // An empty container is just the 8-byte header with a count of 0.
    EXPECT_EQ(ReadAllBytes(m_path), ContainerBytes(0, {}, {}));
    ASSERT_TRUE(m_container->OpenMultiFile(nullptr, m_path.c_str()));
    EXPECT_TRUE(m_container->IsMultiFileOpen());
    EXPECT_EQ(m_container->GetElementCount(), 0);
    // A path inside a folder that does not exist cannot be created.
    EXPECT_FALSE(MultiFile::CreateEmptyMultiFile(Path("no/such/folder.slv").c_str()));
}

TEST_F(Container, InsertingWritesTheDocumentedLayout)
{
    Build({{".castList", kTen}});
    // One entry puts the data at 8 + 80 = 88. Ten bytes run from 88 to 97 inclusive, and the file
    // is 98 bytes.
    Bytes one = ContainerBytes(1, {{".castList", 88, 97}}, kTen);
    ASSERT_EQ(one.size(), 98u);
    EXPECT_EQ(ReadAllBytes(m_path), one);

    // The directory grows by one entry, so the first element moves by 80 bytes.
    ASSERT_TRUE(m_container->InsertFile(nullptr, Loose("timeline.bin", BytesOf("abc")).c_str(), ""));
    Bytes data = kTen;
    data.insert(data.end(), {'a', 'b', 'c'});
    const std::string looseName = Path("timeline.bin");
    EXPECT_EQ(ReadAllBytes(m_path), ContainerBytes(2, {{".castList", 168, 177}, {looseName, 178, 180}}, data));
    EXPECT_TRUE(m_container->IsMultiFileOpen());
    EXPECT_EQ(ElementBytes(".castList"), kTen);
    EXPECT_EQ(ElementBytes(looseName), BytesOf("abc"));
    // A successful insertion leaves no temporary file behind.
    EXPECT_FALSE(std::filesystem::exists(m_path + ".tmp"));
}

TEST_F(Container, ElementNamesIgnoreLetterCase)
{
    Build({{".castList", kTen}});
    // Names match in full regardless of case, so a prefix such as ".castLis" matches nothing.
    EXPECT_EQ(ElementBytes(".CASTLIST"), kTen);
    EXPECT_FALSE(m_container->OpenFile(".castLis", "rb"));
    const Bytes before = ReadAllBytes(m_path);
    // A name that exists in another case is refused by throwing, and the file keeps its bytes.
    EXPECT_EQ(DescriptionOfThrow([&] { m_container->InsertFile(nullptr, Loose("x", kTen).c_str(), ".CastList"); }),
              "ERROR: Attempted to insert .CastList into multifile " + m_path + ", but it already exists.");
    EXPECT_EQ(ReadAllBytes(m_path), before);
    EXPECT_EQ(ElementBytes(".castList"), kTen);
}

TEST_F(Container, ElementsAreReadOnly)
{
    Build({{"data", kTen}});
    const std::string writeOpen =
        "ERROR:\n\nA file element from a multi-file was opened for writing! This is not allowed by the Tarn "
        "framework.\n\nMulti-File filename: " +
        m_path;
    // Lowercase modes containing w, a or + throw. Uppercase "WB" and an empty mode are accepted
    // and opened for reading.
    for (const char* mode : {"w", "a", "at", "ab", "wt", "r+t", "wb", "r+b"}) {
        SCOPED_TRACE(mode);
        EXPECT_EQ(DescriptionOfThrow([&] { m_container->OpenFile("data", mode); }), writeOpen);
    }
    for (const char* mode : {"r", "rb", "rt", "WB", ""}) {
        SCOPED_TRACE(mode);
        EXPECT_TRUE(m_container->OpenFile("data", mode));
    }
    // Writing while an element is open throws rather than returning 0.
    EXPECT_EQ(DescriptionOfThrow([&] { m_container->WriteData("x", 1, 1); }),
              "ERROR:\n\nAttempted to write into a file element from a multi-file! This is not allowed by the Tarn "
              "framework.\n\nMulti-File filename: " +
                  m_path);
    EXPECT_TRUE(m_container->CloseFile());
    // The second close finds nothing open.
    EXPECT_FALSE(m_container->CloseFile());
    EXPECT_EQ(m_container->WriteData("x", 1, 1), 0u);  // nothing open: nothing to refuse
}

TEST_F(Container, ReadsAndSeeksStayInsideTheElement)
{
    // "data" lies between two other elements, so any read or seek outside its bounds would show a
    // neighbour's bytes.
    Build({{"first", BytesOf("ABCDEFGH")}, {"data", kTen}, {"last", BytesOf("ZZ")}});
    Pointer<QVFile> file = m_container.Get();
    ASSERT_TRUE(file->OpenFile("data", "rb"));
    EXPECT_EQ(file->GetFileSize(), 10u);
    char items[12] = {};
    // Three 4-byte items would need 12 bytes, but only 10 exist, so only two whole items are read.
    EXPECT_EQ(file->ReadData(items, 4, 3), 2u);  // 10 bytes hold two 4-byte items
    EXPECT_EQ(std::string(items, 8), "01234567");
    // The 2 bytes left cannot hold a 4-byte item. Nothing is read and the position stays at 8,
    // unlike a short fread on a DiskFile.
    EXPECT_EQ(file->ReadData(items, 4, 1), 0u);
    EXPECT_EQ(file->GetPosition(), 8);
    // A zero item size reads nothing.
    EXPECT_EQ(file->ReadData(items, 0, 5), 0u);

    ASSERT_TRUE(file->Seek(0, 2));
    EXPECT_EQ(file->GetPosition(), 10);
    EXPECT_TRUE(file->EndOfFile());
    EXPECT_EQ(file->ReadData(items, 1, 1), 0u);
    ASSERT_TRUE(file->Seek(-1, 2));
    EXPECT_FALSE(file->EndOfFile());
    ASSERT_EQ(file->ReadData(items, 1, 1), 1u);
    EXPECT_EQ(items[0], '9');

    struct Move {
        long offset;
        int origin;
        long position;  // where the element stands afterwards; the byte there is read to check
    };
    // Seeks are clamped into 0..10 instead of refused, unlike on a DiskFile. For example, -100
    // from current gives 0, 25 from the start gives 10, and LONG_MAX or LONG_MIN from current
    // clamp without overflowing.
    const Move moves[] = {{-5, 0, 0}, {3, 0, 3},  {2, 1, 5},   {-100, 1, 0},      {25, 0, 10},
                          {-4, 2, 6}, {7, 2, 10}, {-11, 2, 0}, {LONG_MAX, 1, 10}, {LONG_MIN, 1, 0}};
    for (const Move& move : moves) {
        SCOPED_TRACE(std::to_string(move.offset) + " from " + std::to_string(move.origin));
        ASSERT_TRUE(file->Seek(move.offset, move.origin));
        EXPECT_EQ(file->GetPosition(), move.position);
        if (move.position < 10) {
            ASSERT_EQ(file->ReadData(items, 1, 1), 1u);
            // The byte read must be the digit at that position, which proves the position counts
            // from the element's own start. The seek back by one then restores it.
            EXPECT_EQ(items[0], '0' + move.position);
            ASSERT_TRUE(file->Seek(-1, 1));
        }
    }
    // Only origins 0, 1 and 2 are accepted.
    EXPECT_FALSE(file->Seek(0, 3));
    EXPECT_EQ(file->GetPosition(), 0);
    file->CloseFile();
    // With no element open, EndOfFile reports true, whereas a closed DiskFile reports false.
    EXPECT_TRUE(file->EndOfFile());
    EXPECT_FALSE(file->Seek(0, 0));
    EXPECT_EQ(file->GetFileSize(), 0u);
    EXPECT_EQ(file->ReadData(items, 1, 1), 0u);
}

TEST_F(Container, RecordsReadTheSameFromAnElementAsFromALooseFile)
{
    Pointer<QVFile> loose = new DiskFile;
    ASSERT_TRUE(loose->OpenFile(Path("record").c_str(), "wb"));
    WriteString(loose, "Sphere");
    WriteString(loose, "");
    loose->CloseFile();
    // The record is written by WriteString into a loose file, which is then inserted as an
    // element.
    Build({{"record", ReadAllBytes(Path("record"))}});
    Pointer<QVFile> file = m_container.Get();
    ASSERT_TRUE(file->OpenFile("record", "rb"));
    String first, second, third = "stale";
    ReadString(file, first);
    ReadString(file, second);
    // A read past the element's end gives empty text, just as a stream that ends does.
    ReadString(file, third);  // past the element's end
    EXPECT_EQ(first, "Sphere");
    EXPECT_EQ(second, "");
    EXPECT_EQ(third, "");
}

TEST_F(Container, ExtractsTheOpenElement)
{
    Build({{"a", BytesOf("alpha")}, {"b", kTen}});
    // Nothing is open yet, so there is nothing to extract.
    EXPECT_FALSE(m_container->ExtractToFile(Path("none").c_str()));
    ASSERT_TRUE(m_container->OpenFile("b", "rb"));
    ASSERT_TRUE(m_container->Seek(4, 0));
    ASSERT_TRUE(m_container->ExtractToFile(Path("out").c_str()));  // always from the element's start
    EXPECT_EQ(ReadAllBytes(Path("out")), kTen);
    // An output path in a missing folder fails.
    EXPECT_FALSE(m_container->ExtractToFile(Path("no/such/folder/out").c_str()));
}

TEST_F(Container, RefusesNamesThatDoNotFitAndSourcesWithNothingToInsert)
{
    Build({});
    const Bytes before = ReadAllBytes(m_path);
    // A 72-character name leaves no room for a terminator in the 72-byte field. Empty and missing
    // sources are refused too, and the container keeps its bytes.
    EXPECT_FALSE(m_container->InsertFile(nullptr, Loose("src", kTen).c_str(), std::string(72, 'n').c_str()));
    EXPECT_FALSE(m_container->InsertFile(nullptr, Loose("empty", {}).c_str(), "empty"));
    EXPECT_FALSE(m_container->InsertFile(nullptr, Path("missing").c_str(), "missing"));
    EXPECT_EQ(ReadAllBytes(m_path), before);
    EXPECT_TRUE(m_container->InsertFile(nullptr, Path("src").c_str(), std::string(71, 'n').c_str()));
    // The 71-character name is found again when asked for in uppercase.
    EXPECT_EQ(ElementBytes(std::string(71, 'N')), kTen);

    MultiFile closed;
    // A MultiFile that was never opened refuses insertion.
    EXPECT_FALSE(closed.InsertFile(nullptr, Path("src").c_str(), "x"));
}

TEST_F(Container, OpeningReportsOnlyAMissingFile)
{
    // The recording debugger captures debug prints. Only a missing file prints a message, and no
    // errors are recorded.
    ScopedRecordingDebugger debugger;
    EXPECT_FALSE(m_container->OpenMultiFile(nullptr, Path("missing.slv").c_str()));
    EXPECT_EQ(debugger.Prints(), std::vector<std::string>{"Unable to open multi-file: " + Path("missing.slv") + "\n"});
    WriteAllBytes(m_path, BytesOf("RIFF\0\0\0\0"));
    // A file that exists but is not a container is refused without a print.
    EXPECT_FALSE(m_container->OpenMultiFile(nullptr, m_path.c_str()));
    EXPECT_FALSE(m_container->IsMultiFileOpen());
    EXPECT_EQ(debugger.Prints().size(), 1u);
    EXPECT_TRUE(debugger.Errors().empty());
}

TEST_F(Container, RefusesHostileContainersWithoutCrashing)
{
    const Bytes data = BytesOf("0123456789");
    // 8 + 80: the data start of a container with one entry.
    const uint32_t base = 88;  // data start of a one-entry container
    struct Case {
        const char* what;
        Bytes bytes;
        const char* reason;  // how the refusal's reason ends
    };
    // The cases check bounds against the file's real size. Count 2 with one entry needs a
    // directory up to byte 168 in a 98-byte file. End base + 10 is byte 98, one past the last
    // byte. Offsets near 2^32 must not wrap when the length is computed.
    const Case cases[] = {
        {"empty file", {}, "(truncated)."},
        {"short magic", BytesOf("QVM"), "(truncated)."},
        {"another format", BytesOf("RIFF\0\0\0\0"), "(bad magic)."},
        {"header without count", BytesOf("QVMF\1\0"), "(truncated)."},
        {"negative count", ContainerBytes(-1, {}, {}), "(bad count)."},
        {"most negative count", ContainerBytes(INT32_MIN, {}, {}), "(bad count)."},
        {"absurd count", ContainerBytes(INT32_MAX, {{"a", base, base + 9}}, data), "(bad count or truncated)."},
        {"count beyond the directory", ContainerBytes(2, {{"a", base, base + 9}}, data), "(bad count or truncated)."},
        {"end beyond the file", ContainerBytes(1, {{"a", base, base + 10}}, data), "(bad offsets)."},
        {"start beyond the file", ContainerBytes(1, {{"a", 5000, 5009}}, data), "(bad offsets)."},
        {"end before start", ContainerBytes(1, {{"a", base + 5, base + 4}}, data), "(bad offsets)."},
        {"offsets at the 32-bit limit", ContainerBytes(1, {{"a", 0xFFFFFFF0u, 0xFFFFFFFFu}}, data), "(bad offsets)."},
        {"name without terminator", ContainerBytes(1, {{std::string(72, 'x'), base, base + 9}}, data), "(bad entry)."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteAllBytes(m_path, c.bytes);
        // After every refusal, the object is left closed with no elements, and GetRefusalReason
        // tells why.
        EXPECT_FALSE(m_container->OpenMultiFile(nullptr, m_path.c_str()));
        EXPECT_FALSE(m_container->IsMultiFileOpen());
        EXPECT_EQ(m_container->GetElementCount(), 0);
        EXPECT_FALSE(m_container->OpenFile("a", "rb"));
        const std::string reason = m_container->GetRefusalReason().c_str();
        EXPECT_TRUE(reason.ends_with(c.reason)) << reason;
    }
    // A container that opens has no reason left from an earlier refusal.
    WriteAllBytes(m_path, ContainerBytes(1, {{"a", base, base + 9}}, data));
    EXPECT_TRUE(m_container->OpenMultiFile(nullptr, m_path.c_str()));
    EXPECT_TRUE(m_container->GetRefusalReason().IsEmpty());
}

TEST_F(Container, InsertionRewritesAnyReadableContainerBackToBack)
{
    // Written by someone else: a gap before the first element and the two elements in reverse
    // order, with names that differ only in case. Each keeps its own bytes.
    Bytes data = BytesOf("----second!first");
    // With two entries the data starts at 8 + 2 * 80 = 168. "Name" points to "first" (data bytes
    // 11..15) and "NAME" to "second!" (bytes 4..10). The four dashes are a gap.
    const uint32_t base = 8 + 2 * 80;
    WriteAllBytes(m_path, ContainerBytes(2, {{"Name", base + 11, base + 15}, {"NAME", base + 4, base + 10}}, data));
    ASSERT_TRUE(m_container->OpenMultiFile(nullptr, m_path.c_str()));
    ASSERT_TRUE(m_container->InsertFile(nullptr, Loose("third", BytesOf("3")).c_str(), "third"));
    // With three entries the data starts at 248. The copies go back to back in directory order:
    // 248..252, 253..259 and 260..260. The gap is dropped, and both names survive as stored.
    const uint32_t moved = 8 + 3 * 80;
    EXPECT_EQ(ReadAllBytes(m_path),
              ContainerBytes(
                  3, {{"Name", moved, moved + 4}, {"NAME", moved + 5, moved + 11}, {"third", moved + 12, moved + 12}},
                  BytesOf("firstsecond!3")));
}

namespace {

// A source that claims ten bytes and then delivers none, as a failing disk would.
class FailingSource : public virtual QVFile {
  public:
    bool OpenFile(String, String) override { return m_open = true; }
    bool CloseFile() override { return !(m_open = false); }
    bool IsFileOpened() override { return m_open; }
    unsigned ReadData(void*, unsigned, unsigned) override { return 0; }
    unsigned WriteData(const void*, unsigned, unsigned) override { return 0; }
    // Claims 10 bytes, while ReadData always delivers 0.
    unsigned GetFileSize() override { return 10; }
    bool EndOfFile() override { return true; }
    bool Seek(long, int) override { return false; }
    long GetPosition() override { return 0; }
    bool m_open = false;
};

}  // namespace

TEST_F(Container, AFailedInsertionLeavesTheContainerAsItWas)
{
    Build({{"keep", kTen}});
    const Bytes before = ReadAllBytes(m_path);
    auto unchanged = [&] {
        EXPECT_EQ(ReadAllBytes(m_path), before);
        EXPECT_TRUE(m_container->IsMultiFileOpen());
        EXPECT_EQ(ElementBytes("keep"), kTen);
    };

    {
        SCOPED_TRACE("the source fails while it is copied");
        Pointer<FailingSource> source = new FailingSource;
        // With a source object given, the second argument names what is opened on that object. The
        // failed read throws, and afterwards the source is found closed.
        EXPECT_EQ(DescriptionOfThrow([&] { m_container->InsertFile(source.Get(), "camera.cob", "camera"); }),
                  "ERROR:\n\nFailed to read input file when attemping to insert file into a multi-file.\n\n"
                  "Input-file:camera.cob\nMulti-file:" +
                      m_path);
        EXPECT_FALSE(source->m_open);
        // No temporary file remains after the failure.
        EXPECT_FALSE(std::filesystem::exists(m_path + ".tmp"));
        unchanged();
    }
    {
        SCOPED_TRACE("the disk fills up while the new container is written");
        // Makes the temporary path a link to /dev/full, where every write fails, so the new
        // container can never be completed.
        std::filesystem::create_symlink("/dev/full", m_path + ".tmp");
        EXPECT_FALSE(m_container->InsertFile(nullptr, Loose("big", Bytes(100000, 'b')).c_str(), "big"));
        unchanged();
        std::filesystem::remove(m_path + ".tmp");
    }
    {
        SCOPED_TRACE("the temporary file cannot be created");
        // A folder at the temporary path prevents the file from being created.
        std::filesystem::create_directory(m_path + ".tmp");
        EXPECT_FALSE(m_container->InsertFile(nullptr, Loose("small", kTen).c_str(), "small"));
        unchanged();
        std::filesystem::remove(m_path + ".tmp");
    }
    {
        SCOPED_TRACE("a temporary file left behind by an interrupted insertion");
        // A stale temporary file does not block insertion; it is replaced and then removed.
        WriteAllBytes(m_path + ".tmp", BytesOf("half a container"));
        ASSERT_TRUE(m_container->InsertFile(nullptr, Loose("small", kTen).c_str(), "small"));
        EXPECT_EQ(ElementBytes("keep"), kTen);
        EXPECT_EQ(ElementBytes("small"), kTen);
        EXPECT_FALSE(std::filesystem::exists(m_path + ".tmp"));
    }
}

TEST_F(Container, CollectedInsertionsWriteTheSameBytesAsOneByOne)
{
    const std::vector<std::pair<std::string, Bytes>> elements = {
        {"@model", Bytes(3000, 7)}, {"@@CAST_LIST@", kTen}, {"@@TIME_LINE@", BytesOf("xyz")}};
    Build({{"old", BytesOf("kept")}});
    for (const auto& [name, bytes] : elements) {
        ASSERT_TRUE(m_container->InsertFile(nullptr, Loose("source", bytes).c_str(), name.c_str()));
    }
    const Bytes oneByOne = ReadAllBytes(m_path);

    const std::string collectedPath = Path("collected.slv");
    ASSERT_TRUE(MultiFile::CreateEmptyMultiFile(collectedPath.c_str()));
    Pointer<MultiFile> collected = new MultiFile;
    ASSERT_TRUE(collected->OpenMultiFile(nullptr, collectedPath.c_str()));
    ASSERT_TRUE(collected->InsertFile(nullptr, Loose("source", BytesOf("kept")).c_str(), "old"));
    // From here until CommitInsertions, insertions are collected instead of written.
    ASSERT_TRUE(collected->BeginInsertions());
    for (const auto& [name, bytes] : elements) {
        ASSERT_TRUE(collected->InsertFile(nullptr, Loose("source", bytes).c_str(), name.c_str()));
    }
    // Set aside, not yet written: the names are taken, the container on disk is unchanged.
    EXPECT_NE(DescriptionOfThrow([&] { collected->InsertFile(nullptr, Loose("x", kTen).c_str(), "@MODEL"); }), "");
    // The count stays 1 until the commit.
    EXPECT_EQ(collected->GetElementCount(), 1);
    ASSERT_TRUE(collected->CommitInsertions());
    EXPECT_EQ(ReadAllBytes(collectedPath), oneByOne);
    EXPECT_EQ(collected->GetElementCount(), 4);
    // The spool file used while collecting is gone after the commit.
    EXPECT_FALSE(std::filesystem::exists(collectedPath + ".spool"));
}

// Large sources on disk are held open and read by the commit instead of being copied aside: a
// loose file, and an element of another container, each between small spooled ones.
TEST_F(Container, CollectedLargeSourcesWriteTheSameBytesAsOneByOne)
{
    Bytes large(300000);
    // The bytes change from position to position, so any shifted or misplaced chunk would change
    // the result.
    for (size_t i = 0; i < large.size(); ++i) large[i] = static_cast<unsigned char>(i * 7 + i / 251);
    const Bytes larger(200000, 3);
    // The fixture's container holds "packed", which the last insertion reads as its source.
    Build({{"packed", larger}});
    const std::vector<std::pair<std::string, Bytes>> elements = {
        {"small", kTen}, {"@large", large}, {"tiny", BytesOf("xyz")}, {"@packed", larger}};
    const auto insertAll = [&](MultiFile& target) {
        ASSERT_TRUE(target.InsertFile(nullptr, Loose("small.bin", kTen).c_str(), "small"));
        ASSERT_TRUE(target.InsertFile(nullptr, Loose("large.bin", large).c_str(), "@large"));
        ASSERT_TRUE(target.InsertFile(nullptr, Loose("tiny.bin", BytesOf("xyz")).c_str(), "tiny"));
        // The source of the last one is an element of the fixture's container.
        ASSERT_TRUE(target.InsertFile(Pointer<QVFile>(m_container.Get()), "packed", "@packed"));
    };
    const std::string oneByOnePath = Path("one-by-one.slv");
    ASSERT_TRUE(MultiFile::CreateEmptyMultiFile(oneByOnePath.c_str()));
    Pointer<MultiFile> oneByOne = new MultiFile;
    ASSERT_TRUE(oneByOne->OpenMultiFile(nullptr, oneByOnePath.c_str()));
    // Written without collecting, as the reference for the collected run.
    insertAll(*oneByOne);

    const std::string collectedPath = Path("collected.slv");
    ASSERT_TRUE(MultiFile::CreateEmptyMultiFile(collectedPath.c_str()));
    Pointer<MultiFile> collected = new MultiFile;
    ASSERT_TRUE(collected->OpenMultiFile(nullptr, collectedPath.c_str()));
    ASSERT_TRUE(collected->BeginInsertions());
    insertAll(*collected);
    // The held loose file may go before the commit: the commit reads what was inserted.
    std::filesystem::remove(Path("large.bin"));
    ASSERT_TRUE(collected->CommitInsertions());
    EXPECT_EQ(ReadAllBytes(collectedPath), ReadAllBytes(oneByOnePath));
    EXPECT_EQ(collected->GetElementCount(), 4);
}

// A held source rewritten before the commit cannot give the bytes it had when it was inserted:
// the commit fails and leaves the container as it was.
TEST_F(Container, CommitRefusesAHeldSourceThatChanged)
{
    Build({{"old", kTen}});
    const Bytes before = ReadAllBytes(m_path);
    ASSERT_TRUE(m_container->BeginInsertions());
    const std::string source = Loose("large.bin", Bytes(100000, 1));
    ASSERT_TRUE(m_container->InsertFile(nullptr, source.c_str(), "large"));
    // The rewrite changes both the size, 100000 to 100001, and every byte.
    WriteAllBytes(source, Bytes(100001, 2));
    EXPECT_FALSE(m_container->CommitInsertions());
    EXPECT_EQ(ReadAllBytes(m_path), before);
    // The refused commit adds no element, and neither a spool file nor a temporary file is left.
    EXPECT_EQ(m_container->GetElementCount(), 1);
    EXPECT_FALSE(std::filesystem::exists(m_path + ".spool"));
    EXPECT_FALSE(std::filesystem::exists(m_path + ".tmp"));
}

TEST_F(Container, ClosingBeforeCommittingDropsTheCollectedInsertions)
{
    Build({{"old", kTen}});
    const Bytes before = ReadAllBytes(m_path);
    ASSERT_TRUE(m_container->BeginInsertions());
    ASSERT_TRUE(m_container->InsertFile(nullptr, Loose("source", kTen).c_str(), "new"));
    // Closing discards the collected insertion and its spool file, and nothing is left for a later
    // commit.
    ASSERT_TRUE(m_container->CloseMultiFile());
    EXPECT_EQ(ReadAllBytes(m_path), before);
    EXPECT_FALSE(std::filesystem::exists(m_path + ".spool"));
    EXPECT_FALSE(m_container->CommitInsertions());
}
