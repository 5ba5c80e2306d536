// FirstDrawWatch: how long a program takes from its start until its window is on the screen, seen
// from outside as the user sees it. It starts the command, watches the X server for a top-level
// window with the given title, and prints the milliseconds until that window was mapped and until
// the program first drew into it (the Damage extension), and the processor time the program had
// used by then; then it ends the program.
//
//     FirstDrawWatch "TITLE" COMMAND [ARGUMENTS...]
//     -> mapped 212.4 ms, drawn 238.9 ms, processor 301.5 ms
//
// Exit status 0 when both were seen, 1 when the program ended first or 30 seconds passed, 2 for a
// wrong command line.
#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>
#include <dirent.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

constexpr auto kTimeout = std::chrono::seconds(30);

// Windows come and go while we look at them: an error about one that is gone is no failure.
int IgnoreErrors(Display*, XErrorEvent*)
{
    return 0;
}

bool HasTitle(Display* display, Window window, const std::string& title)
{
    char* name = nullptr;
    if (!XFetchName(display, window, &name) || !name) return false;
    const bool same = title == name;
    XFree(name);
    return same;
}

// The processor time all threads of `process` have used so far, in milliseconds (the scheduler's
// own account, exact to the nanosecond): the part of the launch that a busy machine cannot stretch.
double ProcessorMilliseconds(pid_t process)
{
    const std::string tasks = "/proc/" + std::to_string(process) + "/task";
    DIR* folder = opendir(tasks.c_str());
    if (!folder) return -1;
    double total = 0;
    while (const dirent* entry = readdir(folder)) {
        if (entry->d_name[0] == '.') continue;
        std::ifstream stat(tasks + "/" + entry->d_name + "/schedstat");
        unsigned long long nanoseconds = 0;
        if (stat >> nanoseconds) total += static_cast<double>(nanoseconds) / 1e6;
    }
    closedir(folder);
    return total;
}

double MillisecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "Usage: FirstDrawWatch TITLE COMMAND [ARGUMENTS...]\n");
        return 2;
    }
    const std::string title = argv[1];
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "FirstDrawWatch: cannot open the X display\n");
        return 1;
    }
    int damageEvent = 0;
    int damageError = 0;
    if (!XDamageQueryExtension(display, &damageEvent, &damageError)) {
        std::fprintf(stderr, "FirstDrawWatch: the X server has no Damage extension\n");
        return 1;
    }
    XSetErrorHandler(IgnoreErrors);
    const Window root = DefaultRootWindow(display);
    XSelectInput(display, root, SubstructureNotifyMask);
    XSync(display, False);

    const Clock::time_point start = Clock::now();
    const pid_t child = fork();
    if (child == 0) {
        execvp(argv[2], argv + 2);
        std::fprintf(stderr, "FirstDrawWatch: cannot run %s: %s\n", argv[2], std::strerror(errno));
        _exit(127);
    }
    if (child < 0) {
        std::fprintf(stderr, "FirstDrawWatch: cannot start %s\n", argv[2]);
        return 1;
    }

    double mapped = -1;
    double drawn = -1;
    double processor = -1;
    Window shown = None;
    bool ended = false;
    while (drawn < 0 && Clock::now() - start < kTimeout) {
        if (!XPending(display)) {
            pollfd connection = {ConnectionNumber(display), POLLIN, 0};
            poll(&connection, 1, 20);
            if (waitpid(child, nullptr, WNOHANG) == child) {
                ended = true;
                break;
            }
            continue;
        }
        XEvent event;
        XNextEvent(display, &event);
        if (event.type == CreateNotify && event.xcreatewindow.parent == root) {
            // Watched from its creation, so that no drawing after its mapping can be missed; an
            // unmapped window cannot be drawn into.
            XDamageCreate(display, event.xcreatewindow.window, XDamageReportNonEmpty);
        } else if (event.type == MapNotify && event.xmap.event == root && shown == None &&
                   HasTitle(display, event.xmap.window, title)) {
            mapped = MillisecondsSince(start);
            shown = event.xmap.window;
        } else if (event.type == damageEvent + XDamageNotify) {
            const auto* damage = reinterpret_cast<const XDamageNotifyEvent*>(&event);
            if (shown != None && damage->drawable == shown) {
                drawn = MillisecondsSince(start);
                processor = ProcessorMilliseconds(child);
            }
            XDamageSubtract(display, damage->damage, None, None);
        }
    }

    if (!ended) {
        kill(child, SIGTERM);
        waitpid(child, nullptr, 0);
    }
    XCloseDisplay(display);
    if (drawn < 0) {
        std::fprintf(stderr, "FirstDrawWatch: no window \"%s\" was drawn (%s)\n", title.c_str(),
                     ended ? "the program ended" : "timed out");
        return 1;
    }
    std::printf("mapped %.1f ms, drawn %.1f ms, processor %.1f ms\n", mapped, drawn, processor);
    return 0;
}
