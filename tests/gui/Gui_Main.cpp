// The GUI test program: offscreen Qt, one application object, and no file written under the
// user's home (font caches and runtime files go to a directory of the run).
#include "platform/gui/Application.h"
#include "platform/gui/Message_Box.h"

#include <QApplication>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>

int main(int argc, char** argv) {
  // Test discovery runs this program without the tests' environment.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  char Run_Directory[] = "/tmp/tarnel-gui-tests-XXXXXX";
  if (mkdtemp(Run_Directory)) {
    for (const char* Name :
         {"XDG_CACHE_HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_RUNTIME_DIR"})
      setenv(Name, Run_Directory, 1);
  }
  QApplication Qt_Application(argc, argv);
  TApplication The_Application;
  Application->Initialize();
  // A message box no test expected must not block the run.
  Set_Message_Box_Hook(
      [](const std::string& Text) { ADD_FAILURE() << "Unexpected message box: " << Text; });
  ::testing::InitGoogleTest(&argc, argv);
  int Result = RUN_ALL_TESTS();
  std::string Remove = std::string("rm -rf ") + Run_Directory;
  (void)std::system(Remove.c_str());
  return Result;
}
