#pragma once

class ZembraneApp
{
public:
    // Forces Qt's X11 platform when none is set, runs the start-up steps and the event loop.
    static int main(int argc, char** argv);
};
