#include "platform/system/System_State.h"
#include "platform/system/Virtual_Memory.h"

TSystem_State System_State;

void Reset_System_State() {
  {
    std::lock_guard<std::mutex> Guard(System_State.Fault_Hook_Lock);
    System_State.Fault_Hook = nullptr;
  }
  System_State.Program_Directory_Set.clear();
  Virtual_Release_Kept();
}
