#include "window/Saved_Info_Text.h"

const std::vector<std::string>& IQ_Files_Structure() {
  static const std::vector<std::string> Lines = {
      "Binary structure of the saved IQ file (NAME.BIN)",
      std::string(43, '-'),
      "I value of gate 1, small integer (2 bytes),",
      "followed by Q value of gate 1, small integer (2 bytes).",
      "",
      "This structure is repeated for all IQ couples",
      "",
      "ASCII structure of the saved IQ file (NAME.ASC)",
      std::string(44, '-'),
      "1 integer for I,",
      "followed by a tab character,",
      "followed by 1 integer for Q,",
      "followed by carriage return - line feed.",
      "",
      "This structure is repeated for all IQ couples",
  };
  return Lines;
}

const std::vector<std::string>& Doppler_File_Structure() {
  static const std::vector<std::string> Lines = {
      "Doppler profile of the displayed block",
      std::string(44, '-'),
      "Saved as NAME.CSV, whichever file types are chosen.",
      "",
      "A header line:",
      "gate,power_db,phase_rad,doppler_hz,width_hz",
      "",
      "then one line per gate, the values separated by commas:",
      "the gate number, the echo power in dB, the phase step",
      "from one emission to the next in rad, the mean Doppler",
      "frequency and the spectral width in Hz.",
      "",
      "Numbers have a point as decimal separator; a field is",
      "empty where the gate gives no value. Each line ends",
      "with carriage return - line feed.",
  };
  return Lines;
}
