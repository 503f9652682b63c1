// What only the window system knows for sure about a top-level window.
#pragma once

#include <optional>

class QWidget;
struct TPoint;

// The corner of Form's client area on the screen, asked of the X server: a window manager may
// have moved the window a moment ago and not told the program yet. Nothing on a window system
// that cannot be asked (offscreen, Wayland) or for a window not made yet.
std::optional<TPoint> Client_Corner_On_Screen(const QWidget& Form);
