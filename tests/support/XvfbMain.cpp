// Test main for the x11 and e2e layers: runs the tests on a private Xvfb server.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

pid_t xvfbPid = 0;

void stopServer()
{
    if (xvfbPid > 0) {
        kill(xvfbPid, SIGTERM);
        waitpid(xvfbPid, nullptr, 0);
        xvfbPid = 0;
    }
}

// Starts Xvfb on a free display number and points DISPLAY at it.
bool startServer()
{
    int fds[2];
    if (pipe(fds) != 0)
        return false;
    xvfbPid = fork();
    if (xvfbPid < 0)
        return false;
    if (xvfbPid == 0) {
        // The server goes with the test process, however that ends (an X error handler that
        // calls exit(), a crash), so it never keeps ctest's output pipe open.
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        close(fds[0]);
        const std::string fd = std::to_string(fds[1]);
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1440x900x24", "-nolisten",
               "tcp", "-noreset", static_cast<char*>(nullptr));
        _exit(127);
    }
    close(fds[1]);
    std::string number;
    char c;
    while (read(fds[0], &c, 1) == 1 && c != '\n')
        number += c;
    close(fds[0]);
    if (number.empty()) {
        stopServer();
        return false;
    }
    std::atexit(stopServer);
    setenv("DISPLAY", (":" + number).c_str(), 1);
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    bool listing = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--gtest_list_tests", 18) == 0)
            listing = true;
    }
    testing::InitGoogleTest(&argc, argv);
    if (listing)
        return RUN_ALL_TESTS();
    if (!startServer()) {
        std::fprintf(stderr, "could not start Xvfb\n");
        return 1;
    }
    const int rc = RUN_ALL_TESTS();
    stopServer();
    return rc;
}
