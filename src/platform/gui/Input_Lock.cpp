#include "platform/gui/Input_Lock.h"

#include "platform/gui/Control.h"
#include "platform/gui/Dispatch.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>

class TInput_Lock::TFilter : public QObject {
public:
  TFilter(TControl* Allowed, std::function<void()> On_Escape)
      : FAllowed(Allowed), FOn_Escape(std::move(On_Escape)) {}

  bool eventFilter(QObject* Watched, QEvent* Event) override {
    switch (Event->type()) {
    case QEvent::KeyPress:
      if (static_cast<QKeyEvent*>(Event)->key() == Qt::Key_Escape && FOn_Escape)
        Dispatch(FOn_Escape);
      return true;
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
      return true;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop: {
      auto* Widget = qobject_cast<QWidget*>(Watched);
      // The window's own events come first; its widgets get theirs afterwards.
      if (!Widget)
        return false;
      return !FAllowed || !(Widget == FAllowed || FAllowed->isAncestorOf(Widget));
    }
    default:
      return false;
    }
  }

private:
  QPointer<TControl> FAllowed;
  std::function<void()> FOn_Escape;
};

TInput_Lock::TInput_Lock(TControl* Allowed, std::function<void()> On_Escape)
    : FFilter(std::make_unique<TFilter>(Allowed, std::move(On_Escape))) {
  qApp->installEventFilter(FFilter.get());
}

TInput_Lock::~TInput_Lock() {
  qApp->removeEventFilter(FFilter.get());
}
