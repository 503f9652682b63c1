#include "platform/gui/Mouse_Capture.h"

#include "platform/gui/Control.h"

#include <QGuiApplication>
#include <QPointer>
#include <QWindow>

namespace {

QPointer<TControl> Capture;

// Another window coming to the front takes the mouse, as it does from any captured control.
void Follow_The_Front() {
  static bool Connected = false;
  if (Connected || !qApp)
    return;
  Connected = true;
  QObject::connect(qApp, &QGuiApplication::focusWindowChanged, qApp, [](QWindow* Front) {
    if (Capture && Front && Front != Capture->window()->windowHandle())
      ReleaseCapture();
  });
}

} // namespace

void SetCapture(TControl* Control) {
  Follow_The_Front();
  if (Capture && Capture != Control)
    ReleaseCapture();
  // Qt's own grab of the press serves until the control hides; TControl::showEvent then takes
  // an explicit one.
  Capture = Control;
}

TControl* GetCapture() {
  return Capture;
}

void ReleaseCapture() {
  TControl* Holder = Capture;
  Capture = nullptr;
  if (Holder && QWidget::mouseGrabber() == Holder)
    Holder->releaseMouse();
}
