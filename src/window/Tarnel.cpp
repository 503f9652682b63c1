// The program: one window, the viewer.
#include "platform/gui/Application.h"
#include "window/Tarnel_Main.h"

#include <QApplication>

int main(int argc, char** argv) {
  QApplication Qt_Application(argc, argv);
  TApplication The_Application;
  Application->Initialize();
  Application->Set_MainFormOnTaskBar(true);
  Application->CreateForm(Main_Scr);
  Application->Run();
  return 0;
}
