// Keeps the user's mouse and keyboard to one part of the window while the program works without
// returning to its loop (a long load that processes its events between steps): painting, the
// window manager's moves and everything the program itself does go on.
#pragma once

#include <functional>
#include <memory>

class TControl;

class TInput_Lock {
public:
  // Only Allowed and its children get the mouse and the keyboard; Escape pressed anywhere
  // calls On_Escape instead.
  TInput_Lock(TControl* Allowed, std::function<void()> On_Escape);
  ~TInput_Lock();
  TInput_Lock(const TInput_Lock&) = delete;
  TInput_Lock& operator=(const TInput_Lock&) = delete;

private:
  class TFilter;
  std::unique_ptr<TFilter> FFilter;
};
