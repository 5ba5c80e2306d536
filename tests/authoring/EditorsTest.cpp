// The property editor, the script editor and the script error box, worked through their widgets
// on the core's real instances, holders and script compiler.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFontDatabase>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>
#include <QTimer>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "AllowsKeyFrames.h"
#include "InputEvents.h"
#include "Instance.h"
#include "Player.h"
#include "PluginEnvironment.h"
#include "QVFile.h"
#include "SceneView.h"
#include "ScriptCompiler.h"
#include "SharedObjects.h"
#include "TimeLine.h"
#include "editors/AuthoringScriptExceptionHandler.h"
#include "editors/EasingEditor.h"
#include "editors/PropertyEditorDialog.h"
#include "editors/ScriptCheck.h"
#include "editors/ScriptEditorDialog.h"
#include "project/TestRun.h"

namespace {

// The core module loaded, initialised and redirected, as the program does it.
[[maybe_unused]] testing::Environment* const g_core =
    testing::AddGlobalTestEnvironment(new PluginEnvironment({AppPluginPath("SolvaneCore.so")}));

template <class I>
Pointer<I> Create(const char* className)
{
    return static_cast<I*>(RTTIClass::FindClass(className)->CreateObject(I::kInterfaceName));
}

std::string Value(HasProperties* object, const char* name)
{
    String value = "<none>";
    object->GetPropertyValue(name, value);
    return value.c_str();
}

// A holder with properties of its own: the names it offers (in its own order) and a type.
class TestHolder : public virtual PropertyHolder {
  public:
    TestHolder(std::vector<std::string> names, const char* type) : m_names(std::move(names)), m_type(type) {}
    bool GetPropertyValue(const String& name, String& value) override
    {
        if (name == "Type") {
            value = m_type.c_str();
            return true;
        }
        for (size_t i = 0; i < m_names.size(); ++i) {
            if (name == m_names[i].c_str()) {
                value = m_values[i].c_str();
                return true;
            }
        }
        return false;
    }
    bool SetPropertyValue(const String& name, const String& value) override
    {
        for (size_t i = 0; i < m_names.size(); ++i) {
            // "Fixed" is offered but refused on set, so a test can type into a property the holder
            // will not take.
            if (name == m_names[i].c_str() && name != "Fixed") {
                m_values[i] = value.c_str();
                return true;
            }
        }
        return false;
    }
    void PreRenderInstance(Instance*) override {}
    void PostRenderInstance(Instance*) override {}
    void PlayerFrameChange(int, int, Instance*) override {}
    Array<String> GetPropertyNames() override
    {
        Array<String> names;
        for (const std::string& name : m_names) names.Add(name.c_str());
        return names;
    }
    void* FindInterface(const char* name) const override
    {
        return !std::strcmp(name, "PropertyHolder") ? static_cast<PropertyHolder*>(const_cast<TestHolder*>(this))
                                                    : nullptr;
    }

    std::vector<std::string> m_names;
    // Relies on m_names being declared, and so initialised, before this member; the values then
    // match the names one for one.
    std::vector<std::string> m_values = std::vector<std::string>(m_names.size(), "old");
    std::string m_type;
};

// Acts on the modal windows that open while a test waits: each step gets the next new one.
class ModalSteps {
  public:
    using Step = std::function<void(QWidget*)>;
    explicit ModalSteps(std::vector<Step> steps) : m_steps(std::move(steps))
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal || modal == m_last || m_done >= m_steps.size()) return;
            m_last = modal;
            m_titles.push_back(modal->windowTitle().toStdString());
            // The title is recorded before the step runs, so it is kept even if the step closes
            // the window.
            m_steps[m_done++](modal);
        });
        m_timer.start(10);
    }
    size_t Done() const { return m_done; }
    const std::vector<std::string>& Titles() const { return m_titles; }

  private:
    std::vector<Step> m_steps;
    QTimer m_timer;
    QWidget* m_last = nullptr;
    size_t m_done = 0;
    std::vector<std::string> m_titles;
};

std::vector<std::string> Items(QComboBox* selector)
{
    std::vector<std::string> items;
    for (int i = 0; i < selector->count(); ++i) items.push_back(selector->itemText(i).toStdString());
    return items;
}

std::vector<std::string> Items(QListWidget* list)
{
    std::vector<std::string> items;
    for (int i = 0; i < list->count(); ++i) items.push_back(list->item(i)->text().toStdString());
    return items;
}

// What a script editor shows: its scripts, the one shown, its text and the selected text.
struct EditorView {
    std::vector<std::string> scripts;
    std::string current;
    std::string text;
    std::string selected;
};

// Reads the dialog's first combo box and first plain-text editor; both must exist.
EditorView Look(QWidget* dialog)
{
    auto* selector = dialog->findChild<QComboBox*>();
    auto* text = dialog->findChild<QPlainTextEdit*>();
    return {Items(selector), selector->currentText().toStdString(), text->toPlainText().toStdString(),
            text->textCursor().selectedText().toStdString()};
}

// Keeps a picture of a dialog where the test program's pictures go, for a person to look at.
void SavePicture(QWidget* dialog, const char* name)
{
    // Pictures go to SOLVANE_TEST_OUTPUT when it is set, otherwise to the current folder.
    const char* folder = std::getenv("SOLVANE_TEST_OUTPUT");
    dialog->grab().save(QString("%1/%2").arg(folder ? folder : ".", name));
}

// Types over the whole script, line by line.
void Type(QWidget* dialog, const QString& text)
{
    auto* edit = dialog->findChild<QPlainTextEdit*>();
    edit->selectAll();
    const QStringList lines = text.split('\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (i) QTest::keyClick(edit, Qt::Key_Return);
        QTest::keyClicks(edit, lines[i]);
    }
}

// Gives the first push button with exactly this caption, or null.
QPushButton* Button(QWidget* dialog, const char* text)
{
    for (QPushButton* button : dialog->findChildren<QPushButton*>()) {
        if (button->text() == text) return button;
    }
    return nullptr;
}

void ClickClose(QWidget* dialog)
{
    QTest::mouseClick(Button(dialog, "Close"), Qt::LeftButton);
}

class Editors : public testing::Test {
  protected:
    // Empties the time line after each test, so instances made by Model() do not carry over.
    void TearDown() override { InterfaceOf<OwnsFile>(GetSharedInterface<TimeLine>(kTimeLineName))->ResetContents(); }

    // A 3D instance on the time line, with its real holders.
    static Pointer<Instance> Model(const char* name)
    {
        // A real Instance3D with its real holders, placed on track 1 over frames 1 to 20.
        Pointer<Instance> instance = Create<Instance>("Instance3D");
        instance->InitialiseProperties();
        instance->SetPropertyValue("InstanceName", name);
        GetSharedInterface<TimeLine>(kTimeLineName)->AddInstance(instance, 1, 1, 20);
        return instance;
    }
};

TEST_F(Editors, SetTargetShowsPropertiesOrScriptsOrNothing)
{
    Pointer<Instance> model = Model("Box");
    // Names offered out of order. The expected list shows them sorted together with the instance's
    // own InstanceName.
    model->GetPropertyHolders().Add(new TestHolder({"Zeta", "Alpha", "Mid"}, ""));
    Pointer<KeyFrame> keyFrame = InterfaceOf<AllowsKeyFrames>(model)->AddKeyFrame(5);
    // A key frame whose only holder offering names is an accumulated one.
    Pointer<Instance> animated = Create<Instance>("FrameScript");
    // A holder of type "Accum" whose names the editor does not show, so the key frame has nothing
    // to show.
    animated->GetPropertyHolders().Add(new TestHolder({"AccumX"}, "Accum"));
    Pointer<Instance> frameScript = Create<Instance>("FrameScript");
    // Only a frame-script holder: there are no properties to list, and SetTarget opens the script
    // editor at once.
    frameScript->GetPropertyHolders().Add(Create<PropertyHolder>("ExitFrameScript"));

    struct Case {
        const char* what;
        Pointer<HasProperties> target;
        int result;
        std::vector<std::string> names;
        bool scriptsButton;
        bool scriptEditorOpened;
    };
    const Case cases[] = {
        {"3D instance",
         Pointer<HasProperties>(model.Get()),
         PropertyEditorDialog::kHasProperties,
         {"Alpha", "InstanceName", "Mid", "Zeta"},
         true,
         false},
        // A model's key frame is moved with the transform tools; its easing is typed.
        {"key frame",
         Pointer<HasProperties>(keyFrame.Get()),
         PropertyEditorDialog::kHasProperties,
         {"Easing", "EasingX1", "EasingX2", "EasingY1", "EasingY2"},
         false,
         false},
        {"accumulated only",
         Pointer<HasProperties>(animated.Get()),
         PropertyEditorDialog::kNothingToShow,
         {},
         false,
         false},
        {"frame script holder only",
         Pointer<HasProperties>(frameScript.Get()),
         PropertyEditorDialog::kNothingToShow,
         {},
         true,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EditorView seen;
        // Constructed before SetTarget, so a script editor opened modally inside it is read and
        // closed with Escape instead of blocking the test.
        ModalSteps steps({[&](QWidget* editor) {
            seen = Look(editor);
            QTest::keyClick(editor, Qt::Key_Escape);
        }});
        PropertyEditorDialog dialog;
        EXPECT_EQ(dialog.SetTarget(c.target), c.result);
        EXPECT_EQ(steps.Done(), c.scriptEditorOpened ? 1u : 0u);
        if (c.scriptEditorOpened) {
            EXPECT_EQ(steps.Titles(), std::vector<std::string>{"Script Editor Dialog"});
            EXPECT_EQ(seen.scripts, std::vector<std::string>{"On Exit Frame"});
        }
        EXPECT_EQ(Items(dialog.findChild<QListWidget*>()), c.names);
        // The Scripts button is shown for the model and for the frame script, whose holders have
        // scripts.
        EXPECT_EQ(!Button(&dialog, "Scripts")->isHidden(), c.scriptsButton);
    }
}

TEST_F(Editors, TheValueFieldStoresEveryChangeTrimmedAndFollowsTheSelection)
{
    Pointer<Instance> model = Model("Box");
    auto* holder = new TestHolder({"Scale", "Fixed"}, "");
    model->GetPropertyHolders().Add(holder);
    PropertyEditorDialog dialog;
    ASSERT_EQ(dialog.SetTarget(Pointer<HasProperties>(model.Get())), PropertyEditorDialog::kHasProperties);
    dialog.show();
    auto* list = dialog.findChild<QListWidget*>();
    auto* value = dialog.findChild<QLineEdit*>();
    EXPECT_EQ(dialog.windowTitle(), "Property Editor Dialog");
    // With no property selected, the field is disabled and empty.
    EXPECT_FALSE(value->isEnabled());
    EXPECT_TRUE(value->text().isEmpty());

    list->setCurrentItem(list->findItems("Scale", Qt::MatchExactly).first());
    EXPECT_TRUE(value->isEnabled());
    EXPECT_EQ(value->text(), "old");
    EXPECT_FALSE(dialog.HasChanged());
    value->selectAll();
    // Each key is stored at once, trimmed: " 2.5" is stored as "2.5".
    QTest::keyClicks(value, " 2.5");
    EXPECT_EQ(holder->m_values[0], "2.5");  // stored at once, as typed
    EXPECT_TRUE(dialog.HasChanged());
    // The trailing space shows in the field, but the stored value stays trimmed.
    QTest::keyClick(value, Qt::Key_Space);
    EXPECT_EQ(value->text(), " 2.5 ");
    EXPECT_EQ(holder->m_values[0], "2.5");

    // Another property shows its own value; one the holder refuses stays as it was.
    list->setCurrentItem(list->findItems("InstanceName", Qt::MatchExactly).first());
    EXPECT_EQ(value->text(), "Box");
    SavePicture(&dialog, "property-editor.png");
    list->setCurrentItem(list->findItems("Fixed", Qt::MatchExactly).first());
    // The holder refuses Fixed, so its value stays "old".
    QTest::keyClicks(value, "x");
    EXPECT_EQ(holder->m_values[1], "old");

    // Clearing the selection disables and empties the field; what was stored stays.
    list->clearSelection();
    EXPECT_FALSE(value->isEnabled());
    EXPECT_TRUE(value->text().isEmpty());
    EXPECT_EQ(Value(model, "Scale"), "2.5");
}

TEST_F(Editors, TheScriptEditorSavesWhenSwitchingAndOnCloseButNotOnEscape)
{
    Pointer<Instance> model = Model("Box");
    model->SetPropertyValue("MouseDown", "a = 1");
    model->SetPropertyValue("MouseOut", "b = 2");
    Array<Pointer<PropertyHolderScript>> holders;
    // Collects the holders with scripts; an Instance3D has exactly one.
    for (int i = 0; i < model->GetPropertyHolders().GetSize(); ++i) {
        if (auto* scripts = InterfaceOf<PropertyHolderScript>(model->GetPropertyHolders()[i])) holders.Add(scripts);
    }
    ASSERT_EQ(holders.GetSize(), 1);

    {
        ScriptEditorDialog dialog;
        dialog.AddScriptHolder(holders[0]);
        dialog.show();
        EXPECT_EQ(dialog.windowTitle(), "Script Editor Dialog");
        // The dialog has a fixed size: its minimum equals its size.
        EXPECT_EQ(dialog.minimumSize(), dialog.size());
        EXPECT_EQ(Look(&dialog).scripts, (std::vector<std::string>{"On Mouse Down", "On Mouse Out", "On Mouse In"}));
        EXPECT_EQ(Look(&dialog).text, "a = 1");
        auto* text = dialog.findChild<QPlainTextEdit*>();
        EXPECT_EQ(text->font(), QFontDatabase::systemFont(QFontDatabase::FixedFont));

        // Typing is not stored until the script is left, by switching or by Close.
        Type(&dialog, "a = 10");
        EXPECT_EQ(Value(model, "MouseDown"), "a = 1");  // not before it is left
        EXPECT_FALSE(dialog.HasSaved());
        // Switching to another script stores the one being left.
        dialog.findChild<QComboBox*>()->setCurrentIndex(1);
        EXPECT_EQ(Value(model, "MouseDown"), "a = 10");
        EXPECT_TRUE(dialog.HasSaved());
        EXPECT_EQ(Look(&dialog).text, "b = 2");

        // Enter breaks the line; Close saves.
        Type(&dialog, "b = 3");
        // Return breaks the line in the editor and does not press a button.
        QTest::keyClick(text, Qt::Key_Return);
        QTest::keyClicks(text, "c = 4");
        // Close stores the script shown and accepts the dialog.
        ClickClose(&dialog);
        EXPECT_EQ(Value(model, "MouseOut"), "b = 3\nc = 4");
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
    }
    {
        ScriptEditorDialog dialog;
        dialog.AddScriptHolder(holders[0]);
        dialog.show();
        Type(&dialog, "a = 20");
        // The switch stores "a = 20"; the typing that follows belongs to the third script.
        dialog.findChild<QComboBox*>()->setCurrentIndex(2);
        Type(&dialog, "in = 1");
        // Escape rejects the dialog and drops only the script still being edited.
        QTest::keyClick(dialog.findChild<QPlainTextEdit*>(), Qt::Key_Escape);
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_EQ(Value(model, "MouseDown"), "a = 20");  // left earlier: saved
        EXPECT_EQ(Value(model, "MouseIn"), "");          // being edited: dropped
    }
}

TEST_F(Editors, LongNamesAndTheLongestStorableScriptWorkALongerOneIsRefused)
{
    // A holder with a display name far beyond 255 characters.
    Pointer<PropertyHolderScript> holder = Create<PropertyHolderScript>("ExitFrameScript");
    // Its one script name is 600 "N"s, a newline and the key "Long". The editor shows the part
    // before the newline.
    class LongNamed : public TestHolder, public virtual PropertyHolderScript {
      public:
        LongNamed() : TestHolder({"Long"}, "") {}
        Array<String> GetScriptNames() override
        {
            Array<String> names;
            names.Add((std::string(600, 'N') + "\nLong").c_str());
            return names;
        }
        void* FindInterface(const char* name) const override
        {
            if (!std::strcmp(name, "PropertyHolderScript"))
                return static_cast<PropertyHolderScript*>(const_cast<LongNamed*>(this));
            return TestHolder::FindInterface(name);
        }
    };
    Pointer<LongNamed> longNamed = new LongNamed;
    // The longest script a holder can store, and one character more.
    const QString longest(kMaxStoredStringLength, 'x');
    const QString tooLong = longest + "y";

    ScriptEditorDialog dialog;
    dialog.AddScriptHolder(Pointer<PropertyHolderScript>(longNamed.Get()));
    dialog.AddScriptHolder(holder);
    dialog.show();
    EXPECT_EQ(Look(&dialog).scripts, (std::vector<std::string>{"On Exit Frame", std::string(600, 'N')}));
    auto* text = dialog.findChild<QPlainTextEdit*>();
    // Index 0 is "On Exit Frame", so the longest text goes to the real holder and is stored when
    // the switch leaves it.
    text->setPlainText(longest);
    dialog.findChild<QComboBox*>()->setCurrentIndex(1);
    String stored;
    holder->GetPropertyValue("ExitFrame", stored);
    EXPECT_EQ(stored.Length(), kMaxStoredStringLength);
    // Nothing was typed into the long-named script, so its value stays "old".
    EXPECT_EQ(longNamed->m_values[0], "old");

    // One character more: a message, the script kept in the field and not stored.
    text->setPlainText(tooLong);
    // Created before Close, because the refusal's message box is modal inside the click.
    ModalSteps steps({[](QWidget* box) { qobject_cast<QMessageBox*>(box)->button(QMessageBox::Ok)->click(); }});
    ClickClose(&dialog);
    EXPECT_EQ(steps.Done(), 1u);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(text->toPlainText(), tooLong);
    EXPECT_EQ(longNamed->m_values[0], "old");
    // Closes without storing, so the dialog does not stay open after the test.
    dialog.reject();
}

// A scene view where everything is one instance.
class OneInstanceView : public virtual InputEventSource, public virtual SceneView {
  public:
    explicit OneInstanceView(Pointer<Instance> instance) : m_instance(instance) {}
    void SetInputCapture(Pointer<InputEventHandler>) override {}
    void ReleaseInputCapture() override {}
    Pointer<Instance> GetInstanceAt(int, int) override { return m_instance; }
    Float3 GetViewTranslation() override { return Float3(); }
    Float3 GetViewRotation() override { return Float3(); }
    Float3 GetViewScale() override { return Float3(); }
    void SetViewTranslation(Float3) override {}
    void SetViewRotation(Float3) override {}
    void SetViewScale(Float3) override {}
    void* FindInterface(const char* name) const override
    {
        auto* self = const_cast<OneInstanceView*>(this);
        if (!std::strcmp(name, "SceneView")) return static_cast<SceneView*>(self);
        if (!std::strcmp(name, "InputEventSource")) return static_cast<InputEventSource*>(self);
        return nullptr;
    }
    Pointer<Instance> m_instance;
};

// Records Start and Stop under the player timer's shared name, so the test can see whether an
// error stops playback.
class PlayTimer : public virtual SharedObject, public virtual PlayerTimer {
  public:
    String GetSharedObjectName() override { return kPlayerTimerName; }
    void Start() override { m_running = true; }
    void Stop() override { m_running = false; }
    bool IsRunning() override { return m_running; }
    void* FindInterface(const char* name) const override
    {
        auto* self = const_cast<PlayTimer*>(this);
        if (!std::strcmp(name, "SharedObject")) return static_cast<SharedObject*>(self);
        if (!std::strcmp(name, "PlayerTimer")) return static_cast<PlayerTimer*>(self);
        return nullptr;
    }
    bool m_running = false;
};

TEST_F(Editors, AScriptErrorDuringPlayOffersTheCodeAndOpensTheEditorAtTheLine)
{
    Pointer<PlayTimer> timer = new PlayTimer;
    Pointer<SharedObject> handler = static_cast<SharedObject*>(
        RTTIClass::FindClass("AuthoringScriptExceptionHandler")->CreateObject("SharedObject"));
    ASSERT_TRUE(handler);
    // The authoring handler answers to the standard handler's shared name, and the test checks
    // that name before adding it.
    EXPECT_EQ(handler->GetSharedObjectName(), "StdScriptExceptionHandler");
    GetSharedObjects().AddObject(static_cast<SharedObject*>(timer.Get()));
    GetSharedObjects().AddObject(handler);

    Pointer<Instance> model = Model("Box");
    Pointer<OneInstanceView> view = new OneInstanceView(model);
    Pointer<InputEventHandler> mouse = Create<InputEventHandler>("MouseScriptEventHandler");
    struct Case {
        const char* script;
        QMessageBox::StandardButton answer;
        bool editorOpened;
        std::string selected;
    };
    const Case cases[] = {
        {"var n\nn = 1\nnowhere = 2\nn = 3", QMessageBox::Yes, true, "nowhere = 2"},
        {"jump 7", QMessageBox::No, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        model->SetPropertyValue("MouseDown", c.script);
        std::string boxText;
        EditorView seen;
        // The first step answers the warning box. The second runs only when Yes opened the editor,
        // which it reads and closes with Escape.
        ModalSteps steps({[&](QWidget* modal) {
                              auto* box = qobject_cast<QMessageBox*>(modal);
                              boxText = box->text().toStdString();
                              EXPECT_EQ(box->icon(), QMessageBox::Warning);
                              box->button(c.answer)->click();
                          },
                          [&](QWidget* editor) {
                              seen = Look(editor);
                              QTest::keyClick(editor, Qt::Key_Escape);
                          }});
        timer->Start();
        // The click starts the script. The handler stops playback, which the timer's state shows.
        EXPECT_FALSE(mouse->OnLButtonDown(10, 10, view));
        EXPECT_FALSE(timer->IsRunning());
        EXPECT_NE(boxText.find("Script Error!"), std::string::npos);
        // The text ends with the 31 characters "\n\nDo you want to view the code?": two newlines
        // and 29 letters, spaces and the question mark.
        EXPECT_EQ(boxText.substr(boxText.size() - 31), "\n\nDo you want to view the code?");
        ASSERT_EQ(steps.Done(), c.editorOpened ? 2u : 1u);
        // The editor was closed with Escape, so the script is unchanged.
        EXPECT_EQ(Value(model, "MouseDown"), c.script);
        if (!c.editorOpened) continue;
        EXPECT_EQ(steps.Titles()[1], "Script Editor Dialog");
        EXPECT_EQ(seen.scripts, std::vector<std::string>{"On Mouse Down"});
        EXPECT_EQ(seen.selected, c.selected);
    }
    // During a test run Yes ends the run first: the script typed goes into the project as authored
    // and survives, where the run's copy would be thrown away at Stop.
    {
        model->SetPropertyValue("MouseDown", "jump 7");
        BeginTestRun();
        ModalSteps steps({[](QWidget* box) { qobject_cast<QMessageBox*>(box)->button(QMessageBox::Yes)->click(); },
                          [](QWidget* editor) {
                              Type(editor, "n = 8");
                              ClickClose(editor);
                          }});
        timer->Start();
        mouse->OnLButtonDown(10, 10, view);
        ASSERT_EQ(steps.Done(), 2u);
        EXPECT_FALSE(IsTestRunUnderWay());
        const Pointer<Instance> authored = GetSharedInterface<TimeLine>(kTimeLineName)->GetInstances(0, 0, -1)[0];
        // A different object from the run's copy, the one the click ran.
        EXPECT_NE(authored.Get(), model.Get());  // made anew from the authored record
        EXPECT_EQ(Value(authored, "MouseDown"), "n = 8");
        EndTestRun();
        EXPECT_EQ(Value(authored, "MouseDown"), "n = 8");
    }
    // A frame script's error comes with its holder, which is all the editor gets.
    {
        Pointer<PropertyHolderScript> frameHolder = Create<PropertyHolderScript>("ExitFrameScript");
        frameHolder->SetPropertyValue("ExitFrame", "n = 1\nn = 2");
        EditorView seen;
        ModalSteps steps({[](QWidget* box) { qobject_cast<QMessageBox*>(box)->button(QMessageBox::Yes)->click(); },
                          [&](QWidget* editor) {
                              seen = Look(editor);
                              QTest::keyClick(editor, Qt::Key_Escape);
                          }});
        InterfaceOf<ScriptExceptionHandler>(handler)->HandleException(frameHolder, "ExitFrame", "Script Error!", 2);
        ASSERT_EQ(steps.Done(), 2u);
        EXPECT_EQ(seen.scripts, std::vector<std::string>{"On Exit Frame"});
        EXPECT_EQ(seen.selected, "n = 2");
    }
    // Removes both shared objects so later tests do not reach them.
    GetSharedObjects().RemoveObject(static_cast<SharedObject*>(timer.Get()));
    GetSharedObjects().RemoveObject(handler);

    // The key is matched ignoring case; a line past the end of the text selects nothing.
    Array<Pointer<PropertyHolderScript>> holders;
    for (int i = 0; i < model->GetPropertyHolders().GetSize(); ++i) {
        if (auto* scripts = InterfaceOf<PropertyHolderScript>(model->GetPropertyHolders()[i])) holders.Add(scripts);
    }
    for (const int line : {1, 9}) {
        ScriptEditorDialog dialog;
        dialog.AddScriptHolder(holders[0]);
        // The key is given in lower case and still matches MouseDown.
        dialog.SetErrorLine(line, "mousedown");
        dialog.show();
        EXPECT_EQ(Look(&dialog).scripts, std::vector<std::string>{"On Mouse Down"});
        EXPECT_EQ(Look(&dialog).selected, line == 1 ? "jump 7" : "");
    }
}

TEST(ScriptCheck, FindsTheLineThatCannotRunWithTheCompilersWords)
{
    struct Case {
        const char* script;
        int line;
        const char* message;
    };
    const Case cases[] = {
        {"# fine\nvar n\nn = n + 1\nif n > 2\ngoto 1\nelse\nwhile n < 5\nn = n + 1\nendwhile\nendif\nBox.Red = \"=\"",
         0, ""},
        {"n = 1\njump 5", 2, "Unable to execute script command."},
        {"n =", 1, "Unable to execute script command."},
        {"goto", 1, "Unable to execute script command."},
        {"var", 1, "Invalid variable declaration."},
        {"if n\nendif", 1, "Unable to interpret condition for if statement."},
        {"while n <\nendwhile", 1, "Unable to interpret condition for while statement."},
        {"else", 1, "else statement without a corresponding if statement."},
        {"n = 1\nendif", 2, "endif statement without a corresponding if statement."},
        {"endwhile", 1, "endwhile statement without a corresponding while statement."},
        {"if n = 1\nwhile n < 3\nendif", 2, "endwhile expected!"},
        {"\nif n = 1\nif n = 2\nendif", 2, "endif expected!"},
        {"while n = 1\nelse\nendwhile", 2, "else statement without a corresponding if statement."},
    };
    Pointer<ScriptCompiler> compiler = GetSharedInterface<ScriptCompiler>(kScriptCompilerName);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        Array<String> lines;
        // The compiler turns the text into lines, and CheckScript reads those lines.
        compiler->Compile(c.script, lines);
        const ScriptProblem problem = CheckScript(lines);
        EXPECT_EQ(problem.line, c.line);
        EXPECT_STREQ(problem.message.c_str(), c.message);
    }
}

TEST_F(Editors, ASavedScriptThatCannotRunIsNamedInTheStatusLineUntilMended)
{
    Pointer<Instance> frameScript = Create<Instance>("FrameScript");
    Pointer<PropertyHolderScript> holder = Create<PropertyHolderScript>("ExitFrameScript");
    frameScript->GetPropertyHolders().Add(Pointer<PropertyHolder>(holder.Get()));
    ScriptEditorDialog dialog;
    dialog.AddScriptHolder(holder);
    dialog.show();
    // Found by object name; it stays hidden while no fault is shown.
    auto* status = dialog.findChild<QLabel*>("scriptStatus");
    EXPECT_TRUE(status->isHidden());

    // Close saves, and keeps the dialog open once to show the fault.
    Type(&dialog, "n = 1\njump 5");
    // Close stores even a script that cannot run, and keeps the dialog open once to show the
    // fault.
    ClickClose(&dialog);
    EXPECT_EQ(Value(frameScript, "ExitFrame"), "n = 1\njump 5");
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_FALSE(status->isHidden());
    EXPECT_EQ(status->text(), "On Exit Frame, line 2: Unable to execute script command.");
    SavePicture(&dialog, "script-editor.png");

    // Mending the line takes the message away.
    auto* text = dialog.findChild<QPlainTextEdit*>();
    text->moveCursor(QTextCursor::End);
    for (int i = 0; i < 6; ++i) QTest::keyClick(text, Qt::Key_Backspace);
    QTest::keyClicks(text, "goto 5");
    EXPECT_TRUE(status->isHidden());
    // With no fault left, Close shuts the dialog.
    ClickClose(&dialog);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(Value(frameScript, "ExitFrame"), "n = 1\ngoto 5");
}

TEST_F(Editors, TheTextIsHighlightedAsTheLanguageReadsIt)
{
    Pointer<PropertyHolderScript> holder = Create<PropertyHolderScript>("ExitFrameScript");
    holder->SetPropertyValue("ExitFrame", "VAR box2\n  # if 1\nbox2 = \"if 1\" & 2.5");
    ScriptEditorDialog dialog;
    dialog.AddScriptHolder(holder);
    dialog.show();
    QTextDocument* document = dialog.findChild<QPlainTextEdit*>()->document();
    // The format the highlighter gave the character at `column` of line `line`.
    const auto format = [&](int line, int column) {
        const QTextBlock block = document->findBlockByNumber(line);
        for (const QTextLayout::FormatRange& range : block.layout()->formats()) {
            if (column >= range.start && column < range.start + range.length) return range.format;
        }
        // An empty format when no range covers the column, which is what `plain` compares against.
        return QTextCharFormat();
    };
    const QTextCharFormat plain;
    // The V of "VAR": a keyword matched ignoring case.
    const QTextCharFormat keyword = format(0, 0);
    const QTextCharFormat comment = format(1, 4);
    const QTextCharFormat string = format(2, 8);
    const QTextCharFormat number = format(2, 16);
    EXPECT_EQ(keyword.fontWeight(), QFont::Bold);
    EXPECT_TRUE(comment.fontItalic());
    EXPECT_EQ(format(1, 6), comment);  // a keyword in a comment is comment
    EXPECT_EQ(format(2, 9), string);   // and in a string, string
    EXPECT_EQ(format(2, 11), string);
    EXPECT_EQ(format(0, 7), plain);  // the digit of a name is no number
    EXPECT_EQ(format(2, 0), plain);
    for (const QTextCharFormat& other : {keyword, comment, string}) EXPECT_NE(number, other);
    EXPECT_NE(string, keyword);
}

}  // namespace

TEST(EasingEditor, APresetBringsItsHandlesAHandleMakesABezierAndThePreviewFollows)
{
    EasingEditor editor;
    editor.resize(360, 180);
    editor.show();
    std::vector<EasingKind> reported;
    // Records the kind of every curve the editor reports.
    editor.SetChangeHandler([&](const EasingCurve& curve) { reported.push_back(curve.kind); });
    auto grab = [&] { return editor.GetPreview()->grab().toImage(); };
    // The preview of the starting curve, to compare with later pictures.
    const QImage linear = grab();

    // The combo box's index equals the enum value. Choosing EaseIn loads that preset's handles
    // into the boxes.
    editor.GetKindBox()->setCurrentIndex(static_cast<int>(EasingKind::kEaseIn));
    EXPECT_EQ(editor.GetCurve().kind, EasingKind::kEaseIn);
    EXPECT_DOUBLE_EQ(editor.GetNumberBox(0)->value(), 0.42);
    EXPECT_DOUBLE_EQ(editor.GetNumberBox(2)->value(), 1.0);
    EXPECT_EQ(editor.GetPreview()->GetCurve().kind, EasingKind::kEaseIn);
    EXPECT_NE(grab(), linear);

    // Typing a handle turns the curve into a Bézier that keeps the other handles.
    QDoubleSpinBox* y1 = editor.GetNumberBox(1);
    y1->selectAll();
    // Typing 0.8 into y1 and pressing Return turns the curve into a Bézier, while x1 keeps its
    // 0.42.
    QTest::keyClicks(y1, "0.8");
    QTest::keyClick(y1, Qt::Key_Return);
    EXPECT_EQ(editor.GetCurve().kind, EasingKind::kBezier);
    EXPECT_EQ(editor.GetKindBox()->currentIndex(), static_cast<int>(EasingKind::kBezier));
    EXPECT_FLOAT_EQ(editor.GetCurve().y1, 0.8f);
    EXPECT_FLOAT_EQ(editor.GetCurve().x1, 0.42f);
    // A number beyond the box's range is held to it: no handle leaves 0..1.
    y1->selectAll();
    // 7 lies outside the box's range, which holds it so y1 stays at most 1.
    QTest::keyClicks(y1, "7");
    QTest::keyClick(y1, Qt::Key_Return);
    EXPECT_LE(editor.GetCurve().y1, 1.0f);
    EXPECT_EQ(reported.front(), EasingKind::kEaseIn);
    EXPECT_EQ(reported.back(), EasingKind::kBezier);

    // Shown from outside, nothing is reported.
    const size_t count = reported.size();
    // SetCurve shows a curve without calling the change handler.
    editor.SetCurve(EasingPreset(EasingKind::kHold));
    EXPECT_EQ(reported.size(), count);
    EXPECT_EQ(editor.GetKindBox()->currentIndex(), static_cast<int>(EasingKind::kHold));
}

TEST(EasingEditor, StoringACurveGoesThroughTheKeyFramesProperties)
{
    Pointer<Instance> light = Create<Instance>("Light");
    light->InitialiseProperties();
    Pointer<KeyFrame> keyFrame = InterfaceOf<AllowsKeyFrames>(light)->AddKeyFrame(4);
    EasingCurve curve{EasingKind::kBezier, 0.1f, 0.2f, 0.3f, 0.4f};
    // StoreEasing writes the curve through the key frame's properties; the handles are written
    // with six decimals, such as "0.300000".
    ASSERT_TRUE(StoreEasing(keyFrame, curve));
    EXPECT_EQ(Value(keyFrame, "Easing"), "Bezier");
    EXPECT_EQ(Value(keyFrame, "EasingX2"), "0.300000");
    ASSERT_TRUE(StoreEasing(keyFrame, EasingPreset(EasingKind::kHold)));
    EXPECT_EQ(Value(keyFrame, "Easing"), "Hold");
    // A handle out of range stores nothing at all.
    curve.y2 = 1.5f;
    EXPECT_FALSE(StoreEasing(keyFrame, curve));
    EXPECT_EQ(Value(keyFrame, "Easing"), "Hold");
    EXPECT_EQ(Value(keyFrame, "EasingX1"), "0.000000");
    // An object without an easing is left alone.
    EXPECT_FALSE(StoreEasing(light, EasingPreset(EasingKind::kHold)));
}
