// The graph's display path: Plot of two curves of 16 380 points (the longest series a profile
// can hold) and the paint of a 1000 x 700 graph, beside plain QPainter polylines on a QImage of
// that size in the same run, once through every mapped point and once through the points the
// graph keeps of each pixel column; and one step of a mouse slide (replot and paint). Prints the
// graph's time over each polyline's (processor time, steadier than the clock on a busy machine).
// Runs offscreen unless a platform is set.
// usage: bench_display [benchmark options]
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <cmath>
#include <cstdio>
#include <map>
#include <span>
#include <string>
#include <vector>

#include "Cpu_Seconds_Reporter.h"
#include "controls/XY_Graph_V4.h"
#include "platform/gui/Application.h"
#include "platform/gui/Form.h"

namespace {

constexpr int32_t Nb_Points = 16380;
constexpr int Graph_Width = 1000, Graph_Height = 700;

struct TScene {
  TForm* Form = nullptr;
  TXY_Graph_V4* Graph = nullptr;
  std::vector<double> X, I, Q;
};

TScene& Scene() {
  static TScene S;
  return S;
}

// An echo-like pair of series: a decaying oscillation with some noise.
void Make_Series(TScene& S) {
  S.X.resize(Nb_Points);
  S.I.resize(Nb_Points);
  S.Q.resize(Nb_Points);
  uint32_t Seed = 12345;
  for (int32_t K = 0; K < Nb_Points; ++K) {
    Seed = Seed * 1664525u + 1013904223u;
    const double Noise = double(Seed >> 20) / 4096.0 - 0.5;
    const double Envelope = 20000.0 * std::exp(-K / 6000.0);
    S.X[size_t(K)] = K + 1;
    S.I[size_t(K)] = std::round(Envelope * std::cos(K * 0.05) + 300 * Noise);
    S.Q[size_t(K)] = std::round(Envelope * std::sin(K * 0.05) - 300 * Noise);
  }
}

void Plot_Both(TScene& S) {
  S.Graph->Plot(S.X.data(), S.I.data(), Nb_Points, 1, 16711680);
  S.Graph->Plot(S.X.data(), S.Q.data(), Nb_Points, 2, 255);
}

void Graph_Plot_And_Paint(benchmark::State& State) {
  TScene& S = Scene();
  for (auto _ : State) {
    Plot_Both(S);
    S.Graph->Update(); // the paint that showing the graph again asked for, now
  }
  State.counters["points"] = 2 * Nb_Points;
}

// Mapped points as two polylines drawn by Qt alone.
void Draw_Polylines(benchmark::State& State, const std::vector<QPoint> (&Curves)[2]) {
  QImage Image(Graph_Width, Graph_Height, Scene().Graph->Surface().format());
  for (auto _ : State) {
    Image.fill(Qt::white);
    QPainter Painter(&Image);
    Painter.setPen(QPen(Qt::blue, 0));
    Painter.drawPolyline(Curves[0].data(), int(Curves[0].size()));
    Painter.setPen(QPen(Qt::red, 0));
    Painter.drawPolyline(Curves[1].data(), int(Curves[1].size()));
    Painter.end();
    benchmark::DoNotOptimize(Image.constBits());
  }
  State.counters["points"] = double(Curves[0].size() + Curves[1].size());
}

// The graph's mapped points of both curves, every one or only the extremes of each column.
void Mapped_Curves(bool Reduced, std::vector<QPoint> (&Curves)[2]) {
  TScene& S = Scene();
  Plot_Both(S);
  for (int No = 1; No <= 2; ++No) {
    const TXY_Curve& C = S.Graph->XY_Curves(No);
    std::span<const TPoint> All(C.XY_Pixels.data(), size_t(C.Nb_Pixels));
    std::vector<TPoint> Kept;
    Column_Extremes(All, Kept);
    for (const TPoint& P : Reduced ? std::span<const TPoint>(Kept) : All)
      Curves[No - 1].emplace_back(P.X, P.Y);
  }
}

void QPainter_Polylines(benchmark::State& State) {
  std::vector<QPoint> Curves[2];
  Mapped_Curves(false, Curves);
  Draw_Polylines(State, Curves);
}

void QPainter_Column_Polylines(benchmark::State& State) {
  std::vector<QPoint> Curves[2];
  Mapped_Curves(true, Curves);
  Draw_Polylines(State, Curves);
}

// The X window shows half of the data; each step moves the mouse 40 pixels along the sliding
// band, back and forth, so every step replots and paints.
void Slide_Step(benchmark::State& State) {
  TScene& S = Scene();
  TXY_Graph_V4* G = S.Graph;
  Plot_Both(S);
  G->Set_Vmin_X(4000);
  G->Set_Vmax_X(12000);
  G->Set_AutoScale_X(false);
  G->Update();
  const int Band_Y = G->Yorg() + 20;
  const int Start_X = G->Xorg() + G->Lg_Axe_X() / 2;
  G->MouseDown(mbLeft, {}, Start_X, Band_Y);
  bool Left = true;
  for (auto _ : State) {
    G->MouseMove({}, Left ? Start_X - 40 : Start_X, Band_Y);
    G->Update();
    Left = !Left;
  }
  G->MouseUp(mbLeft, {}, Start_X, Band_Y);
  G->DblClick();
}

BENCHMARK(Graph_Plot_And_Paint)->Unit(benchmark::kMillisecond);
BENCHMARK(QPainter_Polylines)->Unit(benchmark::kMillisecond);
BENCHMARK(QPainter_Column_Polylines)->Unit(benchmark::kMillisecond);
BENCHMARK(Slide_Step)->Unit(benchmark::kMillisecond);

} // namespace

int main(int Argc, char** Argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication Qt_Application(Argc, Argv);
  TApplication The_Application;
  Application->Initialize();
  benchmark::Initialize(&Argc, Argv);

  TScene& S = Scene();
  Make_Series(S);
  S.Form = new TForm;
  S.Form->SetBounds(0, 0, Graph_Width + 40, Graph_Height + 40);
  S.Graph = new TXY_Graph_V4(S.Form);
  S.Graph->SetBounds(10, 10, Graph_Width, Graph_Height);
  S.Graph->Set_Ground_Color(16777215);
  S.Graph->Set_Parent(S.Form);
  S.Form->Show();
  Application->ProcessMessages();

  TCpu_Seconds_Reporter Reporter;
  benchmark::RunSpecifiedBenchmarks(&Reporter);
  const auto Graph = Reporter.Seconds.find("Graph_Plot_And_Paint");
  for (const char* Plain : {"QPainter_Polylines", "QPainter_Column_Polylines"}) {
    const auto Other = Reporter.Seconds.find(Plain);
    if (Graph != Reporter.Seconds.end() && Other != Reporter.Seconds.end() && Other->second > 0)
      std::printf("ratio graph plot and paint / %s: %.2f\n", Plain, Graph->second / Other->second);
  }
  delete S.Form;
  benchmark::Shutdown();
  return 0;
}
