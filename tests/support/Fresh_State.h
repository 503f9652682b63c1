// The one place the test fixtures bring the program's module-level state back to that of a
// fresh process: every layer the test program links is reset, the lowest first. A test program
// links one definition: test_support_data's (system, data and analysis layers, no Qt) or
// test_support_gui's (every layer, and the mouse as a test found it at the start of the run).
#pragma once

void Reset_Module_State();
