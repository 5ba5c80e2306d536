#include <gtest/gtest.h>

#include "InkwellPlugins.h"
#include "Player.h"
#include "Project.h"
#include "TextInsertion.h"
#include "TimeLine.h"

TEST(TextInsertion, TheTextTakesTheFirstTrackFreeForItsTwentyOneFrames)
{
    Pointer<Project> project = GetSharedInterface<Project>("Project");
    Pointer<TimeLine> timeLine = GetSharedInterface<TimeLine>("Time Line");
    Pointer<Player> player = GetSharedInterface<Player>("Player");
    // Track 1 holds one instance; the current frame is 10, so the text wants frames 10 to 30.
    const struct {
        int busyStart, busyStop, track;
    } cases[] = {{25, 40, 2}, {31, 40, 1}, {1, 9, 1}, {1, 10, 2}, {30, 30, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "track 1 busy at " << c.busyStart << ".." << c.busyStop);
        project->NewProject();
        timeLine->AddInstance(NewInstance("TextInstance"), 1, c.busyStart, c.busyStop);
        player->SetFrame(10);
        Pointer<Instance> text = InsertText();
        ASSERT_TRUE(text);
        Array<Pointer<Instance>>& onTrack = timeLine->GetInstances(c.track, 10, 10);
        EXPECT_TRUE(onTrack.GetSize() > 0 && onTrack.GetLast() == text);
        EXPECT_EQ(text->GetFrameStart(), 10);
        EXPECT_EQ(text->GetFrameStop(), 30);
        EXPECT_EQ(player->GetCurrentFrame(), 10);
        EXPECT_TRUE(text->IsAlive());  // evaluated at once
    }
    project->NewProject();
}

TEST(TextInsertion, ANewTextSaysTextAndStandsAboveTheStage)
{
    GetSharedInterface<Project>("Project")->NewProject();
    Pointer<Instance> text = InsertText();
    ASSERT_TRUE(text);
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
    GetSharedInterface<Project>("Project")->NewProject();
}
