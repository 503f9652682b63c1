// The reader used over and over, as a person goes through a directory of files: good, refused,
// of another kind and failing loads in turn. Only one profile area is ever held, no file stays
// open, and (in the sanitizer build) nothing leaks.
#include "Data_Fixture.h"
#include "Open_Files.h"

#include <dirent.h>
#include <functional>

#include "platform/system/Files.h"
#include "platform/system/Virtual_Memory.h"

namespace {

size_t Area_Size() {
  return Ptr_Mem_Pro_Base ? size_t(Ptr_Mem_Pro_Max - Ptr_Mem_Pro_Base + 1) : 0;
}

struct TLoad_Kind {
  const char* Name;
  std::function<void(const std::string& Path)> Make; // null: nothing to write
  bool Read_Fails;                                   // arm a read fault
  int32_t Result;                                    // 1: an I/O error
};

class Repeated_Reads_Test : public Data_Test {};

} // namespace

TEST(Virtual_Memory_Test, Counts_The_Bytes_And_Blocks_It_Holds) {
  const size_t Bytes = Virtual_Bytes_In_Use(), Blocks = Virtual_Blocks_In_Use();
  void* A = Virtual_Alloc(1000);
  void* B = Virtual_Alloc(size_t(5) << 20);
  ASSERT_NE(A, nullptr);
  ASSERT_NE(B, nullptr);
  EXPECT_EQ(Virtual_Blocks_In_Use(), Blocks + 2);
  EXPECT_EQ(Virtual_Bytes_In_Use(), Bytes + 1000 + (size_t(5) << 20));
  EXPECT_TRUE(Virtual_Free(A));
  EXPECT_FALSE(Virtual_Free(A));
  EXPECT_EQ(Virtual_Bytes_In_Use(), Bytes + (size_t(5) << 20));
  EXPECT_TRUE(Virtual_Free(B));
  EXPECT_EQ(Virtual_Blocks_In_Use(), Blocks);
  EXPECT_EQ(Virtual_Bytes_In_Use(), Bytes);
  EXPECT_EQ(Virtual_Alloc(0), nullptr);
  EXPECT_EQ(Virtual_Blocks_In_Use(), Blocks);
}

TEST_F(Repeated_Reads_Test, Five_Hundred_Mixed_Loads_Hold_One_Profile_Area_And_No_File) {
  auto Writes = [](TRqm_Writer W) { return [W](const std::string& P) { W.Write(P); }; };
  const std::vector<TLoad_Kind> Kinds = {
      {"small", Writes(TRqm_Writer().Profiles(3)), false, 0},
      {"other kind", Writes(TRqm_Writer().Kind("BIQWQEX").Profiles(3)), false, Read_Not_IQ_File},
      {"larger", Writes(TRqm_Writer().Emissions(40).Gates(30).Depths({5, 10}).Profiles(50)), false,
       0},
      {"no complete block", Writes(TRqm_Writer().Trailing(std::vector<uint8_t>(40, 0))), false,
       Read_Refused},
      {"blocks too small", Writes(TRqm_Writer().Profiles(3).Emissions(9)), false, Read_Refused},
      {"missing", nullptr, false, 1},
      {"directory", [](const std::string& P) { Create_Dir(P); }, false, 1},
      {"read fails", Writes(TRqm_Writer().Profiles(20)), true, 1},
      {"pseudo profile past the end", Writes(TRqm_Writer().Pseudo_Length_Word(9000).Profiles(2)),
       false, Read_Refused},
      {"counts too large", Writes(TRqm_Writer().Profiles(2).Emissions(20000).Gates(0)), false,
       Read_Refused},
  };
  std::vector<std::string> Paths;
  for (const TLoad_Kind& K : Kinds) {
    Paths.push_back(Path(std::string(K.Name) + ".rqm"));
    if (K.Make)
      K.Make(Paths.back());
  }

  auto Load_Kind = [&](size_t K) {
    Path_And_File_NameExt = Paths[K];
    if (Kinds[K].Read_Fails)
      Set_File_Fault_Hook([](TFile_Op Op, const std::string&) { return Op == TFile_Op::Read; });
    int32_t Result = 1;
    try {
      Result = Read_File();
    } catch (const EInOutError&) {
    }
    Set_File_Fault_Hook(nullptr);
    return Result;
  };

  ASSERT_EQ(Load_Kind(0), 0);
  const size_t First_Bytes = Virtual_Bytes_In_Use(), First_Blocks = Virtual_Blocks_In_Use();
  const size_t Others = First_Bytes - Area_Size(); // blocks of earlier tests, if any
  const int Fds = Open_Fd_Count();
  std::vector<int> Seen(Kinds.size(), 0);
  int Loads = 1;
  for (; Loads < 500; ++Loads) {
    // A walk through the kinds that does not repeat with their count; the last load is the first
    // file again.
    const size_t K = Loads == 499 ? 0 : size_t(Loads * 7 + Loads / 10) % Kinds.size();
    SCOPED_TRACE(std::string(Kinds[K].Name) + " at load " + std::to_string(Loads));
    const int32_t Result = Load_Kind(K);
    ++Seen[K];
    ASSERT_EQ(Result, Kinds[K].Result);
    ASSERT_EQ(Virtual_Blocks_In_Use(), First_Blocks);
    ASSERT_EQ(Virtual_Bytes_In_Use(), Others + Area_Size());
    ASSERT_EQ(Open_Fd_Count(), Fds);
  }
  EXPECT_EQ(Loads, 500);
  for (size_t K = 0; K < Kinds.size(); ++K)
    EXPECT_GT(Seen[K], 10) << Kinds[K].Name;
  EXPECT_EQ(Virtual_Bytes_In_Use(), First_Bytes);
  EXPECT_EQ(Virtual_Blocks_In_Use(), First_Blocks);
  EXPECT_EQ(Nb_Blocks, 3);
}
