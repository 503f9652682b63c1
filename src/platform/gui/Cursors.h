// Cursor shapes of the controls, shown with Qt's nearest shapes.
#pragma once

#include <Qt>

enum TCursor {
  crDefault,
  crNone,
  crArrow,
  crCross,
  crIBeam,
  crSizeNESW,
  crSizeNS,
  crSizeNWSE,
  crSizeWE,
  crSizeAll,
  crUpArrow,
  crHourGlass,
  crNo,
  crHelp,
  crHandPoint,
};

Qt::CursorShape Cursor_Shape(TCursor Cursor);
