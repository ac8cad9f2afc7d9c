// Tarnel Kwols: start-up.

#include "components/Application.h"
#include "game/Windows.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    // Qt's own event loop keeps the game's timer to its interval; with the
    // GLib loop ticks at 5 ms come late by several milliseconds.
    qputenv("QT_NO_GLIB", "1");
    QApplication qtApplication(argc, argv);
    TApplication application;

    Application->Initialize();
    CreateGameWindows(*Application);
    Application->Run();
    return 0;
}
