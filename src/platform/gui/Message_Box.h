// The modal message box with one OK button. Tests install a hook that answers it instead.
#pragma once

#include <functional>
#include <string>

using TMessage_Box_Hook = std::function<void(const std::string& Text)>;

// While a hook is installed no box opens: the hook receives the text and the box counts as
// answered. Returns the hook that was installed before; an empty hook restores the real box.
TMessage_Box_Hook Set_Message_Box_Hook(TMessage_Box_Hook Hook);

// Shows Text and returns when the user pressed OK.
void ShowMessage(const std::string& Text);
