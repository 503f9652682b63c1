#include "Doppler_Display.h"

#include "Analysis_State.h"
#include "Doppler_Csv.h"
#include "Flow_Profile.h"
#include "data/File_Uti.h"
#include "data/Tarnel_Data.h"

void Get_Doppler_Values(const TFlow_Settings& Settings) {
  Analysis_State.Doppler_Settings = Settings;
  Get_Flow_Profile(Selected_Block, Selected_Block, Settings, Analysis_State.Doppler_Values);
}

void Save_Display_On_File() {
  // The profile is a table of its own: the file types of the IQ series do not apply.
  if (Show_Mode == Show_Mode_Doppler)
    Save_Doppler_Profile_On_File();
  else
    Save_IQ_Values_On_File();
}
