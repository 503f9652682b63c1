// screen_shot [--placed NAME] [--timeout SECONDS] OUT.png: writes what the display shows, for a
// look at the viewer on a machine whose display is virtual.
//
// --placed NAME: first says "watching" on the standard output, then waits until a top-level
// window named NAME is mapped and its program is done with its start: its event loop turns (it
// answers pings) while the window's picture stays as it is, twice in a row. The viewer's start
// runs in its loop's first turns, and a file it was given loads there without turning the loop
// (unless the load is long, which then shows its progress): the shot shows it ready, wherever
// the window was placed.
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/select.h>
#include <utility>
#include <vector>

// Last: Xlib's macros (None, Bool, Status) would clash with the headers above.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

using TClock = std::chrono::steady_clock;

const char* const Usage = "usage: screen_shot [--placed NAME] [--timeout SECONDS] OUT.png\n";

bool Named(Display* D, Window W, const std::string& Name) {
  char* Window_Name = nullptr;
  if (!XFetchName(D, W, &Window_Name) || !Window_Name)
    return false;
  const bool Same = Name == Window_Name;
  XFree(Window_Name);
  return Same;
}

// Waits for the next event from the server; false once Deadline passed.
bool Next_Event(Display* D, XEvent& Event, TClock::time_point Deadline) {
  while (!XPending(D)) {
    const auto Left = Deadline - TClock::now();
    if (Left <= TClock::duration::zero())
      return false;
    const auto Us = std::chrono::duration_cast<std::chrono::microseconds>(Left).count();
    timeval Wait{long(Us / 1000000), long(Us % 1000000)};
    fd_set Readable;
    FD_ZERO(&Readable);
    FD_SET(ConnectionNumber(D), &Readable);
    select(ConnectionNumber(D) + 1, &Readable, nullptr, nullptr, &Wait);
  }
  XNextEvent(D, &Event);
  return true;
}

// Sends the window manager's ping to W and waits for the program's answer, which it gives from
// its event loop once it took in what came before. Moved tells whether W moved or changed size
// meanwhile.
bool Ping(Display* D, Window W, long Stamp, TClock::time_point Deadline, bool& Moved) {
  const Atom Protocols = XInternAtom(D, "WM_PROTOCOLS", False);
  const Atom Ping_Atom = XInternAtom(D, "_NET_WM_PING", False);
  XEvent Request{};
  Request.xclient.type = ClientMessage;
  Request.xclient.window = W;
  Request.xclient.message_type = Protocols;
  Request.xclient.format = 32;
  Request.xclient.data.l[0] = long(Ping_Atom);
  Request.xclient.data.l[1] = Stamp;
  Request.xclient.data.l[2] = long(W);
  XSendEvent(D, W, False, NoEventMask, &Request);
  XFlush(D);
  Moved = false;
  XEvent Answer{};
  while (Next_Event(D, Answer, Deadline)) {
    if (Answer.type == ConfigureNotify && Answer.xconfigure.window == W)
      Moved = true;
    if (Answer.type == ClientMessage && Answer.xclient.message_type == Protocols &&
        Atom(Answer.xclient.data.l[0]) == Ping_Atom && Answer.xclient.data.l[1] == Stamp)
      return true;
  }
  return false;
}

// The window's pixels as the server holds them; empty when it cannot give them.
std::vector<char> Picture_Of(Display* D, Window W) {
  XWindowAttributes A{};
  if (!XGetWindowAttributes(D, W, &A) || A.map_state != IsViewable || A.width <= 0 || A.height <= 0)
    return {};
  XImage* Image = XGetImage(D, W, 0, 0, unsigned(A.width), unsigned(A.height), AllPlanes, ZPixmap);
  if (!Image)
    return {};
  std::vector<char> Bytes(Image->data, Image->data + size_t(Image->bytes_per_line) * A.height);
  XDestroyImage(Image);
  return Bytes;
}

// Drawn by its program: more than the one colour a window maps with.
bool Drawn(const std::vector<char>& Picture) {
  for (size_t I = 4; I + 4 <= Picture.size(); I += 4)
    if (Picture[I] != Picture[0] || Picture[I + 1] != Picture[1] || Picture[I + 2] != Picture[2])
      return true;
  return false;
}

// A window named Name that is mapped already (when the watch started late).
Window Mapped_Named(Display* D, const std::string& Name) {
  Window Root, Parent;
  Window* Children = nullptr;
  unsigned Count = 0;
  Window Found = 0;
  if (!XQueryTree(D, DefaultRootWindow(D), &Root, &Parent, &Children, &Count))
    return 0;
  for (unsigned I = 0; I < Count && !Found; ++I) {
    XWindowAttributes A{};
    if (Named(D, Children[I], Name) && XGetWindowAttributes(D, Children[I], &A) &&
        A.map_state == IsViewable)
      Found = Children[I];
  }
  if (Children)
    XFree(Children);
  return Found;
}

bool Wait_For_Placed(const std::string& Name, TClock::time_point Deadline) {
  Display* D = XOpenDisplay(nullptr);
  if (!D)
    return false;
  // The top-level windows' maps and the answers to pings: all reported to the root.
  XSelectInput(D, DefaultRootWindow(D), SubstructureNotifyMask | StructureNotifyMask);
  XSync(D, False);
  std::puts("watching");
  std::fflush(stdout);
  Window Ready = Mapped_Named(D, Name);
  XEvent Event{};
  while (Ready == 0 && Next_Event(D, Event, Deadline))
    if (Event.type == MapNotify && Named(D, Event.xmap.window, Name))
      Ready = Event.xmap.window;
  // Each answered ping is a turn of the program's loop. Once two turns went by that changed
  // nothing of a drawn window, the program has done and drawn all its start asked for.
  int Still_Turns = 0;
  bool Moved = false;
  std::vector<char> Before;
  for (long Stamp = 1; Ready != 0 && Still_Turns < 2; ++Stamp) {
    if (!Ping(D, Ready, Stamp, Deadline, Moved)) {
      Ready = 0;
      break;
    }
    std::vector<char> Now = Picture_Of(D, Ready);
    Still_Turns = !Moved && Drawn(Now) && Now == Before ? Still_Turns + 1 : 0;
    Before = std::move(Now);
  }
  XCloseDisplay(D);
  return Ready != 0;
}

} // namespace

int main(int argc, char** argv) {
  std::string Window_Name, Out;
  double Timeout_Seconds = 30;
  for (int I = 1; I < argc; ++I) {
    const std::string Arg = argv[I];
    if (Arg == "--placed" && I + 1 < argc) {
      Window_Name = argv[++I];
    } else if (Arg == "--timeout" && I + 1 < argc) {
      char* End = nullptr;
      Timeout_Seconds = std::strtod(argv[++I], &End);
      if (*End != '\0' || !(Timeout_Seconds > 0)) {
        std::fputs(Usage, stderr);
        return 2;
      }
    } else if (Out.empty() && !Arg.empty() && Arg[0] != '-') {
      Out = Arg;
    } else {
      std::fputs(Usage, stderr);
      return 2;
    }
  }
  if (Out.empty()) {
    std::fputs(Usage, stderr);
    return 2;
  }
  if (!Window_Name.empty()) {
    const auto Deadline = TClock::now() + std::chrono::duration_cast<TClock::duration>(
                                              std::chrono::duration<double>(Timeout_Seconds));
    if (!Wait_For_Placed(Window_Name, Deadline)) {
      std::fprintf(stderr,
                   "screen_shot: no window \"%s\" mapped and drawn, its start done, within %g s\n",
                   Window_Name.c_str(), Timeout_Seconds);
      return 1;
    }
  }
  int Qt_Argc = 1;
  QGuiApplication Application(Qt_Argc, argv);
  QScreen* Primary = QGuiApplication::primaryScreen();
  if (Primary == nullptr ||
      !Primary->grabWindow(0).save(QString::fromLocal8Bit(Out.c_str()), "PNG")) {
    std::fprintf(stderr, "screen_shot: cannot grab the screen into %s\n", Out.c_str());
    return 1;
  }
  return 0;
}
