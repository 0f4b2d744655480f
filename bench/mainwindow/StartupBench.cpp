// Start-up to the main window shown, with a data file of 50 groups of 100 buttons, and the idle
// resident memory of the program with its main window open.
#include "model/Info.h"
#include "support/XvfbServer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

// Fills a store in memory and saves it to the path that Info::dataFileURL() gives; main() points
// the XDG variables into a temporary directory before the first call. A failed save ends the
// process, because the timed program would then start on other data.
void writeData(int groupCount, int buttonCount)
{
    QList<GroupData> groups;
    for (int g = 0; g < groupCount; ++g) {
        GroupData group(QStringLiteral("Group %1").arg(g));
        group.columns = 10;
        for (int b = 0; b < buttonCount; ++b) {
            ButtonData button;
            button.name = QStringLiteral("Button %1").arg(b);
            button.text = QStringLiteral("Text of button %1 in group %2{Enter}").arg(b).arg(g);
            button.hint = QStringLiteral("Hint %1").arg(b);
            button.shortText = QStringLiteral("g%1b%2").arg(g).arg(b);
            // Cycles through the values 0 to 16: button 16 gets 16, button 17 gets 0 again.
            button.backColor = b % 17;
            group.buttons.append(button);
        }
        // The count is a field of its own and has to match the number of buttons appended above.
        group.numButtons = buttonCount;
        groups.append(group);
    }
    Info info;
    info.setGroups(groups);
    SettingsData settings;
    settings.numGroups = groupCount;
    settings.checkForUpdates = false;
    info.setSettings(settings);
    if (!info.saveData(info.dataFileURL())) {
        std::fprintf(stderr, "could not write the data file\n");
        std::exit(1);
    }
}

// Scans only the root's direct children, so it finds the window as long as no window manager has
// put it inside a frame. A window that has the title but is not mapped yet does not count.
bool mainWindowShown(Display* display)
{
    Window root, parent, *children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count))
        return false;
    bool shown = false;
    for (unsigned int i = 0; i < count && !shown; ++i) {
        char* name = nullptr;
        if (XFetchName(display, children[i], &name) && name) {
            XWindowAttributes attributes;
            shown = std::string(name) == "Zembrane" &&
                    XGetWindowAttributes(display, children[i], &attributes) &&
                    attributes.map_state == IsViewable;
            XFree(name);
        }
    }
    // Xlib allocates the list for the caller; it stays null when the root has no children.
    if (children)
        XFree(children);
    return shown;
}

// Returns -1 when the process has no readable status file or the file has no VmRSS line. From
// "VmRSS:   5120 kB" it drops the six characters of the label, trims the rest and takes the first
// word, 5120.
long residentKiB(pid_t pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    }
    return -1;
}

// Waits without a time limit until the child has ended, which also reaps it, so that two runs
// never overlap.
void stop(pid_t pid)
{
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
}

// Times are in milliseconds; rssKiB is -1 when the memory could not be read.
struct Result
{
    double median, min, max;
    long rssKiB;
};

// Starts the program `runs` times on the data written before; the last run idles 3 seconds
// with the main window open before its resident memory is read.
Result measure(Display* display, int runs)
{
    std::vector<double> times;
    long rss = -1;
    for (int run = 0; run < runs; ++run) {
        // Text still buffered at the fork would exist in both processes, and the child's freopen()
        // would write it a second time.
        std::fflush(stdout);
        QElapsedTimer timer;
        // Started before fork(), so creating the process and loading the binary count as start-up.
        timer.start();
        const pid_t pid = fork();
        if (pid == 0) {
            if (!freopen("/dev/null", "w", stdout))
                _exit(126);
            // Returns only on failure; _exit() then leaves without running the exit handlers
            // copied from the parent.
            execl(ZEM_BINARY_PATH, ZEM_BINARY_PATH, static_cast<char*>(nullptr));
            _exit(127);
        }
        // Asks the server about once a millisecond, which bounds the precision of the result; the
        // wait ends after 30 s at the latest.
        while (!mainWindowShown(display) && timer.elapsed() < 30000)
            usleep(1000);
        times.push_back(timer.nsecsElapsed() / 1e6);
        if (run == runs - 1) {
            QThread::sleep(3);
            rss = residentKiB(pid);
        }
        stop(pid);
        // The next run must not begin while the server still shows this window, or its clock would
        // stop at once on the old one.
        while (mainWindowShown(display))
            usleep(1000);
    }
    std::sort(times.begin(), times.end());
    // Needs at least one run. With 7 sorted times the median is times[3], the fourth.
    return {times[times.size() / 2], times.front(), times.back(), rss};
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    // The started programs inherit these variables through fork() and execl(), so they have to be
    // set before the first run.
    qputenv("XDG_DATA_HOME", dir.filePath("data").toUtf8());
    qputenv("XDG_CONFIG_HOME", dir.filePath("config").toUtf8());
    qputenv("QT_QPA_PLATFORM", "xcb");

    XvfbServer xvfb;
    if (qEnvironmentVariableIsEmpty("DISPLAY") && !xvfb.start()) {
        std::fprintf(stderr, "could not start Xvfb\n");
        return 1;
    }
    // Opens the display named by DISPLAY, so a private server has to be running by now.
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "no X display\n");
        return 1;
    }
    constexpr int runs = 7;
    // The second pass, with a single button, shows how much of the time and memory depends on the
    // amount of data.
    for (const auto& [groups, buttons] : {std::pair{50, 100}, std::pair{1, 1}}) {
        writeData(groups, buttons);
        const Result r = measure(display, runs);
        std::printf("%d groups x %d buttons: start-up to main window shown: median %.1f ms "
                    "(min %.1f, max %.1f, %d runs); idle resident memory with the main window "
                    "open: %.1f MiB (goal under 40 MiB)\n",
                    groups, buttons, r.median, r.min, r.max, runs, r.rssKiB / 1024.0);
    }
    XCloseDisplay(display);
    return 0;
}
