// The operating system's cursor calls, over Qt. Positions are in screen coordinates.
//
// Qt cannot confine the system cursor, so this layer keeps the clip rectangle itself: while one
// is set, every mouse position handed to a control's hooks is clamped into it and the cursor is
// moved back inside. The layer also keeps its own cursor position, updated by every mouse event
// it sees and by SetCursorPos, so that it does not depend on what the windowing system reports.
#pragma once

#include "platform/gui/Types.h"

class TControl;

// A control that wants the one-shot leave notification of TrackMouseEvent derives from this.
class TMouse_Leave_Target {
public:
  // The cursor left the tracked control's window, or went onto one of its child controls.
  virtual void Mouse_Leave_Message() = 0;

protected:
  ~TMouse_Leave_Target() = default;
};

bool GetCursorPos(TPoint& Point);
// Moves the cursor; inside the clip rectangle when one is set.
bool SetCursorPos(int X, int Y);
// The control's rectangle on the screen (Right and Bottom just outside it).
bool GetWindowRect(const TControl* Control, TRect& Rect);
// Asks for one leave notification when the cursor leaves Control's window (including onto a
// child control). The control receives it through TMouse_Leave_Target; a control that is not one
// is not tracked and the call fails.
bool TrackMouseEvent(TControl* Control);
// Confines the cursor to Rect (Right and Bottom just outside); null releases it.
bool ClipCursor(const TRect* Rect);
// The confinement in force: the whole screen when there is none.
bool GetClipCursor(TRect& Rect);

// For the control base: records the position of a mouse event (in Control's client
// coordinates) as the cursor's, and returns it clamped into the clip rectangle.
TPoint Seen_Mouse_Position(TControl& Control, TPoint Client);
