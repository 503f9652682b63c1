// The message panel: tells the user something and waits, inside the calling handler, until the
// user acknowledges it. An empty text hides the label or button it would fill.
#pragma once

#include <cstdint>
#include <string>

int32_t Show_Info(const std::string& Title, const std::string& Msg1, const std::string& Msg2,
                  const std::string& Txt_Btn_Cancel, const std::string& Txt_Btn_Accept);
