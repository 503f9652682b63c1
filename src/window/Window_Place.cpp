#include "window/Window_Place.h"

#include "platform/gui/Form.h"

#include <QGuiApplication>
#include <QScreen>
#include <algorithm>

namespace {
constexpr int Min_Client_Width = 320;
constexpr int Min_Client_Height = 400;
constexpr int Max_Client_Side = 8192;
// How much of the window must lie on a screen for a person to grab it.
constexpr int Reachable = 50;
} // namespace

void Place_Window(TForm* Form, const TWindow_Place& Place) {
  const int W = std::clamp(Place.Client_Width, Min_Client_Width, Max_Client_Side);
  const int H = std::clamp(Place.Client_Height, Min_Client_Height, Max_Client_Side);
  int Top = Place.Top, Left = Place.Left;
  const QRect Window(Left, Top, W, H);
  bool On_A_Screen = false;
  for (const QScreen* Screen : QGuiApplication::screens()) {
    const QRect Shared = Screen->availableGeometry().intersected(Window);
    On_A_Screen = On_A_Screen || (Shared.width() >= Reachable && Shared.height() >= Reachable);
  }
  if (!On_A_Screen) {
    const QScreen* Primary = QGuiApplication::primaryScreen();
    const QRect Area = Primary ? Primary->availableGeometry() : QRect(0, 0, 1024, 768);
    Left = std::clamp(Left, Area.left(), std::max(Area.left(), Area.right() - W));
    Top = std::clamp(Top, Area.top(), std::max(Area.top(), Area.bottom() - H));
  }
  Form->Set_Top(Top);
  Form->Set_Left(Left);
  Form->Set_ClientWidth(W);
  Form->Set_ClientHeight(H);
}
