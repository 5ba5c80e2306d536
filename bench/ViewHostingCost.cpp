// What hosting a playing OpenGL view costs in a main window, by the way the view is hosted: as a
// QOpenGLWidget (the window is then composed through OpenGL on every update) or as a QOpenGLWindow
// in a window container (a native window of its own that swaps its buffers itself). The same
// small scene is drawn at 60 frames a second in a document window of the authoring program's size,
// the frame number shown in the status bar as the program does; the process's CPU time is taken
// over each phase, the two ways alternating, and printed in one line with their ratio. Under Xvfb
// (no DISPLAY: run it through xvfb-run) the OpenGL driver renders in software, as in the tests.
#include <GL/gl.h>
#include <time.h>

#include <QApplication>
#include <QEventLoop>
#include <QLabel>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QOpenGLWidget>
#include <QOpenGLWindow>
#include <QStatusBar>
#include <QTimer>

#include <cstdio>
#include <cstdlib>

namespace {

constexpr int kPhases = 4;  // two of each way
constexpr int kTickMilliseconds = 16;

int g_frame = 0;

// A turning triangle over a cleared colour and depth buffer.
void DrawScene()
{
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glRotatef(static_cast<float>(g_frame) * 2.0f, 0, 0, 1);
    glBegin(GL_TRIANGLES);
    glColor3f(1, 0, 0);
    glVertex2f(-0.5f, -0.5f);
    glVertex2f(0.5f, -0.5f);
    glVertex2f(0, 0.5f);
    glEnd();
}

class SceneWidget : public QOpenGLWidget {
    void paintGL() override { DrawScene(); }
};

class SceneWindow : public QOpenGLWindow {
    void paintGL() override { DrawScene(); }
};

double ProcessSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

// Plays for `seconds` in a new main window hosting the view the given way; the CPU seconds spent
// while playing, after a second to settle.
double PlayOnce(bool nativeWindow, int seconds)
{
    QMainWindow main;
    main.resize(853, 682);
    auto* area = new QMdiArea;
    main.setCentralWidget(area);
    auto* pane = new QLabel("Frame 1");
    pane->setFixedSize(90, 17);
    main.statusBar()->addPermanentWidget(pane);
    SceneWindow* window = nullptr;
    SceneWidget* widget = nullptr;
    QWidget* view = nullptr;
    if (nativeWindow) {
        window = new SceneWindow;
        view = QWidget::createWindowContainer(window);
    } else {
        widget = new SceneWidget;
        view = widget;
    }
    area->addSubWindow(view)->resize(480, 400);
    main.show();

    QTimer ticks;
    ticks.setTimerType(Qt::PreciseTimer);
    QObject::connect(&ticks, &QTimer::timeout, [&] {
        ++g_frame;
        pane->setText(QString("Frame %1").arg(g_frame));
        if (window) window->update();
        if (widget) widget->update();
    });
    ticks.start(kTickMilliseconds);
    const auto waitFor = [](int milliseconds) {
        QEventLoop loop;
        QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
        loop.exec();
    };
    waitFor(1000);
    const double before = ProcessSeconds();
    waitFor(seconds * 1000);
    return ProcessSeconds() - before;
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    const int seconds = argc > 1 ? std::atoi(argv[1]) : 5;
    if (seconds <= 0) {
        std::fprintf(stderr, "Usage: %s [SECONDS]   (each of %d phases)\n", argv[0], kPhases);
        return 2;
    }
    double widgetSeconds = 0, windowSeconds = 0;
    for (int phase = 0; phase < kPhases; ++phase) {
        if (phase % 2 == 0) {
            widgetSeconds += PlayOnce(false, seconds);
        } else {
            windowSeconds += PlayOnce(true, seconds);
        }
    }
    const double played = seconds * kPhases / 2.0;
    std::printf(
        "A view playing at 60 frames/s: as a QOpenGLWidget %.3f s CPU a second, as a QOpenGLWindow in a "
        "container %.3f s CPU a second; the widget costs %.1fx the window\n",
        widgetSeconds / played, windowSeconds / played, widgetSeconds / windowSeconds);
    return 0;
}
