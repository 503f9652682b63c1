#include "platform/gui/Design_Fonts.h"
#include "platform/gui/Font.h"

#include <QFontMetrics>
#include <QGlyphRun>
#include <QPainter>
#include <QRawFont>
#include <cmath>

namespace {

// The platform makes a bold bitmap face by drawing each glyph twice, one pixel apart: every
// character gets one pixel wider.
constexpr int Bold_Overstrike = 1;

} // namespace

TText_Face::TText_Face(const TFont& Font)
    : FFont(Font.To_QFont()), FStrike(Bitmap_Strike(Font)), FBold(Font.Style().Contains(fsBold)),
      FUnderline(Font.Style().Contains(fsUnderline)),
      FStrike_Out(Font.Style().Contains(fsStrikeOut)) {}

int TText_Face::Width(const QString& Text) const {
  if (!FStrike)
    return QFontMetrics(FFont).horizontalAdvance(Text);
  const QList<quint32> Glyphs = FStrike->glyphIndexesForString(Text);
  qreal Width = 0;
  for (const QPointF& Advance : FStrike->advancesForGlyphIndexes(Glyphs))
    Width += std::round(Advance.x()) + (FBold ? Bold_Overstrike : 0);
  return int(Width);
}

int TText_Face::Height() const {
  if (!FStrike)
    return QFontMetrics(FFont).height();
  return int(std::lround(FStrike->ascent() + FStrike->descent()));
}

int TText_Face::Ascent() const {
  if (!FStrike)
    return QFontMetrics(FFont).ascent();
  return int(std::lround(FStrike->ascent()));
}

void TText_Face::Draw(QPainter& Painter, int X, int Top, const QString& Text) const {
  const int Baseline = Top + Ascent();
  if (!FStrike) {
    Painter.setFont(FFont);
    Painter.drawText(QPoint(X, Baseline), Text);
    return;
  }
  const QList<quint32> Glyphs = FStrike->glyphIndexesForString(Text);
  const QList<QPointF> Advances = FStrike->advancesForGlyphIndexes(Glyphs);
  QList<QPointF> Positions;
  qreal Pen_X = X;
  for (const QPointF& Advance : Advances) {
    Positions << QPointF(Pen_X, Baseline);
    Pen_X += std::round(Advance.x()) + (FBold ? Bold_Overstrike : 0);
  }
  QGlyphRun Run;
  Run.setRawFont(*FStrike);
  Run.setGlyphIndexes(Glyphs);
  Run.setPositions(Positions);
  Painter.drawGlyphRun(QPointF(0, 0), Run);
  if (FBold)
    Painter.drawGlyphRun(QPointF(Bold_Overstrike, 0), Run);
  const int Right = int(Pen_X) - 1;
  if (FUnderline)
    Painter.drawLine(X, Baseline + 1, Right, Baseline + 1);
  if (FStrike_Out)
    Painter.drawLine(X, Baseline - Ascent() / 3, Right, Baseline - Ascent() / 3);
}
