#include "platform/gui/Canvas.h"

#include "platform/gui/Bitmap.h"

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>
#include <cstdlib>

namespace {

// On and off runs of the pen styles, in pixels.
struct TPattern {
  int On;
  int Off;
};

TPattern Pattern_Of(TPenStyle Style) {
  switch (Style) {
  case psDash:
    return {18, 6};
  case psDot:
    return {3, 3};
  default:
    return {1, 0};
  }
}

} // namespace

TCanvas::TCanvas(QImage* Image) : FImage(Image) {}

void TCanvas::Changed() {
  if (OnChange)
    OnChange(this);
}

void TCanvas::Put(int X, int Y, QRgb Rgb) {
  if (X < 0 || Y < 0 || X >= FImage->width() || Y >= FImage->height())
    return;
  reinterpret_cast<QRgb*>(FImage->scanLine(Y))[X] = Rgb | 0xFF000000u;
}

void TCanvas::Stamp(int X, int Y, QRgb Rgb) {
  int Width = std::max(1, Pen->Width());
  if (Width == 1) {
    Put(X, Y, Rgb);
    return;
  }
  // A wide pen is centred on the line: rows y - w/2 .. y + (w-1)/2, and the same for columns.
  for (int Dy = -(Width / 2); Dy <= (Width - 1) / 2; ++Dy)
    for (int Dx = -(Width / 2); Dx <= (Width - 1) / 2; ++Dx)
      Put(X + Dx, Y + Dy, Rgb);
}

void TCanvas::Plot(int X, int Y) {
  TPattern Pattern = Pattern_Of(Pen->Style());
  bool On = Pattern.Off == 0 || FStyle_Pos % (Pattern.On + Pattern.Off) < Pattern.On;
  ++FStyle_Pos;
  if (On)
    Stamp(X, Y, Color_To_Rgb(Pen->Color()));
  else if (Brush->Style() == bsSolid)
    Stamp(X, Y, Color_To_Rgb(Brush->Color()));
}

void TCanvas::Draw_Segment(TPoint From, TPoint To) {
  if (Pen->Style() == psClear || FImage->isNull())
    return;
  int Dx = std::abs(To.X - From.X);
  int Dy = std::abs(To.Y - From.Y);
  int Sx = From.X < To.X ? 1 : -1;
  int Sy = From.Y < To.Y ? 1 : -1;
  int Error = Dx - Dy;
  int X = From.X;
  int Y = From.Y;
  while (X != To.X || Y != To.Y) {
    Plot(X, Y);
    int Twice = 2 * Error;
    if (Twice > -Dy) {
      Error -= Dy;
      X += Sx;
    }
    if (Twice < Dx) {
      Error += Dx;
      Y += Sy;
    }
  }
  // A wide pen has caps: its end point is covered too.
  if (Pen->Width() > 1) {
    int Saved = FStyle_Pos;
    Plot(X, Y);
    FStyle_Pos = Saved;
  }
}

void TCanvas::MoveTo(int X, int Y) {
  FPen_Pos = Point(X, Y);
  FStyle_Pos = 0;
}

void TCanvas::LineTo(int X, int Y) {
  Draw_Segment(FPen_Pos, Point(X, Y));
  FPen_Pos = Point(X, Y);
  Changed();
}

void TCanvas::Polyline(std::span<const TPoint> Points) {
  FStyle_Pos = 0;
  for (size_t I = 1; I < Points.size(); ++I)
    Draw_Segment(Points[I - 1], Points[I]);
  Changed();
}

void TCanvas::FillRect(const TRect& Rect) {
  if (Brush->Style() != bsSolid || FImage->isNull())
    return;
  int Left = std::max(Rect.Left, 0);
  int Top = std::max(Rect.Top, 0);
  int Right = std::min(Rect.Right, FImage->width());
  int Bottom = std::min(Rect.Bottom, FImage->height());
  QRgb Rgb = Color_To_Rgb(Brush->Color()) | 0xFF000000u;
  for (int Y = Top; Y < Bottom; ++Y) {
    auto* Line = reinterpret_cast<QRgb*>(FImage->scanLine(Y));
    std::fill(Line + Left, Line + std::max(Left, Right), Rgb);
  }
  Changed();
}

void TCanvas::Rectangle(int X1, int Y1, int X2, int Y2) {
  FillRect(Rect(X1, Y1, X2, Y2));
  if (X2 - X1 < 1 || Y2 - Y1 < 1)
    return;
  const TPoint Corners[] = {{X1, Y1}, {X2 - 1, Y1}, {X2 - 1, Y2 - 1}, {X1, Y2 - 1}, {X1, Y1}};
  Polyline(Corners);
}

TColor TCanvas::Pixels(int X, int Y) const {
  if (X < 0 || Y < 0 || X >= FImage->width() || Y >= FImage->height())
    return clBlack;
  return Rgb_To_Color(FImage->pixel(X, Y));
}

void TCanvas::Set_Pixels(int X, int Y, TColor Color) {
  Put(X, Y, Color_To_Rgb(Color));
  Changed();
}

int TCanvas::TextWidth(const std::string& Text) const {
  return TText_Face(*Font).Width(QString::fromStdString(Text));
}

int TCanvas::TextHeight(const std::string&) const {
  return TText_Face(*Font).Height();
}

TSize TCanvas::TextExtent(const std::string& Text) const {
  return TSize{TextWidth(Text), TextHeight(Text)};
}

void TCanvas::TextOut(int X, int Y, const std::string& Text) {
  const TText_Face Face(*Font);
  QString String = QString::fromStdString(Text);
  int Width = Face.Width(String);
  if (!FImage->isNull()) {
    QPainter Painter(FImage);
    Painter.setRenderHint(QPainter::TextAntialiasing, false);
    Painter.setRenderHint(QPainter::Antialiasing, false);
    if (Brush->Style() == bsSolid)
      Painter.fillRect(X, Y, Width, Face.Height(), Color_To_QColor(Brush->Color()));
    Painter.setPen(Color_To_QColor(Font->Color()));
    Face.Draw(Painter, X, Y, String);
  }
  FPen_Pos = Point(X + Width, Y);
  Changed();
}

void TCanvas::Draw(int X, int Y, const TBitmap& Bitmap) {
  const QImage& Source = Bitmap.Image();
  if (FImage->isNull() || Source.isNull())
    return;
  bool Transparent = Bitmap.Transparent();
  QRgb Key = Color_To_Rgb(Bitmap.TransparentColor()) & 0x00FFFFFFu;
  for (int Row = 0; Row < Source.height(); ++Row)
    for (int Column = 0; Column < Source.width(); ++Column) {
      QRgb Rgb = Source.pixel(Column, Row);
      if (Transparent && (Rgb & 0x00FFFFFFu) == Key)
        continue;
      Put(X + Column, Y + Row, Rgb);
    }
  Changed();
}
