/*
 * Tests the easing curves of key frames at four levels: the preset curves and the Bézier solver
 * against a plain bisection; the curves as seen through a test instance's accumulated properties;
 * the key frame's easing properties, which refuse bad text and keep their value; and the key
 * frame's file record. The helpers make a "TestInstance" with its properties initialised, add key
 * frames through its AllowsKeyFrames interface, update it to a frame and read properties back as
 * text. Key frames are written to and read from one scratch file, so the byte checks go through
 * the same disk file class as the program.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <limits>
#include <string>

#include "CorePlugins.h"
#include "DiskFile.h"
#include "Easing.h"
#include "ExceptionText.h"
#include "FieldIO.h"
#include "KeyFramedInstance.h"
#include "PropertyText.h"
#include "RecordBytes.h"
#include "ScratchPath.h"

namespace {

// The plug-ins are loaded by the program's one environment, in PropertyModelTest.cpp.

// y of the Bézier where x is t, found by plain halving of the curve parameter: the reference the
// solver is held to.
double BisectedBezier(const EasingCurve& c, double t)
{
    // The cubic Bézier coordinate with end points 0 and 1 and handles a and b, at parameter s: 0
    // at s = 0 and 1 at s = 1.
    auto at = [](double a, double b, double s) {
        return 3 * (1 - s) * (1 - s) * s * a + 3 * (1 - s) * s * s * b + s * s * s;
    };
    // Starts with x(low) = 0 and x(high) = 1, so for any t in 0..1 a crossing lies between them;
    // 200 halvings go far past double precision, and the bounds stop moving after about 53.
    double low = 0, high = 1;
    for (int i = 0; i < 200; ++i) {
        const double mid = (low + high) / 2;
        (at(c.x1, c.x2, mid) < t ? low : high) = mid;
    }
    // y is taken at the middle of the last interval, so the reference is only as exact as the
    // curve's slope there allows.
    return at(c.y1, c.y2, (low + high) / 2);
}

std::string Value(HasProperties* object, const char* name)
{
    String value = "<none>";
    object->GetPropertyValue(name, value);
    return value.c_str();
}

Pointer<Instance> NewTestInstance()
{
    Pointer<Instance> instance = Create<Instance>("TestInstance");
    instance->InitialiseProperties();
    return instance;
}

// Both values come back as property text with six decimals, which is why callers compare them
// within 1e-6.
std::pair<float, float> AnimatedAt(Instance* instance, int relativeFrame)
{
    InterfaceOf<AllowsKeyFrames>(instance)->UpdateToFrame(relativeFrame);
    return {static_cast<float>(ParseReal(Value(instance, "AccumColour").c_str())),
            static_cast<float>(ParseReal(Value(instance, "AccumTranslateX").c_str()))};
}

// The inner scope closes the file and releases its pointer before the same path is read back
// whole.
std::string KeyFrameBytes(KeyFrame* keyFrame)
{
    // KeyFrameFromBytes and the damaged-record test use this same path, so each call overwrites
    // the file of the last.
    const std::string path = ScratchPath("keyframe.bin");
    {
        Pointer<QVFile> file = new DiskFile;
        EXPECT_TRUE(file->OpenFile(path.c_str(), "wb"));
        keyFrame->WriteToFile(file);
        file->CloseFile();
    }
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The file stays open until this function returns; the loaded key frame is a fresh "TestKeyFrame",
// so nothing of the writer's state carries over.
Pointer<KeyFrame> KeyFrameFromBytes(const std::string& bytes)
{
    const std::string path = ScratchPath("keyframe.bin");
    std::ofstream(path, std::ios::binary) << bytes;
    Pointer<QVFile> file = new DiskFile;
    EXPECT_TRUE(file->OpenFile(path.c_str(), "rb"));
    Pointer<KeyFrame> keyFrame = Create<KeyFrame>("TestKeyFrame");
    keyFrame->LoadFromFile(file);
    return keyFrame;
}

// The six kinds the tests loop over, in the order the enum names them.
const EasingKind kAllKinds[] = {EasingKind::kLinear,  EasingKind::kHold,      EasingKind::kEaseIn,
                                EasingKind::kEaseOut, EasingKind::kEaseInOut, EasingKind::kBezier};

}  // namespace

// Hold stays at 0 inside the segment, Linear returns t itself, and the Bézier preset matches the
// diagonal; the other presets must match the bisected reference of their own handles.
TEST(Easing, PresetsMapTheSegmentWithExactEnds)
{
    const double ts[] = {0.0, 0.25, 0.5, 0.75, 1.0};
    for (EasingKind kind : kAllKinds) {
        const EasingCurve curve = EasingPreset(kind);
        for (double t : ts) {
            const double e = EaseFraction(curve, t);
            if (t == 0.0 || t == 1.0) {
                EXPECT_EQ(e, t) << EasingName(kind) << " at " << t;  // exact, not near
            } else if (kind == EasingKind::kHold) {
                EXPECT_EQ(e, 0.0) << t;
            } else if (kind == EasingKind::kLinear) {
                EXPECT_EQ(e, t) << t;
            } else if (kind == EasingKind::kBezier) {
                EXPECT_NEAR(e, t, 1e-6) << t;  // a Bézier starts from the straight handles
            } else {
                EXPECT_NEAR(e, BisectedBezier(curve, t), 1e-6) << EasingName(kind) << " at " << t;
            }
        }
    }
    // The shapes the names promise: slow start, slow end, symmetric.
    EXPECT_LT(EaseFraction(EasingPreset(EasingKind::kEaseIn), 0.25), 0.25);
    // EaseOut rises above the diagonal early.
    EXPECT_GT(EaseFraction(EasingPreset(EasingKind::kEaseOut), 0.25), 0.25);
    // EaseInOut, being symmetric, is at half way at t = 0.5.
    EXPECT_NEAR(EaseFraction(EasingPreset(EasingKind::kEaseInOut), 0.5), 0.5, 1e-6);
    // Outside the segment, and a NaN, never leave 0..1.
    EXPECT_EQ(EaseFraction(EasingPreset(EasingKind::kEaseIn), -3.0), 0.0);
    EXPECT_EQ(EaseFraction(EasingPreset(EasingKind::kEaseIn), 7.0), 1.0);
    EXPECT_EQ(EaseFraction(EasingPreset(EasingKind::kEaseIn), std::nan("")), 0.0);
}

// Six handle sets, each checked at 1001 evenly spaced t against the bisection.
TEST(Easing, BezierSolverAgreesWithBisection)
{
    // Steep, flat (handles on the axes, where Newton's steps stall) and crossing handles. (A curve
    // whose x stands still inside the segment, like handles (1, 0) and (0, 1), has a y there that
    // no solver pins to 1e-6: the slightest error in t moves it further.)
    const EasingCurve curves[] = {
        {EasingKind::kBezier, 0.25f, 0.1f, 0.25f, 1.0f}, {EasingKind::kBezier, 0.9f, 0.1f, 0.1f, 0.9f},
        {EasingKind::kBezier, 0.0f, 1.0f, 1.0f, 0.0f},   {EasingKind::kBezier, 1.0f, 1.0f, 1.0f, 1.0f},
        {EasingKind::kBezier, 0.0f, 0.0f, 0.0f, 0.0f},   {EasingKind::kBezier, 0.9f, 0.05f, 0.1f, 0.95f},
    };
    for (const EasingCurve& curve : curves) {
        for (int i = 0; i <= 1000; ++i) {
            const double t = i / 1000.0;
            // ASSERT stops at the first mismatch, so one bad curve prints one line instead of a
            // thousand.
            ASSERT_NEAR(EaseFraction(curve, t), BisectedBezier(curve, t), 1e-6)
                << curve.x1 << " " << curve.y1 << " " << curve.x2 << " " << curve.y2 << " at " << t;
        }
    }
}

// For each kind, one key frame at 9 sets Colour to 1 and TranslateX to 4, so on every frame the
// accumulated colour must equal the eased fraction e and the translation 4e.
TEST(Easing, EveryFrameOfASegmentFollowsTheCurve)
{
    for (EasingKind kind : kAllKinds) {
        Pointer<Instance> instance = NewTestInstance();
        Pointer<KeyFrame> at9 = InterfaceOf<AllowsKeyFrames>(instance)->AddKeyFrame(9);
        at9->SetPropertyValue("Colour", "1");
        at9->SetPropertyValue("TranslateX", "4");
        ASSERT_TRUE(at9->SetPropertyValue("Easing", EasingName(kind)));
        // Handles (0.3, 0.3) and (0.3, 0.3) lie on the diagonal, so this Bézier is the straight
        // line, yet it still goes through the four handle properties.
        if (kind == EasingKind::kBezier) {
            for (const char* name : {"EasingX1", "EasingY1", "EasingX2", "EasingY2"})
                ASSERT_TRUE(at9->SetPropertyValue(name, "0.3"));
        }
        // The curve is read back from the key frame, so the property setters and the animation are
        // held to the same curve.
        const EasingCurve curve = at9->GetEasing();
        for (int frame = 1; frame <= 12; ++frame) {
            const double e = EaseFraction(curve, KeyFrameFraction(1, frame, 9));
            const auto [colour, translation] = AnimatedAt(instance, frame);
            // Read back as property text, with six decimals.
            EXPECT_NEAR(colour, e, 1e-6) << EasingName(kind) << " frame " << frame;
            EXPECT_NEAR(translation, 4.0 * e, 1e-6) << EasingName(kind) << " frame " << frame;
        }
        // Hold keeps the start value up to the key frame: one frame before it the translation is
        // still exactly 0.
        if (kind == EasingKind::kHold) {
            EXPECT_EQ(AnimatedAt(instance, 8).second, 0.0f);
        }
    }
}

// Each key frame adds its TranslateX to the running total: at frames 5, 9, 14 and 20 the totals
// are 0.3, 1.0, 2.1 and -0.8, whatever the easings.
TEST(Easing, AccumulatedValuesAddUpExactlyAtEveryKeyFrame)
{
    const struct {
        int frame;
        const char* translation;
        const char* easing;
    } keys[] = {{5, "0.3", "EaseIn"}, {9, "0.7", "Hold"}, {14, "1.1", "EaseInOut"}, {20, "-2.9", "EaseOut"}};
    // The same key frames twice: eased, and linear as every key frame was before easings.
    Pointer<Instance> eased = NewTestInstance();
    // The same key frames without an Easing, so they keep the default Linear.
    Pointer<Instance> linear = NewTestInstance();
    for (const auto& key : keys) {
        Pointer<KeyFrame> keyFrame = InterfaceOf<AllowsKeyFrames>(eased)->AddKeyFrame(key.frame);
        keyFrame->SetPropertyValue("TranslateX", key.translation);
        ASSERT_TRUE(keyFrame->SetPropertyValue("Easing", key.easing));
        InterfaceOf<AllowsKeyFrames>(linear)->AddKeyFrame(key.frame)->SetPropertyValue("TranslateX", key.translation);
    }
    double sum = 0.0;
    for (const auto& key : keys) {
        sum += ParseReal(key.translation);
        InterfaceOf<AllowsKeyFrames>(eased)->UpdateToFrame(key.frame);
        InterfaceOf<AllowsKeyFrames>(linear)->UpdateToFrame(key.frame);
        // At a key frame the two texts must match character for character, not only within a
        // tolerance.
        EXPECT_EQ(Value(eased, "AccumTranslateX"), Value(linear, "AccumTranslateX")) << key.frame;
        EXPECT_NEAR(ParseReal(Value(eased, "AccumTranslateX").c_str()), sum, 1e-6) << key.frame;
        // Between key frames the curves part from the straight line.
        InterfaceOf<AllowsKeyFrames>(eased)->UpdateToFrame(key.frame - 2);
        InterfaceOf<AllowsKeyFrames>(linear)->UpdateToFrame(key.frame - 2);
        EXPECT_NE(Value(eased, "AccumTranslateX"), Value(linear, "AccumTranslateX")) << key.frame - 2;
    }
}

// Names and values are matched without regard to case or surrounding spaces, the presets fill in
// their handles, and "2.5e-1" is accepted as 0.25.
TEST(Easing, TheHolderRefusesWhatIsNoCurveAndKeepsItsValue)
{
    Pointer<Instance> instance = NewTestInstance();
    Pointer<KeyFrame> keyFrame = InterfaceOf<AllowsKeyFrames>(instance)->AddKeyFrame(5);
    EXPECT_EQ(Value(keyFrame, "Easing"), "Linear");
    EXPECT_TRUE(keyFrame->SetPropertyValue("easing", " easeinout "));
    EXPECT_EQ(Value(keyFrame, "Easing"), "EaseInOut");
    EXPECT_EQ(Value(keyFrame, "EasingX1"), "0.420000");
    EXPECT_EQ(Value(keyFrame, "EasingX2"), "0.580000");
    EXPECT_TRUE(keyFrame->SetPropertyValue("EasingY1", "2.5e-1"));
    EXPECT_EQ(Value(keyFrame, "Easing"), "Bezier");  // a handle of its own makes the curve a Bézier
    const struct {
        const char* name;
        const char* value;
    } hostile[] = {{"EasingX1", "1.5"},  {"EasingX2", "-0.1"}, {"EasingY1", "nan"},  {"EasingY2", "inf"},
                   {"EasingX1", "abc"},  {"EasingX1", ""},     {"EasingX1", "0.5x"}, {"EasingX2", "1e400"},
                   {"Easing", "Wobble"}, {"Easing", ""}};
    // Each of these is out of range, not a finite number, has trailing text, overflows or names no
    // kind; every one must be refused.
    for (const auto& h : hostile) {
        EXPECT_FALSE(keyFrame->SetPropertyValue(h.name, h.value)) << h.name << "=" << h.value;
    }
    // After all the refusals the curve is still the Bézier with the preset's x handles and the one
    // y handle set above.
    const EasingCurve curve = keyFrame->GetEasing();
    EXPECT_EQ(curve.kind, EasingKind::kBezier);
    EXPECT_EQ(curve.x1, 0.42f);
    EXPECT_EQ(curve.y1, 0.25f);
    EXPECT_EQ(curve.x2, 0.58f);
    EXPECT_EQ(curve.y2, 1.0f);
}

// A Linear key frame writes one holder, the motion holder, then its number; an eased one adds its
// easing holder, which raises the holder count to 2.
TEST(Easing, ALinearKeyFrameIsWrittenAsBeforeAndAnEasedOneRoundTrips)
{
    Pointer<Instance> instance = NewTestInstance();
    Pointer<KeyFrame> keyFrame = InterfaceOf<AllowsKeyFrames>(instance)->AddKeyFrame(5);
    keyFrame->SetPropertyValue("TranslateX", "2");
    // Without its easing, the key frame is the holder list of its motion holder and its number.
    const std::string linear = KeyFrameBytes(keyFrame);
    const std::string motion = Int32(1) + Str("TestMotionProperties");
    ASSERT_EQ(linear.substr(0, motion.size()), motion);
    EXPECT_EQ(linear.size(), motion.size() + 4 + 4 + 2 + 4);  // two reals, an empty type, the number
    // Reading the bytes and writing them again must give the same bytes.
    EXPECT_EQ(KeyFrameBytes(KeyFrameFromBytes(linear)), linear);

    keyFrame->SetPropertyValue("Easing", "EaseOut");
    keyFrame->SetPropertyValue("EasingY1", "0.5");
    const std::string eased = KeyFrameBytes(keyFrame);
    EXPECT_EQ(eased.substr(0, 4), Int32(2));
    Pointer<KeyFrame> reloaded = KeyFrameFromBytes(eased);
    // EaseOut with a handle of its own reads back as a Bézier, and the untouched X2 keeps the
    // preset's 0.58.
    EXPECT_EQ(Value(reloaded, "Easing"), "Bezier");
    EXPECT_EQ(Value(reloaded, "EasingY1"), "0.500000");
    EXPECT_EQ(Value(reloaded, "EasingX2"), "0.580000");
    EXPECT_EQ(KeyFrameBytes(reloaded), eased);
    // Back to linear, it is written as it was before it had an easing.
    keyFrame->SetPropertyValue("Easing", "Linear");
    // Setting Linear drops the easing holder again, so the bytes equal the first record exactly.
    EXPECT_EQ(KeyFrameBytes(keyFrame), linear);
}

TEST(Easing, ADamagedEasingRecordIsRefused)
{
    // A record of one holder: count 1, the name "KeyFrameEasing", the kind as int32, the four
    // handles x1, 0, 1, 1 as native float32, then the key frame number 5.
    auto bytes = [](int32_t kind, float x1) {
        std::string record = Int32(1) + Str("KeyFrameEasing") + Int32(kind);
        for (float v : {x1, 0.0f, 1.0f, 1.0f}) {
            std::string field(4, '\0');
            std::memcpy(field.data(), &v, 4);
            record += field;
        }
        return record + Int32(5);
    };
    const struct {
        const char* what;
        std::string record;
    } cases[] = {
        {"kind out of range", bytes(99, 0.5f)},      {"negative kind", bytes(-1, 0.5f)},
        {"handle beyond 1", bytes(5, 1.5f)},         {"NaN handle", bytes(5, std::numeric_limits<float>::quiet_NaN())},
        {"cut short", bytes(5, 0.5f).substr(0, 30)},
    };
    // Each damaged record must make the load throw; DescriptionOfThrow gives the text of the
    // throw, or none.
    for (const auto& c : cases) {
        const std::string path = ScratchPath("keyframe.bin");
        std::ofstream(path, std::ios::binary) << c.record;
        Pointer<QVFile> file = new DiskFile;
        ASSERT_TRUE(file->OpenFile(path.c_str(), "rb"));
        Pointer<KeyFrame> keyFrame = Create<KeyFrame>("TestKeyFrame");
        EXPECT_NE(DescriptionOfThrow([&] { keyFrame->LoadFromFile(file); }), "") << c.what;
    }
    // The same record with sound values loads.
    EXPECT_EQ(Value(KeyFrameFromBytes(bytes(5, 0.5f)), "EasingX1"), "0.500000");
    // Of two easings, the first is the key frame's, and the only one written again.
    const std::string one = bytes(2, 0.5f).substr(4, 2 + 14 + 4 + 16);
    const std::string two = Int32(2) + one + bytes(3, 0.25f).substr(4, 2 + 14 + 4 + 16) + Int32(5);
    Pointer<KeyFrame> doubled = KeyFrameFromBytes(two);
    EXPECT_EQ(Value(doubled, "Easing"), "EaseIn");
    // Written again, the record holds one holder, the first, with its count set back to 1.
    EXPECT_EQ(KeyFrameBytes(doubled), Int32(1) + one + Int32(5));
}
