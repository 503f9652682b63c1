// How the data code speaks to the user: the window installs the message panel here at start;
// the command-line tool and the tests install their own.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

using TShow_Info_Hook = std::function<int32_t(
    const std::string& Title, const std::string& Msg1, const std::string& Msg2,
    const std::string& Txt_Btn_Cancel, const std::string& Txt_Btn_Accept)>;

// Without a hook a message is answered at once with "accepted" (1).
void Set_Show_Info_Hook(TShow_Info_Hook Hook);
int32_t Data_Show_Info(const std::string& Title, const std::string& Msg1, const std::string& Msg2,
                       const std::string& Txt_Btn_Cancel, const std::string& Txt_Btn_Accept);

// The file dialog of the export: starts in Initial_Dir; false when the user cancels.
using TOpen_Dialog_Hook = std::function<bool(const std::string& Initial_Dir, std::string& Chosen)>;

// Without a hook the dialog is cancelled.
void Set_Open_Dialog_Hook(TOpen_Dialog_Hook Hook);
bool Data_Open_Dialog(const std::string& Initial_Dir, std::string& Chosen);

// Called while Read_File reads the profile area, after each chunk: the bytes of the profile area
// read so far and in all (Done == Total at the last call). Returning false stops the load:
// Read_File then returns Read_File_Stopped. Without a hook the load runs to its end.
using TLoad_Progress_Hook = std::function<bool(int64_t Done, int64_t Total)>;
void Set_Load_Progress_Hook(TLoad_Progress_Hook Hook);
bool Data_Load_Progress(int64_t Done, int64_t Total);
