// How many files the test process has open, to prove that a routine closed what it opened.
#pragma once

#include <dirent.h>

inline int Open_Fd_Count() {
  int N = 0;
  if (DIR* D = ::opendir("/proc/self/fd")) {
    while (::readdir(D) != nullptr)
      ++N;
    ::closedir(D);
  }
  return N;
}
