// Text conversions between UTF-8 strings and 8-bit byte text.
#pragma once

#include <string>
#include <string_view>

// Windows-1252 bytes to UTF-8.
std::string Ansi_To_Utf8(std::string_view Bytes);
// UTF-8 to Windows-1252 bytes; a character the code page lacks becomes "?".
std::string Utf8_To_Ansi(std::string_view Text);
// Each byte becomes the character whose code is the byte's value.
std::string Latin1_To_Utf8(std::string_view Bytes);
// Number of characters (code points) in UTF-8 text.
size_t Utf8_Length(std::string_view Text);
