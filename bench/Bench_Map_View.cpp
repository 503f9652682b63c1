// The map view's display path on a matrix of 10 000 columns by 256 rows in a 1200 x 700 control:
// a new matrix with its first paint (the copy, the colouring of every cell and the paint), a
// paint alone, a paint after a change of the cells in view, and beside them Qt's own nearest-
// neighbour scaling of the coloured matrix onto an image of the control's size. Prints the
// paint's time over Qt's (processor time). Runs offscreen unless a platform is set.
// usage: bench_map_view [benchmark options]
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "Cpu_Seconds_Reporter.h"
#include "controls/Map_View.h"
#include "platform/gui/Application.h"
#include "platform/gui/Form.h"

namespace {

constexpr int32_t Nb_Columns = 10000;
constexpr int32_t Nb_Rows = 256;
constexpr int Map_Width = 1200, Map_Height = 700;

struct TScene {
  TForm* Form = nullptr;
  TMap_View* Map = nullptr;
  std::vector<float> Values;
};

TScene& Scene() {
  static TScene S;
  return S;
}

// Beating flow with a few cells without a value.
void Make_Values(TScene& S) {
  S.Values.resize(size_t(Nb_Columns) * Nb_Rows);
  for (int32_t C = 0; C < Nb_Columns; ++C)
    for (int32_t R = 0; R < Nb_Rows; ++R) {
      const double X = (R - 128.0) / 100;
      S.Values[size_t(C) * Nb_Rows + R] =
          std::abs(X) >= 1 || (C * 31 + R * 17) % 97 == 0
              ? NAN
              : float(500 * (1 - X * X) * (0.6 + 0.4 * std::sin(C * 0.03)));
    }
}

void Map_Set_And_Paint(benchmark::State& State) {
  TScene& S = Scene();
  for (auto _ : State) {
    S.Map->Set_Matrix(Nb_Columns, Nb_Rows, S.Values);
    S.Map->Repaint();
  }
  State.counters["cells"] = double(S.Values.size());
}

void Map_Paint(benchmark::State& State) {
  TScene& S = Scene();
  S.Map->Show_All();
  S.Map->Repaint();
  for (auto _ : State)
    S.Map->Repaint();
}

// Every step shows another third of the columns, as a zoom does.
void Map_Zoom_Step(benchmark::State& State) {
  TScene& S = Scene();
  int Step = 0;
  for (auto _ : State) {
    S.Map->Show_Cells((Step++ % 3) * Nb_Columns / 3, Nb_Columns / 3, 20, 200);
    S.Map->Repaint();
  }
  S.Map->Show_All();
}

// The coloured matrix scaled by Qt onto an image of the control's size.
void QImage_Scaled(benchmark::State& State) {
  QImage Cells(Nb_Columns, Nb_Rows, QImage::Format_ARGB32_Premultiplied);
  const TMap_View& Map = *Scene().Map;
  for (int32_t R = 0; R < Nb_Rows; ++R)
    for (int32_t C = 0; C < Nb_Columns; ++C)
      Cells.setPixel(C, R, Color_To_Rgb(Map.Color_Of(Map.Value(C, R))) | 0xFF000000u);
  QImage Image(Map_Width, Map_Height, QImage::Format_ARGB32_Premultiplied);
  for (auto _ : State) {
    Image.fill(Qt::white);
    QPainter Painter(&Image);
    Painter.drawImage(QRect(60, 30, Map_Width - 200, Map_Height - 100), Cells);
    Painter.end();
    benchmark::DoNotOptimize(Image.constBits());
  }
}

BENCHMARK(Map_Set_And_Paint)->Unit(benchmark::kMillisecond);
BENCHMARK(Map_Paint)->Unit(benchmark::kMillisecond);
BENCHMARK(Map_Zoom_Step)->Unit(benchmark::kMillisecond);
BENCHMARK(QImage_Scaled)->Unit(benchmark::kMillisecond);

} // namespace

int main(int Argc, char** Argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication Qt_Application(Argc, Argv);
  TApplication The_Application;
  Application->Initialize();
  benchmark::Initialize(&Argc, Argv);

  TScene& S = Scene();
  Make_Values(S);
  S.Form = new TForm;
  S.Form->SetBounds(0, 0, Map_Width + 40, Map_Height + 40);
  S.Map = new TMap_View(S.Form);
  S.Map->SetBounds(10, 10, Map_Width, Map_Height);
  S.Map->Set_Range(600);
  S.Map->Set_Parent(S.Form);
  S.Map->Set_Matrix(Nb_Columns, Nb_Rows, S.Values);
  S.Form->Show();
  Application->ProcessMessages();

  TCpu_Seconds_Reporter Reporter;
  benchmark::RunSpecifiedBenchmarks(&Reporter);
  const auto Paint = Reporter.Seconds.find("Map_Paint");
  const auto Qt = Reporter.Seconds.find("QImage_Scaled");
  if (Paint != Reporter.Seconds.end() && Qt != Reporter.Seconds.end() && Qt->second > 0)
    std::printf("ratio map paint / QImage_Scaled: %.2f\n", Paint->second / Qt->second);
  delete S.Form;
  benchmark::Shutdown();
  return 0;
}
