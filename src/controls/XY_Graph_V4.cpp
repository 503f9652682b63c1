// The graph's life, its properties and its curve operations.
#include "controls/XY_Graph_V4.h"

#include "platform/gui/Message_Box.h"

#include <algorithm>

TXY_Graph_V4::TXY_Graph_V4(QWidget* AOwner) : TGraphicControl(AOwner) {
  SetBounds(5, 5, 100, 100);
  FFont_Height = Width() / 10;
  Set_Visible(true);
  Canvas->Font->Set_Name("Arial");
  Canvas->Pen->Set_Style(psSolid);
  Canvas->Pen->Set_Mode(pmCopy);
  Canvas->Pen->Set_Width(1);
}

TXY_Graph_V4::~TXY_Graph_V4() = default;

void TXY_Graph_V4::ScaleX_Change() {
  if (FScaleX_Change)
    FScaleX_Change(this);
}

// Curves ---------------------------------------------------------------------------------------

void TXY_Graph_V4::Plot(const double* X_Curve, const double* Y_Curve, int32_t Nbpts,
                        int32_t No_Curve, TColor Curve_Color) {
  if (No_Curve < 1)
    return;
  bool Was_Visible = Visible();
  Set_Visible(false);
  if (No_Curve > Nb_Curves_Max) {
    ShowMessage("Ne peut supporter plus de 10 courbes...");
    Set_Visible(Was_Visible);
    return;
  }
  TXY_Curve& The_Curve = Curve(No_Curve);
  if (The_Curve.Ptr_X)
    Remove_Curve(No_Curve);
  int Index = No_Curve - 1;
  if (Nbpts > 0) {
    Ptr_Courbe_X[Index].assign(X_Curve, X_Curve + Nbpts);
    Ptr_Courbe_Y[Index].assign(Y_Curve, Y_Curve + Nbpts);
    The_Curve.Ptr_X = Ptr_Courbe_X[Index].data();
    The_Curve.Ptr_Y = Ptr_Courbe_Y[Index].data();
  }
  The_Curve.Nbpts = Nbpts;
  FMapped[Index].reset();
  The_Curve.Color = Curve_Color;
  The_Curve.Show = true;
  Recompute();
  // Showing the graph again is what repaints it in full.
  Set_Visible(Was_Visible);
  ScaleX_Change();
}

void TXY_Graph_V4::RePlot() {
  // Nothing of a hidden graph shows: a window resized meanwhile costs no text measuring.
  if (!Visible()) {
    FReplot_Pending = true;
    return;
  }
  Set_Visible(false);
  Recompute();
  // Showing the graph again is what repaints it in full.
  Set_Visible(true);
}

void TXY_Graph_V4::Recompute() {
  FReplot_Pending = false;
  Compute_Limites();
  Calcul_Dimensions();
  for (int32_t No = 1; No <= Nb_Curves_Max; ++No)
    Compute_Pixels_Coord(No);
}

void TXY_Graph_V4::showEvent(QShowEvent* Event) {
  TGraphicControl::showEvent(Event);
  if (FReplot_Pending)
    Recompute();
}

void TXY_Graph_V4::Erase_Curves(int32_t First, int32_t Last, bool Release) {
  Canvas->Pen->Set_Style(psSolid);
  Canvas->Pen->Set_Mode(pmCopy);
  Canvas->Pen->Set_Color(FGround_Color);
  for (int32_t No = First; No <= Last; ++No) {
    TXY_Curve& The_Curve = Curve(No);
    if (!The_Curve.Ptr_X)
      continue;
    The_Curve.Show = false;
    Draw_Curve(The_Curve);
    if (Release) {
      The_Curve.Ptr_X = nullptr;
      The_Curve.Ptr_Y = nullptr;
      Ptr_Courbe_X[No - 1] = std::vector<double>();
      Ptr_Courbe_Y[No - 1] = std::vector<double>();
    }
  }
  // The erased curve took grid dots and reference lines with it.
  Do_Plot_Grid();
  Draw_References();
}

void TXY_Graph_V4::Draw_Curve(const TXY_Curve& The_Curve) {
  const bool Solid = Canvas->Pen->Style() == psSolid;
  const std::span<const TPoint> Points = Drawn_Points(The_Curve);
  const std::vector<size_t>& Breaks = Solid ? The_Curve.Drawn_Breaks : The_Curve.Pixel_Breaks;
  size_t Start = 0;
  for (size_t Piece = 0; Piece <= Breaks.size(); ++Piece) {
    const size_t End = Piece < Breaks.size() ? Breaks[Piece] : Points.size();
    const std::span<const TPoint> Part = Points.subspan(Start, End - Start);
    Start = End;
    Canvas->Polyline(Part);
    // A line from a point to itself sets no pixel: a piece that stays on one pixel (a series of
    // one value, a value alone between gaps, or a zoom on one point) gets a marker instead.
    if (Part.empty() ||
        !std::all_of(Part.begin(), Part.end(), [&](const TPoint& P) { return P == Part[0]; }))
      continue;
    const TPenStyle Style = Canvas->Pen->Style();
    Canvas->Pen->Set_Style(psSolid);
    for (int Dy = -Marker_Half; Dy <= Marker_Half; ++Dy) {
      Canvas->MoveTo(Part[0].X - Marker_Half, Part[0].Y + Dy);
      Canvas->LineTo(Part[0].X + Marker_Half + 1, Part[0].Y + Dy);
    }
    Canvas->Pen->Set_Style(Style);
  }
}

std::span<const TPoint> TXY_Graph_V4::Drawn_Points(const TXY_Curve& The_Curve) const {
  if (Canvas->Pen->Style() == psSolid)
    return The_Curve.XY_Drawn;
  return The_Curve.XY_Pixels;
}

void TXY_Graph_V4::Remove_Curve(int32_t No_Curve) {
  if (Valid_Curve(No_Curve))
    Erase_Curves(No_Curve, No_Curve, true);
}

void TXY_Graph_V4::Remove_All() {
  Erase_Curves(1, Nb_Curves_Max, true);
}

void TXY_Graph_V4::Erase_Curve(int32_t No_Curve) {
  if (Valid_Curve(No_Curve))
    Erase_Curves(No_Curve, No_Curve, false);
}

void TXY_Graph_V4::Clear_All() {
  Erase_Curves(1, Nb_Curves_Max, false);
}

void TXY_Graph_V4::Show_Curve(int32_t No_Curve) {
  if (!Valid_Curve(No_Curve) || !Curve(No_Curve).Ptr_X)
    return;
  Curve(No_Curve).Show = true;
  Invalidate();
}

// Properties -----------------------------------------------------------------------------------

void TXY_Graph_V4::Set_WithGrid(bool Value) {
  if (Store_Changed(FWithGrid, Value))
    RePlot();
}

void TXY_Graph_V4::Set_Plain_Labels(bool Value) {
  if (Store_Changed(FPlain_Labels, Value))
    RePlot();
}

void TXY_Graph_V4::Set_Auto_Range_Y(const std::optional<TAxis_Range>& Value) {
  if (Store_Changed(FAuto_Range_Y, Value) && FAutoScale_Y)
    RePlot();
}

void TXY_Graph_V4::Set_AutoScale_X(bool Value) {
  if (Store_Changed(FAutoScale_X, Value))
    RePlot();
}

void TXY_Graph_V4::Set_AutoScale_Y(bool Value) {
  if (Store_Changed(FAutoScale_Y, Value))
    RePlot();
}

void TXY_Graph_V4::Set_Forced_Limit(double& Forced, double Value, bool Auto_Scale) {
  if (Store_Changed(Forced, Value) && !Auto_Scale)
    RePlot();
}

void TXY_Graph_V4::Set_Vmax_X(double Value) {
  Set_Forced_Limit(FVmax_X_Forced, Value, FAutoScale_X);
}

void TXY_Graph_V4::Set_Vmin_X(double Value) {
  Set_Forced_Limit(FVmin_X_Forced, Value, FAutoScale_X);
}

void TXY_Graph_V4::Set_Vmax_Y(double Value) {
  Set_Forced_Limit(FVmax_Y_Forced, Value, FAutoScale_Y);
}

void TXY_Graph_V4::Set_Vmin_Y(double Value) {
  Set_Forced_Limit(FVmin_Y_Forced, Value, FAutoScale_Y);
}

void TXY_Graph_V4::Set_No_Selected_Curve(int32_t Value) {
  if (Store_Changed(FNo_Selected_Curve, Value))
    RePlot();
}
