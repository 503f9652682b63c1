#include "platform/gui/Cursors.h"

Qt::CursorShape Cursor_Shape(TCursor Cursor) {
  switch (Cursor) {
  case crDefault:
  case crArrow:
    return Qt::ArrowCursor;
  case crNone:
    return Qt::BlankCursor;
  case crCross:
    return Qt::CrossCursor;
  case crIBeam:
    return Qt::IBeamCursor;
  case crSizeNESW:
    return Qt::SizeBDiagCursor;
  case crSizeNS:
    return Qt::SizeVerCursor;
  case crSizeNWSE:
    return Qt::SizeFDiagCursor;
  case crSizeWE:
    return Qt::SizeHorCursor;
  case crSizeAll:
    return Qt::SizeAllCursor;
  case crUpArrow:
    return Qt::UpArrowCursor;
  case crHourGlass:
    return Qt::WaitCursor;
  case crNo:
    return Qt::ForbiddenCursor;
  case crHelp:
    return Qt::WhatsThisCursor;
  case crHandPoint:
    return Qt::PointingHandCursor;
  }
  return Qt::ArrowCursor;
}
