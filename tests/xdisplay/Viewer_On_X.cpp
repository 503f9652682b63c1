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

TX_Image Viewer_On_X_Test::Look_Until(
    const std::string& What,
    const std::function<bool(const TX_Image&, const TViewer_Layout&)>& Holds,
    const std::string& Review_Name, TWhere Where) {
  TX_Image Picture = X->Window_Until(
      What,
      [&](const TX_Image& P, const TX_Rect& Client) {
        return Holds(P, TViewer_Layout{Client.Width, Client.Height});
      },
      Where);
  if (!Review_Name.empty())
    TX_Session::Review(Picture, Review_Name);
  return Picture;
}

TX_Image Viewer_On_X_Test::Start_Viewer(const std::vector<std::string>& Arguments,
                                        std::optional<TX_Rect> Place, TWhere Where) {
  if (!Place) {
    TStored_State Stored;
    Read_Stored_State(Stored);
    Place = TX_Rect{Stored.Left, Stored.Top, Stored.Client_Width, Stored.Client_Height};
  }
  X->Start_Viewer(Arguments, Where);
  const TX_Rect P = *Place;
  const std::string What = "the window placed at (" + std::to_string(P.Left) + ", " +
                           std::to_string(P.Top) + ") as " + std::to_string(P.Width) + " x " +
                           std::to_string(P.Height) + ", with \"Get file\" drawn";
  return X->Window_Until(
      What,
      [&](const TX_Image& Picture, const TX_Rect& Client) {
        return Client == P && Shows_Button(Picture, TViewer_Layout{P.Width, P.Height}.Get_File());
      },
      Where);
}

void Viewer_On_X_Test::Start_With_Sample_Open(TStored_State State, TWhere Where) {
  Make_Sample();
  State.Directory = X->Work_Folder().string();
  State.File_Name = "sample.rqm";
  Store_State(State);
  Start_Viewer({}, {}, Where);
  Open_Get_File("", Where);
  Accept_File("", Where);
}

TX_Image Viewer_On_X_Test::Open_Get_File(const std::string& Review_Name, TWhere Where) {
  // Never twice at one place: two quick clicks there would make a double click.
  const TX_Rect Button = Layout().Get_File();
  X->Click(Middle_X(Button) + (FGet_Files++ % 2 == 0 ? -15 : 15), Middle_Y(Button));
  return Look_Until(
      "the get-file panel is shown, offering \"Accept\" for the last file",
      [](const TX_Image& P, const TViewer_Layout& L) {
        return Shows_Button(P, L.Get_File_Cancel()) && Shows_Button(P, L.Get_File_Accept());
      },
      Review_Name, Where);
}

TX_Image Viewer_On_X_Test::Accept_File(const std::string& Review_Name, TWhere Where) {
  Click(Layout().Get_File_Accept());
  return Look_Until(
      "the get-file panel gives way to the file-info panel",
      [](const TX_Image& P, const TViewer_Layout& L) {
        return !Shows_Button(P, L.Get_File_Cancel()) && Shows_File_Info(P, L);
      },
      Review_Name, Where);
}

TX_Image Viewer_On_X_Test::Display_Values(const std::string& Review_Name, TWhere Where) {
  Click(Layout().Display_IQ_Values());
  return Look_Until(
      "the graph shows the curves and the display panel is up",
      [](const TX_Image& P, const TViewer_Layout& L) {
        const TX_Rect G = L.Graph();
        const TX_Rect Block = L.Block_Value();
        return P.Count(G, Rgb_White) > G.Width * G.Height / 2 && Curve_Pixels(P, G) > 200 &&
               P.Count({Block.Left + 4, Block.Top + 4, 50, 16}, Rgb_White) > 400;
      },
      Review_Name, Where);
}

TX_Image Viewer_On_X_Test::Resize_Window(int Client_Width, int Client_Height, TWhere Where) {
  X->Resize_Window(Client_Width, Client_Height, Where);
  // The command area is drawn after the graph: once it stands at its new place, all is drawn.
  return Look_Until(
      "the command area drawn at its place in a window of " + std::to_string(Client_Width) + " x " +
          std::to_string(Client_Height),
      [&](const TX_Image& P, const TViewer_Layout& L) {
        return L.W == Client_Width && L.H == Client_Height && Shows_Button(P, L.Get_File());
      },
      "", Where);
}

TX_Image Viewer_On_X_Test::Barrier(const std::string& Review_Name, TWhere Where) {
  const TViewer_Layout L = Layout();
  // Two buttons in turn: two clicks at one place would make a double click.
  const TX_Rect Check = FBarriers++ % 2 == 0 ? L.Save_Binary() : L.Save_Ascii();
  const bool Was_On = Ticked(X->Window_Picture(), Check);
  Click(Check);
  return Look_Until(
      "the barrier: the save button's mark turns " + std::string(Was_On ? "off" : "on"),
      [&](const TX_Image& P, const TViewer_Layout&) { return Ticked(P, Check) != Was_On; },
      Review_Name, Where);
}

void Viewer_On_X_Test::Type_Value(const TX_Rect& Value_Button, const std::string& Text) {
  X->Click(Value_Button.Left + 20, Middle_Y(Value_Button));
  X->Key("End");
  for (int I = 0; I < 4; ++I)
    X->Key("BackSpace");
  X->Type(Text);
  X->Key("Return");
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

bool Shows_File_Info(const TX_Image& Picture, const TViewer_Layout& L) {
  const TX_Rect Panel = L.File_Info_Panel();
  // Its white top edge, and white letters in the value column right of the captions.
  return Picture.Count({Panel.Left, Panel.Top, Panel.Width, 1}, Rgb_White) == Panel.Width &&
         Picture.Count({Panel.Left + 205, Panel.Top + 38, 120, 125}, Rgb_White) > 100;
}

bool Shows_Message(const TX_Image& Picture, const TViewer_Layout& L) {
  const TX_Rect Box = L.Message_Panel();
  // The white frame along its top, clear of the rounded corners.
  return Picture.Count({Box.Left + 20, Box.Top, Box.Width - 20, 3}, Rgb_White) ==
             3 * (Box.Width - 20) &&
         Picture.Count(Message_Answer(L), Rgb_Button) > 300;
}

TX_Rect Message_Answer(const TViewer_Layout& L) {
  const TX_Rect Box = L.Message_Panel();
  return {Box.Right() - 5 - 60, Box.Bottom() - 5 - 20, 50, 15};
}

std::pair<int, int> Selected_Rows(const TX_Image& Picture, const TX_Rect& List) {
  int Best_First = -1, Best_Last = -2, First = -1;
  for (int Y = List.Top; Y <= List.Bottom(); ++Y) {
    const bool Bar = Y < List.Bottom() && Picture.At(List.Right() - 3, Y) != Rgb_White;
    if (Bar && First < 0)
      First = Y;
    if (!Bar && First >= 0) {
      if (Y - 1 - First > Best_Last - Best_First) {
        Best_First = First;
        Best_Last = Y - 1;
      }
      First = -1;
    }
  }
  return {Best_First, Best_Last};
}

int First_White_Row(const TX_Image& Picture, int X, int Top) {
  for (int Y = Top; Y < Picture.Height; ++Y)
    if (Picture.At(X, Y) == Rgb_White)
      return Y;
  return -1;
}

TX_Rect Files_List_Area(const TX_Image& Picture, const TViewer_Layout& L) {
  const TX_Rect P = L.Get_File_Panel();
  // The right half of the panel, from the list's white top to above the filter list.
  const int Left = P.Left + P.Width / 2 + 20;
  const int Top = First_White_Row(Picture, P.Left + P.Width * 3 / 4, P.Top + 40);
  return {Left, Top, P.Width / 2 - 50, 200};
}
