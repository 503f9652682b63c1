#include "platform/gui/Window_System.h"

#include "platform/gui/Types.h"

#include <QGuiApplication>
#include <QWidget>

#if defined(TARNEL_X11)
// Last: Xlib's macros (None, Bool, Status) would clash with the headers above.
#include <X11/Xlib.h>
#endif

std::optional<TPoint> Client_Corner_On_Screen(const QWidget& Form) {
#if defined(TARNEL_X11) && QT_CONFIG(xcb)
  const auto* X11 = qApp ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  if (X11 == nullptr || X11->display() == nullptr || !Form.testAttribute(Qt::WA_WState_Created))
    return {};
  Display* D = X11->display();
  int X = 0, Y = 0;
  ::Window Child = 0;
  if (!XTranslateCoordinates(D, ::Window(Form.winId()), DefaultRootWindow(D), 0, 0, &X, &Y, &Child))
    return {};
  return Point(X, Y);
#else
  (void)Form;
  return {};
#endif
}
