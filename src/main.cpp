/*
 * Passes the command line to ZembraneApp::main and returns its result as the exit code.
 */
#include "app/ZembraneApp.h"

int main(int argc, char** argv)
{
    return ZembraneApp::main(argc, argv);
}
