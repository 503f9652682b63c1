/*
 * Keeps one premultiplied 32-bit image that can be resized, loaded by resource name or copied from
 * another bitmap. These operations build the new image first and then assign it into FImage, so
 * the address that the bitmap's canvas holds stays valid. Loading and the existence test share one
 * lookup, so both agree on which names match.
 */
#include "platform/gui/Bitmap.h"

#include <QDir>
#include <QPainter>

// Resources of a static library are registered by hand.
static void Register_Resources() {
  // The macro cannot be expanded inside a namespace, hence this wrapper outside the unnamed one
  // below.
  Q_INIT_RESOURCE(tarnel);
}

namespace {

const QString Bitmap_Directory = QStringLiteral(":/bitmaps");

QString Resource_Path(const std::string& Name) {
  static const bool Registered = (Register_Resources(), true);
  (void)Registered;
  QString Wanted = QString::fromStdString(Name);
  const QFileInfoList Entries = QDir(Bitmap_Directory).entryInfoList(QDir::Files);
  // Qt's resource paths are case-sensitive, so names are compared entry by entry; the extension
  // does not count.
  for (const QFileInfo& Entry : Entries)
    if (Entry.completeBaseName().compare(Wanted, Qt::CaseInsensitive) == 0)
      return Entry.filePath();
  return {};
}

} // namespace

TBitmap::TBitmap() = default;

void TBitmap::Set_Size(int Width, int Height) {
  QImage Resized(std::max(Width, 0), std::max(Height, 0), QImage::Format_ARGB32_Premultiplied);
  Resized.fill(Qt::white);
  if (!FImage.isNull() && !Resized.isNull()) {
    QPainter Painter(&Resized);
    Painter.drawImage(0, 0, FImage);
  }
  FImage = Resized;
}

bool TBitmap::Resource_Exists(const std::string& Name) {
  return !Resource_Path(Name).isEmpty();
}

void TBitmap::LoadFromResourceName(const std::string& Name) {
  QString Path = Resource_Path(Name);
  QImage Loaded;
  // FImage is untouched when this throws.
  if (Path.isEmpty() || !Loaded.load(Path))
    throw EResNotFound("Resource " + Name + " not found");
  FImage = Loaded.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

TColor TBitmap::TransparentColor() const {
  if (FTransparent_Color)
    return *FTransparent_Color;
  if (FImage.isNull())
    return clWhite;
  return Rgb_To_Color(FImage.pixel(0, FImage.height() - 1));
}

void TBitmap::Assign(const TBitmap& Source) {
  FImage = Source.FImage.copy();
  FTransparent = Source.FTransparent;
  FTransparent_Color = Source.FTransparent_Color;
}
