// The viewer as a person meets it: the built program started on an X server of the test's own
// (Xvfb), driven only by real input events (XTest) and looked at through the server's own
// pixels (XGetImage). Nothing here reaches into the program.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <sys/types.h>
#include <vector>

struct _XDisplay;

struct TX_Rect {
  int Left = 0, Top = 0, Width = 0, Height = 0;
  int Right() const { return Left + Width; }
  int Bottom() const { return Top + Height; }
  bool Contains(int X, int Y) const { return X >= Left && X < Right() && Y >= Top && Y < Bottom(); }
};

// A picture of the screen, pixels as 0xRRGGBB.
struct TX_Image {
  int Width = 0, Height = 0;
  std::vector<uint32_t> Pixels;

  uint32_t At(int X, int Y) const { return Pixels[size_t(Y) * size_t(Width) + size_t(X)]; }
  // How many pixels of Area hold Colour.
  int Count(const TX_Rect& Area, uint32_t Colour) const;
  // Pixels of Area that differ from Other's.
  int Differences(const TX_Image& Other, const TX_Rect& Area) const;
  // Pixels outside Area that differ from Other's.
  int Differences_Outside(const TX_Image& Other, const TX_Rect& Area) const;
  // The part of the picture inside Area.
  TX_Image Crop(const TX_Rect& Area) const;
  bool operator==(const TX_Image& Other) const = default;
};

enum class TX_Button { Left = 1, Middle = 2, Right = 3 };

class TX_Session {
public:
  // Starts an X server with one screen of the given size on a display nobody uses.
  explicit TX_Session(int Screen_Width = 1280, int Screen_Height = 1024);
  ~TX_Session();
  TX_Session(const TX_Session&) = delete;
  TX_Session& operator=(const TX_Session&) = delete;

  // The folder the program runs from (its configuration lies beside it), made for this session.
  const std::filesystem::path& Program_Folder() const { return FProgram_Folder; }
  // A folder for the test's own files.
  std::filesystem::path Work_Folder() const { return FWork_Folder; }

  // Starts a copy of the viewer in the program folder and waits until its window is up and
  // its first idle moment has passed (the screen stays still).
  void Start_Viewer(const std::vector<std::string>& Arguments = {});
  bool Viewer_Running();
  // Closes the window the way a window manager does, and waits for the program to end.
  // Returns its exit status, or -1 when it did not end in time.
  int Close_Viewer();
  // What the viewer wrote on its standard error.
  std::string Viewer_Errors() const;

  // The window's client area on the screen.
  TX_Rect Window_Rect();
  // Resizes or moves the window the way a window manager does when the user asks.
  void Resize_Window(int Client_Width, int Client_Height);

  // Input, in client coordinates of the viewer's window.
  void Move(int X, int Y);
  void Press(TX_Button Button = TX_Button::Left);
  void Release(TX_Button Button = TX_Button::Left);
  void Click(int X, int Y, TX_Button Button = TX_Button::Left);
  void Double_Click(int X, int Y);
  // A press at (X1, Y1), moves in steps to (X2, Y2), a release there.
  void Drag(int X1, int Y1, int X2, int Y2, TX_Button Button = TX_Button::Left);
  // Keys by their X names ("Return", "Escape", "2").
  void Key(const std::string& Name);
  void Type(const std::string& Text);

  // Waits until the screen stays the same for a moment, then returns it.
  TX_Image Settled_Screen();
  // The window's client area, after the screen settled.
  TX_Image Window_Picture();
  // Writes a picture as NAME.png into TARNEL_PNG_DIR, when that names a directory.
  static void Review(const TX_Image& Picture, const std::string& Name);

private:
  TX_Image Grab_Screen();
  unsigned long Find_Window(std::chrono::milliseconds Timeout);
  void Sync();
  void Stop_Viewer();

  _XDisplay* FDisplay = nullptr;
  pid_t FServer = -1;
  pid_t FViewer = -1;
  unsigned long FWindow = 0;
  std::filesystem::path FFolder;
  std::filesystem::path FProgram_Folder;
  std::filesystem::path FWork_Folder;
  std::string FDisplay_Name;
};

// Design colours of the viewer, as the screen shows them (0xRRGGBB).
constexpr uint32_t Rgb_Blue_Grey = 0x404870; // panels' ground
constexpr uint32_t Rgb_White = 0xFFFFFF;
constexpr uint32_t Rgb_Black = 0x000000;
constexpr uint32_t Rgb_Curve_I = 0x0000FF; // blue
constexpr uint32_t Rgb_Curve_Q = 0xFF0000; // red
constexpr uint32_t Rgb_Button = 0x606590;  // command buttons' body
