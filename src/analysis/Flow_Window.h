// The one way from blocks of the loaded file to estimates, which the profile and the map share:
// the correlations of each block, their sum over a window of consecutive blocks, the mean over
// the window and the neighbouring gates, the estimates.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "Flow_Correlation.h"
#include "Flow_Estimate.h"
#include "Flow_Settings.h"
#include "Wall_Filter.h"
#include "data/Compute.h"

// What a computation over blocks of the loaded file takes from it at its start; its threads
// share it, read only.
struct TFlow_Run {
  TFlow_Settings Settings;
  TFlow_Scales Scales;
  int32_t Nprf = 0, Nb_Gates = 0;
  bool Estimable = false; // false: every estimate is empty and no sample is read
  TWall_Basis Wall;
};

// False when a setting is out of range (Flow_Settings_Fault), no file is loaded, First..Last is
// not a range of its blocks, or its first block cannot hold its samples.
bool Start_Flow_Run(int32_t First, int32_t Last, const TFlow_Settings& Settings, TFlow_Run& Run);

// A window of consecutive blocks.
struct TFlow_Column {
  int32_t Block_First = 0, Block_Last = 0;
};

// One thread's reader and scratch, kept from window to window so that no block allocates.
struct TFlow_Window_Work {
  TBlock_Reader Reader;
  std::vector<TBlock_Samples> Views;
  TFlow_Work Block_Work;
  std::vector<TFlow_Correlation> Block, Sum, Mean;
  std::vector<TFlow_Estimate> Estimates, Block_Estimates;
};

// Receives the estimates of each gate of one block alone, [g - 1] for gate g.
using TFlow_Block_Visit = std::function<void(int32_t Block, const TFlow_Estimate* Estimates)>;
// Receives window K's estimates, [g - 1] for gate g.
using TFlow_Window_Done = std::function<void(size_t K, const TFlow_Estimate* Estimates)>;

// Windows[0..Count - 1], each following the one before without a gap, through the work's own
// reader a stretch of blocks at a time: each window's correlations averaged over its blocks,
// handed to Done in order. Visit, when given, receives each block's own estimates (the same gate
// average, the block alone), in order. False when a block can no longer be read as the
// extraction finds it; I/O failures raise EInOutError.
bool Window_Estimates(const TFlow_Run& Run, const TFlow_Column* Windows, size_t Count,
                      TFlow_Window_Work& Work, const TFlow_Window_Done& Done,
                      const TFlow_Block_Visit& Visit = {});
