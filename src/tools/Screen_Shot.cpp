// screen_shot OUT.png: writes what the display shows, for a look at the viewer on a machine
// whose display is virtual.
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <cstdio>

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: screen_shot OUT.png\n");
    return 2;
  }
  QGuiApplication Application(argc, argv);
  QScreen* Screen = QGuiApplication::primaryScreen();
  if (Screen == nullptr || !Screen->grabWindow(0).save(QString::fromLocal8Bit(argv[1]), "PNG")) {
    std::fprintf(stderr, "screen_shot: cannot grab the screen into %s\n", argv[1]);
    return 1;
  }
  return 0;
}
