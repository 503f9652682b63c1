// The module state of the programs without Qt: the system, data and analysis layers.
#include "Fresh_State.h"

#include "analysis/Analysis_State.h"
#include "data/Tarnel_Data.h"
#include "platform/system/System_State.h"

void Reset_Module_State() {
  Reset_System_State();
  Reset_Shared_State();
  Reset_Analysis_State();
}
