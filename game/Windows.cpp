/*
 * Makes the program's windows one after another through the application, each CreateForm call
 * taking the global pointer that the rest of the code reaches that window by.
 */
#include "game/Windows.h"

#include "game/About.h"
#include "game/TarnelKwols.h"
#include "game/uHelp.h"
#include "settings/TestKey.h"
#include "settings/uOps.h"
#include "update/update.h"

void CreateGameWindows(TApplication& application)
{
    application.CreateForm(Form1);
    application.CreateForm(Form2);
    application.CreateForm(frmhowto);
    application.CreateForm(frmops);
    application.CreateForm(SelectKey);
    application.CreateForm(frmupdate);
}
