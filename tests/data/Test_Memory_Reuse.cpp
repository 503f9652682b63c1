// The memory of a released profile area serves the next load: every byte loaded is the file's,
// a block asked for as zeros never shows what a released one held, and a load stopped or broken
// in reused memory leaves the loaded file as it was.
#include "Data_Fixture.h"
#include "File_Bytes.h"

#include <algorithm>
#include <cstring>

#include "data/Tarnel_Data.h"
#include "platform/system/Files.h"
#include "platform/system/Virtual_Memory.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer) && !defined(__SANITIZE_ADDRESS__)
#define __SANITIZE_ADDRESS__ 1
#endif
#endif

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool Keeps_Released = false; // every block is a heap block the sanitizer watches
#else
constexpr bool Keeps_Released = true;
#endif

class Memory_Reuse_Test : public Data_Test {};

bool All_Bytes_Are(const uint8_t* Block, size_t Size, uint8_t Value) {
  return std::all_of(Block, Block + Size, [Value](uint8_t B) { return B == Value; });
}

} // namespace

TEST_F(Memory_Reuse_Test, A_Released_Block_Serves_Any_Size_Of_Any_Contents_And_Never_Zeros) {
  const size_t Bytes = Virtual_Bytes_In_Use(), Blocks = Virtual_Blocks_In_Use();
  const size_t Big = (size_t(6) << 20) + 123;
  auto* A = static_cast<uint8_t*>(Virtual_Alloc(Big, TVirtual_Contents::Any));
  ASSERT_NE(A, nullptr);
  std::memset(A, 0xAB, Big);
  ASSERT_TRUE(Virtual_Free(A));
  EXPECT_EQ(Virtual_Bytes_Kept() >= Big, Keeps_Released);
  EXPECT_EQ(Virtual_Bytes_In_Use(), Bytes);
  EXPECT_EQ(Virtual_Blocks_In_Use(), Blocks);

  auto* Zeros = static_cast<uint8_t*>(Virtual_Alloc(Big));
  ASSERT_NE(Zeros, nullptr);
  EXPECT_TRUE(All_Bytes_Are(Zeros, Big, 0));
  EXPECT_EQ(Virtual_Bytes_Kept() > 0, Keeps_Released) << "a block of zeros takes nothing kept";
  std::memset(Zeros, 0xCD, Big);
  ASSERT_TRUE(Virtual_Free(Zeros));

  // The same size, larger, smaller, and smaller than a block worth keeping: each is whole and
  // takes the kept block.
  for (const size_t Size : {Big, 3 * Big, size_t(5) << 20, size_t(100) << 10}) {
    SCOPED_TRACE(Size);
    auto* B = static_cast<uint8_t*>(Virtual_Alloc(Size, TVirtual_Contents::Any));
    ASSERT_NE(B, nullptr);
    EXPECT_EQ(Virtual_Bytes_Kept(), 0u);
    EXPECT_EQ(Virtual_Bytes_In_Use(), Bytes + Size);
    std::memset(B, 0x5A, Size);
    EXPECT_TRUE(All_Bytes_Are(B, Size, 0x5A));
    ASSERT_TRUE(Virtual_Free(B));
    EXPECT_FALSE(Virtual_Free(B));
  }
  // A small block is not kept; the large one released before it stays.
  auto* Large = Virtual_Alloc(Big, TVirtual_Contents::Any);
  void* Small = Virtual_Alloc(1000, TVirtual_Contents::Any);
  ASSERT_NE(Small, nullptr);
  ASSERT_TRUE(Virtual_Free(Large));
  const size_t Kept = Virtual_Bytes_Kept();
  ASSERT_TRUE(Virtual_Free(Small));
  EXPECT_EQ(Virtual_Bytes_Kept(), Kept);
  Virtual_Release_Kept();
  EXPECT_EQ(Virtual_Bytes_Kept(), 0u);
  EXPECT_EQ(Virtual_Bytes_In_Use(), Bytes);
  EXPECT_EQ(Virtual_Blocks_In_Use(), Blocks);
}

TEST_F(Memory_Reuse_Test, Loads_Into_Reused_Memory_Hold_The_Files_Bytes) {
  // Different samples in each file, so that a byte left from another shows; sizes below, around
  // and above the point where a second thread reads beside the first.
  const auto File = [](int32_t Profiles, int32_t Seed) {
    return TRqm_Writer().Emissions(100).Gates(64).Profiles(Profiles).Sample_Fn(
        [Seed](int32_t P, int32_t E, int32_t G) {
          return TRqm_Sample{int16_t(P * 31 + E * 7 + G + Seed), int16_t(Seed - P - E * G)};
        });
  };
  const struct {
    const char* Name;
    TRqm_Writer Writer;
  } Files[] = {{"a.rqm", File(200, 1)}, {"b.rqm", File(1400, 2)}, {"c.rqm", File(300, 3)}};
  for (const auto& F : Files)
    F.Writer.Write(Path(F.Name));
  const auto Area_Is = [&](const char* Name) {
    const std::string Bytes = Bytes_Of(Path(Name));
    const size_t Size = size_t(Ptr_Mem_Pro_Max - Ptr_Mem_Pro_Base) + 1;
    return Size < Bytes.size() &&
           std::memcmp(Ptr_Mem_Pro_Base, Bytes.data() + Bytes.size() - Size, Size) == 0;
  };
  const auto Load_Name = [&](const char* Name) {
    Path_And_File_NameExt = Path(Name);
    return Read_File();
  };

  // Each load after the second reads into the memory of the file before the last.
  for (const char* Name : {"a.rqm", "b.rqm", "c.rqm", "b.rqm", "a.rqm", "c.rqm", "b.rqm"}) {
    SCOPED_TRACE(Name);
    ASSERT_EQ(Load_Name(Name), 0);
    EXPECT_TRUE(Area_Is(Name));
  }
  EXPECT_EQ(Virtual_Bytes_Kept() > 0, Keeps_Released);

  // A load stopped in reused memory, and one whose read fails there.
  Set_Load_Progress_Hook([](int64_t, int64_t) { return false; });
  EXPECT_EQ(Load_Name("a.rqm"), Read_File_Stopped);
  Set_Load_Progress_Hook(nullptr);
  EXPECT_TRUE(Area_Is("b.rqm"));
  // The header's four reads pass; the profile area's fails.
  int Reads = 0;
  Set_File_Fault_Hook(
      [&Reads](TFile_Op Op, const std::string&) { return Op == TFile_Op::Read && ++Reads > 4; });
  EXPECT_THROW(Load_Name("c.rqm"), EInOutError);
  EXPECT_EQ(Reads, 5);
  Set_File_Fault_Hook(nullptr);
  EXPECT_TRUE(Area_Is("b.rqm"));
  ASSERT_EQ(Load_Name("c.rqm"), 0);
  EXPECT_TRUE(Area_Is("c.rqm"));
}
