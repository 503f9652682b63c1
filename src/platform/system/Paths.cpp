#include "Paths.h"
#include "System_State.h"

#include <climits>
#include <cstdlib>
#include <pwd.h>
#include <unistd.h>

char Path_Delim() {
  return '/';
}

std::string Extract_File_Drive(const std::string& Path) {
  if (!Path.empty() && Path[0] == Path_Delim())
    return std::string(1, Path_Delim());
  return {};
}

std::string Drive_Root(const std::string& Drive) {
  (void)Drive;
  return std::string(1, Path_Delim());
}

bool Is_Drive_Root(const std::string& Path) {
  return Path == std::string(1, Path_Delim());
}

std::string Include_Trailing_Path_Delimiter(const std::string& Path) {
  if (!Path.empty() && Path.back() == Path_Delim())
    return Path;
  return Path + Path_Delim();
}

std::string Exclude_Trailing_Path_Delimiter(const std::string& Path) {
  if (Path.size() > 1 && Path.back() == Path_Delim() && !Is_Drive_Root(Path))
    return Path.substr(0, Path.size() - 1);
  return Path;
}

std::string Extract_File_Path(const std::string& Path) {
  auto Pos = Path.find_last_of(Path_Delim());
  return Pos == std::string::npos ? std::string() : Path.substr(0, Pos + 1);
}

std::string Extract_File_Name(const std::string& Path) {
  auto Pos = Path.find_last_of(Path_Delim());
  return Pos == std::string::npos ? Path : Path.substr(Pos + 1);
}

std::string Extract_File_Ext(const std::string& Path) {
  auto Dot = Path.find_last_of('.');
  auto Delim = Path.find_last_of(Path_Delim());
  if (Dot == std::string::npos || (Delim != std::string::npos && Dot < Delim))
    return {};
  return Path.substr(Dot);
}

std::string Change_File_Ext(const std::string& Path, const std::string& Ext) {
  std::string Old = Extract_File_Ext(Path);
  return Path.substr(0, Path.size() - Old.size()) + Ext;
}

void Set_Program_Directory(const std::string& Directory) {
  System_State.Program_Directory_Set =
      Directory.empty() ? Directory : Include_Trailing_Path_Delimiter(Directory);
}

std::string Program_Directory() {
  if (!System_State.Program_Directory_Set.empty())
    return System_State.Program_Directory_Set;
  char Buf[PATH_MAX];
  ssize_t N = ::readlink("/proc/self/exe", Buf, sizeof(Buf) - 1);
  if (N <= 0)
    return Include_Trailing_Path_Delimiter(".");
  return Extract_File_Path(std::string(Buf, size_t(N)));
}

std::string User_Config_Directory() {
  const char* Config = std::getenv("XDG_CONFIG_HOME");
  if (Config != nullptr && Config[0] == Path_Delim())
    return Include_Trailing_Path_Delimiter(Config) + "tarnel" + Path_Delim();
  const char* Home = std::getenv("HOME");
  if (Home != nullptr && Home[0] == Path_Delim())
    return Include_Trailing_Path_Delimiter(Home) + ".config" + Path_Delim() + "tarnel" +
           Path_Delim();
  return {};
}

std::string User_Home_Directory() {
  const char* Home = std::getenv("HOME");
  if (Home != nullptr && Home[0] == Path_Delim())
    return Home;
  const passwd* Entry = ::getpwuid(::getuid());
  if (Entry != nullptr && Entry->pw_dir != nullptr && Entry->pw_dir[0] == Path_Delim())
    return Entry->pw_dir;
  return {};
}

bool Directory_Writable(const std::string& Directory) {
  return !Directory.empty() && ::access(Directory.c_str(), W_OK | X_OK) == 0;
}
