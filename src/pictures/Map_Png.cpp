// The flow map as a picture, drawn with Qt's image classes.
#include <QtGui/QFont>
#include <QtGui/QFontMetrics>
#include <QtGui/QImage>
#include <QtGui/QPainter>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <new>
#include <vector>

#include "Map_Png.h"
#include "Picture.h"
#include "analysis/Map_Display.h"
#include "platform/system/Colour_Maps.h"

namespace {

constexpr int Left = 92, Right = 150, Top = 44, Bottom = 58;
constexpr int Bar_Gap = 22, Bar_Width = 18;
constexpr QRgb Invalid_Colour = 0xFF000000u | Map_Invalid_Rgb;

QRgb Colour(double V, double Range) {
  return 0xFF000000u | Cool_Warm(V / Range);
}

QString Number(double V) {
  char Buf[32];
  std::snprintf(Buf, sizeof(Buf), "%g", V);
  return QString::fromLatin1(Buf);
}

// Each pixel shows the mean of the valid values under it; grey where there is none.
void Draw_Cells(QImage& Image, const TFlow_Map& Map, const TMap_Look& Look, int W, int H) {
  const int32_t Nb_Columns = int32_t(Map.Columns.size());
  const size_t Gates = size_t(Map.Nb_Gates);
  // Per gate, over the columns under one pixel column.
  std::vector<double> Sum(Gates);
  std::vector<int32_t> Count(Gates);
  for (int X = 0; X < W; ++X) {
    int32_t C0, C1;
    Under_Pixel(X, W, Nb_Columns, C0, C1);
    std::fill(Sum.begin(), Sum.end(), 0.0);
    std::fill(Count.begin(), Count.end(), 0);
    for (int32_t C = C0; C < C1; ++C)
      for (size_t G = 0; G < Gates; ++G) {
        const double V = Shown_Map_Value(Map.Cells[size_t(C) * Gates + G], Look.Velocity);
        if (!std::isnan(V)) {
          Sum[G] += V;
          ++Count[G];
        }
      }
    for (int Y = 0; Y < H; ++Y) {
      int32_t G0, G1;
      Under_Pixel(Y, H, Map.Nb_Gates, G0, G1);
      double S = 0;
      int32_t N = 0;
      for (int32_t G = G0; G < G1; ++G) {
        S += Sum[size_t(G)];
        N += Count[size_t(G)];
      }
      Image.setPixel(Left + X, Top + Y, N ? Colour(S / N, Look.Range) : Invalid_Colour);
    }
  }
}

// Where, in gates from the top edge, the depth D lies between the gates' centres; -1 outside.
double Gate_Position(const std::vector<double>& Depths, double D) {
  if (D < Depths.front() || D > Depths.back())
    return -1;
  const size_t K = size_t(std::upper_bound(Depths.begin(), Depths.end(), D) - Depths.begin());
  if (K >= Depths.size())
    return double(Depths.size()) - 0.5;
  const double Fraction = (D - Depths[K - 1]) / (Depths[K] - Depths[K - 1]);
  return double(K - 1) + 0.5 + Fraction;
}

void Draw_Depth_Axis(QPainter& P, int32_t Nb_Gates, int H) {
  const std::vector<double> Depths = Map_Rising_Depths(Nb_Gates);
  const bool In_Mm = Depths.size() >= 2;
  const double First = In_Mm ? Depths.front() : 1, Last = In_Mm ? Depths.back() : Nb_Gates;
  const double Step = Last > First ? Nice_Step(Last - First, 8) : 1;
  for (double V = std::ceil(First / Step) * Step; V <= Last + Step * 1e-9; V += Step) {
    const double At = In_Mm ? Gate_Position(Depths, V) : V - 0.5;
    if (At < 0)
      continue;
    const int Y = Top + int(std::lround(At * H / Nb_Gates));
    P.drawLine(Left - 6, Y, Left - 1, Y);
    P.drawText(QRect(0, Y - 9, Left - 10, 18), Qt::AlignRight | Qt::AlignVCenter, Number(V));
  }
  P.save();
  P.translate(16, Top + H / 2);
  P.rotate(-90);
  P.drawText(QRect(-H / 2, -10, H, 20), Qt::AlignCenter,
             In_Mm ? QStringLiteral("Depth (mm)") : QStringLiteral("Gate"));
  P.restore();
}

void Draw_Block_Axis(QPainter& P, const TFlow_Map& Map, int W, int H) {
  const size_t Nb_Columns = Map.Columns.size();
  const int32_t First = Map.Columns.front().Block_First, Last = Map.Columns.back().Block_Last;
  const double Step = std::max(1.0, Nice_Step(double(Last - First + 1), 10));
  const int32_t Per_Column = Map.Columns.front().Block_Last - First + 1;
  for (double B = std::ceil(First / Step) * Step; B <= Last; B += Step) {
    // Within its column, a block takes its share of the column's width.
    const size_t C = std::min(Nb_Columns - 1, size_t((int64_t(B) - First) / Per_Column));
    const TFlow_Column& Column = Map.Columns[C];
    const double Within =
        (B - Column.Block_First + 0.5) / double(Column.Block_Last - Column.Block_First + 1);
    const int X = Left + int(std::lround((double(C) + Within) * W / double(Nb_Columns)));
    P.drawLine(X, Top + H, X, Top + H + 5);
    P.drawText(QRect(X - 40, Top + H + 7, 80, 18), Qt::AlignHCenter | Qt::AlignTop, Number(B));
  }
  P.drawText(QRect(Left, Top + H + 30, W, 20), Qt::AlignCenter, QStringLiteral("Block"));
}

// The colour bar: +Range at its top, -Range at its bottom, and the grey of cells not valid.
void Draw_Colour_Bar(QPainter& P, const TMap_Look& Look, int W, int H) {
  const int Bar_X = Left + W + Bar_Gap;
  for (int Y = 0; Y < H; ++Y) {
    const double V = Look.Range * (1 - 2.0 * Y / std::max(1, H - 1));
    P.fillRect(Bar_X, Top + Y, Bar_Width, 1, QColor::fromRgb(Colour(V, Look.Range)));
  }
  P.drawRect(Bar_X - 1, Top - 1, Bar_Width + 1, H + 1);
  const double Step = Nice_Step(2 * Look.Range, 8);
  for (double V = std::ceil(-Look.Range / Step) * Step; V <= Look.Range + Step * 1e-9; V += Step) {
    const int Y = Top + int(std::lround((Look.Range - V) / (2 * Look.Range) * (H - 1)));
    P.drawLine(Bar_X + Bar_Width, Y, Bar_X + Bar_Width + 4, Y);
    P.drawText(QRect(Bar_X + Bar_Width + 7, Y - 9, Right - Bar_Gap - Bar_Width, 18),
               Qt::AlignLeft | Qt::AlignVCenter, Number(std::abs(V) < Step / 2 ? 0 : V));
  }
  P.drawText(QRect(Bar_X - 10, Top - 30, Right, 18), Qt::AlignLeft | Qt::AlignVCenter,
             Look.Velocity ? QStringLiteral("mm/s, + toward probe")
                           : QStringLiteral("Hz, + toward probe"));
  P.fillRect(Bar_X, Top + H + 12, Bar_Width, 12, QColor::fromRgb(Invalid_Colour));
  P.drawText(QRect(Bar_X + Bar_Width + 7, Top + H + 9, Right, 18), Qt::AlignLeft | Qt::AlignVCenter,
             QStringLiteral("not valid"));
}

} // namespace

void Write_Map_Png(const TFlow_Map& Map, const TMap_Look& Look, TOutput_File& Out) {
  const TPicture_App App;
  const int W = Picture_Extent(int32_t(Map.Columns.size()), 800, 1600);
  const int H = Picture_Extent(Map.Nb_Gates, 400, 800);
  QImage Image(Left + W + Right, Top + H + Bottom, QImage::Format_RGB32);
  if (Image.isNull())
    throw std::bad_alloc();
  Image.fill(Qt::white);
  Draw_Cells(Image, Map, Look, W, H);
  QPainter P(&Image);
  P.setRenderHint(QPainter::TextAntialiasing);
  QFont Font(QStringLiteral("DejaVu Sans"));
  Font.setPixelSize(13);
  P.setFont(Font);
  P.setPen(Qt::black);
  P.drawRect(Left - 1, Top - 1, W + 1, H + 1);
  Draw_Depth_Axis(P, Map.Nb_Gates, H);
  Draw_Block_Axis(P, Map, W, H);
  Draw_Colour_Bar(P, Look, W, H);
  Font.setPixelSize(15);
  Font.setBold(true);
  P.setFont(Font);
  const QString Title = QFontMetrics(Font).elidedText(QString::fromStdString(Look.Title),
                                                      Qt::ElideRight, W + Right - 10);
  P.drawText(QRect(Left, 4, W + Right, 20), Qt::AlignLeft | Qt::AlignVCenter, Title);
  P.end();
  Write_Png(Image, Out);
}
