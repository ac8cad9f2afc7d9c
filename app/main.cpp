// Tarnel Kwols: start-up. The windows are made in this order, the main
// window first, since the options dialog reads its colours.

#include "game/About.h"
#include "game/TarnelKwols.h"
#include "game/uHelp.h"
#include "settings/TestKey.h"
#include "settings/uOps.h"
#include "update/update.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    // Qt's own event loop keeps the game's timer to its interval; with the
    // GLib loop ticks at 5 ms come late by several milliseconds.
    qputenv("QT_NO_GLIB", "1");
    QApplication qtApplication(argc, argv);
    TApplication application;

    Application->Initialize();
    Application->CreateForm(Form1);
    Application->CreateForm(Form2);
    Application->CreateForm(frmhowto);
    Application->CreateForm(frmops);
    Application->CreateForm(SelectKey);
    Application->CreateForm(frmupdate);
    Application->Run();
    return 0;
}
