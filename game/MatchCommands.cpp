// The serve, New Game, the levels and Pause.

#include "game/TarnelKwols.h"

void TForm1::BtnStartClick(TObject*) {}
void TForm1::MenuItem4Click(TObject*) {}
void TForm1::MenuItem11Click(TObject*) {}
void TForm1::MenuItem9Click(TObject*) {}
void TForm1::MenuItem10Click(TObject*) {}
void TForm1::MenuItem12Click(TObject*) {}
