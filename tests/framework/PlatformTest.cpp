/*
 * Drives Tarn's platform loading, library loading and application loop against the TestPlatform
 * module in TEST_MODULE_DIR. Each test writes a config through WriteConfig and loads it with
 * Tarn::LoadPlatform while a ScopedRecordingDebugger records prints and errors. The test then
 * checks those messages and calls Tarn::CleanUp, so the next case starts with no platform loaded.
 * The loop test scripts the module's clock and message rounds through its exported functions
 * before running a CountingApplication.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "RecordingDebugger.h"
#include "Tarn.h"
#include "TarnApplication.h"

namespace {

const std::string kModule = std::string(TEST_MODULE_DIR) + "/TestPlatform.so";

// The "tarn-platform" prefix keeps these files apart from the reader tests' files; the process id
// and counter keep cases apart.
String WriteConfig(const std::string& text)
{
    static int counter = 0;
    const auto path = std::filesystem::temp_directory_path() /
                      ("tarn-platform-" + std::to_string(getpid()) + "-" + std::to_string(counter++) + ".cfg");
    std::ofstream(path) << text;
    return path.c_str();
}

// Builds three lines, Window, Input and Timer, each naming the test module and the same class.
std::string Entries(const std::string& cls)
{
    return "Window=" + kModule + "," + cls + "\nInput=" + kModule + "," + cls + "\nTimer=" + kModule + "," + cls + "\n";
}

class CountingApplication : public TarnApplication {
  public:
    // Records GetTimePassed at every idle step, so the test can check each interval the
    // application measured.
    void OnIdle() override { m_passed.push_back(GetTimePassed()); }
    std::vector<float> m_passed;
};

}  // namespace

TEST(LoadPlatform, FailuresReportTheirMessages)
{
    // Rows: with no Window key, Window is reported first; with Window present, the missing Input
    // is reported next; spaces around '=' make the key unreadable; an unknown or empty class name
    // is reported by name; a library that cannot load fails with no error recorded.
    const struct {
        std::string config;
        const char* error;
    } cases[] = {
        {"Input=x,y Timer=x,y", "Unable to read Window interface key\n"},
        {"Window=" + kModule + ",TestPlatform Timer=x,y", "Unable to read Input interface key\n"},
        {"Window = " + kModule + ",TestPlatform", "Unable to read Window interface key\n"},
        {"Window=" + kModule + ",NoSuchClass", "ERROR while creating NoSuchClass object.\n"},
        {"Window=" + kModule + ",", "ERROR while creating  object.\n"},
        {"Window=/nonexistent/lib.so,TestPlatform", ""},
    };
    for (const auto& c : cases) {
        ScopedRecordingDebugger debugger;
        EXPECT_FALSE(Tarn::LoadPlatform(WriteConfig(c.config))) << c.config;
        // An empty expected text means no error at all may be recorded.
        if (*c.error) {
            ASSERT_EQ(debugger.Errors().size(), 1u) << c.config;
            EXPECT_EQ(debugger.Errors()[0], c.error);
        } else {
            EXPECT_TRUE(debugger.Errors().empty());
        }
        // Cleans up after each row so a loaded library or platform does not carry over into the
        // next.
        Tarn::CleanUp();
    }
    ScopedRecordingDebugger debugger;
    // Unlike a bad entry, a config file that cannot be read is reported with its path.
    EXPECT_FALSE(Tarn::LoadPlatform("/nonexistent/platform.cfg"));
    ASSERT_EQ(debugger.Errors().size(), 1u);
    EXPECT_EQ(debugger.Errors()[0], "Unable to load config file: /nonexistent/platform.cfg\n");
}

TEST(LoadPlatform, AClassWithoutTheInterfaceOrAKeyWithoutClassFailsQuietly)
{
    for (const std::string& config :
         {Entries("WindowOnly"), "Window=nocomma " + Entries("TestPlatform").substr(0, 0)}) {
        ScopedRecordingDebugger debugger;
        EXPECT_FALSE(Tarn::LoadPlatform(WriteConfig(config + " Input=a Timer=b")));
        EXPECT_TRUE(debugger.Errors().empty()) << config;
        Tarn::CleanUp();
    }
}

TEST(LoadPlatform, OnePlatformObjectAnswersAllThreeAndCleanUpReleasesThem)
{
    ScopedRecordingDebugger debugger;
    ASSERT_TRUE(Tarn::LoadPlatform(WriteConfig(Entries("TestPlatform"))));
    // Both pointers are cast to the shared virtual base, because the Window and Timer pointers to
    // one object differ. Equal results mean a single TestPlatform object serves every key.
    EXPECT_EQ(static_cast<BaseObject*>(Tarn::GetWindow()), static_cast<BaseObject*>(Tarn::GetTimer()));
    // "Opening configuration file: " is 28 characters long. Only that prefix is pinned down,
    // because the path after it changes on every run.
    EXPECT_EQ(debugger.Prints().front(),
              "Opening configuration file: " + std::string(debugger.Prints().front().substr(28)));
    EXPECT_EQ(debugger.Prints()[1], "Loaded library " + kModule + "\n");
    EXPECT_EQ(debugger.Prints().back(), "Closing configuration file.\n");
    Tarn::CleanUp();
    EXPECT_TRUE(Tarn::GetWindow().IsNull());
    // The last four prints show the order CleanUp follows: interfaces are released before the
    // library is unloaded.
    const std::vector<std::string> tail(debugger.Prints().end() - 4, debugger.Prints().end());
    EXPECT_EQ(tail, (std::vector<std::string>{"Releasing platform interfaces...\n", "Releasing loaded libraries...\n",
                                              "Unloaded library " + kModule + "\n", "CleanUp completed.\n"}));
}

TEST(Application, IdleStepsMeasureTimeAcrossTheClockWrap)
{
    ScopedRecordingDebugger debugger;
    ASSERT_TRUE(Tarn::LoadPlatform(WriteConfig(Entries("TestPlatform"))));
    // Opens the module a second time to reach its script functions. This handle is closed on its
    // own before CleanUp.
    void* module = TarnOpenModule(kModule.c_str());
    auto script = reinterpret_cast<void (*)(const uint32_t*, int, int)>(TarnModuleSymbol(module, "TestPlatformScript"));
    auto redraws = reinterpret_cast<int (*)()>(TarnModuleSymbol(module, "TestPlatformRedraws"));
    // 0xFFFFFFFA is 6 below the 32-bit wrap. The first idle step sees no change (0.0). The second
    // sees 5 - 0xFFFFFFFA, which is 11 in unsigned 32-bit arithmetic and is reported as 0.011. Two
    // rounds let ProcessMessages return true twice before quit.
    const uint32_t readings[] = {0xFFFFFFFAu, 0xFFFFFFFAu, 5u};
    script(readings, 3, 2);
    CountingApplication application;
    // Constructing the application makes it the one Tarn::GetApplication returns.
    EXPECT_EQ(Tarn::GetApplication(), &application);
    EXPECT_TRUE(application.Run());
    ASSERT_EQ(application.m_passed.size(), 2u);
    EXPECT_FLOAT_EQ(application.m_passed[0], 0.0f);
    EXPECT_FLOAT_EQ(application.m_passed[1], 0.011f);
    // Two rounds give two redraws.
    EXPECT_EQ(redraws(), 2);
    TarnCloseModule(module);
    Tarn::CleanUp();
}

TEST(Application, DefaultTexts)
{
    TarnApplication application;
    EXPECT_TRUE(application.Init());
    EXPECT_EQ(application.GetName(), "Unspecified");
    EXPECT_EQ(application.GetCompany(), "Unspecified");
    // Authors and contact info start with a tab; name and company do not.
    EXPECT_EQ(application.GetAuthors(), "\tUnspecified");
    EXPECT_EQ(application.GetContactInfo(), "\tUnspecified");
}

TEST(Tarn, LibrariesLoadOnceAndUnloadOnRequest)
{
    ScopedRecordingDebugger debugger;
    EXPECT_TRUE(Tarn::LoadLibrary(kModule.c_str()));
    // A second load of the same path succeeds but prints nothing more. A path that does not exist
    // fails with no print and no error.
    EXPECT_TRUE(Tarn::LoadLibrary(kModule.c_str()));
    EXPECT_FALSE(Tarn::LoadLibrary("/nonexistent/libnothing.so"));
    Tarn::UnloadLibrary(kModule.c_str());
    EXPECT_EQ(debugger.Prints(),
              (std::vector<std::string>{"Loaded library " + kModule + "\n", "Unloaded library " + kModule + "\n"}));
    EXPECT_TRUE(debugger.Errors().empty());
}

TEST(Tarn, BareNamesAreTheApplicationsLibrariesBesideTheFramework)
{
    ScopedRecordingDebugger debugger;
    // A name with no directory still loads, and the prints show the name as given.
    EXPECT_TRUE(Tarn::LoadLibrary("libTarnFiles.so"));
    Tarn::UnloadLibrary("libTarnFiles.so");
    EXPECT_EQ(debugger.Prints(),
              (std::vector<std::string>{"Loaded library libTarnFiles.so\n", "Unloaded library libTarnFiles.so\n"}));
}
