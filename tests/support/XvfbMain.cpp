// Test main for the x11 and e2e layers: runs the tests on a private Xvfb server.
#include "support/XvfbServer.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <gtest/gtest.h>

namespace {
XvfbServer server;
void stopServer()
{
    server.stop();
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
    if (!server.start()) {
        std::fprintf(stderr, "could not start Xvfb\n");
        return 1;
    }
    // An X error handler that calls exit() must not leave the server behind either.
    std::atexit(stopServer);
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    // A private session for each test process: its own runtime folder and no session bus, so
    // the program started by one test never finds the copy that another test runs (a test that
    // wants a bus starts its own).
    char runtime[] = "/tmp/zem-test-run-XXXXXX";
    if (!mkdtemp(runtime)) {
        std::fprintf(stderr, "could not make a runtime folder\n");
        return 1;
    }
    setenv("XDG_RUNTIME_DIR", runtime, 1);
    unsetenv("DBUS_SESSION_BUS_ADDRESS");
    const int rc = RUN_ALL_TESTS();
    server.stop();
    std::filesystem::remove_all(runtime);
    return rc;
}
