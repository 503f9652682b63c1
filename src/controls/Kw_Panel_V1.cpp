/*
 * Keeps the panel's state consistent outside of mouse drags and painting. Setters store a
 * property, adjust what depends on it and ask for a repaint, while Qt events and a filter on the
 * parent keep a centred panel in the middle. Enter and leave notifications share FMouse_Over_Pnl
 * with MouseMove, so both sides know whether an entry was announced. FPanel_Action is shared too:
 * centring refuses to run while it is not 0, and hiding the panel or ending a forced move resets
 * it.
 */
#include "controls/Kw_Panel_V1.h"

#include "platform/gui/Win_Control.h"

#include <QEvent>

TKw_Panel_V1::TKw_Panel_V1(QWidget* AOwner) : TCustomControl(AOwner) {
  FCaption_Font->Set_Color(8421504);
  SetBounds(1, 1, 75, 35);
}

TKw_Panel_V1::~TKw_Panel_V1() = default;

// Setters ------------------------------------------------------------------------------------

void TKw_Panel_V1::Set_Cadre_Visible(bool Value) {
  if (!Store_Changed(FCadre_Visible, Value))
    return;
  // The close icon keeps clear of the frame.
  Icmx = Value ? FCadre_Width + 3 : 5;
  // With the default frame width of 2 both offsets come to 5, the same as without a frame; a width
  // of 6 gives 9.
  Icmy = Icmx;
  Repaint();
}

void TKw_Panel_V1::Set_Caption_Font(TFont* Value) {
  // Null is refused because Paint dereferences FCaption_Font on every pass.
  if (!Value || !Store_Changed(FCaption_Font, Value))
    return;
  Canvas->Font->Assign(*FCaption_Font);
  Repaint();
}

void TKw_Panel_V1::Set_Movable(bool Value) {
  if (!Store_Changed(FMovable, Value))
    return;
  // One-way: making the panel movable again leaves FAllow_MC_Change as it is.
  if (!Value)
    FAllow_MC_Change = false;
  Repaint();
}

void TKw_Panel_V1::Set_Centered(bool Value) {
  if (!Store_Changed(FCentered, Value))
    return;
  // A mouse drag would pull the panel off its centre until the next resize.
  if (Value)
    FMovable = false;
  Center_In_Parent();
  Repaint();
}

// Centring ------------------------------------------------------------------------------------

void TKw_Panel_V1::Center_In_Parent() {
  // Moving a control while Qt paints it shows it twice: once where the paint began, once where
  // it ended. So the place is set before any paint, never inside one.
  if (!FCentered || !Parent() || FPanel_Action != 0)
    return;
  // After a change of parent the filter must move along, or resizes of the old parent would still
  // arrive. FWatched_Parent is a QPointer, so it reads null if the old parent has been destroyed.
  if (FWatched_Parent != Parent()) {
    if (FWatched_Parent)
      FWatched_Parent->removeEventFilter(this);
    FWatched_Parent = Parent();
    FWatched_Parent->installEventFilter(this);
  }
  // A parent 401 wide and a panel 75 wide give 200 - 37 = 163. The size is passed on unchanged, as
  // a new one would bring another Resize event back into event().
  SetBounds(Parent()->Width() / 2 - Width() / 2, Parent()->Height() / 2 - Height() / 2, Width(),
            Height());
}

bool TKw_Panel_V1::event(QEvent* Event) {
  switch (Event->type()) {
  case QEvent::Show:
  case QEvent::Resize:
  case QEvent::ParentChange:
    Center_In_Parent();
    break;
  default:
    break;
  }
  return TCustomControl::event(Event);
}

bool TKw_Panel_V1::eventFilter(QObject* Watched, QEvent* Event) {
  if (Watched == FWatched_Parent && Event->type() == QEvent::Resize)
    Center_In_Parent();
  return TCustomControl::eventFilter(Watched, Event);
}

void TKw_Panel_V1::Set_Force_Panel_Move(bool Value) {
  if (!Store_Changed(FForce_Panel_Move, Value))
    return;
  if (Value) {
    // Same action as a button drag, so MouseMove needs no special case. Taking the grab point from
    // the present cursor position keeps the panel from jumping at the first move.
    FPanel_Action = 9;
    TPoint Cursor;
    GetCursorPos(Cursor);
    TPoint Grab = ScreenToClient(Cursor);
    Xorg = Grab.X;
    Yorg = Grab.Y;
  } else {
    FPanel_Action = 0;
  }
  Repaint();
}

// Operations ---------------------------------------------------------------------------------

void TKw_Panel_V1::FillRoundedRect(int x1, int y1, int x2, int y2) {
  TColor Pen_Color = Canvas->Pen->Color();
  Canvas->FillRect(Rect(x1, y1, x2, y2));
  Canvas->Pen->Set_Color(FColor_Ground);
  int Pen_Width = Canvas->Pen->Width();
  Canvas->Pen->Set_Width(1);
  int N = FNbPixRounded;
  // Column x1 + i loses N - i + 1 pixels: a right triangle with legs of N + 1 pixels.
  for (int i = 0; i <= N + 1; ++i) {
    // With FNbPixRounded at 4, columns 0 to 4 lose 5, 4, 3, 2 and 1 pixels; the last pass starts
    // and ends on the same row and removes nothing.
    Canvas->MoveTo(x1 + i, y1);
    Canvas->LineTo(x1 + i, y1 + N - i + 1);
  }
  Canvas->Pen->Set_Width(Pen_Width);
  Canvas->Pen->Set_Color(Pen_Color);
}

bool TKw_Panel_V1::Cursor_Inside_Pnl() {
  TRect Window;
  GetWindowRect(this, Window);
  TPoint Cursor;
  GetCursorPos(Cursor);
  return Window.Left < Cursor.X && Cursor.X <= Window.Right && Window.Top <= Cursor.Y &&
         Cursor.Y <= Window.Bottom;
}

void TKw_Panel_V1::Resize_Panel() {
  if (FOnResize_Panel)
    FOnResize_Panel(this);
}

void TKw_Panel_V1::Hide_Panel() {
  // The panel is hidden and the operation ended before the handler runs, so the handler sees the
  // final state.
  Set_Visible(false);
  FPanel_Action = 0;
  if (FOnHide_Panel)
    FOnHide_Panel(this);
}

void TKw_Panel_V1::Click() {
  // A press that may start a drag, or that closes the panel, is no click.
  if (!FSizeable && !FMovable && !Curcor_On_Icon)
    TCustomControl::Click();
}

// Enter and leave ----------------------------------------------------------------------------

void TKw_Panel_V1::CMMouseEnter() {
  TCustomControl::MouseEnter();
  if (FOnMouseEnter)
    FOnMouseEnter(this);
  if (FAllow_MC_Change)
    Set_Cursor(crSizeAll);
  // MouseMove announces an entry itself while this flag is false; setting it here prevents a
  // second announcement at the next move.
  FMouse_Over_Pnl = true;
}

void TKw_Panel_V1::CMMouseLeave() {
  TCustomControl::MouseLeave();
  if (FOnMouseLeave)
    FOnMouseLeave(this);
  Set_Cursor(crDefault);
  FMouse_Over_Pnl = false;
}

void TKw_Panel_V1::PeekMessageMouseLeave() {
  // Onto a child control: still over the panel.
  if (Cursor_Inside_Pnl())
    return;
  FMouse_Over_Pnl = false;
  if (FOnMouseLeave)
    FOnMouseLeave(this);
  if (FAllow_MC_Change)
    Set_Cursor(crSizeAll);
  Repaint();
}

void TKw_Panel_V1::SendMessageMouseLeave() {
  // One request brings one notification, so MouseMove renews it as the mouse travels.
  TrackMouseEvent(this);
}
