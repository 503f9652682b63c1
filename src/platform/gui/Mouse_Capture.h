// The platform's mouse capture. The control that takes a press gets every mouse event until the
// last button is up, wherever the pointer goes and whatever the control does in between: Qt
// drops its own grab of a press when the grabbing widget hides, even for a moment, so a
// captured control that shows again takes an explicit grab (TControl::showEvent).
#pragma once

class TControl;

// Control gets every mouse event from now on. A modal window releases the capture first.
void SetCapture(TControl* Control);
// The control that holds the capture; null when none does.
TControl* GetCapture();
void ReleaseCapture();
