#include "Analysis_State.h"

TAnalysis_State Analysis_State;

void Reset_Analysis_State() {
  Analysis_State = TAnalysis_State{};
}
