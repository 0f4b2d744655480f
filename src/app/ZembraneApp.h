#pragma once

class Info;

// The program as a whole: its start, its event loop, and what it decides at launch and at quit.
class ZembraneApp
{
public:
    // Forces Qt's X11 platform when none is set, runs the start-up steps and the event loop.
    static int main(int argc, char** argv);

    // The main window opens at launch when the settings say so, and always on a desktop without
    // a status area (the program could not be reached otherwise).
    static bool opensMainWindowAtLaunch(const Info& info, bool haveStatusArea);

    // At quit: saves the store to the data file when it changed since its last save (moves,
    // copies, colours, sizes and arrangements reach the file only with a later save otherwise).
    static void saveIfChanged(Info& info);
};
