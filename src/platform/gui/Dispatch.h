// The one point through which Qt calls into the program's code (paint, mouse, keys, idle,
// timers): an exception goes to Application->HandleException and never crosses Qt's event loop.
#pragma once

#include <exception>
#include <utility>

// Hands the exception to the application's handler (or standard error when there is none).
void Report_Exception(std::exception_ptr Error) noexcept;
// The same, later, from the event loop: for calls made while Qt is painting, where a modal
// message box must not open.
void Report_Exception_Later(std::exception_ptr Error) noexcept;

template <class F> void Dispatch(F&& Call) noexcept {
  try {
    std::forward<F>(Call)();
  } catch (...) {
    Report_Exception(std::current_exception());
  }
}

template <class F> void Dispatch_In_Paint(F&& Call) noexcept {
  try {
    std::forward<F>(Call)();
  } catch (...) {
    Report_Exception_Later(std::current_exception());
  }
}
