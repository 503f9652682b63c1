// Puts the window where the configuration says, made usable on this desktop.
#pragma once

#include "data/File_Uti_Cfg.h"

class TForm;

// Top, left, client width and client height, in that order. A place that would leave the window
// off every screen brings it back onto the primary screen; the client size is kept within
// sensible bounds. The stored configuration itself is left as it is.
void Place_Window(TForm* Form, const TWindow_Place& Place);
