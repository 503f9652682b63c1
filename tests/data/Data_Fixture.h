// A fresh shared state, a temporary directory, a recorder for the messages the data code shows, and
// file loading.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "data/File_Uti.h"
#include "data/Hooks.h"
#include "data/Rqm_Writer.h"
#include "data/Tarnel_Data.h"

struct TShown_Message {
  std::string Title, Msg1, Msg2, Cancel, Accept;
};

// Every test meets the shared state of a fresh process, whatever ran before it, and leaves no
// profile area behind.
class TShared_State_Test : public ::testing::Test {
protected:
  void SetUp() override { Reset_Shared_State(); }
  void TearDown() override { Reset_Shared_State(); }
};

class TData_Test : public TShared_State_Test {
protected:
  void SetUp() override {
    TShared_State_Test::SetUp();
    Dir = std::filesystem::temp_directory_path() /
          ("tarnel_" + std::to_string(::getpid()) + "_" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(Dir);
    std::filesystem::create_directories(Dir);
    Set_Show_Info_Hook([this](const std::string& T, const std::string& M1, const std::string& M2,
                              const std::string& C, const std::string& A) {
      Messages.push_back({T, M1, M2, C, A});
      return 1;
    });
  }

  void TearDown() override {
    Set_Show_Info_Hook(nullptr);
    std::filesystem::remove_all(Dir);
    TShared_State_Test::TearDown();
  }

  std::string Path(const std::string& Name) const { return (Dir / Name).string(); }

  // Writes the file and reads it with Read_File.
  int32_t Load(const TRqm_Writer& W, const std::string& Name = "f.rqm") {
    W.Write(Path(Name));
    Path_And_File_NameExt = Path(Name);
    return Read_File();
  }

  std::filesystem::path Dir;
  std::vector<TShown_Message> Messages;
};
