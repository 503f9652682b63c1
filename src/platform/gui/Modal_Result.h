// The answer a modal form ends with, and the hook through which tests answer modal forms.
#pragma once

#include <functional>

class TForm;

using TModalResult = int;
constexpr TModalResult mrNone = 0;
constexpr TModalResult mrOk = 1;
constexpr TModalResult mrCancel = 2;

// While a hook is installed, ShowModal does not wait for a person: it shows the form, lets the
// pending messages run, then calls the hook once, which drives the form (clicks its buttons,
// types, picks items) and normally ends it by setting a modal result. A form the hook leaves
// open is closed as by its close box. Returns the hook installed before; an empty hook
// restores the wait for the user.
using TModal_Form_Hook = std::function<void(TForm& Form)>;
TModal_Form_Hook Set_Modal_Form_Hook(TModal_Form_Hook Hook);
