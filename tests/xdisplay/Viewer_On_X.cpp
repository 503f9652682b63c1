#include "Viewer_On_X.h"

#include "File_Bytes.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>

namespace {

constexpr size_t Cfg_Size = 168;

void Put_Int(std::string& Bytes, size_t Offset, int32_t Value) {
  for (int I = 0; I < 4; ++I)
    Bytes[Offset + size_t(I)] = char((uint32_t(Value) >> (8 * I)) & 0xFF);
}

void Put_Text(std::string& Bytes, size_t Offset, const std::string& Text) {
  Bytes[Offset] = char(Text.size());
  std::memcpy(&Bytes[Offset + 1], Text.data(), Text.size());
}

std::string Text_At(const std::string& Bytes, size_t Offset) {
  return Bytes.substr(Offset + 1, uint8_t(Bytes[Offset]));
}

} // namespace

void Viewer_On_X_Test::Store_State(const TStored_State& S) {
  ASSERT_LE(S.Directory.size(), 64u);
  ASSERT_LE(S.File_Name.size(), 64u);
  std::string Bytes(Cfg_Size, '\0');
  Put_Int(Bytes, 0, S.Top);
  Put_Int(Bytes, 4, S.Left);
  Put_Int(Bytes, 8, S.Client_Width);
  Put_Int(Bytes, 12, S.Client_Height);
  Put_Text(Bytes, 16, S.Directory);
  Put_Text(Bytes, 81, S.File_Name);
  Put_Int(Bytes, 148, S.Show_Mode);
  Put_Int(Bytes, 152, S.Selected_Emi);
  Put_Int(Bytes, 156, S.Selected_Gate);
  Put_Int(Bytes, 160, S.Selected_Block);
  Put_Int(Bytes, 164, S.Save_Mode);
  std::ofstream(X->Program_Folder() / "Tarnel.Cfg", std::ios::binary) << Bytes;
}

bool Viewer_On_X_Test::Read_Stored_State(TStored_State& S) const {
  const std::string Bytes = Bytes_Of(X->Program_Folder() / "Tarnel.Cfg");
  if (Bytes.size() < Cfg_Size)
    return false;
  S.Top = Int_At(Bytes, 0);
  S.Left = Int_At(Bytes, 4);
  S.Client_Width = Int_At(Bytes, 8);
  S.Client_Height = Int_At(Bytes, 12);
  S.Directory = Text_At(Bytes, 16);
  S.File_Name = Text_At(Bytes, 81);
  S.Show_Mode = Int_At(Bytes, 148);
  S.Selected_Emi = Int_At(Bytes, 152);
  S.Selected_Gate = Int_At(Bytes, 156);
  S.Selected_Block = Int_At(Bytes, 160);
  S.Save_Mode = Int_At(Bytes, 164);
  return true;
}

std::string Viewer_On_X_Test::Make_Sample(const std::string& Name, const std::string& Options) {
  const std::string Path = (X->Work_Folder() / Name).string();
  const std::string Command =
      std::string(RQMTOOL) + " make-sample '" + Path + "' " + Options + " >/dev/null";
  EXPECT_EQ(std::system(Command.c_str()), 0) << Command;
  return Path;
}

void Viewer_On_X_Test::Start_With_Sample_Open(TStored_State State) {
  Make_Sample();
  State.Directory = X->Work_Folder().string();
  State.File_Name = "sample.rqm";
  Store_State(State);
  X->Start_Viewer();
  Click(Layout().Get_File());
  Look();
  Click(Layout().Get_File_Accept());
  Look();
}

void Viewer_On_X_Test::Display_Values() {
  Click(Layout().Display_IQ_Values());
  Look();
}

int Curve_Pixels(const TX_Image& Picture, const TX_Rect& Area) {
  return Picture.Count(Area, Rgb_Curve_I) + Picture.Count(Area, Rgb_Curve_Q);
}

int X_Axis_Row(const TX_Image& Picture, const TX_Rect& Graph) {
  for (int Y = Graph.Bottom() - 1; Y >= Graph.Top; --Y) {
    auto [First, Last] = Black_Run(Picture, Y, Graph);
    if (Last - First > Graph.Width / 2)
      return Y;
  }
  return -1;
}

std::pair<int, int> Black_Run(const TX_Image& Picture, int Row, const TX_Rect& Graph) {
  // The longest run of black pixels on the row.
  int Best_First = 0, Best_Last = -1, First = -1;
  for (int X = Graph.Left; X <= Graph.Right(); ++X) {
    const bool Black = X < Graph.Right() && Picture.At(X, Row) == Rgb_Black;
    if (Black && First < 0)
      First = X;
    if (!Black && First >= 0) {
      if (X - 1 - First > Best_Last - Best_First) {
        Best_First = First;
        Best_Last = X - 1;
      }
      First = -1;
    }
  }
  return {Best_First, Best_Last};
}
