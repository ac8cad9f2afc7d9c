#pragma once
// The program's six windows, made at start-up in this order: the main
// window first (it becomes the application's main window, and the options
// dialog reads its colours), then About, How to play, Options, Select key
// and Update. Each window's creation handler runs as it is made.

class TApplication;

void CreateGameWindows(TApplication& application);
