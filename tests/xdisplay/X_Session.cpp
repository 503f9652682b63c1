#include "X_Session.h"

#include <QImage>
#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <cctype>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <poll.h>
#include <stdexcept>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

// Time for the program to take an event in before the next one comes, as a hand would leave.
constexpr auto Input_Pause = 40ms;
// The screen counts as settled when it stayed the same over this long.
constexpr auto Still_For = 250ms;
constexpr auto Settle_Limit = 10s;

[[noreturn]] void Fail(const std::string& What) {
  throw std::runtime_error("X session: " + What);
}

bool Wait_For_Exit(pid_t Pid, std::chrono::milliseconds Timeout, int* Exit_Status = nullptr) {
  const auto End = std::chrono::steady_clock::now() + Timeout;
  while (std::chrono::steady_clock::now() < End) {
    int S = 0;
    pid_t R = ::waitpid(Pid, &S, WNOHANG);
    if (R == Pid) {
      if (Exit_Status)
        *Exit_Status = WIFEXITED(S) ? WEXITSTATUS(S) : 128 + WTERMSIG(S);
      return true;
    }
    if (R < 0)
      return true;
    std::this_thread::sleep_for(20ms);
  }
  return false;
}

void Stop_Process(pid_t& Pid) {
  if (Pid <= 0)
    return;
  ::kill(Pid, SIGTERM);
  if (!Wait_For_Exit(Pid, 3000ms)) {
    ::kill(Pid, SIGKILL);
    Wait_For_Exit(Pid, 3000ms);
  }
  Pid = -1;
}

int Server_Error_Handler(Display*, XErrorEvent*) {
  // A window that went away between two requests is no fault of the test.
  return 0;
}

} // namespace

// Pictures ------------------------------------------------------------------------------------

int TX_Image::Count(const TX_Rect& Area, uint32_t Colour) const {
  int N = 0;
  for (int Y = std::max(Area.Top, 0); Y < std::min(Area.Bottom(), Height); ++Y)
    for (int X = std::max(Area.Left, 0); X < std::min(Area.Right(), Width); ++X)
      N += At(X, Y) == Colour;
  return N;
}

int TX_Image::Differences(const TX_Image& Other, const TX_Rect& Area) const {
  int N = 0;
  for (int Y = std::max(Area.Top, 0); Y < std::min(Area.Bottom(), Height); ++Y)
    for (int X = std::max(Area.Left, 0); X < std::min(Area.Right(), Width); ++X)
      N += At(X, Y) != Other.At(X, Y);
  return N;
}

int TX_Image::Differences_Outside(const TX_Image& Other, const TX_Rect& Area) const {
  return Differences(Other, {0, 0, Width, Height}) - Differences(Other, Area);
}

TX_Image TX_Image::Crop(const TX_Rect& Area) const {
  TX_Image Part;
  Part.Width = Area.Width;
  Part.Height = Area.Height;
  Part.Pixels.resize(size_t(Area.Width) * size_t(Area.Height));
  for (int Y = 0; Y < Area.Height; ++Y)
    for (int X = 0; X < Area.Width; ++X)
      Part.Pixels[size_t(Y) * size_t(Area.Width) + size_t(X)] = At(Area.Left + X, Area.Top + Y);
  return Part;
}

// Server --------------------------------------------------------------------------------------

TX_Session::TX_Session(int Screen_Width, int Screen_Height) {
  char Pattern[] = "/tmp/tarnel-x-XXXXXX";
  if (!::mkdtemp(Pattern))
    Fail("cannot make a folder in /tmp");
  FFolder = Pattern;
  FProgram_Folder = FFolder / "prog";
  FWork_Folder = FFolder / "work";
  fs::create_directories(FProgram_Folder);
  fs::create_directories(FWork_Folder);
  fs::create_directories(FFolder / "runtime");
  fs::permissions(FFolder / "runtime", fs::perms::owner_all, fs::perm_options::replace);

  int Pipe[2];
  if (::pipe(Pipe) != 0)
    Fail("no pipe");
  FServer = ::fork();
  if (FServer == 0) {
    ::close(Pipe[0]);
    int Log = ::open((FFolder / "xvfb.log").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ::dup2(Log, 1);
    ::dup2(Log, 2);
    const std::string Fd = std::to_string(Pipe[1]);
    const std::string Screen_Size =
        std::to_string(Screen_Width) + "x" + std::to_string(Screen_Height) + "x24";
    ::execlp("Xvfb", "Xvfb", "-displayfd", Fd.c_str(), "-screen", "0", Screen_Size.c_str(),
             "-nolisten", "tcp", "-noreset", static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::close(Pipe[1]);
  // The server writes the number of the display it took once it listens.
  std::string Number;
  pollfd Wait{Pipe[0], POLLIN, 0};
  const auto End = std::chrono::steady_clock::now() + 15s;
  while (std::chrono::steady_clock::now() < End) {
    if (::poll(&Wait, 1, 200) <= 0)
      continue;
    char C = 0;
    if (::read(Pipe[0], &C, 1) != 1)
      break;
    if (C == '\n')
      break;
    Number += C;
  }
  ::close(Pipe[0]);
  if (Number.empty())
    Fail("Xvfb did not start (is it installed?)");
  FDisplay_Name = ":" + Number;
  XSetErrorHandler(Server_Error_Handler);
  FDisplay = XOpenDisplay(FDisplay_Name.c_str());
  if (!FDisplay)
    Fail("cannot open display " + FDisplay_Name);
  int Event_Base, Error_Base, Major, Minor;
  if (!XTestQueryExtension(FDisplay, &Event_Base, &Error_Base, &Major, &Minor))
    Fail("the X server has no XTest");
}

TX_Session::~TX_Session() {
  Stop_Viewer();
  if (FDisplay)
    XCloseDisplay(FDisplay);
  Stop_Process(FServer);
  std::error_code Ignored;
  fs::remove_all(FFolder, Ignored);
}

void TX_Session::Sync() {
  XSync(FDisplay, False);
}

// The program ---------------------------------------------------------------------------------

void TX_Session::Start_Viewer(const std::vector<std::string>& Arguments) {
  Stop_Viewer();
  const fs::path Program = FProgram_Folder / "tarnel";
  fs::copy_file(TARNEL_EXE, Program, fs::copy_options::overwrite_existing);
  FViewer = ::fork();
  if (FViewer == 0) {
    ::chdir(FWork_Folder.c_str());
    int Log = ::open((FFolder / "viewer.log").c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    ::dup2(Log, 1);
    ::dup2(Log, 2);
    ::setenv("DISPLAY", FDisplay_Name.c_str(), 1);
    ::unsetenv("QT_QPA_PLATFORM");
    ::unsetenv("WAYLAND_DISPLAY");
    const std::string Runtime = (FFolder / "runtime").string();
    for (const char* Name :
         {"XDG_RUNTIME_DIR", "XDG_CACHE_HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "HOME"})
      ::setenv(Name, Runtime.c_str(), 1);
    std::vector<std::string> All{Program.string()};
    All.insert(All.end(), Arguments.begin(), Arguments.end());
    std::vector<char*> Argv;
    for (auto& A : All)
      Argv.push_back(A.data());
    Argv.push_back(nullptr);
    ::execv(Argv[0], Argv.data());
    ::_exit(127);
  }
  FWindow = Find_Window(15s);
  if (FWindow == 0)
    Fail("the viewer's window did not appear; it said: " + Viewer_Errors());
  Settled_Screen();
}

bool TX_Session::Viewer_Running() {
  if (FViewer <= 0)
    return false;
  int Wait_Status = 0;
  if (::waitpid(FViewer, &Wait_Status, WNOHANG) == FViewer) {
    FViewer = -1;
    return false;
  }
  return true;
}

void TX_Session::Stop_Viewer() {
  Stop_Process(FViewer);
  FWindow = 0;
}

int TX_Session::Close_Viewer() {
  if (FViewer <= 0)
    return -1;
  XEvent Event{};
  Event.xclient.type = ClientMessage;
  Event.xclient.window = FWindow;
  Event.xclient.message_type = XInternAtom(FDisplay, "WM_PROTOCOLS", False);
  Event.xclient.format = 32;
  Event.xclient.data.l[0] = long(XInternAtom(FDisplay, "WM_DELETE_WINDOW", False));
  Event.xclient.data.l[1] = CurrentTime;
  XSendEvent(FDisplay, FWindow, False, NoEventMask, &Event);
  Sync();
  int Exit_Status = -1;
  if (!Wait_For_Exit(FViewer, 10000ms, &Exit_Status))
    return -1;
  FViewer = -1;
  FWindow = 0;
  return Exit_Status;
}

std::string TX_Session::Viewer_Errors() const {
  std::ifstream Log(FFolder / "viewer.log");
  return std::string(std::istreambuf_iterator<char>(Log), {});
}

unsigned long TX_Session::Find_Window(std::chrono::milliseconds Timeout) {
  const auto End = std::chrono::steady_clock::now() + Timeout;
  while (std::chrono::steady_clock::now() < End) {
    Window Root_Return, Parent_Return;
    Window* Children = nullptr;
    unsigned Count = 0;
    Window Found = 0;
    if (XQueryTree(FDisplay, DefaultRootWindow(FDisplay), &Root_Return, &Parent_Return, &Children,
                   &Count)) {
      for (unsigned I = 0; I < Count && !Found; ++I) {
        char* Name = nullptr;
        XWindowAttributes Attributes{};
        if (XFetchName(FDisplay, Children[I], &Name) && Name) {
          if (std::string(Name) == "RQMView" &&
              XGetWindowAttributes(FDisplay, Children[I], &Attributes) &&
              Attributes.map_state == IsViewable)
            Found = Children[I];
          XFree(Name);
        }
      }
      if (Children)
        XFree(Children);
    }
    if (Found)
      return Found;
    if (!Viewer_Running())
      return 0;
    std::this_thread::sleep_for(50ms);
  }
  return 0;
}

TX_Rect TX_Session::Window_Rect() {
  XWindowAttributes Attributes{};
  if (!FWindow || !XGetWindowAttributes(FDisplay, FWindow, &Attributes))
    Fail("the viewer has no window");
  int X = 0, Y = 0;
  Window Child;
  XTranslateCoordinates(FDisplay, FWindow, DefaultRootWindow(FDisplay), 0, 0, &X, &Y, &Child);
  return {X, Y, Attributes.width, Attributes.height};
}

void TX_Session::Resize_Window(int Client_Width, int Client_Height) {
  XResizeWindow(FDisplay, FWindow, unsigned(Client_Width), unsigned(Client_Height));
  Sync();
  std::this_thread::sleep_for(Input_Pause);
  Settled_Screen();
}

// Input ---------------------------------------------------------------------------------------

void TX_Session::Move(int X, int Y) {
  const TX_Rect W = Window_Rect();
  XTestFakeMotionEvent(FDisplay, -1, W.Left + X, W.Top + Y, CurrentTime);
  Sync();
  std::this_thread::sleep_for(Input_Pause);
}

void TX_Session::Press(TX_Button Button) {
  XTestFakeButtonEvent(FDisplay, unsigned(Button), True, CurrentTime);
  Sync();
  std::this_thread::sleep_for(Input_Pause);
}

void TX_Session::Release(TX_Button Button) {
  XTestFakeButtonEvent(FDisplay, unsigned(Button), False, CurrentTime);
  Sync();
  std::this_thread::sleep_for(Input_Pause);
}

void TX_Session::Click(int X, int Y, TX_Button Button) {
  Move(X, Y);
  Press(Button);
  Release(Button);
}

void TX_Session::Double_Click(int X, int Y) {
  Move(X, Y);
  for (int I = 0; I < 2; ++I) {
    XTestFakeButtonEvent(FDisplay, 1, True, CurrentTime);
    Sync();
    std::this_thread::sleep_for(20ms);
    XTestFakeButtonEvent(FDisplay, 1, False, CurrentTime);
    Sync();
    std::this_thread::sleep_for(20ms);
  }
  std::this_thread::sleep_for(Input_Pause);
}

void TX_Session::Drag(int X1, int Y1, int X2, int Y2, TX_Button Button) {
  Move(X1, Y1);
  Press(Button);
  constexpr int Steps = 8;
  for (int I = 1; I <= Steps; ++I)
    Move(X1 + (X2 - X1) * I / Steps, Y1 + (Y2 - Y1) * I / Steps);
  Release(Button);
}

void TX_Session::Key(const std::string& Name) {
  const KeySym Sym = XStringToKeysym(Name.c_str());
  const KeyCode Code = XKeysymToKeycode(FDisplay, Sym);
  if (Code == 0)
    Fail("no key for " + Name);
  // Keys whose symbol sits on the shifted level need the shift key held.
  const bool Shifted = XkbKeycodeToKeysym(FDisplay, Code, 0, 0) != Sym;
  const KeyCode Shift = XKeysymToKeycode(FDisplay, XK_Shift_L);
  if (Shifted)
    XTestFakeKeyEvent(FDisplay, Shift, True, CurrentTime);
  XTestFakeKeyEvent(FDisplay, Code, True, CurrentTime);
  XTestFakeKeyEvent(FDisplay, Code, False, CurrentTime);
  if (Shifted)
    XTestFakeKeyEvent(FDisplay, Shift, False, CurrentTime);
  Sync();
  std::this_thread::sleep_for(Input_Pause);
}

void TX_Session::Type(const std::string& Text) {
  for (char C : Text) {
    switch (C) {
    case '.':
      Key("period");
      break;
    case '-':
      Key("minus");
      break;
    case '+':
      Key("plus");
      break;
    case ' ':
      Key("space");
      break;
    default:
      Key(std::string(1, C));
    }
  }
}

// Screen --------------------------------------------------------------------------------------

TX_Image TX_Session::Grab_Screen() {
  const Window Root = DefaultRootWindow(FDisplay);
  XWindowAttributes Attributes{};
  XGetWindowAttributes(FDisplay, Root, &Attributes);
  XImage* Image = XGetImage(FDisplay, Root, 0, 0, unsigned(Attributes.width),
                            unsigned(Attributes.height), AllPlanes, ZPixmap);
  if (!Image)
    Fail("cannot read the screen");
  TX_Image Picture;
  Picture.Width = Attributes.width;
  Picture.Height = Attributes.height;
  Picture.Pixels.resize(size_t(Picture.Width) * size_t(Picture.Height));
  for (int Y = 0; Y < Picture.Height; ++Y)
    for (int X = 0; X < Picture.Width; ++X)
      Picture.Pixels[size_t(Y) * size_t(Picture.Width) + size_t(X)] =
          uint32_t(XGetPixel(Image, X, Y)) & 0xFFFFFF;
  XDestroyImage(Image);
  return Picture;
}

TX_Image TX_Session::Settled_Screen() {
  Sync();
  TX_Image Last = Grab_Screen();
  auto Since = std::chrono::steady_clock::now();
  const auto End = Since + Settle_Limit;
  while (std::chrono::steady_clock::now() < End) {
    std::this_thread::sleep_for(50ms);
    TX_Image Now = Grab_Screen();
    if (Now == Last) {
      if (std::chrono::steady_clock::now() - Since >= Still_For)
        return Now;
    } else {
      Last = std::move(Now);
      Since = std::chrono::steady_clock::now();
    }
  }
  return Last;
}

TX_Image TX_Session::Window_Picture() {
  const TX_Rect W = Window_Rect();
  const TX_Image Whole = Settled_Screen();
  TX_Rect On_Screen = W;
  On_Screen.Width = std::min(W.Width, Whole.Width - W.Left);
  On_Screen.Height = std::min(W.Height, Whole.Height - W.Top);
  return Whole.Crop(On_Screen);
}

void TX_Session::Review(const TX_Image& Picture, const std::string& Name) {
  const char* Directory = std::getenv("TARNEL_PNG_DIR");
  if (!Directory || !*Directory)
    return;
  QImage Image(Picture.Width, Picture.Height, QImage::Format_RGB32);
  for (int Y = 0; Y < Picture.Height; ++Y)
    for (int X = 0; X < Picture.Width; ++X)
      Image.setPixel(X, Y, 0xFF000000u | Picture.At(X, Y));
  Image.save(QString::fromStdString(std::string(Directory) + "/" + Name + ".png"), "PNG");
}
