/*
 * Tests ResourceFile, which opens a resource named by its name, a newline and its type: from the
 * program itself while no module is set, or from a module handle passed to SetModule. LoadedModule
 * loads a test library from TEST_MODULE_DIR with dlopen and unloads it when it goes out of scope,
 * so a module stays loaded for one test. Once a resource is open, Seek, ReadData and EndOfFile
 * work on its bytes, and a failed OpenFile leaves nothing open.
 */
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "ResourceFile.h"
#include "TarnRTTI.h"

namespace {

const std::string kGreeting = "Hello from the program\n";

// Reads the open resource as a single item of its whole size, so exactly one item must come back.
std::string ReadAll(Pointer<QVFile> file)
{
    std::string text(file->GetFileSize(), '\0');
    EXPECT_EQ(file->ReadData(text.data(), static_cast<unsigned>(text.size()), 1), 1u);
    return text;
}

// A test module loaded for the lifetime of a test, as the plug-in manager loads plug-ins.
class LoadedModule {
  public:
    // RTLD_NOW makes a module with unresolved symbols fail here and leave the handle null, rather
    // than fail at a later call; the tests report dlerror when the handle is null.
    explicit LoadedModule(const char* name)
        : m_handle(dlopen((std::string(TEST_MODULE_DIR) + "/" + name).c_str(), RTLD_NOW | RTLD_LOCAL))
    {
    }
    ~LoadedModule()
    {
        if (m_handle) dlclose(m_handle);
    }
    void* Handle() const { return m_handle; }
    template <class F>
    F* Function(const char* name) const
    {
        return reinterpret_cast<F*>(dlsym(m_handle, name));
    }

  private:
    void* m_handle;
};

}  // namespace

TEST(ResourceFile, IsCreatedByNameAndAnswersBothNames)
{
    // Created through the RTTI registry by class name and asked for its QVFile interface.
    Pointer<QVFile> file = static_cast<QVFile*>(RTTIClass::FindClass("ResourceFile")->CreateObject("QVFile"));
    ASSERT_TRUE(file);
    EXPECT_EQ(static_cast<BaseObject*>(InterfaceOf<ResourceFile>(file.Get())), static_cast<BaseObject*>(file.Get()));
}

TEST(ResourceFile, WithoutAModuleOpensThePrograms)
{
    EXPECT_EQ(TarnOwnModuleHandle(), nullptr);  // this code is part of the program
    Pointer<ResourceFile> file = new ResourceFile;
    ASSERT_TRUE(file->OpenFile("IDR_PROGRAM\nTXT", "rb"));
    EXPECT_EQ(ReadAll(file.Get()), kGreeting);
    ASSERT_TRUE(file->OpenFile("idr_program\ntxt", "wb"));  // the mode is ignored
    EXPECT_EQ(file->GetFileSize(), kGreeting.size());

    // Twelve characters of name and newline plus kMaxResourceText more, so the text is longer than
    // kMaxResourceText.
    const std::string tooLong = "IDR_PROGRAM\n" + std::string(ResourceFile::kMaxResourceText, 'T');
    // Each of these is refused: no newline, the wrong type, an empty type, an empty name, a text
    // that is too long, and a name that only the module has.
    for (const std::string& name :
         {std::string("IDR_PROGRAM"), std::string("IDR_PROGRAM\nBIN"), std::string("IDR_PROGRAM\n"),
          std::string("\nTXT"), tooLong, std::string("IDR_PATTERN\nBIN")}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(file->OpenFile(name.c_str(), "rb"));
        EXPECT_FALSE(file->IsFileOpened());  // the resource open before was closed
        // Reopened so that each refused name starts from an open resource.
        ASSERT_TRUE(file->OpenFile("IDR_PROGRAM\nTXT", "rb"));
    }
}

TEST(ResourceFile, OpensTheResourcesOfTheModuleItIsGiven)
{
    LoadedModule module("ResourceModule.so");
    ASSERT_NE(module.Handle(), nullptr) << dlerror();
    EXPECT_EQ(module.Function<void*()>("ResourceModuleHandle")(), module.Handle());
    // The module reads its own resource after a seek to 300, where the pattern byte is 300 % 256 =
    // 44.
    EXPECT_EQ(module.Function<int(long)>("ResourceModuleByteAt")(300), 44);

    Pointer<ResourceFile> file = new ResourceFile;
    file->SetModule(module.Handle());
    ASSERT_TRUE(file->OpenFile("IDR_PATTERN\nBIN", "rb"));
    std::string bytes = ReadAll(file.Get());
    ASSERT_EQ(bytes.size(), 600u);
    for (size_t i = 0; i < bytes.size(); ++i) ASSERT_EQ(static_cast<unsigned char>(bytes[i]), i % 256) << i;
    EXPECT_TRUE(file->EndOfFile());
    ASSERT_TRUE(file->OpenFile("IDR_GREETING\nTXT", "rb"));
    EXPECT_EQ(ReadAll(file.Get()), "Hello from the program\n");
    EXPECT_FALSE(file->OpenFile("IDR_PROGRAM\nTXT", "rb"));  // the program's, not the module's
}

TEST(ResourceFile, AModuleWithoutResourcesDoesNotLendItsDependencies)
{
    LoadedModule plain("PlainModule.so");
    ASSERT_NE(plain.Handle(), nullptr) << dlerror();
    Pointer<ResourceFile> file = new ResourceFile;
    file->SetModule(plain.Handle());
    // The plain module has no resources, and the lookup does not fall through to the module it
    // depends on.
    EXPECT_FALSE(file->OpenFile("IDR_PATTERN\nBIN", "rb"));

    // The module it depends on was loaded with it and still finds its own handle.
    void* neighbour = plain.Function<void*()>("PlainModuleNeighbourHandle")();
    ASSERT_NE(neighbour, nullptr);
    file->SetModule(neighbour);
    EXPECT_TRUE(file->OpenFile("IDR_PATTERN\nBIN", "rb"));
}

TEST(ResourceFile, SeeksAreClampedAndReadsCopyWholeItems)
{
    LoadedModule module("ResourceModule.so");
    Pointer<ResourceFile> file = new ResourceFile;
    file->SetModule(module.Handle());
    unsigned char items[16] = {};
    // With nothing open, seeking, reading, end-of-file and closing all report failure.
    EXPECT_FALSE(file->Seek(0, 0));
    EXPECT_EQ(file->ReadData(items, 1, 1), 0u);
    EXPECT_FALSE(file->EndOfFile());
    EXPECT_FALSE(file->CloseFile());
    ASSERT_TRUE(file->OpenFile("IDR_PATTERN\nBIN", "rb"));

    struct Move {
        long offset;
        int origin;
        long position;
    };
    // Origins 0, 1 and 2 count from the start, the current position and the end of the 600 bytes;
    // targets are clamped to 0..600, so 610 from the start lands on 600 and -601 from the end
    // lands on 0, the unknown origin 7 leaves the position at 100, and LONG_MAX or LONG_MIN from
    // the current position clamp without wrapping.
    const Move moves[] = {{-5, 0, 0},    {610, 0, 600}, {-10, 1, 590},      {20, 1, 600},
                          {-600, 2, 0},  {-601, 2, 0},  {-1, 2, 599},       {5, 2, 600},
                          {100, 0, 100}, {3, 7, 100},   {LONG_MAX, 1, 600}, {LONG_MIN, 1, 0}};
    for (const Move& move : moves) {
        SCOPED_TRACE(std::to_string(move.offset) + " from " + std::to_string(move.origin));
        EXPECT_TRUE(file->Seek(move.offset, move.origin));
        EXPECT_EQ(file->GetPosition(), move.position);
    }

    ASSERT_TRUE(file->Seek(-6, 2));
    EXPECT_EQ(file->ReadData(items, 4, 3), 1u);  // 6 bytes left: one 4-byte item
    // The 4-byte item starts at 594, whose byte is 594 % 256 = 82, and the position moves by whole
    // items only, to 598.
    EXPECT_EQ(items[0], 594 % 256);
    EXPECT_EQ(file->GetPosition(), 598);
    EXPECT_FALSE(file->EndOfFile());
    // Two bytes remain, which is less than one 4-byte item, so nothing is read.
    EXPECT_EQ(file->ReadData(items, 4, 1), 0u);
    // Two-byte items fit: one is read, which reaches 600 and the end.
    EXPECT_EQ(file->ReadData(items, 2, 5), 1u);
    EXPECT_TRUE(file->EndOfFile());

    // Writing copies nothing, and after closing the size reads 0.
    EXPECT_EQ(file->WriteData(items, 1, 1), 0u);
    EXPECT_TRUE(file->CloseFile());
    EXPECT_EQ(file->GetFileSize(), 0u);
}
