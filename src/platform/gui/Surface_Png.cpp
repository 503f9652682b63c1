#include "platform/gui/Surface_Png.h"

#include "platform/gui/Control.h"

#include <QPixmap>

bool Save_Surface_Png(const TControl* Control, const std::string& Path) {
  if (!Control || Control->Surface().isNull())
    return false;
  return Control->Surface().save(QString::fromStdString(Path), "PNG");
}

bool Save_Window_Png(QWidget* Widget, const std::string& Path) {
  if (!Widget)
    return false;
  return Widget->grab().save(QString::fromStdString(Path), "PNG");
}
