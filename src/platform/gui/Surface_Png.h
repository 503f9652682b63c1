// Pictures of what is painted, for tests and for people to look at.
#pragma once

#include <QWidget>
#include <string>

class TControl;

// The control's retained surface; false when it has none or the file cannot be written.
bool Save_Surface_Png(const TControl* Control, const std::string& Path);
// A window or control as it shows on screen, children included.
bool Save_Window_Png(QWidget* Widget, const std::string& Path);
