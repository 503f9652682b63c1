// Runs a shell command as a user would and keeps its exit status and standard output.
#pragma once

#include <array>
#include <cstdio>
#include <string>
#include <sys/wait.h>

struct TCommand_Result {
  int Status = -1; // -1 when the command could not start or did not exit by itself
  std::string Out;
};

inline TCommand_Result Run_Command(const std::string& Command) {
  TCommand_Result R;
  FILE* P = ::popen(Command.c_str(), "r");
  if (P == nullptr)
    return R;
  std::array<char, 4096> Buf{};
  size_t N;
  while ((N = std::fread(Buf.data(), 1, Buf.size(), P)) > 0)
    R.Out.append(Buf.data(), N);
  const int W = ::pclose(P);
  R.Status = WIFEXITED(W) ? WEXITSTATUS(W) : -1;
  return R;
}
