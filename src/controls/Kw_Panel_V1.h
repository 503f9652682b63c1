// A container that paints itself completely: an optional caption strip, a body whose colour
// shows a three-valued state, a raised/sunken two-colour border or a one-colour frame, an
// optional diagonal cut of the top-left corner and an optional close icon. It can be dragged,
// resized from its edges and corners, kept centred in its parent or made to follow the mouse.
#pragma once

#include "platform/gui/Cursor_Calls.h"
#include "platform/gui/Custom_Control.h"
#include "platform/gui/Font.h"

#include <QPointer>
#include <cstdint>
#include <memory>
#include <string>

enum TState { On = 0, Off = 1, Grayed = 2 };

class TKw_Panel_V1 : public TCustomControl, public TMouse_Leave_Target {
public:
  // Depth of the grip zone along each edge of a sizeable panel, and how much the control grows
  // on each side while a resize is in progress.
  static constexpr int Marge = 10;
  // Side of the close icon.
  static constexpr int Ics = 15;

  explicit TKw_Panel_V1(QWidget* AOwner);
  ~TKw_Panel_V1() override;

  TColor Color_Icon() const { return FColor_Icon; }
  void Set_Color_Icon(TColor Value) { Store_Repaint(FColor_Icon, Value); }
  TColor Color_BorderTL() const { return FColor_BorderTL; }
  void Set_Color_BorderTL(TColor Value) { Store_Repaint(FColor_BorderTL, Value); }
  TColor Color_BorderBR() const { return FColor_BorderBR; }
  void Set_Color_BorderBR(TColor Value) { Store_Repaint(FColor_BorderBR, Value); }
  TColor Color_Ground() const { return FColor_Ground; }
  void Set_Color_Ground(TColor Value) { Store_Repaint(FColor_Ground, Value); }
  TColor Color_Panel_On() const { return FColor_Panel_On; }
  void Set_Color_Panel_On(TColor Value) { Store_Repaint(FColor_Panel_On, Value); }
  TColor Color_Panel_Off() const { return FColor_Panel_Off; }
  void Set_Color_Panel_Off(TColor Value) { Store_Repaint(FColor_Panel_Off, Value); }
  TColor Color_Cadre() const { return FColor_Cadre; }
  void Set_Color_Cadre(TColor Value) { Store_Repaint(FColor_Cadre, Value); }
  bool Cadre_Visible() const { return FCadre_Visible; }
  // Also places the close icon clear of the frame.
  void Set_Cadre_Visible(bool Value);
  int Cadre_Width() const { return FCadre_Width; }
  void Set_Cadre_Width(int Value) { Store_Repaint(FCadre_Width, Value); }
  bool Icon_Visible() const { return FIcon_Visible; }
  void Set_Icon_Visible(bool Value) { Store_Repaint(FIcon_Visible, Value); }
  TState Panel_State() const { return FPanel_State; }
  void Set_Panel_State(TState Value) { Store_Repaint(FPanel_State, Value); }
  // The font object given becomes the caption font; the caller keeps it alive.
  TFont* Caption_Font() const { return FCaption_Font; }
  void Set_Caption_Font(TFont* Value);
  const std::string& Caption() const { return FCaption; }
  void Set_Caption(const std::string& Value) { Store_Repaint(FCaption, Value); }
  bool Sizeable() const { return FSizeable; }
  void Set_Sizeable(bool Value) { Store_Repaint(FSizeable, Value); }
  bool Movable() const { return FMovable; }
  // Setting false also stops the four-way cursor.
  void Set_Movable(bool Value);
  bool Centered() const { return FCentered; }
  // Setting true also makes the panel unmovable by the mouse.
  void Set_Centered(bool Value);
  bool Rounded() const { return FRounded; }
  void Set_Rounded(bool Value) { Store_Repaint(FRounded, Value); }
  int NbPixRounded() const { return FNbPixRounded; }
  void Set_NbPixRounded(int Value) { Store_Repaint(FNbPixRounded, Value); }
  bool Force_Panel_Move() const { return FForce_Panel_Move; }
  // True makes the panel follow the mouse from where the cursor is now, with no button held.
  void Set_Force_Panel_Move(bool Value);
  bool Allow_MC_Change() const { return FAllow_MC_Change; }
  void Set_Allow_MC_Change(bool Value) { Store_Repaint(FAllow_MC_Change, Value); }

  const TNotifyEvent& OnResize_Panel() const { return FOnResize_Panel; }
  void Set_OnResize_Panel(TNotifyEvent Value) { FOnResize_Panel = std::move(Value); }
  const TNotifyEvent& OnHide_Panel() const { return FOnHide_Panel; }
  void Set_OnHide_Panel(TNotifyEvent Value) { FOnHide_Panel = std::move(Value); }
  const TNotifyEvent& OnRightClick() const { return FOnRightClick; }
  void Set_OnRightClick(TNotifyEvent Value) { FOnRightClick = std::move(Value); }
  const TNotifyEvent& OnMouseEnter() const { return FOnMouseEnter; }
  void Set_OnMouseEnter(TNotifyEvent Value) { FOnMouseEnter = std::move(Value); }
  const TNotifyEvent& OnMouseLeave() const { return FOnMouseLeave; }
  void Set_OnMouseLeave(TNotifyEvent Value) { FOnMouseLeave = std::move(Value); }

  // The mouse operation in progress: 0 none, 1..8 resizing by an edge or corner, 9 moving.
  int32_t Panel_Action() const { return FPanel_Action; }
  bool Mouse_Over_Pnl() const { return FMouse_Over_Pnl; }

  // Fills with the canvas brush, right column and bottom row excluded, and cuts the top-left
  // corner in Color_Ground.
  void FillRoundedRect(int x1, int y1, int x2, int y2);
  // True when the screen cursor lies within the panel's screen rectangle.
  bool Cursor_Inside_Pnl();

  void Click() override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseMove(TShiftState Shift, int X, int Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;

  // Raises OnResize_Panel.
  virtual void Resize_Panel();
  // Hides the panel, ends any mouse operation and raises OnHide_Panel.
  virtual void Hide_Panel();

  // The platform's enter and leave notifications (the control base's MouseEnter/MouseLeave).
  virtual void CMMouseEnter();
  virtual void CMMouseLeave();
  // The one-shot leave notification asked for by SendMessageMouseLeave.
  virtual void PeekMessageMouseLeave();
  void SendMessageMouseLeave();

  void MouseEnter() override { CMMouseEnter(); }
  void MouseLeave() override { CMMouseLeave(); }
  void Mouse_Leave_Message() override { PeekMessageMouseLeave(); }

protected:
  void Paint() override;
  // A centred panel takes its place before anything of it is drawn: when it is about to show,
  // when its own size changes and when its parent's does.
  bool event(QEvent* Event) override;
  bool eventFilter(QObject* Watched, QEvent* Event) override;

  TColor FColor_Icon = 7358528;
  TColor FColor_BorderTL = 8217936;
  TColor FColor_BorderBR = clWhite;
  TColor FColor_Ground = 7358528;
  TColor FColor_Panel_On = 2107456;
  TColor FColor_Panel_Off = 7358528;
  TColor FColor_Cadre = clWhite;
  bool FCadre_Visible = false;
  int32_t FCadre_Width = 2;
  bool FIcon_Visible = true;
  bool FMouse_Over_Pnl = false;
  TState FPanel_State = Off;
  int32_t FPanel_Action = 0;
  // The panel's own font; Caption_Font may point elsewhere later.
  std::unique_ptr<TFont> FOwn_Caption_Font = std::make_unique<TFont>();
  TFont* FCaption_Font = FOwn_Caption_Font.get();
  std::string FCaption;
  bool FSizeable = false;
  bool FMovable = false;
  bool FCentered = false;
  bool FRounded = true;
  int32_t FNbPixRounded = 4;
  bool FForce_Panel_Move = false;
  bool FAllow_MC_Change = true;
  TNotifyEvent FOnResize_Panel;
  TNotifyEvent FOnHide_Panel;
  TNotifyEvent FOnRightClick;
  TNotifyEvent FOnMouseEnter;
  TNotifyEvent FOnMouseLeave;
  int32_t Xorg = 0;
  int32_t Yorg = 0;
  int32_t Iy = 0;
  bool Curcor_On_Icon = false;
  int32_t Icmx = 5;
  int32_t Icmy = 5;
  int32_t TLO = 0;
  int32_t BRO = 0;

private:
  void Center_In_Parent();
  // Draws the dashed outline shown while the panel is being moved or resized.
  void Paint_Outline();
  void Paint_Border();
  void Paint_Cadre();
  void Paint_Icon();
  // Resize rules by edge, applied to the current (enlarged) size.
  void Drag_Left_Edge(int X);
  void Drag_Right_Edge(int X);
  void Drag_Top_Edge(int Y);
  void Drag_Bottom_Edge(int Y);
  void Cursor_Feedback(int X, int Y);

  // The parent whose resizes a centred panel follows.
  QPointer<QWidget> FWatched_Parent;
};
