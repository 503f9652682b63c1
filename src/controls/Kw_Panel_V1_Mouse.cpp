/*
 * Turns presses, moves and releases into operations on the panel. A press picks FPanel_Action from
 * where it lands, moves act according to that value, and the release ends the operation. While
 * resizing, the control is larger by Marge on each side, so the drag helpers calculate in enlarged
 * coordinates and MouseUp takes the margin off again. With no operation running, a move only picks
 * the cursor shape and records whether the close icon is under it, which the next press relies on.
 */
#include "controls/Kw_Panel_V1.h"

void TKw_Panel_V1::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TCustomControl::MouseDown(Button, Shift, X, Y);
  if (Button == mbRight) {
    if (!FForce_Panel_Move && FOnRightClick)
      FOnRightClick(this);
    return;
  }
  if (FForce_Panel_Move) {
    // Ends the forced move at this press's release.
    FForce_Panel_Move = false;
    return;
  }
  if (Curcor_On_Icon) {
    Hide_Panel();
    return;
  }
  if (FSizeable) {
    int W = Width();
    int H = Height();
    TPoint Cursor;
    GetCursorPos(Cursor);
    TPoint Panel = ClientToScreen(Point(0, 0));
    // The cursor goes onto the grabbed edge or corner; a corner overrides its edges.
    bool Left_Zone = X < Marge;
    // For a width of 100 this is columns 90 to 99, ten columns like the left zone's 0 to 9.
    bool Right_Zone = X > W - Marge - 1;
    bool Top_Zone = Y < Marge;
    bool Bottom_Zone = Y > H - Marge - 1;
    if (Left_Zone) {
      FPanel_Action = 1;
      // Once the control has grown, this screen position is column Marge, for which Drag_Left_Edge
      // calculates a shift of 0. The edge therefore does not jump when the drag begins.
      SetCursorPos(Panel.X, Cursor.Y);
    }
    if (Right_Zone) {
      FPanel_Action = 2;
      SetCursorPos(Panel.X + W - 1, Cursor.Y);
    }
    if (Top_Zone) {
      FPanel_Action = 3;
      SetCursorPos(Cursor.X, Panel.Y);
    }
    if (Bottom_Zone) {
      FPanel_Action = 4;
      SetCursorPos(Cursor.X, Panel.Y + H - 1);
    }
    if (Left_Zone && Top_Zone) {
      FPanel_Action = 5;
      SetCursorPos(Panel.X, Panel.Y);
    }
    if (Left_Zone && Bottom_Zone) {
      FPanel_Action = 6;
      SetCursorPos(Panel.X, Panel.Y + H - 1);
    }
    if (Right_Zone && Top_Zone) {
      FPanel_Action = 7;
      SetCursorPos(Panel.X + W - 1, Panel.Y);
    }
    if (Right_Zone && Bottom_Zone) {
      FPanel_Action = 8;
      SetCursorPos(Panel.X + W - 1, Panel.Y + H - 1);
    }
    if (FPanel_Action >= 1 && FPanel_Action <= 8) {
      // The dashed outline, drawn Marge inside, then stands exactly where the panel was.
      SetBounds(Left() - Marge, Top() - Marge, W + 2 * Marge, H + 2 * Marge);
      return;
    }
  }
  // A sizeable panel gets here too when the press misses the grip zones, so its middle moves it
  // while its edges resize it.
  if (Button == mbLeft && FMovable) {
    FPanel_Action = 9;
    Xorg = X;
    Yorg = Y;
  }
}

void TKw_Panel_V1::Drag_Left_Edge(int X) {
  int W = Width();
  // Left and width change by opposite amounts, which holds the right edge still: at X = 13 the
  // panel starts 3 further right and is 3 narrower. The test keeps at least 31 enlarged columns,
  // 11 after the release.
  if (W - X > 2 * Marge)
    SetBounds(Left() + (X - Marge), Top(), W - (X - Marge), Height());
}

void TKw_Panel_V1::Drag_Right_Edge(int X) {
  // A panel 100 wide is 120 while enlarged, with the grabbed column at 109. A move there gives
  // 119, and the release makes it 119 - 20 + 1 = 100 again.
  if (X > 2 * Marge)
    Set_Width(X + Marge);
}

void TKw_Panel_V1::Drag_Top_Edge(int Y) {
  int H = Height();
  if (H - Y > 2 * Marge)
    SetBounds(Left(), Top() + (Y - Marge), Width(), H - (Y - Marge));
}

void TKw_Panel_V1::Drag_Bottom_Edge(int Y) {
  if (Y > Marge)
    Set_Height(Y + Marge);
}

void TKw_Panel_V1::MouseMove(TShiftState Shift, int X, int Y) {
  Curcor_On_Icon = false;
  TCustomControl::MouseMove(Shift, X, Y);
  switch (FPanel_Action) {
  case 0: {
    int W = Width();
    // Iy comes from the last full paint and puts the icon below the caption strip. For a width of
    // 100 and an offset of 5, columns 81 to 94 count as the icon.
    bool On_Icon =
        FIcon_Visible && W - Icmx - Ics < X && X < W - Icmx && Iy + Icmy < Y && Y < Iy + Icmy + Ics;
    if (On_Icon) {
      Set_Cursor(crArrow);
      Curcor_On_Icon = true;
      return;
    }
    Cursor_Feedback(X, Y);
    break;
  }
  case 1:
    Drag_Left_Edge(X);
    break;
  case 2:
    Drag_Right_Edge(X);
    break;
  case 3:
    Drag_Top_Edge(Y);
    break;
  case 4:
    Drag_Bottom_Edge(Y);
    break;
  case 5:
    // Each helper reads the bounds afresh, so the second one builds on what the first has set.
    Drag_Left_Edge(X);
    Drag_Top_Edge(Y);
    break;
  case 6:
    Drag_Left_Edge(X);
    Drag_Bottom_Edge(Y);
    break;
  case 7:
    Drag_Right_Edge(X);
    Drag_Top_Edge(Y);
    break;
  case 8:
    Drag_Right_Edge(X);
    Drag_Bottom_Edge(Y);
    break;
  case 9:
    Set_Cursor(crSizeAll);
    // X and Y are relative to the panel, so after the move the cursor is back over the grab point
    // and Xorg and Yorg stay valid. Grabbed at 20 and now at 23, the panel moves 3 to the right.
    SetBounds(Left() + X - Xorg, Top() + Y - Yorg, Width(), Height());
    break;
  default:
    break;
  }
  if (FPanel_Action != 0)
    Repaint();
  SendMessageMouseLeave();
  if (!FMouse_Over_Pnl) {
    FMouse_Over_Pnl = true;
    if (FOnMouseEnter)
      FOnMouseEnter(this);
  }
}

void TKw_Panel_V1::Cursor_Feedback(int X, int Y) {
  // Later tests override earlier ones, so corners win over edges. The zones must match those in
  // MouseDown, or the shape would promise a different operation from the one a press starts.
  TCursor Shape = FAllow_MC_Change ? crSizeAll : crArrow;
  if (FSizeable) {
    int W = Width();
    int H = Height();
    bool Left_Zone = X < Marge;
    bool Right_Zone = X > W - Marge - 1;
    bool Top_Zone = Y < Marge;
    bool Bottom_Zone = Y > H - Marge - 1;
    if (Left_Zone || Right_Zone)
      Shape = crSizeWE;
    if (Bottom_Zone || Top_Zone)
      Shape = crSizeNS;
    if ((Left_Zone && Top_Zone) || (Right_Zone && Bottom_Zone))
      Shape = crSizeNWSE;
    if ((Left_Zone && Bottom_Zone) || (Right_Zone && Top_Zone))
      Shape = crSizeNESW;
  }
  Set_Cursor(Shape);
}

void TKw_Panel_V1::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TCustomControl::MouseUp(Button, Shift, X, Y);
  bool Generate_Resize_Event = false;
  int Action = FPanel_Action;
  if (Action >= 1 && Action <= 8) {
    // FPanel_Action is still set here, so Center_In_Parent ignores resize events caused by these
    // corrections.
    SetBounds(Left() + Marge, Top() + Marge, Width() - 2 * Marge, Height() - 2 * Marge);
    Generate_Resize_Event = FSizeable;
  }
  // The grab put the cursor on the last column or row: the edge comes back under it.
  if (Action == 2 || Action == 7 || Action == 8)
    Set_Width(Width() + 1);
  if (Action == 4 || Action == 6 || Action == 8)
    Set_Height(Height() + 1);
  FPanel_Action = 0;
  Set_Cursor(crArrow);
  Repaint();
  // Raised last, so the handler finds the final size and no operation in progress.
  if (Generate_Resize_Event)
    Resize_Panel();
}
