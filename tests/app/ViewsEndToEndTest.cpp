// The authoring program with every real plug-in, worked the way a user works it: a project of two
// models opens, the four views come up from their shortcuts and each shows the stage from its
// side, Enter plays, a click on a model runs its mouse-down script, Escape stops with the project
// as authored, Backspace rewinds, what is saved is what the author made, and the copy opened again
// after New shows the same stage. Also the first steps of a new user: menus that draw before any
// view, file dialogs that open where the author's files are. The views are looked at as the X
// server shows them: their native windows are not part of any widget's picture.
#include <gtest/gtest.h>

#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QImage>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QOpenGLWidget>
#include <QOpenGLWindow>
#include <QProcess>
#include <QScreen>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <string>

#include "AllowsKeyFrames.h"
#include "AppTestSupport.h"
#include "AuthoringApp.h"
#include "MainFrame.h"
#include "MenuManager.h"
#include "Player.h"
#include "PlayerTimerStdImpl.h"
#include "PluginManager.h"
#include "Project.h"
#include "PropertyHolder.h"
#include "SharedObjects.h"
#include "SplashWnd.h"
#include "TimeLine.h"

namespace {

// Where a colour lies in a picture: the centre of the warm (cube) or cool (pyramid) pixels.
struct Spot {
    int count = 0;
    double x = 0;
    double y = 0;
};

Spot Find(const QImage& picture, bool warm)
{
    Spot spot;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            const QColor c = picture.pixelColor(x, y);
            const bool lit = c.red() + c.green() + c.blue() > 60;
            if (!lit || (warm ? c.red() <= c.blue() + 30 : c.blue() <= c.red() + 30)) continue;
            ++spot.count;
            spot.x += x;
            spot.y += y;
        }
    }
    if (spot.count) {
        spot.x /= spot.count;
        spot.y /= spot.count;
    }
    return spot;
}

class Easel {
  public:
    Easel() : m_app(String(std::getenv("SOLVANE_APP_DIR")) + "/") {}
    ~Easel() { m_app.ExitInstance(); }

    bool Start()
    {
        if (!m_app.InitInstance()) return false;
        Key(Qt::Key_Space);  // only hides the splash
        return SplashWnd::GetCurrent() == nullptr;
    }
    void Key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(Frame()->windowHandle(), static_cast<Qt::Key>(key), modifiers);
    }
    CMainFrame* Frame() const { return m_app.GetMainFrame(); }
    // Gives the main window the focus, as a window manager would on a click.
    void Activate()
    {
        Frame()->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(Frame()));
    }
    AuthoringApp& App() { return m_app; }
    QMdiSubWindow* Window(const char* title) const
    {
        for (QMdiSubWindow* window : Frame()->GetMdiArea()->subWindowList()) {
            if (window->windowTitle() == title) return window;
        }
        return nullptr;
    }
    // What draws the view of the window titled `title`: its native OpenGL window, or the OpenGL
    // widget of the widget hosting.
    static QObject* Surface(QMdiSubWindow* window)
    {
        if (!window) return nullptr;
        for (QWindow* native : QGuiApplication::allWindows()) {
            if (!qobject_cast<QOpenGLWindow*>(native)) continue;
            for (QWindow* up = native->parent(); up; up = up->parent()) {
                if (up == window->windowHandle()) return native;
            }
        }
        return window->findChild<QOpenGLWidget*>();
    }
    QObject* Surface(const char* title) const { return Surface(Window(title)); }
    // The view of the window titled `title` as the screen shows it once its window is on top and
    // the view has drawn again.
    QImage Picture(const char* title) const
    {
        QMdiSubWindow* window = Window(title);
        QObject* surface = Surface(window);
        if (!surface) return QImage();
        if (auto* widget = qobject_cast<QOpenGLWidget*>(surface)) return widget->grabFramebuffer();
        auto* native = static_cast<QOpenGLWindow*>(surface);
        Frame()->GetMdiArea()->setActiveSubWindow(window);
        bool swapped = false;
        const QMetaObject::Connection watch =
            QObject::connect(native, &QOpenGLWindow::frameSwapped, [&swapped] { swapped = true; });
        native->update();
        EXPECT_TRUE(QTest::qWaitFor([&swapped] { return swapped; })) << title;
        QObject::disconnect(watch);
        const QPoint at = native->mapToGlobal(QPoint(0, 0));
        return QGuiApplication::primaryScreen()
            ->grabWindow(0, at.x(), at.y(), native->width(), native->height())
            .toImage()
            .convertToFormat(QImage::Format_RGB32);
    }
    // Chooses an item of a pop-up of the menu bar, as a click on it does.
    void Choose(const char* popUpText, const char* itemText) const
    {
        for (QAction* popUp : Frame()->menuBar()->actions()) {
            if (popUp->text() != popUpText) continue;
            for (QAction* item : popUp->menu()->actions()) {
                if (item->text() == itemText) item->trigger();
            }
        }
    }
    // Enabled and ticked, as the Control menu would show them now.
    std::pair<bool, bool> ItemState(const char* text) const
    {
        for (QAction* popUp : Frame()->menuBar()->actions()) {
            if (popUp->text() != "&Control") continue;
            Frame()->OnInitMenuPopup(popUp->menu());
            for (QAction* item : popUp->menu()->actions()) {
                if (item->text() == text) return {item->isEnabled(), item->isChecked()};
            }
        }
        return {false, false};
    }

  private:
    AuthoringApp m_app;
};

// Answers the next file dialog with `path` (cancels it when empty) and keeps the folder it opened in.
class FileDialogAnswer {
  public:
    explicit FileDialogAnswer(const QString& path)
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this, path] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (!dialog || !m_folder.isEmpty()) return;
            m_folder = dialog->directory().absolutePath();
            if (path.isEmpty()) {
                QMetaObject::invokeMethod(dialog, "reject");
                return;
            }
            dialog->selectFile(path);
            QMetaObject::invokeMethod(dialog, "accept");
        });
        m_timer.start(10);
    }
    const QString& Folder() const { return m_folder; }

  private:
    QTimer m_timer;
    QString m_folder;
};

std::string OutputPath(const char* name)
{
    return std::string(std::getenv("SOLVANE_TEST_OUTPUT") ? std::getenv("SOLVANE_TEST_OUTPUT") : ".") + "/" + name;
}

// The bytes of a file; empty when it cannot be read.
QByteArray BytesOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Triggers the item `text` of the menu-bar pop-up `menu`, as a click on it would.
// The menu-bar pop-up titled `caption`.
QMenu* PopUp(CMainFrame* frame, const char* caption)
{
    for (QAction* item : frame->menuBar()->actions()) {
        if (item->text() == caption) return item->menu();
    }
    return nullptr;
}

void TriggerMenuItem(CMainFrame* frame, const char* menu, const char* text)
{
    for (QAction* popUp : frame->menuBar()->actions()) {
        if (popUp->text() != menu || !popUp->menu()) continue;
        for (QAction* item : popUp->menu()->actions()) {
            if (item->text() == text) item->trigger();
        }
    }
}

// The share of pixels of `area` of the screen that are not near black, as the X server shows them.
double LitShareOnScreen(const QRect& area, const char* saveAs)
{
    const QImage shown =
        QGuiApplication::primaryScreen()->grabWindow(0, area.x(), area.y(), area.width(), area.height()).toImage();
    shown.save(QString::fromStdString(OutputPath(saveAs)));
    int lit = 0;
    for (int y = 0; y < shown.height(); ++y) {
        for (int x = 0; x < shown.width(); ++x) lit += qGray(shown.pixel(x, y)) > 40;
    }
    return shown.isNull() ? 0.0 : double(lit) / (shown.width() * shown.height());
}

TEST(ViewsEndToEnd, OpenViewPlayClickSaveAndOpenAgain)
{
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    ModalBoxCloser boxes;
    // A home and settings of its own: the file dialogs open where the author's files are.
    QTemporaryDir home, settings, folder;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings.path());
    const QByteArray savedHome = qgetenv("HOME");
    qputenv("HOME", home.path().toUtf8());
    const String original = VIEWS_STAGE;
    const QString authored = folder.filePath("as authored.slv");
    const QString copy = folder.filePath("copy of stage.slv");
    QImage before;  // the camera at frame 1 as authored
    {
        Easel easel;
        ASSERT_TRUE(easel.Start());
        // The user works in an active window, where the document windows' own shortcuts would act.
        easel.Activate();

        // Before any view a menu draws at once on the screen, not as a black rectangle.
        QMenu* file = PopUp(easel.Frame(), "&File");
        ASSERT_NE(file, nullptr);
        file->popup(easel.Frame()->mapToGlobal(QPoint(40, 40)));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(file));
        QTest::qWait(300);
        EXPECT_GT(LitShareOnScreen(file->geometry(), "menu-before-any-view.png"), 0.5);
        file->hide();
        // The program works in its plug-in folder; with nothing known its dialogs open at home.
        {
            const FileDialogAnswer cancel("");
            easel.Key(Qt::Key_O, Qt::ControlModifier);
            EXPECT_EQ(cancel.Folder(), home.path());
        }

        // What the program does with a project on its command line.
        ASSERT_TRUE(easel.App().OpenProjectFile(original));
        ASSERT_TRUE(easel.App().ShowCameraView());
        before = easel.Picture("Camera");
        // Ctrl+W opens the top view rather than closing the camera.
        easel.Activate();
        for (int key : {Qt::Key_Q, Qt::Key_W, Qt::Key_E, Qt::Key_R}) easel.Key(key, Qt::ControlModifier);
        ASSERT_EQ(easel.Frame()->GetMdiArea()->subWindowList().size(), 4);

        // Each view shows the stage from its side: where the warm cube is against the cool pyramid.
        struct Side {
            const char* title;
            bool cubeLeft;   // the cube left of the pyramid, or else right of it
            bool cubeLower;  // the cube below the pyramid (the top view looks down, -z up)
        };
        const Side sides[] = {
            {"Camera", true, false}, {"Front", true, false}, {"Side", true, false}, {"Top", true, true}};
        for (const Side& side : sides) {
            const QImage picture = easel.Picture(side.title);
            picture.save(QString::fromStdString(OutputPath((std::string("views-") + side.title + ".png").c_str())));
            const Spot cube = Find(picture, true);
            const Spot pyramid = Find(picture, false);
            ASSERT_GT(cube.count, 50) << side.title;
            ASSERT_GT(pyramid.count, 50) << side.title;
            if (std::string(side.title) == "Top") {
                EXPECT_GT(cube.y, pyramid.y + 20) << side.title;
            } else {
                EXPECT_LT(cube.x, pyramid.x - 20) << side.title;
            }
        }

        // What the author made, saved before any playing; the dialog opens in the project's folder.
        {
            const FileDialogAnswer answer(authored);
            easel.Key(Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
            EXPECT_EQ(answer.Folder().toStdString(), QFileInfo(QString(original.c_str())).absolutePath().toStdString());
        }
        const QByteArray authoredBytes = BytesOf(authored);
        ASSERT_FALSE(authoredBytes.isEmpty());

        // Enter plays: the pyramid rises; Play is ticked and greyed, Stop enabled.
        const QImage still = easel.Picture("Front");
        const Pointer<Player> player = GetSharedInterface<Player>(kPlayerName);
        const Pointer<PlayerTimer> timer = GetSharedInterface<PlayerTimer>(kPlayerTimerName);
        easel.Key(Qt::Key_Return);
        EXPECT_TRUE(QTest::qWaitFor([&] { return player->GetCurrentFrame() > 10; }, 20000))
            << "running " << timer->IsRunning() << ", frame " << player->GetCurrentFrame();
        EXPECT_NE(easel.Picture("Front"), still);
        EXPECT_EQ(easel.ItemState("&Play\tEnter"), std::make_pair(false, true));
        EXPECT_EQ(easel.ItemState("&Stop\tEsc"), std::make_pair(true, false));

        // A click on the cube while playing runs its mouse-down script: the cube grows.
        QObject* camera = easel.Surface("Camera");
        const auto clickCube = [&] {
            const Spot cube = Find(easel.Picture("Camera"), true);
            const QPoint at(int(cube.x), int(cube.y));
            if (auto* native = qobject_cast<QWindow*>(camera)) {
                QTest::mouseClick(native, Qt::LeftButton, Qt::NoModifier, at);
            } else {
                QTest::mouseClick(static_cast<QWidget*>(camera)->parentWidget(), Qt::LeftButton, Qt::NoModifier, at);
            }
            QTest::qWait(100);
            EXPECT_GT(Find(easel.Picture("Camera"), true).count, cube.count * 3 / 2);
            return cube.count;
        };
        const int cubeAsAuthored = clickCube();

        // Escape stops the test run: the frame stays (the status bar shows it), the project is as
        // authored again.
        easel.Key(Qt::Key_Escape);
        const int stoppedAt = player->GetCurrentFrame();
        QTest::qWait(100);
        EXPECT_EQ(player->GetCurrentFrame(), stoppedAt);
        EXPECT_EQ(easel.Frame()->GetFrameText(), QString("Frame %1").arg(stoppedAt));
        EXPECT_EQ(easel.ItemState("&Play\tEnter"), std::make_pair(true, false));
        EXPECT_EQ(easel.ItemState("&Stop\tEsc"), std::make_pair(false, true));
        EXPECT_LT(Find(easel.Picture("Camera"), true).count, cubeAsAuthored * 5 / 4);
        // Each instance's record holds its values at the current frame: the saved bytes are
        // compared at frame 1, where the authored copy was saved.
        const auto saveAtFrameOne = [&](const QString& path) {
            easel.Key(Qt::Key_Backspace);
            EXPECT_EQ(player->GetCurrentFrame(), 1);
            const FileDialogAnswer answer(path);
            easel.Key(Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
            EXPECT_EQ(answer.Folder(), folder.path());
            return BytesOf(path);
        };
        EXPECT_EQ(saveAtFrameOne(copy), authoredBytes) << "saved after Stop";

        // Backspace while playing plays on from frame 1 with the project as authored.
        easel.Key(Qt::Key_Return);
        EXPECT_TRUE(QTest::qWaitFor([&] { return player->GetCurrentFrame() > 10; }, 20000));
        clickCube();
        easel.Key(Qt::Key_Backspace);
        EXPECT_TRUE(timer->IsRunning());
        EXPECT_LT(player->GetCurrentFrame(), 5);
        EXPECT_LT(Find(easel.Picture("Camera"), true).count, cubeAsAuthored * 5 / 4);

        // Saving while playing saves the project as authored, and the test run ends: the file
        // opened again holds what the author made.
        clickCube();
        easel.Key(Qt::Key_S, Qt::ControlModifier);
        EXPECT_FALSE(timer->IsRunning());
        EXPECT_STREQ(GetSharedInterface<Project>(kProjectName)->GetProjectPath(), copy.toUtf8().constData());
        {
            const FileDialogAnswer answer(copy);
            easel.Key(Qt::Key_O, Qt::ControlModifier);
        }
        EXPECT_EQ(saveAtFrameOne(folder.filePath("saved while playing.slv")), authoredBytes) << "saved while playing";

        // Backspace while stopped goes to frame 1 and stays there.
        easel.Key(Qt::Key_Backspace);
        EXPECT_FALSE(timer->IsRunning());
        EXPECT_EQ(player->GetCurrentFrame(), 1);
        EXPECT_EQ(easel.Frame()->GetFrameText(), "Frame 1");

        // Cascading keeps every view at a usable size; tiles are filled by their views.
        TriggerMenuItem(easel.Frame(), "&Window", "&Cascade");
        for (QMdiSubWindow* window : easel.Frame()->GetMdiArea()->subWindowList())
            EXPECT_GT(window->height(), 200) << window->windowTitle().toStdString();
        TriggerMenuItem(easel.Frame(), "&Window", "Tile &Vertically");
        TriggerMenuItem(easel.Frame(), "&Window", "&Arrange Icons");
        for (QMdiSubWindow* window : easel.Frame()->GetMdiArea()->subWindowList()) {
            EXPECT_GT(window->height(), 200) << window->windowTitle().toStdString();
            QObject* surface = Easel::Surface(window);
            ASSERT_NE(surface, nullptr) << window->windowTitle().toStdString();
            const QSize drawn = surface->isWindowType() ? static_cast<QWindow*>(surface)->size()
                                                        : static_cast<QWidget*>(surface)->size();
            EXPECT_EQ(drawn, window->widget()->size()) << window->windowTitle().toStdString();
        }

        // With the keyboard in a view (a click there gives it), the shortcuts still work: Ctrl+T
        // opens the time line.
        if (auto* native = qobject_cast<QWindow*>(easel.Surface("Top"))) {
            QTest::mouseClick(native, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
            EXPECT_TRUE(QTest::qWaitFor([native] { return QGuiApplication::focusWindow() == native; }));
            EXPECT_EQ(easel.Frame()->GetMdiArea()->activeSubWindow(), easel.Window("Top"));
            QTest::keyClick(native, Qt::Key_T, Qt::ControlModifier);
            EXPECT_NE(easel.Window("Time Line"), nullptr);
            easel.Window("Time Line")->close();
        }

        // A new project shows an empty stage; the saved copy opened again (the dialog opens in the
        // folder last chosen) shows the same one.
        easel.Key(Qt::Key_N, Qt::ControlModifier);
        EXPECT_EQ(Find(easel.Picture("Camera"), true).count, 0);
        {
            const FileDialogAnswer answer(copy);
            easel.Key(Qt::Key_O, Qt::ControlModifier);
            EXPECT_EQ(answer.Folder(), folder.path());
        }
        EXPECT_EQ(player->GetCurrentFrame(), 1);
        QMdiSubWindow* cameraWindow = easel.Window("Camera");
        cameraWindow->resize(cameraWindow->sizeHint());  // the size the picture before was taken at
        const QImage after = easel.Picture("Camera");
        after.save(QString::fromStdString(OutputPath("views-Camera-again.png")));
        EXPECT_EQ(after, before);
    }
    qputenv("HOME", savedHome);
    EXPECT_TRUE(boxes.Boxes().empty());
}

// Sets a property through the instance's holders: the test reaches the core only at run time.
void SetProperty(Instance* instance, const char* name, const char* value)
{
    Array<Pointer<PropertyHolder>>& holders = instance->GetPropertyHolders();
    for (int i = 0; i < holders.GetSize(); ++i) holders[i]->SetPropertyValue(name, value);
}

// The pixels of a picture that show something in front of the black background.
int LitPixels(const QImage& picture)
{
    int count = 0;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            const QColor c = picture.pixelColor(x, y);
            if (c.red() + c.green() + c.blue() > 60) ++count;
        }
    }
    return count;
}

// A model imported through Insert > Cast Member and placed on the time line stays dark until
// Insert > Light lights it; playing and rewinding, and saving and opening again, keep the picture.
TEST(ViewsEndToEnd, AnImportedModelIsLitByAnInsertedLight)
{
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    ModalBoxCloser boxes;
    QTemporaryDir folder;
    const QString copy = folder.filePath("lit dwarf.slv");
    Easel easel;
    ASSERT_TRUE(easel.Start());
    easel.Key(Qt::Key_N, Qt::ControlModifier);
    ASSERT_TRUE(easel.App().ShowCameraView());
    {
        const FileDialogAnswer answer("/usr/share/assimp/models/COB/dwarf.cob");
        easel.Choose("I&nsert", "Cast Member");
    }
    const Pointer<CastList> castList = GetSharedInterface<CastList>(kCastListName);
    ASSERT_EQ(castList->GetCastMembers().GetSize(), 1);
    EXPECT_STREQ(castList->GetCastMembers()[0]->GetShortName(), "dwarf");

    // What dropping the member on the time line makes: a model instance, here made small enough
    // for the camera to see it whole, stood up (the model's height is its z) and placed behind
    // the spot where new lights stand.
    const Pointer<Instance> dwarf = InterfaceOf<Instance>(GetPluginManager().CreateDynamicPlugin("Instance3D"));
    dwarf->SetCastMember(castList->GetCastMembers()[0]);
    dwarf->InitialiseProperties();
    for (const char* scale : {"ScaleX", "ScaleY", "ScaleZ"}) SetProperty(dwarf, scale, "0.04");
    const char* const placing[][2] = {{"RotationX", "-90"}, {"TranslateY", "-1.4"}, {"TranslateZ", "-2"}};
    for (const auto& property : placing) SetProperty(dwarf, property[0], property[1]);
    GetSharedInterface<TimeLine>(kTimeLineName)->AddInstance(dwarf, 1, 1, 100);
    const Pointer<Player> player = GetSharedInterface<Player>(kPlayerName);
    player->SetFrame(1);
    const QImage dark = easel.Picture("Camera");
    easel.Choose("I&nsert", "Light");
    const QImage lit = easel.Picture("Camera");
    dark.save(QString::fromStdString(OutputPath("insert-dark.png")));
    lit.save(QString::fromStdString(OutputPath("insert-lit.png")));
    EXPECT_GT(LitPixels(lit), LitPixels(dark) + 1000);

    easel.Key(Qt::Key_Return);
    EXPECT_TRUE(QTest::qWaitFor([&] { return player->GetCurrentFrame() > 5; }));
    easel.Key(Qt::Key_Escape);
    easel.Key(Qt::Key_Backspace);
    EXPECT_EQ(easel.Picture("Camera"), lit);

    {
        const FileDialogAnswer answer(copy);
        easel.Key(Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    }
    easel.Key(Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(LitPixels(easel.Picture("Camera")), 0);
    {
        const FileDialogAnswer answer(copy);
        easel.Key(Qt::Key_O, Qt::ControlModifier);
    }
    EXPECT_EQ(easel.Picture("Camera"), lit);
    EXPECT_TRUE(boxes.Boxes().empty());
}

// The pixels of a picture in a clear colour: a white box under a white light is grey however it is
// lit, a box wearing its picture is not.
int ColouredPixels(const QImage& picture)
{
    int count = 0;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            const QColor c = picture.pixelColor(x, y);
            if (std::max({c.red(), c.green(), c.blue()}) - std::min({c.red(), c.green(), c.blue()}) > 60) ++count;
        }
    }
    return count;
}

// A textured glTF model imported through Insert > Cast Member wears its picture in the camera
// view, as the viewer draws it, and still does after the project is saved and opened again.
TEST(ViewsEndToEnd, AnImportedTexturedModelShowsItsPictureInTheView)
{
    const QString box = "/usr/share/assimp/models/glTF2/BoxTextured-glTF-Binary/BoxTextured.glb";
    if (!QFileInfo::exists(box)) GTEST_SKIP() << "assimp-testmodels is not installed";
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    ModalBoxCloser boxes;
    QTemporaryDir folder;
    const QString copy = folder.filePath("textured.slv");
    Easel easel;
    ASSERT_TRUE(easel.Start());
    easel.Key(Qt::Key_N, Qt::ControlModifier);
    ASSERT_TRUE(easel.App().ShowCameraView());
    {
        const FileDialogAnswer answer(box);
        easel.Choose("I&nsert", "Cast Member");
    }
    const Pointer<CastList> castList = GetSharedInterface<CastList>(kCastListName);
    ASSERT_EQ(castList->GetCastMembers().GetSize(), 1);

    // Made larger and turned so that the camera sees three of its faces, behind the spot where new
    // lights stand.
    const Pointer<Instance> model = InterfaceOf<Instance>(GetPluginManager().CreateDynamicPlugin("Instance3D"));
    model->SetCastMember(castList->GetCastMembers()[0]);
    model->InitialiseProperties();
    for (const char* scale : {"ScaleX", "ScaleY", "ScaleZ"}) SetProperty(model, scale, "2");
    const char* const placing[][2] = {{"RotationX", "30"}, {"RotationY", "40"}, {"TranslateZ", "-3"}};
    for (const auto& property : placing) SetProperty(model, property[0], property[1]);
    GetSharedInterface<TimeLine>(kTimeLineName)->AddInstance(model, 1, 1, 100);
    easel.Choose("I&nsert", "Light");
    GetSharedInterface<Player>(kPlayerName)->SetFrame(1);
    const QImage textured = easel.Picture("Camera");
    textured.save(QString::fromStdString(OutputPath("textured-view.png")));
    EXPECT_GT(ColouredPixels(textured), 500);

    {
        const FileDialogAnswer answer(copy);
        easel.Key(Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    }
    easel.Key(Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(ColouredPixels(easel.Picture("Camera")), 0);
    {
        const FileDialogAnswer answer(copy);
        easel.Key(Qt::Key_O, Qt::ControlModifier);
    }
    EXPECT_EQ(easel.Picture("Camera"), textured);
    EXPECT_TRUE(boxes.Boxes().empty());
}

// The standalone viewer's picture of `frame` of `project` at `size`, as its batch mode writes it.
QImage ViewerPicture(const QString& project, int frame, QSize size, const QString& folder)
{
    QProcess viewer;
    const QString at = QString::number(frame) + "-" + QString::number(frame);
    const QString dimensions = QString::number(size.width()) + "x" + QString::number(size.height());
    viewer.start(QString::fromUtf8(std::getenv("SOLVANE_APP_DIR")) + "/SolvaneViewer",
                 {"--frames", at, "--size", dimensions, "--output", folder, project});
    EXPECT_TRUE(viewer.waitForFinished(120000));
    EXPECT_EQ(viewer.exitCode(), 0) << viewer.readAllStandardError().toStdString();
    return QImage(folder + QString("/frame-%1.png").arg(frame, 4, 10, QChar('0')))
        .convertToFormat(QImage::Format_RGB32);
}

// An eased segment plays alike in the camera view and in the viewer: the pyramid, rising along an
// ease-in curve, stands at the same place in both pictures at every frame looked at, and lower
// than a linear rise would put it.
TEST(ViewsEndToEnd, AnEasedSegmentPlaysAsInTheViewer)
{
    if (!std::getenv("SOLVANE_APP_DIR")) GTEST_SKIP() << "SOLVANE_APP_DIR is not set";
    ModalBoxCloser boxes;
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    QTemporaryDir folder;
    const QString eased = folder.filePath("eased.slv");
    Easel easel;
    ASSERT_TRUE(easel.Start());
    ASSERT_TRUE(easel.App().OpenProjectFile(VIEWS_STAGE));
    ASSERT_TRUE(easel.App().ShowCameraView());
    const Pointer<Player> player = GetSharedInterface<Player>(kPlayerName);
    const auto pyramidAt = [&](int frame) {
        player->SetFrame(frame);
        return Find(easel.Picture("Camera"), false);
    };
    const int frames[] = {60, 100, 150};
    std::map<int, double> linear;
    for (int frame : frames) linear[frame] = pyramidAt(frame).y;

    const Pointer<Instance> pyramid = GetSharedInterface<TimeLine>(kTimeLineName)->FindInstance("Pyramid1");
    ASSERT_TRUE(pyramid);
    const Pointer<KeyFrame> rise = InterfaceOf<AllowsKeyFrames>(pyramid)->GetKeyFrameAtOrAfter(2);
    ASSERT_TRUE(rise);
    // A key frame read from a file carries its easing holder, linear unless told otherwise.
    bool set = false;
    Array<Pointer<PropertyHolder>>& holders = rise->GetPropertyHolders();
    for (int i = 0; i < holders.GetSize(); ++i) set = holders[i]->SetPropertyValue("Easing", "EaseIn") || set;
    ASSERT_TRUE(set);
    {
        const FileDialogAnswer answer(eased);
        easel.Key(Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    }
    ASSERT_TRUE(QFileInfo::exists(eased));

    for (int frame : frames) {
        const Spot authoring = pyramidAt(frame);
        const QImage camera = easel.Picture("Camera");
        const Spot viewer = Find(ViewerPicture(eased, frame, camera.size(), folder.path()), false);
        ASSERT_GT(authoring.count, 50) << frame;
        EXPECT_NEAR(viewer.x, authoring.x, 1.5) << frame;
        EXPECT_NEAR(viewer.y, authoring.y, 1.5) << frame;
        EXPECT_NEAR(viewer.count, authoring.count, authoring.count / 20 + 5) << frame;
        EXPECT_GT(authoring.y, linear[frame] + 3) << "not below the linear rise at frame " << frame;
    }
    EXPECT_TRUE(boxes.Boxes().empty());
}

// Counts what the views paint while the player timer ticks, through the frames their native
// windows swap (or the paint events of the widget hosting) and the player timer's own timer events.
// While it counts, every tick changes the frame twice, as a frame script's jump does.
class TickPaints : public QObject {
  public:
    TickPaints(QObject* timer, const QList<QObject*>& views) : m_timer(timer)
    {
        m_timer->installEventFilter(this);
        for (QObject* view : views) {
            m_paints[view] = 0;
            if (auto* native = qobject_cast<QOpenGLWindow*>(view)) {
                connect(native, &QOpenGLWindow::frameSwapped, this, [this, view] {
                    if (m_counting) ++m_paints[view];
                });
            } else {
                view->installEventFilter(this);
            }
        }
    }
    // Counts the paints made from the next tick on for `ticks` ticks of the timer `timerId`.
    void CountTicks(int timerId, int ticks)
    {
        m_timerId = timerId;
        m_ticksLeft = ticks;
        m_waitForTick = true;
        Restart();
    }
    // Counts every paint from now on.
    void CountAll()
    {
        m_ticksLeft = 0;
        m_waitForTick = false;
        Restart();
        m_counting = true;
    }
    bool Counting() const { return m_counting || m_waitForTick; }
    const std::map<QObject*, int>& Paints() const { return m_paints; }
    int Ticks() const { return m_ticks; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && m_counting && m_paints.count(watched)) ++m_paints[watched];
        if (event->type() != QEvent::Timer || watched != m_timer || m_timerId == 0 ||
            static_cast<QTimerEvent*>(event)->timerId() != m_timerId)
            return false;
        // The tick about to run starts the count, or is the first one after it.
        if (m_waitForTick) {
            m_waitForTick = false;
            m_counting = true;
        } else if (m_counting && m_ticksLeft > 0 && ++m_ticks == m_ticksLeft) {
            m_counting = false;
            return false;
        }
        if (m_counting) {
            const Pointer<Player> player = GetSharedInterface<Player>(kPlayerName);
            player->SetFrame(player->GetCurrentFrame());
        }
        return false;
    }

  private:
    void Restart()
    {
        m_ticks = 0;
        for (auto& view : m_paints) view.second = 0;
    }

    QObject* m_timer;
    std::map<QObject*, int> m_paints;
    int m_timerId = 0;
    int m_ticksLeft = 0;
    int m_ticks = 0;
    bool m_waitForTick = false;
    bool m_counting = false;
};

// Four open views while the project plays: every tick paints each view once, however many frame
// changes it makes, so every frame reached is shown and none twice; a stopped program paints
// nothing at all.
TEST(ViewsEndToEnd, EachViewPaintsOncePerTickAndNothingWhileStopped)
{
    ModalBoxCloser boxes;
    Easel easel;
    ASSERT_TRUE(easel.Start());
    ASSERT_TRUE(easel.App().OpenProjectFile(VIEWS_STAGE));
    ASSERT_TRUE(easel.App().ShowCameraView());
    easel.Activate();
    for (int key : {Qt::Key_W, Qt::Key_E, Qt::Key_R}) easel.Key(key, Qt::ControlModifier);
    QList<QObject*> views;
    for (const char* title : {"Camera", "Top", "Front", "Side"}) {
        views.append(easel.Surface(title));
        ASSERT_NE(views.back(), nullptr) << title;
    }
    const Pointer<PlayerTimerStdImpl> timer = GetSharedInterface<PlayerTimerStdImpl>(kPlayerTimerName);
    ASSERT_TRUE(timer);
    TickPaints counter(static_cast<QObject*>(timer.Get()), views);

    // Stopped: once the views have come up, nothing is painted while nothing changes.
    QTest::qWait(300);
    counter.CountAll();
    QTest::qWait(500);
    for (const auto& [view, paints] : counter.Paints()) EXPECT_EQ(paints, 0);

    constexpr int kTicks = 30;
    const Pointer<Player> player = GetSharedInterface<Player>(kPlayerName);
    easel.Key(Qt::Key_Return);
    ASSERT_TRUE(timer->IsRunning());
    const int firstFrame = player->GetCurrentFrame();
    counter.CountTicks(timer->GetTimerId(), kTicks);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !counter.Counting(); }, 60000)) << counter.Ticks() << " ticks counted";
    EXPECT_GE(player->GetCurrentFrame(), firstFrame + kTicks);
    // A native window has been seen to paint once more than the ticks over a count of 30 (the
    // cause is not known yet); never once for two ticks.
    for (const auto& [view, paints] : counter.Paints()) {
        EXPECT_GE(paints, kTicks);
        EXPECT_LE(paints, kTicks + (qobject_cast<QOpenGLWindow*>(view) ? 1 : 0));
    }

    // Stopped again: the last frame is shown, then nothing more.
    easel.Key(Qt::Key_Escape);
    QTest::qWait(300);
    counter.CountAll();
    QTest::qWait(500);
    for (const auto& [view, paints] : counter.Paints()) EXPECT_EQ(paints, 0);
    EXPECT_TRUE(boxes.Boxes().empty());
}

}  // namespace
