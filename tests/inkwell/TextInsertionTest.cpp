/*
 * Drives the Insert menu's Text command through a handler created by class name, then reads the
 * timeline to check where the new text instance lands and what it holds. Project, timeline and
 * player are shared interfaces, so each test clears them with NewProject and finishes with one.
 * That way no instance leaks into later tests.
 */
#include <gtest/gtest.h>

#include <vector>

#include "InkwellPlugins.h"
#include "MenuManager.h"
#include "Player.h"
#include "Project.h"
#include "TimeLine.h"

namespace {

// The Insert menu's Text command, as the menu manager calls it.
void InsertText()
{
    // A failing ASSERT_TRUE in a void helper returns only from the helper, so the calling test
    // goes on and fails on its own later checks.
    Pointer<MenuHandler> handler =
        static_cast<MenuHandler*>(RTTIClass::FindClass("InsertTextHandler")->CreateObject("MenuHandler"));
    ASSERT_TRUE(handler);
    // Item 1 is the Text command; OtherItemsDoNothing shows that 0, 2 and -1 add nothing.
    handler->OnMenuItem(1);
}

// The instances of `track` alive at `frame`.
std::vector<Pointer<Instance>> InstancesAt(int track, int frame)
{
    // Passing the same frame as start and stop asks for the instances covering that one frame.
    Array<Pointer<Instance>>& found = GetSharedInterface<TimeLine>(kTimeLineName)->GetInstances(track, frame, frame);
    std::vector<Pointer<Instance>> instances;
    for (int i = 0; i < found.GetSize(); ++i) instances.push_back(found[i]);
    return instances;
}

}  // namespace

TEST(TextInsertion, TheTextTakesTheFirstTrackFreeForItsTwentyOneFrames)
{
    Pointer<Project> project = GetSharedInterface<Project>(kProjectName);
    Pointer<TimeLine> timeLine = GetSharedInterface<TimeLine>(kTimeLineName);
    Pointer<Player> player = GetSharedInterface<Player>(kPlayerName);
    // Track 1 holds one instance; the current frame is 10, so the text wants frames 10 to 30.
    const struct {
        int busyStart, busyStop, track;
    } cases[] = {{25, 40, 2}, {31, 40, 1}, {1, 9, 1}, {1, 10, 2}, {30, 30, 2}};
    for (const auto& c : cases) {
        // All cases run inside one test, so the trace labels each failure with its busy range.
        SCOPED_TRACE(testing::Message() << "track 1 busy at " << c.busyStart << ".." << c.busyStop);
        // Clears the previous case's text and busy instance before the next case.
        project->NewProject();
        Pointer<Instance> busy = NewInstance("TextInstance");
        timeLine->AddInstance(busy, 1, c.busyStart, c.busyStop);
        player->SetFrame(10);
        InsertText();
        // Frame 20 is inside the text's 10..30 and outside the busy range on every expected track,
        // so exactly one instance is found.
        const std::vector<Pointer<Instance>> placed = InstancesAt(c.track, 20);
        ASSERT_EQ(placed.size(), 1u);
        Pointer<Instance> text = placed[0];
        EXPECT_NE(text, busy);
        EXPECT_EQ(text->GetFrameStart(), 10);
        EXPECT_EQ(text->GetFrameStop(), 30);
        // Inserting does not move the player off frame 10.
        EXPECT_EQ(player->GetCurrentFrame(), 10);
        EXPECT_TRUE(text->IsAlive());  // evaluated at once
    }
    project->NewProject();
}

TEST(TextInsertion, ANewTextSaysTextAndStandsAboveTheStage)
{
    GetSharedInterface<Project>(kProjectName)->NewProject();
    GetSharedInterface<Player>(kPlayerName)->SetFrame(1);
    InsertText();
    const std::vector<Pointer<Instance>> placed = InstancesAt(1, 1);
    ASSERT_EQ(placed.size(), 1u);
    Pointer<Instance> text = placed[0];
    ASSERT_TRUE(text->GetCastMember());
    EXPECT_EQ(text->GetCastMember()->GetClass()->GetName(), "TextCM");
    const struct {
        const char* name;
        const char* value;
    } answers[] = {{"Text", "Text"},
                   {"TranslateX", "-1.000000"},
                   {"TranslateY", "2.000000"},
                   {"TranslateZ", "1.000000"},
                   {"AccumTranslateY", "2.000000"},
                   {"Alpha", "1.000000"},
                   {"AccumAlpha", "1.000000"},
                   {"Red", "1.000000"}};
    for (const auto& a : answers) EXPECT_EQ(Value(text, a.name), a.value) << a.name;
    GetSharedInterface<Project>(kProjectName)->NewProject();
}

// The handler is created directly, as in InsertText, so each non-Text item reaches OnMenuItem.
TEST(TextInsertion, OtherItemsDoNothing)
{
    GetSharedInterface<Project>(kProjectName)->NewProject();
    Pointer<MenuHandler> handler =
        static_cast<MenuHandler*>(RTTIClass::FindClass("InsertTextHandler")->CreateObject("MenuHandler"));
    for (int item : {0, 2, -1}) handler->OnMenuItem(item);
    EXPECT_EQ(GetSharedInterface<TimeLine>(kTimeLineName)->GetInstances(0, 0, -1).GetSize(), 0);
}
