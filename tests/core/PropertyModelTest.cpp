/*
 * Tests the property model: how text becomes numbers, how an instance's property holders answer
 * reads and writes by name, how key frames blend absolute values and add accumulating ones, and
 * how the alive state and holder notifications follow the frame range. Each test builds its own
 * initialised "TestInstance". Value reads a property as text. The key-frame tests sample the
 * accumulated holder after moving the instance to a frame counted from its start.
 */
#include <gtest/gtest.h>

#include "CorePlugins.h"
#include "KeyFramedInstance.h"
#include "PropertyText.h"

namespace {

// Loads the core and test plug-ins once, before any test creates a class by name; the constant
// exists only so the registration runs during static initialisation.
testing::Environment* const g_plugins = testing::AddGlobalTestEnvironment(new CorePlugins);

Pointer<Instance> NewTestInstance()
{
    Pointer<Instance> instance = Create<Instance>("TestInstance");
    instance->InitialiseProperties();
    return instance;
}

std::string Value(HasProperties* object, const char* name)
{
    String value = "<none>";
    object->GetPropertyValue(name, value);
    return value.c_str();
}

}  // namespace

TEST(PropertyText, ParsesLikeTheDecimalConversions)
{
    // Each text with its expected integer and real result: "1e3x" stops the integer at 'e' but
    // reads the real as 1000, and "99999999999" gives the largest int while the real keeps its
    // value.
    const struct {
        const char* text;
        int integer;
        double real;
    } cases[] = {
        {"12abc", 12, 12.0},
        {"abc", 0, 0.0},
        {"  -7", -7, -7.0},
        {"+3.75", 3, 3.75},
        {"1e3x", 1, 1000.0},
        {".5", 0, 0.5},
        {"inf", 0, 0.0},
        {"0x10", 0, 0.0},
        {"2.5e", 2, 2.5},
        {"", 0, 0.0},
        {"99999999999", 2147483647, 99999999999.0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ParseInteger(c.text), c.integer) << c.text;
        EXPECT_DOUBLE_EQ(ParseReal(c.text), c.real) << c.text;
    }
    EXPECT_STREQ(RealText(1.0), "1.000000");
    EXPECT_STREQ(IntegerText(-5), "-5");
}

TEST(PropertyModel, HoldersAnswerInOrderByKindAndSpelling)
{
    Pointer<Instance> instance = NewTestInstance();
    ASSERT_EQ(instance->GetPropertyHolders().GetSize(), 3);
    EXPECT_EQ(instance->GetPropertyHolders()[0]->GetClass()->GetName(), "InstanceStdProperties");
    EXPECT_TRUE(instance->SetPropertyValue("TranslateX", "3"));
    EXPECT_EQ(Value(instance, "TranslateX"), "3.000000");
    EXPECT_EQ(Value(instance, "AccumTranslateX"), "0.000000");  // the accumulated holder is separate
    EXPECT_EQ(Value(instance, "Type"), "");                     // the first key-framed holder is plain
    EXPECT_TRUE(instance->SetPropertyValue("InstanceName", "Box"));
    EXPECT_EQ(Value(instance, "InstanceName"), "Box");
    EXPECT_EQ(Value(instance, "instancename"), "<none>");  // answered only in its exact spelling
    // Writes find the property whatever the case, although the read just before failed on the same
    // spelling.
    EXPECT_TRUE(instance->SetPropertyValue("instancename", "Crate"));
    EXPECT_EQ(Value(instance, "InstanceName"), "Crate");
    // The text is converted as ParseInteger would: "12abc" stores 12, "letters" below stores 0;
    // FrameStart, unlike InstanceName, also answers a read spelled in capitals.
    EXPECT_TRUE(instance->SetPropertyValue("framestart", "12abc"));
    EXPECT_EQ(Value(instance, "FRAMESTART"), "12");
    EXPECT_TRUE(instance->SetPropertyValue("FrameStop", "letters"));
    EXPECT_EQ(instance->GetFrameStop(), 0);
    EXPECT_FALSE(instance->SetPropertyValue("NoSuchProperty", "1"));
}

namespace {

// An instance with key frames at 5 and 9: colour 0 -> 1 -> 0, translation 0, +2, +2.
Pointer<Instance> AnimatedInstance()
{
    Pointer<Instance> instance = NewTestInstance();
    auto* keyFramed = InterfaceOf<AllowsKeyFrames>(instance);
    Pointer<KeyFrame> at5 = keyFramed->AddKeyFrame(5);
    at5->SetPropertyValue("Colour", "1");
    at5->SetPropertyValue("TranslateX", "2");
    Pointer<KeyFrame> at9 = keyFramed->AddKeyFrame(9);
    at9->SetPropertyValue("Colour", "0");
    at9->SetPropertyValue("TranslateX", "2");
    return instance;
}

// Moves the instance to the frame, counted from its start, then reads colour and translation from
// the accumulated holder as numbers.
std::pair<double, double> AnimatedAt(Instance* instance, int relativeFrame)
{
    InterfaceOf<AllowsKeyFrames>(instance)->UpdateToFrame(relativeFrame);
    return {ParseReal(Value(instance, "AccumColour").c_str()), ParseReal(Value(instance, "AccumTranslateX").c_str())};
}

}  // namespace

TEST(KeyFrames, AbsoluteValuesBlendAndAccumulatingValuesAdd)
{
    Pointer<Instance> instance = AnimatedInstance();
    // Colour blends between key frames: frame 3 lies halfway from the start value 0 at frame 1 to
    // 1 at frame 5, giving 0.5. Translation adds each key frame's step: halfway to 5 is 1, frame 7
    // is 2 + 1 = 3, and from 9 on it holds 4.
    const struct {
        int frame;
        double colour, translation;
    } cases[] = {{1, 0.0, 0.0}, {3, 0.5, 1.0}, {5, 1.0, 2.0}, {7, 0.5, 3.0}, {9, 0.0, 4.0}, {12, 0.0, 4.0}};
    for (const auto& c : cases) {
        const auto [colour, translation] = AnimatedAt(instance, c.frame);
        EXPECT_DOUBLE_EQ(colour, c.colour) << c.frame;
        EXPECT_DOUBLE_EQ(translation, c.translation) << c.frame;
    }
}

TEST(KeyFrames, InsertingAKeyFrameChangesNoFrame)
{
    Pointer<Instance> instance = AnimatedInstance();
    std::vector<std::pair<double, double>> before;
    for (int frame = 1; frame <= 12; ++frame) before.push_back(AnimatedAt(instance, frame));
    auto* keyFramed = InterfaceOf<AllowsKeyFrames>(instance);
    // The new key frame takes the values halfway between 5 and 9, and the step of the frame at 9
    // shrinks from 2 to 1, so 5 to 9 still adds 2 in all and every sampled frame stays the same.
    Pointer<KeyFrame> at7 = keyFramed->AddKeyFrame(7);
    EXPECT_EQ(Value(at7, "TranslateX"), "1.000000");
    EXPECT_EQ(Value(at7, "Colour"), "0.500000");
    EXPECT_EQ(Value(keyFramed->GetKeyFrameAtOrAfter(8), "TranslateX"), "1.000000");
    for (int frame = 1; frame <= 12; ++frame) {
        EXPECT_EQ(AnimatedAt(instance, frame), before[frame - 1]) << frame;
    }
    EXPECT_EQ(keyFramed->AddKeyFrame(7), at7);  // an existing number is returned, not duplicated
    keyFramed->RemoveKeyFrame(7);
    // With 7 gone, the next key frame from 6 on is again the one at 9.
    EXPECT_EQ(keyFramed->GetKeyFrameAtOrAfter(6)->GetFrameNo(), 9);
}

TEST(Instances, AliveFollowsTheFrameRangeAndHoldersHearTheLastFrame)
{
    Pointer<Instance> instance = NewTestInstance();
    instance->GetPropertyHolders().Add(Create<PropertyHolder>("TransientProperties"));
    instance->SetFrameStart(10);
    instance->SetFrameStop(20);
    // FrameCalls grows on a change whose old or new frame lies in 10..20: 9 to 10, 10 to 20 and 20
    // to 21 count, while 8 to 9 and 21 to 22 do not. Alive follows the new frame only.
    const struct {
        int from, to;
        bool alive;
        int calls;
    } steps[] = {{8, 9, false, 0}, {9, 10, true, 1}, {10, 20, true, 2}, {20, 21, false, 3}, {21, 22, false, 3}};
    for (const auto& step : steps) {
        instance->PlayerFrameChange(step.from, step.to);
        EXPECT_EQ(instance->IsAlive(), step.alive) << step.to;
        EXPECT_EQ(Value(instance, "FrameCalls"), std::to_string(step.calls)) << step.to;
    }
}
