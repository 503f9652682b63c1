#include "window/Load_Progress.h"

#include "controls/Kw_Button_V1.h"
#include "controls/Kw_Panel_V1.h"
#include "data/Hooks.h"
#include "platform/gui/Application.h"
#include "platform/gui/Input_Lock.h"
#include "platform/gui/Label.h"
#include "platform/system/Text_Format.h"
#include "window/Tarnel_Main.h"
#include "window/Window_State.h"

#include <algorithm>
#include <chrono>

namespace {

// How long a load runs unseen before the panel shows it.
constexpr auto Quiet_Time = std::chrono::milliseconds(333);
constexpr double Mebibyte = 1024.0 * 1024.0;

std::string MiB(int64_t Bytes) {
  return Float_To_Str_Fixed(double(Bytes) / Mebibyte, 15, 1, Locale_Decimal_Separator());
}

// A line centred in its panel, as the message panel places its lines.
void Centre(TLabel* Label, const std::string& Text) {
  Label->Set_Caption(Text);
  Label->Set_Left((Label->Parent()->Width() - Label->Width()) / 2);
}

} // namespace

struct TLoad_Watch::TState {
  std::string File_Name;
  TWatch_Texts Texts;
  std::chrono::steady_clock::time_point Start = std::chrono::steady_clock::now();
  bool Shown = false;
  std::unique_ptr<TInput_Lock> Lock;

  void Show() {
    TMain_Scr* F = Main_Scr;
    Centre(F->Lbl_Load_Title, Texts.Title);
    Centre(F->Lbl_Load_File, File_Name);
    F->Pnl_Load_Done->Set_Width(0);
    F->Btn_Load_Cancel->Set_Status(Btn_Off);
    F->Pnl_Load->Set_Visible(true);
    F->Pnl_Load->BringToFront();
    F->Pnl_Load->Repaint();
    Lock = std::make_unique<TInput_Lock>(F->Pnl_Load, [] { Stop_Load(); });
    Shown = true;
  }

  bool Progress(int64_t Done, int64_t Total) {
    if (!Shown && std::chrono::steady_clock::now() - Start >= Quiet_Time)
      Show();
    if (Shown) {
      TMain_Scr* F = Main_Scr;
      const int Room = F->Pnl_Load_Bar->Width() - 2;
      const double Part = Total > 0 ? double(Done) / double(Total) : 1.0;
      F->Pnl_Load_Done->Set_Width(std::clamp(int(Room * Part), 0, Room));
      Centre(F->Lbl_Load_Amount, Texts.Amount(Done, Total));
      Application->ProcessMessages();
    }
    return !Window_State.Stop_Asked;
  }
};

TLoad_Watch::TLoad_Watch(const std::string& Shown_Name)
    : TLoad_Watch(Shown_Name, {"Loading", [](int64_t Done, int64_t Total) {
                                 return MiB(Done) + " MiB read of " + MiB(Total) + " MiB";
                               }}) {
  Set_Load_Progress_Hook(
      [State = FState.get()](int64_t Done, int64_t Total) { return State->Progress(Done, Total); });
}

TLoad_Watch::TLoad_Watch(const std::string& Shown_Name, TWatch_Texts Texts)
    : FState(std::make_unique<TState>()) {
  FState->File_Name = Shown_Name;
  FState->Texts = std::move(Texts);
  Window_State.Loading = true;
  Window_State.Stop_Asked = false;
}

bool TLoad_Watch::Progress(int64_t Done, int64_t Total) {
  return FState->Progress(Done, Total);
}

TLoad_Watch::~TLoad_Watch() {
  Set_Load_Progress_Hook(nullptr);
  FState->Lock.reset();
  if (FState->Shown && Main_Scr)
    Main_Scr->Pnl_Load->Set_Visible(false);
  Window_State.Loading = false;
}

bool A_Load_Runs() {
  return Window_State.Loading;
}

void Stop_Load() {
  if (Window_State.Loading)
    Window_State.Stop_Asked = true;
}
