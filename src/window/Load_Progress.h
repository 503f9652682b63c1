// A long load watched in the window: past about a third of a second the load panel shows the
// file's name, a bar and how much is read; the window repaints and can be moved meanwhile, and
// "Cancel" or Escape stops the load. Nothing else takes input until the load ends.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

// What the panel says of the work it watches: its title, and how much of it is done.
struct TWatch_Texts {
  std::string Title;
  std::function<std::string(int64_t Done, int64_t Total)> Amount;
};

class TLoad_Watch {
public:
  // Watches the loads of Read_File from now on, for the file File_Name.
  explicit TLoad_Watch(const std::string& File_Name);
  // Watches another long work on the file File_Name, which tells how far it is through Progress.
  TLoad_Watch(const std::string& File_Name, TWatch_Texts Texts);
  // Shows the panel once the work has run long enough, lets the window answer; false once the
  // user asked to stop.
  bool Progress(int64_t Done, int64_t Total);
  // The panel goes, the watch ends.
  ~TLoad_Watch();
  TLoad_Watch(const TLoad_Watch&) = delete;
  TLoad_Watch& operator=(const TLoad_Watch&) = delete;

private:
  struct TState;
  std::unique_ptr<TState> FState;
};

// True while a load is watched.
bool A_Load_Runs();
// Asks the load under way to stop (the panel's "Cancel", Escape, the window closing).
void Stop_Load();
