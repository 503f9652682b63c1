#!/usr/bin/env python3
"""The module-state check on small made-up trees: each case writes one file and tells whether
the check must then pass or fail.

usage: tests/state/Test_Check_State.py CHECK_SCRIPT
"""

import os
import subprocess
import sys
import tempfile

# file | content | expected: pass or fail
CASES = [
    ("data/Stray.cpp", "int Counter = 0;\n", "fail"),
    ("data/Stray.cpp", "namespace {\nstatic std::string Name;\n}\n", "fail"),
    ("data/Stray.cpp", "std::vector<int> V{1, 2};\n", "fail"),
    ("data/Stray.cpp", 'const char* Text = "x";\n', "fail"),
    ("data/Stray.cpp", "void Count() {\n  static int Calls;\n  ++Calls;\n}\n", "fail"),
    ("window/Stray.cpp", "TMain_Scr* Current = nullptr;\n", "fail"),
    ("window/Stray.cpp", "std::function<void()> Hook;\nstd::mutex Hook_Lock;\n", "fail"),
    ("window/Stray.h", "inline int Shared = 0;\n", "fail"),
    ("window/Stray.cpp", "thread_local int Per_Thread;\n", "fail"),
    ("window/Stray.cpp", "struct {\n  int X;\n} Point;\n", "fail"),
    ("window/Stray.h", "class TFoo {\n  static inline int Count = 0;\n};\n", "fail"),
    ("window/Stray.cpp", "int TFoo::Next() {\n  static int Calls = 0;\n  return ++Calls;\n}\n",
     "fail"),
    ("window/Stray.cpp", "const auto Next = [] {\n  static int Calls = 0;\n  return ++Calls;\n};\n",
     "fail"),
    ("window/Stray.cpp", 'const char* const Raw = R"x(")})x";\nint After = 0;\n', "fail"),
    ("window/Stray.cpp", "#define A 1\nstatic int After_Define = A;\n", "fail"),
    ("window/Stray.cpp", "TFoo::TFoo(int A) : FA{A}, FB(A) {\n  static double Last;\n}\n", "fail"),
    ("data/Stray.cpp", "const int N = 3;\n", "pass"),
    ("data/Stray.cpp", "constexpr double Pi = 3.14;\n", "pass"),
    ("data/Stray.cpp", 'const char* const T = "x";\n', "pass"),
    ("data/Stray.cpp", 'const char* const Names[] = {"a", "b"};\n', "pass"),
    ("data/Stray.cpp",
     "const std::vector<std::string>& Text() {\n"
     '  static const std::vector<std::string> Lines = {"a", "b"};\n  return Lines;\n}\n', "pass"),
    ("data/Stray.cpp", "const bool Once() {\n  static const bool Done = [] {\n    int Local = 0;\n"
     "    return Local == 0;\n  }();\n  return Done;\n}\n", "pass"),
    ("data/Stray.h", "int Count(const std::string& Text);\nstd::string Name();\n"
     "void Set_Hook(THook);\nint Sum(int A, ...);\n", "pass"),
    ("data/Stray.h", "extern int Shared;\nextern TFoo* Current;\n", "pass"),
    ("data/Stray.h", "struct TPoint {\n  int X = 0;\n  int Y{0};\n  static const int Z;\n};\n"
     "enum class TState { On, Off = 2 };\nclass TFoo;\nenum class TCode : int;\n"
     "template <class T> struct TBox;\n", "pass"),
    ("data/Stray.h", "using TList = std::vector<int>;\ntypedef int TInt;\n"
     "namespace Fs = std::filesystem;\n", "pass"),
    ("data/Stray.cpp", "// int Counter = 0;\n/* int Counter = 0;\n static int X; */\n"
     "#define COUNTER int Counter = 0;\n#define MORE \\\n  int More = 0;\n", "pass"),
    ("data/Stray.cpp", 'const char* const Text = "int Counter = 0; {";\n'
     'const char* const Raw = R"x(int A = 0; } " {)x";\nconst char Brace = \'{\';\n', "pass"),
    ("data/Stray.h", "template <class T> T Max(T A, T B) {\n  static_assert(sizeof(T) > 0);\n"
     "  return A > B ? A : B;\n}\n", "pass"),
    ("data/Stray.cpp", "const auto Twice = [](int A) -> int {\n  int B = A;\n  return 2 * B;\n};\n",
     "pass"),
    ("data/Stray.cpp", "int TFoo::Size() const {\n  int Local = FSize;\n  return Local;\n}\n"
     "TFoo::TFoo(int A) : FA{A}, FB(A) {\n  std::vector<int> V{1, 2};\n}\n"
     "TFoo& TFoo::operator=(const TFoo& Other) {\n  return *this;\n}\n", "pass"),
    ("data/Stray.cpp", "void Wait() {\n  struct TDone {\n    ~TDone() { --Waiting; }\n  } Done;\n"
     "  if (Ready) {\n    auto F = [&] { return 1; };\n  } else {\n    int X{F()};\n  }\n}\n",
     "pass"),
    ("data/Stray.h", "class TFoo {\npublic:\n  static constexpr int Max = 3;\n"
     "  static int Count() { return 0; }\n  static TFoo* Make();\n};\n", "pass"),
    ("window/Window_State.cpp", "int Counter = 0;\nstd::vector<int> V{1, 2};\n", "pass"),
    ("data/Tarnel_Data.cpp", "int32_t Nb_Blocks = 0;\n", "pass"),
    ("analysis/Analysis_State.cpp", "TAnalysis_State Analysis_State;\n", "pass"),
    ("analysis/Flow_Map.cpp", "std::atomic<int> Maps_Running{0};\n", "fail"),
    ("analysis/Flow_Map.cpp", "void Run() {\n  static std::vector<double> Scratch;\n}\n", "fail"),
    ("platform/system/System_State.h", "struct TSystem_State {\n  int X = 0;\n};\n"
     "extern TSystem_State System_State;\n", "pass"),
]


def run(check, src):
    return subprocess.run([sys.executable, check, src], capture_output=True, text=True)


def main():
    check = os.path.realpath(sys.argv[1])
    failed = 0
    with tempfile.TemporaryDirectory() as work:
        src = os.path.join(work, "src")
        os.makedirs(os.path.join(src, "data"))
        with open(os.path.join(src, "data", "Base.cpp"), "w") as f:
            f.write("constexpr int Base = 1;\n")
        if run(check, src).returncode != 0:
            print("FAILED: the tree without additions does not pass")
            failed = 1
        for name, content, expected in CASES:
            path = os.path.join(src, name)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "w") as f:
                f.write(content)
            result = run(check, src)
            os.remove(path)
            got = "pass" if result.returncode == 0 else "fail"
            if got != expected:
                print(f"FAILED: {name} with {content!r} should {expected}, did {got}")
                print(result.stderr, end="")
                failed = 1
            elif got == "fail" and f"src/{name}:" not in result.stderr:
                print(f"FAILED: {name} with {content!r} does not name the file and line")
                failed = 1
        # The file and the line of the variable.
        with open(os.path.join(src, "data", "Stray.cpp"), "w") as f:
            f.write("// one\n\nstd::string Name;\n")
        result = run(check, src)
        if "src/data/Stray.cpp:3:" not in result.stderr:
            print(f"FAILED: the stray variable is not named at its line: {result.stderr}")
            failed = 1
    if failed == 0:
        print("The module-state check passes and fails where it should")
    return failed


if __name__ == "__main__":
    sys.exit(main())
