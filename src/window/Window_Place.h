// Puts the window where the configuration says, made usable on this desktop.
#pragma once

#include "data/File_Uti_Cfg.h"

class TForm;

// Top, left, client width and client height, in that order, brought within the available area
// of the screen the stored place lies on (the primary screen when it lies on none): never larger
// than that area, never smaller than Min_Client_Width × Min_Client_Height (nor outside
// 320–8192 × 400–8192). The stored configuration itself is left as it is.
void Place_Window(TForm* Form, const TWindow_Place& Place, int Min_Client_Width,
                  int Min_Client_Height);
