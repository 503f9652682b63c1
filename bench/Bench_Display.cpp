// The graph's display path: Plot of two curves of 16 380 points (the longest series a profile
// can hold) and the paint of a 1000 x 700 graph, beside a plain QPainter polyline of the same
// points on a QImage of that size in the same run; and one step of a mouse slide (replot and
// paint). Runs offscreen unless a platform is set.
// usage: bench_display [benchmark options]
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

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

// The same points, already mapped by the graph, as two polylines drawn by Qt alone.
void QPainter_Polylines(benchmark::State& State) {
  TScene& S = Scene();
  Plot_Both(S);
  std::vector<QPoint> Curves[2];
  for (int No = 1; No <= 2; ++No) {
    const TXY_Curve& C = S.Graph->XY_Curves(No);
    for (int32_t K = 0; K < C.Nb_Pixels; ++K)
      Curves[No - 1].emplace_back(C.XY_Pixels[size_t(K)].X, C.XY_Pixels[size_t(K)].Y);
  }
  QImage Image(Graph_Width, Graph_Height, S.Graph->Surface().format());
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
BENCHMARK(Slide_Step)->Unit(benchmark::kMillisecond);

// Prints every result, then how the graph's plot and paint compares with Qt's own drawing.
class TRatio_Reporter : public benchmark::ConsoleReporter {
public:
  TRatio_Reporter() : benchmark::ConsoleReporter(OO_Tabular) {}
  void ReportRuns(const std::vector<Run>& Runs) override {
    benchmark::ConsoleReporter::ReportRuns(Runs);
    for (const Run& R : Runs)
      if (R.run_type == Run::RT_Iteration && R.iterations > 0)
        Seconds[R.run_name.function_name] = R.real_accumulated_time / double(R.iterations);
  }
  std::map<std::string, double> Seconds;
};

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

  TRatio_Reporter Reporter;
  benchmark::RunSpecifiedBenchmarks(&Reporter);
  const auto Graph = Reporter.Seconds.find("Graph_Plot_And_Paint");
  const auto Plain = Reporter.Seconds.find("QPainter_Polylines");
  if (Graph != Reporter.Seconds.end() && Plain != Reporter.Seconds.end() && Plain->second > 0)
    std::printf("ratio graph plot and paint / QPainter polylines: %.2f\n",
                Graph->second / Plain->second);
  delete S.Form;
  benchmark::Shutdown();
  return 0;
}
