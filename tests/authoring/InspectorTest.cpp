// The inspector panel over the real engine, authoring, 3D object, text and sound modules: what it
// shows of each kind of member's instances, what a typed value stores and how Undo takes it back,
// key frames edited by absolute values, several instances at once, and the entries it refuses.
#include <gtest/gtest.h>

#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "AllowsKeyFrames.h"
#include "AuthoringFakes.h"
#include "CastListWindow.h"
#include "CastMember.h"
#include "CobWriter.h"
#include "PluginEnvironment.h"
#include "Project.h"
#include "PropertyText.h"
#include "Tarn.h"
#include "TimeLine.h"
#include "editors/EasingEditor.h"
#include "inspector/InspectorFields.h"
#include "inspector/InspectorPanel.h"
#include "inspector/NumberExpression.h"
#include "menus/EditMenuHandler.h"
#include "menus/ViewMenuHandler.h"
#include "project/EditHistory.h"
#include "timeline/TimeLineFrame.h"
#include "timeline/TimeLineSelection.h"

namespace {

Pointer<TimeLine> GetTimeLine()
{
    return GetSharedInterface<TimeLine>(kTimeLineName);
}

Pointer<Player> GetPlayer()
{
    return GetSharedInterface<Player>(kPlayerName);
}

double Value(HasProperties* target, const char* name)
{
    String text;
    EXPECT_TRUE(target->GetPropertyValue(name, text)) << name;
    return ParseReal(text.c_str());
}

// What the views draw: the accumulated value of a key-framed value, the value itself otherwise.
double Drawn(Instance* instance, const char* name)
{
    String text;
    if (instance->GetPropertyValue(String("Accum") + name, text)) return ParseReal(text.c_str());
    return Value(instance, name);
}

template <class T>
Pointer<T> Create(const char* className)
{
    return static_cast<T*>(RTTIClass::FindClass(className)->CreateObject(T::kInterfaceName));
}

// A short mono 8-bit wave file.
void WriteWave(const std::string& path)
{
    const int samples = 800;
    QByteArray bytes;
    auto u32 = [&](uint32_t v) { bytes.append(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { bytes.append(reinterpret_cast<const char*>(&v), 2); };
    bytes.append("RIFF");
    u32(36 + samples);
    bytes.append("WAVEfmt ");
    u32(16), u16(1), u16(1), u32(8000), u32(8000), u16(1), u16(8);
    bytes.append("data");
    u32(samples);
    for (int i = 0; i < samples; ++i) bytes.append(char(128 + (i % 16) * 4));
    QFile file(QString::fromStdString(path));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

DocumentWindow* g_window = nullptr;
Pointer<FakePlayerTimer> g_timer;
QTemporaryDir* g_files = nullptr;

class InspectorTest : public testing::Test {
  protected:
    static void SetUpTestSuite()
    {
        QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
        g_window = new DocumentWindow;
        UseDefaultDebugger();
        ASSERT_TRUE(Tarn::LoadLibrary((std::string(std::getenv("SOLVANE_APP_DIR")) + "/libQVObject.so").c_str()));
        LoadPluginModules({AppPluginPath("SolvaneCore.so"), AppPluginPath("Atelier.so"), AppPluginPath("Inkwell.so"),
                           AppPluginPath("Chime.so")},
                          kAuthoringPluginList | kProjectorPluginList);
        g_window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(g_window));
        g_timer = new FakePlayerTimer;
        GetSharedObjects().AddObject(Pointer<SharedObject>(g_timer.Get()));
        g_files = new QTemporaryDir;
    }
    static void TearDownTestSuite()
    {
        delete g_window;
        g_timer = nullptr;
        GetSharedObjects().ClearPool();
        GetPluginManager().UnloadAllPlugins();
        delete g_files;
    }
    void SetUp() override
    {
        GetSharedInterface<Project>(kProjectName)->NewProject();
        g_timer->m_running = false;
        GetPlayer()->SetFrame(1);
        m_view = InterfaceOf<ViewMenuHandler>(Create<MenuHandler>("ViewMenuHandler"));
        m_edit = InterfaceOf<EditMenuHandler>(Create<MenuHandler>("EditMenuHandler"));
        m_view->OnMenuItem(ViewMenuHandler::kTimeLine);
        if (!m_view->GetInspector() || !m_view->GetInspector()->isVisible())
            m_view->OnMenuItem(ViewMenuHandler::kInspector);
        m_panel = m_view->GetInspector();
        ASSERT_NE(m_panel, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_panel));
        EditHistory::Get()->Clear();
    }
    void TearDown() override
    {
        GetTimeLine()->SetSelectedInstance(nullptr);
        if (TimeLineFrame* frame = m_view->GetTimeLineFrame()) frame->SetSelectedKeyFrame(nullptr);
        QApplication::processEvents();
    }

    Pointer<CastMember> Member(const char* className, const std::string& file = std::string())
    {
        // Lights and texts have no file, and stay out of the cast list as Insert leaves them.
        Pointer<CastMember> member = Create<CastMember>(className);
        if (file.empty()) return member;
        member->SetFilePath(nullptr, file.c_str());
        EXPECT_TRUE(member->LoadFromFile()) << file;
        GetSharedInterface<CastList>(kCastListName)->AddCastMember(member);
        return member;
    }
    Pointer<Instance> Place(const char* instanceClass, Pointer<CastMember> member, int track, const char* name)
    {
        Pointer<Instance> instance = Create<Instance>(instanceClass);
        instance->SetCastMember(member);
        instance->InitialiseProperties();
        instance->SetPropertyValue("InstanceName", name);
        GetTimeLine()->AddInstance(instance, track, 1, 40);
        return instance;
    }
    Pointer<Instance> Cube(int track = 1)
    {
        const std::string file = g_files->filePath("Cube.cob").toStdString();
        if (!QFile::exists(QString::fromStdString(file))) {
            EXPECT_TRUE(SolidModel("Cube",
                                   {{-1, -1, -1},
                                    {1, -1, -1},
                                    {1, 1, -1},
                                    {-1, 1, -1},
                                    {-1, -1, 1},
                                    {1, -1, 1},
                                    {1, 1, 1},
                                    {-1, 1, 1}},
                                   {{4, 5, 6}, {4, 6, 7}, {1, 0, 3}, {1, 3, 2}}, 1.0f, 0.5f, 0.1f)
                            .Save(file));
        }
        Pointer<CastMember> member = GetSharedInterface<CastList>(kCastListName)->FindCastMember("Cube");
        if (!member) member = Member("CastMember3D", file);
        return Place("Instance3D", member, track, "Box");
    }

    void Select(Instance* instance)
    {
        GetTimeLine()->SetSelectedInstance(instance);
        UpdateAllMDIChildWindows();
    }
    QWidget* Field(const char* name) const { return m_panel->findChild<QWidget*>(name); }
    static QLineEdit* EditOf(QWidget* field)
    {
        if (auto* line = qobject_cast<QLineEdit*>(field)) return line;
        return field ? field->findChild<QLineEdit*>() : nullptr;
    }
    static QString Shown(QWidget* field) { return EditOf(field)->text(); }
    // Types `text` into the field as an author does, ending with `key`.
    static void Type(QWidget* field, const QString& text, Qt::Key key = Qt::Key_Return)
    {
        field->setFocus();
        QLineEdit* line = EditOf(field);
        line->selectAll();
        QTest::keyClicks(line, text);
        QTest::keyClick(field, key);
    }
    QByteArray Saved() const
    {
        // A new file each time: a project saved over the file it was saved to keeps its members' data.
        static int s_saves = 0;
        const QString path = g_files->filePath(QString("saved%1.slv").arg(++s_saves));
        EXPECT_TRUE(
            GetSharedInterface<Project>(kProjectName)->SaveProject(nullptr, QFile::encodeName(path).constData()));
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    Pointer<ViewMenuHandler> m_view;
    Pointer<EditMenuHandler> m_edit;
    InspectorPanel* m_panel = nullptr;
};

TEST(NumberExpression, TakesNumbersAndArithmeticAndSaysWhatIsWrong)
{
    const struct {
        const char* text;
        double value;
    } good[] = {{"2.5", 2.5},           {" -3 ", -3}, {"2.5*2", 5}, {"1+2*3", 7},    {"(1+2)*3", 9},
                {"-(1 + 0.5)/3", -0.5}, {"1e2", 100}, {".5", 0.5},  {"10/4-1", 1.5}, {"--2", 2}};
    for (const auto& c : good) {
        double value = 0;
        QString reason;
        EXPECT_TRUE(EvaluateNumber(c.text, value, reason)) << c.text << ": " << reason.toStdString();
        EXPECT_DOUBLE_EQ(value, c.value) << c.text;
    }
    const struct {
        const char* text;
        const char* reason;
    } bad[] = {{"", "Type a number"},
               {"abc", "\"abc\" is not a number"},
               {"2.5x", "\"x\" cannot follow a number here"},
               {"1/0", "Division by zero"},
               {"(1+2", "A closing parenthesis is missing"},
               {"3*", "A number is missing at the end"},
               {"1e999", "The number is too large"},
               {"1e300*1e300", "The result is not a finite number"}};
    for (const auto& c : bad) {
        double value = 7;
        QString reason;
        EXPECT_FALSE(EvaluateNumber(c.text, value, reason)) << c.text;
        EXPECT_EQ(reason.toStdString(), c.reason) << c.text;
        EXPECT_EQ(value, 7) << c.text;
    }
    double value = 0;
    QString reason;
    EXPECT_FALSE(EvaluateNumber(QString(200, '(') + "1" + QString(200, ')'), value, reason));
}

// Each kind of member's instance shows its values at the player's frame, stores a typed value so
// that the views draw it, takes it back with one Undo to the byte, and refuses a bad entry.
TEST_F(InspectorTest, ShowsStoresAndUndoesEveryFieldOfEveryKindOfInstance)
{
    const std::string wave = g_files->filePath("tone.wav").toStdString();
    WriteWave(wave);
    struct Case {
        const char* kind;
        std::function<Pointer<Instance>()> make;
        std::vector<const char*> numbers;
        std::vector<const char*> others;  // rows shown without numbers
    };
    const Case cases[] = {
        {"3D model",
         [&] { return Cube(); },
         {"TranslateX", "TranslateY", "TranslateZ", "RotationX", "RotationY", "RotationZ", "ScaleX", "ScaleY",
          "ScaleZ"},
         {"InstanceName", "Colour", "Scripts"}},
        {"light",
         [&] { return Place("Light", Member("LightCM"), 1, "Lamp"); },
         {"TranslateX", "TranslateY", "TranslateZ"},
         {"InstanceName", "Colour"}},
        {"text",
         [&] {
             Pointer<Instance> text = Place("TextInstance", Member("TextCM"), 1, "Title");
             text->SetPropertyValue("Text", "Hello");
             return text;
         },
         {"TranslateX", "RotationY", "ScaleZ", "Alpha"},
         {"InstanceName", "Text", "Colour", "OpacitySlider"}},
        {"sound",
         [&] {
             Pointer<Instance> box = Cube();
             Member("WaveCM", wave);
             EXPECT_TRUE(box->SetPropertyValue("Sound", "tone"));
             return box;
         },
         {"TranslateX"},
         {"SoundLoop"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        GetSharedInterface<Project>(kProjectName)->NewProject();
        Pointer<Instance> instance = c.make();
        // Moved along by a key frame, so that the value at the player's frame is not the instance's
        // own (a text keeps no key frames in its record).
        const bool keyFramed = std::string(c.kind) != "text";
        if (keyFramed) InterfaceOf<AllowsKeyFrames>(instance)->AddKeyFrame(11)->SetPropertyValue("TranslateX", "4.0");
        GetPlayer()->SetFrame(6);
        Select(instance);
        EditHistory::Get()->Clear();
        for (const char* other : c.others) EXPECT_NE(Field(other), nullptr) << other;
        EXPECT_EQ(Field("SoundLoop") != nullptr, std::string(c.kind) == "sound");

        for (const char* name : c.numbers) {
            SCOPED_TRACE(name);
            QWidget* box = Field(name);
            ASSERT_NE(box, nullptr);
            EXPECT_NEAR(Shown(box).toDouble(), Drawn(instance, name), 1e-6);
            const QByteArray before = Saved();

            Type(box, "0.25*2");
            EXPECT_TRUE(m_panel->GetProblem().isEmpty());
            // A move or a rotation is drawn where it was typed, the animation moving along; a
            // value that key frames replace is the instance's own before its first key frame.
            const bool moves = std::string(name).starts_with("Translate") || std::string(name).starts_with("Rotation");
            EXPECT_NEAR(moves ? Drawn(instance, name) : Value(instance, name), 0.5, 1e-6);
            EXPECT_NEAR(Shown(box).toDouble(), Drawn(instance, name), 1e-6);
            EXPECT_EQ(EditHistory::Get()->GetStepCount(), 1);
            EXPECT_NE(Saved(), before);
            m_edit->OnMenuItem(EditMenuHandler::kUndo);
            EXPECT_EQ(Saved(), before);
            EditHistory::Get()->Clear();
            // Undo makes the instances anew; the selection, and the panel, follow.
            instance = GetTimeLine()->GetSelectedInstance();
            ASSERT_NE(instance, nullptr);
            ASSERT_EQ(m_panel->GetInstances().front(), instance);
            box = Field(name);

            // A bad entry stays in red with its reason, and nothing is stored.
            const double held = Drawn(instance, name);
            Type(box, "2,5");
            EXPECT_EQ(m_panel->GetProblem(), "\",5\" cannot follow a number here");
            EXPECT_EQ(EditOf(box)->palette().color(QPalette::Text), QColor(Qt::red));
            EXPECT_EQ(Drawn(instance, name), held);
            EXPECT_EQ(EditHistory::Get()->GetStepCount(), 0);
            // Escape puts the stored value back.
            QTest::keyClick(box, Qt::Key_Escape);
            EXPECT_NEAR(Shown(box).toDouble(), held, 1e-6);
        }
        // The panel says that a move typed here moves the key frames too.
        EXPECT_EQ(m_panel->findChild<QLabel*>("inspectorNote") != nullptr, keyFramed);
    }
}

TEST_F(InspectorTest, TextsSwitchesAndOpacityAreOneStepEachAndOpacityStaysWithinItsRange)
{
    const Pointer<Instance> text = Place("TextInstance", Member("TextCM"), 1, "Title");
    Select(text);
    Type(Field("Text"), "Welcome");
    String value;
    text->GetPropertyValue("Text", value);
    EXPECT_EQ(value, "Welcome");
    EXPECT_EQ(EditHistory::Get()->GetUndoName(), "Set Text");
    // Escape before the entry is finished leaves the text as it was.
    Type(Field("InstanceName"), "Other", Qt::Key_Escape);
    EXPECT_EQ(Shown(Field("InstanceName")), "Title");
    QApplication::focusWidget()->clearFocus();
    text->GetPropertyValue("InstanceName", value);
    EXPECT_EQ(value, "Title");
    EXPECT_EQ(EditHistory::Get()->GetStepCount(), 1);

    Type(Field("Alpha"), "1.5");
    EXPECT_EQ(m_panel->GetProblem(), "The value must lie between 0 and 1");
    EXPECT_EQ(EditHistory::Get()->GetStepCount(), 1);
    Type(Field("Alpha"), "0.4");
    EXPECT_NEAR(Drawn(text, "Alpha"), 0.4, 1e-6);
    EXPECT_EQ(m_panel->findChild<QSlider*>("OpacitySlider")->value(), 40);
    EXPECT_EQ(EditHistory::Get()->GetUndoName(), "Set Opacity");
}

// Typing x = 2.5 at a key frame puts the object there at that frame, as the player plays it, and
// the next key frame keeps its place; the easing of the key frame is set from the panel too.
TEST_F(InspectorTest, AKeyFramesValueIsWhereTheObjectIsAtItsFrameAndTheNextKeyFrameStays)
{
    const Pointer<Instance> cube = Cube();
    cube->SetPropertyValue("TranslateX", "1.0");
    cube->SetPropertyValue("ScaleY", "2.0");
    AllowsKeyFrames* frames = InterfaceOf<AllowsKeyFrames>(cube);
    const Pointer<KeyFrame> first = frames->AddKeyFrame(10);
    first->SetPropertyValue("TranslateX", "3.0");
    const Pointer<KeyFrame> second = frames->AddKeyFrame(20);
    second->SetPropertyValue("TranslateX", "-1.0");
    second->SetPropertyValue("ScaleY", "4.0");
    auto at = [&](int frame, const char* name) {
        GetPlayer()->SetFrame(frame);
        return Drawn(cube, name);
    };
    const double afterSecond = at(20, "TranslateX");
    GetPlayer()->SetFrame(3);
    GetTimeLine()->SetSelectedInstance(cube);
    m_view->GetTimeLineFrame()->SetSelectedKeyFrame(first);
    UpdateAllMDIChildWindows();
    ASSERT_EQ(m_panel->GetKeyFrame(), first.Get());
    EXPECT_EQ(Shown(Field("TranslateX")), "4");  // 1 of the instance's own and 3 of the key frame
    EditHistory::Get()->Clear();
    const QByteArray before = Saved();

    Type(Field("TranslateX"), "2.5");
    EXPECT_EQ(EditHistory::Get()->GetUndoName(), "Set Position");
    EXPECT_NEAR(at(10, "TranslateX"), 2.5, 1e-6);
    EXPECT_NEAR(at(20, "TranslateX"), afterSecond, 1e-6);
    EXPECT_NEAR(Value(first, "TranslateX"), 1.5, 1e-6);
    // A scale is absolute: the key frame holds what was typed, the next one its own.
    Type(Field("ScaleY"), "3");
    EXPECT_NEAR(at(10, "ScaleY"), 3.0, 1e-6);
    EXPECT_NEAR(at(20, "ScaleY"), 4.0, 1e-6);

    // The easing editor of the panel sets the key frame's easing, one step per change.
    EasingEditor* easing = m_panel->GetEasingEditor();
    ASSERT_NE(easing, nullptr);
    const int steps = EditHistory::Get()->GetStepCount();
    easing->GetKindBox()->setCurrentIndex(static_cast<int>(EasingKind::kEaseIn));
    EXPECT_EQ(first->GetEasing().kind, EasingKind::kEaseIn);
    EXPECT_EQ(EditHistory::Get()->GetStepCount(), steps + 1);
    EXPECT_EQ(EditHistory::Get()->GetUndoName(), "Key Frame Easing");
    easing->GetNumberBox(3)->setValue(0.8);
    EXPECT_EQ(first->GetEasing().kind, EasingKind::kBezier);
    EXPECT_FLOAT_EQ(first->GetEasing().y2, 0.8f);
    EXPECT_EQ(EditHistory::Get()->GetStepCount(), steps + 2);

    while (EditHistory::Get()->CanUndo()) m_edit->OnMenuItem(EditMenuHandler::kUndo);
    // The record holds the values at the player's frame: at the frame it was saved at.
    GetPlayer()->SetFrame(3);
    EXPECT_EQ(Saved(), before);
}

// Several instances: a value they share is shown, one they do not is "—"; typing sets it on all of
// them as one step.
TEST_F(InspectorTest, SeveralInstancesShowWhatTheyShareAndTakeATypedValueTogether)
{
    const Pointer<Instance> a = Cube(1);
    const Pointer<Instance> b = Cube(2);
    a->SetPropertyValue("TranslateX", "1.0");
    b->SetPropertyValue("TranslateX", "2.0");
    a->SetPropertyValue("TranslateY", "0.5");
    b->SetPropertyValue("TranslateY", "0.5");
    // The time line's selection of both, b its primary: b's rows are shown first.
    TimeLineSelection::Set({a, b}, b);
    UpdateAllMDIChildWindows();
    ASSERT_EQ(m_panel->GetInstances().size(), 2u);
    EXPECT_EQ(m_panel->GetInstances().front(), b);
    EXPECT_EQ(Shown(Field("TranslateX")), QString::fromUtf8("\u2014"));
    EXPECT_EQ(Shown(Field("TranslateY")), "0.5");
    // Leaving the dash alone stores nothing.
    QWidget* x = Field("TranslateX");
    x->setFocus();
    QTest::keyClick(x, Qt::Key_Return);
    EXPECT_EQ(EditHistory::Get()->GetStepCount(), 0);
    Type(x, "3");
    EXPECT_EQ(Value(a, "TranslateX"), 3.0);
    EXPECT_EQ(Value(b, "TranslateX"), 3.0);
    EXPECT_EQ(EditHistory::Get()->GetStepCount(), 1);
    EXPECT_EQ(Shown(x), "3");
    TimeLineSelection::Clear();
}

// The panel follows the selection: an instance, then a cast member pressed in the cast list; it
// shows only while the project plays, every few frames.
TEST_F(InspectorTest, FollowsTheSelectionAndOnlyShowsWhilePlaying)
{
    const Pointer<Instance> cube = Cube();
    Select(cube);
    EXPECT_EQ(m_panel->GetInstances().size(), 1u);
    m_view->OnMenuItem(ViewMenuHandler::kCastList);
    CastListWindow* castList = InterfaceOf<CastListWindow>(GetSharedObjects().GetObject(kCastListWindowName));
    ASSERT_NE(castList, nullptr);
    // The time line's selection comes first; pressing a member in the cast list clears it.
    castList->SetSelectedCastMember(cube->GetCastMember());
    UpdateAllMDIChildWindows();
    EXPECT_EQ(m_panel->GetCastMember(), nullptr);
    Select(nullptr);
    EXPECT_EQ(m_panel->GetCastMember(), cube->GetCastMember().Get());
    EXPECT_TRUE(m_panel->GetInstances().empty());
    bool fileShown = false;
    for (QLabel* label : m_panel->findChildren<QLabel*>()) fileShown = fileShown || label->text().endsWith("Cube.cob");
    EXPECT_TRUE(fileShown);
    Select(cube);
    EXPECT_EQ(m_panel->GetInstances().size(), 1u);

    auto* x = static_cast<QAbstractSpinBox*>(Field("TranslateX"));
    g_timer->m_running = true;
    GetPlayer()->SetFrame(2);
    EXPECT_TRUE(x->isReadOnly());
    cube->SetPropertyValue("TranslateX", "5.0");
    GetPlayer()->SetFrame(3);  // too soon after the last showing
    EXPECT_EQ(Shown(x), "0");
    GetPlayer()->SetFrame(2 + InspectorPanel::kPlayingFrameStep);
    EXPECT_EQ(Shown(x), "5");
    Type(x, "7");
    EXPECT_EQ(Value(cube, "TranslateX"), 5.0);
    g_timer->m_running = false;
    GetPlayer()->SetFrame(1);
    EXPECT_FALSE(x->isReadOnly());
}

}  // namespace
