/*
 * Tests how the default debugger writes to standard error, the 1023-character cap on formatted
 * text, the modal notice hook that ErrorOut calls, and the reference counts when Tarn's global
 * debugger is replaced. Each case sets TARN_TRACE through TraceSetting and captures stderr around
 * the call.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "RecordingDebugger.h"
#include "Tarn.h"
#include "TarnException.h"

namespace {

// Stores each modal notice as "title|text", in the order received, so one check covers both parts.
// The test that uses it clears it first.
std::vector<std::string> g_notices;

void RecordNotice(const char* title, const char* text)
{
    g_notices.push_back(std::string(title) + "|" + text);
}

}  // namespace

// Sets TARN_TRACE for the life of the object.
class TraceSetting {
  public:
    // A null value removes the variable instead of setting it to empty, so the unset and empty
    // cases stay distinct.
    explicit TraceSetting(const char* value) { value ? setenv("TARN_TRACE", value, 1) : unsetenv("TARN_TRACE"); }
    // The destructor unsets the variable instead of restoring an earlier value, so TARN_TRACE is
    // unset when each case ends.
    ~TraceSetting() { unsetenv("TARN_TRACE"); }
};

TEST(DefaultDebugger, PrintWritesTheFormattedCharactersOnlyWhenTracing)
{
    const struct {
        const char* trace;
        const char* written;
    } cases[] = {{"1", "3\n"}, {"yes", "3\n"}, {nullptr, ""}, {"", ""}, {"0", ""}};
    for (const auto& c : cases) {
        const TraceSetting trace(c.trace);
        DefaultDebugger debugger;
        testing::internal::CaptureStderr();
        debugger.Print("%d\n", 3);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.written) << (c.trace ? c.trace : "unset");
    }
}

TEST(DefaultDebugger, NoticeWritesALineWhetherOrNotTracing)
{
    for (const char* setting : {"1", "0", static_cast<const char*>(nullptr)}) {
        const TraceSetting trace(setting);
        DefaultDebugger debugger;
        testing::internal::CaptureStderr();
        debugger.Notice("no %s", "device");
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "no device\n") << (setting ? setting : "unset");
    }
}

TEST(DefaultDebugger, LongTextsAreCutAt1023Characters)
{
    const std::string longText(2000, 'x');
    const TraceSetting trace("1");
    DefaultDebugger debugger;
    testing::internal::CaptureStderr();
    debugger.Print("%s", longText.c_str());
    // 2000 characters in, 1023 out. The exception formatted from two such strings, 4000
    // characters, is also cut to 1023, so the cap applies to the finished text.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), longText.substr(0, 1023));
    Exception e("%s%s", longText.c_str(), longText.c_str());
    EXPECT_EQ(e.GetDescription().Length(), 1023);
}

TEST(DefaultDebugger, ErrorOutShowsOneNoticePerCallWithTheTitle)
{
    g_notices.clear();
    // Sends each ErrorOut notice into g_notices. The hook is reset before the assertions, because
    // a failing ASSERT returns early and would otherwise leave it installed.
    DefaultDebugger::SetModalNotice(RecordNotice);
    const TraceSetting quiet(nullptr);  // errors are written whether or not anyone traces
    DefaultDebugger debugger;
    testing::internal::CaptureStderr();
    debugger.ErrorOut("first %s\n", "error");
    // The "%%" shows the text is formatted only once: both the notice and stderr read "100% sure".
    debugger.ErrorOut("100%% sure\n");
    const std::string err = testing::internal::GetCapturedStderr();
    DefaultDebugger::SetModalNotice(nullptr);
    ASSERT_EQ(g_notices.size(), 2u);
    EXPECT_EQ(g_notices[0], "Tarn Error Out|first error\n");
    EXPECT_EQ(g_notices[1], "Tarn Error Out|100% sure\n");
    EXPECT_EQ(err, "Tarn Error Out: first error\nTarn Error Out: 100% sure\n");
}

TEST(Tarn, ReplacingTheDebuggerKeepsTheOldOneAliveForItsHolder)
{
    // Holds the current debugger so it can be put back at the end.
    Pointer<Debugger> previous = Tarn::GetDebugger();
    Pointer<Debugger> first = new DefaultDebugger;
    Tarn::SetDebugger(first);
    Tarn::SetDebugger(first);  // setting the same one again is harmless
    // One reference comes from 'first' and one from Tarn. Setting the same pointer a second time
    // adds no reference.
    EXPECT_EQ(first->GetRefCount(), 2);
    Pointer<Debugger> second = new DefaultDebugger;
    Tarn::SetDebugger(second);
    // Replacing the debugger drops Tarn's reference, leaving only 'first'.
    EXPECT_EQ(first->GetRefCount(), 1);
    EXPECT_EQ(Tarn::GetDebugger(), second);
    Tarn::SetDebugger(previous);
}
