/*
 * Checks what a text instance carries: its property holders and their names, its property values,
 * alpha and placement animated by key frames, the binary records of four holders, and a project
 * save and reload. Model instances are checked for the same colour and alpha. The helpers turn the
 * engine's Array and String into std types so gtest can compare and print them. HolderKind pairs a
 * holder's class name with its holder type, which is what tells a plain holder from its "Accum"
 * twin. The save test works on the shared project and timeline, so it clears them with NewProject
 * at start and end.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "DiskFile.h"
#include "FieldIO.h"
#include "InkwellPlugins.h"
#include "KeyFramedInstance.h"
#include "Project.h"
#include "ScratchPath.h"
#include "TimeLine.h"

namespace {

// The defaulted == lets EXPECT_EQ compare whole vectors. PrintTo makes a failure show entries such
// as "AlphaProperties(Accum)".
struct HolderKind {
    std::string className, type;
    bool operator==(const HolderKind&) const = default;
    friend void PrintTo(const HolderKind& kind, std::ostream* out)
    {
        *out << kind.className << "(" << kind.type << ")";
    }
};

std::vector<HolderKind> HolderKinds(HasProperties* object)
{
    std::vector<HolderKind> kinds;
    // Kinds keep the order GetPropertyHolders gives, so the expected lists check holder order as
    // well as membership.
    Array<Pointer<PropertyHolder>>& holders = object->GetPropertyHolders();
    for (int i = 0; i < holders.GetSize(); ++i) {
        kinds.push_back({holders[i]->GetClass()->GetName().c_str(), GetHolderType(holders[i]).c_str()});
    }
    return kinds;
}

std::vector<std::string> Names(Array<String> names)
{
    std::vector<std::string> result;
    // Names are copied in order, so the colour check below also fixes the order Red, Green, Blue.
    for (int i = 0; i < names.GetSize(); ++i) result.push_back(names[i].c_str());
    return result;
}

Array<Pointer<KeyFrame>>& KeyFramesOf(Instance* instance)
{
    // The key frame list comes back by reference, so a size read after AddKeyFrame or SetKeyFrame
    // sees the change.
    return InterfaceOf<KeyFramedInstance>(instance)->GetKeyFrames();
}

}  // namespace

TEST(Texts, ANewTextHasTheHoldersOfInstancesPlacementAndText)
{
    Pointer<Instance> text = NewInstance("TextInstance");
    const std::vector<HolderKind> expected = {
        {"InstanceStdProperties", ""}, {"TransformationProperties", ""}, {"TransformationProperties", "Accum"},
        {"Instance3DScript", ""},      {"AlphaProperties", ""},          {"AlphaProperties", "Accum"},
        {"TextProperties", ""},        {"ColorProperties", ""}};
    EXPECT_EQ(HolderKinds(text), expected);

    const struct {
        const char* name;
        const char* value;
    } answers[] = {{"Text", ""},
                   {"tEXT", ""},
                   {"Red", "1.000000"},
                   {"blue", "1.000000"},
                   {"Alpha", "1.000000"},
                   {"accumalpha", "1.000000"},
                   {"TranslateX", "0.000000"},
                   {"Type", ""},
                   {"type", "<none>"},
                   {"Opacity", "<none>"}};
    for (const auto& a : answers) EXPECT_EQ(Value(text, a.name), a.value) << a.name;

    // The editor offers the base alpha on both alpha holders.
    EXPECT_EQ(Names(HolderOf(text, "AlphaProperties")->GetPropertyNames()), std::vector<std::string>{"Alpha"});
    EXPECT_EQ(Names(HolderOf(text, "AlphaProperties", "Accum")->GetPropertyNames()), std::vector<std::string>{"Alpha"});
    EXPECT_EQ(Names(HolderOf(text, "TextProperties")->GetPropertyNames()), std::vector<std::string>{"Text"});
    EXPECT_EQ(Names(HolderOf(text, "ColorProperties")->GetPropertyNames()),
              (std::vector<std::string>{"Red", "Green", "Blue"}));

    // Its member is its own: none from the cast list is accepted.
    EXPECT_FALSE(text->AcceptsCastMember(CreatePlugin<CastMember>("TextCM")));
    EXPECT_FALSE(text->AcceptsCastMember(CreatePlugin<CastMember>("CastMember3D")));
}

TEST(Texts, AlphaMovesTowardsEachKeyFrameAndInsertedKeyFramesChangeNothing)
{
    Pointer<Instance> text = NewInstance("TextInstance");
    SetKeyFrame(text, 5, "Alpha", "0.0");
    ASSERT_EQ(KeyFramesOf(text).GetSize(), 1);
    // Like every key frame, it carries the easing of the segment that ends at it last.
    const std::vector<HolderKind> keyFrameHolders = {
        {"TransformationProperties", ""}, {"AlphaProperties", ""}, {"KeyFrameEasing", ""}};
    // A key frame has its own three holders, and their order is checked too.
    EXPECT_EQ(HolderKinds(KeyFramesOf(text)[0]), keyFrameHolders);

    const struct {
        int frame;
        double alpha;
    } cases[] = {{1, 1.0}, {2, 0.75}, {3, 0.5}, {4, 0.25}, {5, 0.0}, {12, 0.0}};
    for (const auto& c : cases) {
        UpdateTo(text, c.frame);
        // The animated value is read from AccumAlpha, and the tolerance absorbs floating error in
        // the interpolation.
        EXPECT_NEAR(Real(text, "AccumAlpha"), c.alpha, 1e-6) << c.frame;
    }
    // A key frame added inside the segment starts with the animated values there.
    InterfaceOf<AllowsKeyFrames>(text)->AddKeyFrame(3);
    // The same table must pass again, so the key frame added at 3 has taken the 0.5 found there.
    for (const auto& c : cases) {
        UpdateTo(text, c.frame);
        EXPECT_NEAR(Real(text, "AccumAlpha"), c.alpha, 1e-6) << "with a key frame at 3, frame " << c.frame;
    }
    // Placement is key-framed on texts as well, and accumulates.
    text->SetPropertyValue("TranslateY", "2");
    SetKeyFrame(text, 5, "TranslateY", "4");
    UpdateTo(text, 5);
    // The expected 6 is the 2 set directly plus the 4 key-framed at frame 5.
    EXPECT_NEAR(Real(text, "AccumTranslateY"), 6.0, 1e-6);
}

TEST(Texts, ModelInstancesGetColourAndAnimatedAlphaToo)
{
    // An Instance3D also has Red and AccumAlpha, but no Text property.
    Pointer<Instance> model = NewInstance("Instance3D");
    EXPECT_EQ(Value(model, "Red"), "1.000000");
    EXPECT_EQ(Value(model, "AccumAlpha"), "1.000000");
    EXPECT_EQ(Value(model, "Text"), "<none>");
    SetKeyFrame(model, 5, "Alpha", "0");
    UpdateTo(model, 3);
    // Frame 3 is halfway from frame 1's 1 to frame 5's 0, giving 0.5.
    EXPECT_EQ(Value(model, "AccumAlpha"), "0.500000");
}

TEST(Texts, HolderRecordsKeepTheirFieldOrder)
{
    Pointer<Instance> text = NewInstance("TextInstance");
    text->SetPropertyValue("Text", "Hi");
    text->SetPropertyValue("Red", "0.25");
    text->SetPropertyValue("Green", "0.5");
    text->SetPropertyValue("Blue", "0.75");
    text->SetPropertyValue("Alpha", "0.125");
    const std::string path = ScratchPath("records.bin");
    Pointer<QVFile> file = new DiskFile;
    ASSERT_TRUE(file->OpenFile(path.c_str(), "wb"));
    for (auto [className, type] : {std::pair{"AlphaProperties", ""},
                                   {"AlphaProperties", "Accum"},
                                   {"TextProperties", ""},
                                   {"ColorProperties", ""}}) {
        // Each holder writes its own record back to back into one file, in the order of this list.
        InterfaceOf<Persistent>(HolderOf(text, className, type))->WriteToFile(file);
    }
    file->CloseFile();

    ASSERT_TRUE(file->OpenFile(path.c_str(), "rb"));
    // Each string costs 2 bytes plus its characters. Plain alpha: float 4 + empty string 2 = 6.
    // Accumulated alpha: 4 + 2 + "Accum" 5 = 11. Text: 2 + "Hi" 2 = 4. Colour: three floats = 12.
    EXPECT_EQ(file->GetFileSize(), 6u + 11u + 4u + 12u);
    String string;
    // The plain alpha, then the accumulated one; then the text; then the colour from blue to red.
    EXPECT_FLOAT_EQ(ReadFloat32(file), 0.125f);
    ReadString(file, string);
    EXPECT_STREQ(string, "");
    // The accumulated holder still writes 1.0: setting Alpha changed only the plain holder.
    EXPECT_FLOAT_EQ(ReadFloat32(file), 1.0f);
    ReadString(file, string);
    EXPECT_STREQ(string, "Accum");
    ReadString(file, string);
    EXPECT_STREQ(string, "Hi");
    EXPECT_FLOAT_EQ(ReadFloat32(file), 0.75f);
    EXPECT_FLOAT_EQ(ReadFloat32(file), 0.5f);
    EXPECT_FLOAT_EQ(ReadFloat32(file), 0.25f);
    file->CloseFile();
}

TEST(Texts, SavingKeepsStringColourAlphaAndPlacementButNotKeyFrames)
{
    Pointer<Project> project = GetSharedInterface<Project>(kProjectName);
    Pointer<TimeLine> timeLine = GetSharedInterface<TimeLine>(kTimeLineName);
    project->NewProject();
    Pointer<Instance> text = NewInstance("TextInstance");
    const struct {
        const char* name;
        const char* value;
    } values[] = {{"InstanceName", "Title"},   {"Text", "Hello, world"},   {"Red", "0.250000"},
                  {"Green", "0.500000"},       {"Blue", "0.000000"},       {"Alpha", "0.750000"},
                  {"TranslateX", "-1.000000"}, {"TranslateY", "2.000000"}, {"RotationZ", "30.000000"},
                  {"ScaleX", "2.000000"}};
    // ASSERT stops the test at the first name the instance refuses, since every later check relies
    // on these values.
    for (const auto& v : values) ASSERT_TRUE(text->SetPropertyValue(v.name, v.value)) << v.name;
    // With this key frame kept, frame 4 would read alpha 0; it is the one thing the reload must
    // drop.
    SetKeyFrame(text, 4, "Alpha", "0");
    // The two instances share track 1 over frames 1..20 and 21..30, so both records are saved one
    // after the other.
    timeLine->AddInstance(text, 1, 1, 20);
    // A record that read more or less than was written would garble the text after it.
    Pointer<Instance> next = NewInstance("TextInstance");
    next->SetPropertyValue("InstanceName", "Next");
    next->SetPropertyValue("Text", "after");
    timeLine->AddInstance(next, 1, 21, 30);
    const std::string path = ScratchPath("texts.slv");
    // Save and open are given nullptr and work from the path.
    ASSERT_TRUE(project->SaveProject(nullptr, path.c_str()));
    project->NewProject();
    ASSERT_TRUE(project->OpenProject(nullptr, path.c_str()));

    Pointer<Instance> loaded = timeLine->FindInstance("Title");
    ASSERT_TRUE(loaded);
    // Every value comes back in the same six-decimal text form it was set in.
    for (const auto& v : values) EXPECT_EQ(Value(loaded, v.name), v.value) << v.name;
    EXPECT_EQ(KeyFramesOf(loaded).GetSize(), 0);
    ASSERT_TRUE(loaded->GetCastMember());
    EXPECT_EQ(loaded->GetCastMember()->GetClass()->GetName(), "TextCM");
    ASSERT_TRUE(timeLine->FindInstance("Next"));
    EXPECT_EQ(Value(timeLine->FindInstance("Next"), "Text"), "after");
    UpdateTo(loaded, 4);
    // Alpha at frame 4 is still the saved 0.75, which shows the key frame at 4 was not restored.
    EXPECT_EQ(Value(loaded, "AccumAlpha"), "0.750000");
    project->NewProject();
}
