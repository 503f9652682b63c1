// Keyboard and mouse state the platform's way: virtual-key codes and shift states.
#pragma once

#include "platform/gui/Types.h"

#include <Qt>
#include <cstdint>

constexpr uint16_t VK_BACK = 8;
constexpr uint16_t VK_TAB = 9;
constexpr uint16_t VK_RETURN = 13;
constexpr uint16_t VK_SHIFT = 16;
constexpr uint16_t VK_CONTROL = 17;
constexpr uint16_t VK_MENU = 18;
constexpr uint16_t VK_ESCAPE = 27;
constexpr uint16_t VK_SPACE = 32;
constexpr uint16_t VK_PRIOR = 33;
constexpr uint16_t VK_NEXT = 34;
constexpr uint16_t VK_END = 35;
constexpr uint16_t VK_HOME = 36;
constexpr uint16_t VK_LEFT = 37;
constexpr uint16_t VK_UP = 38;
constexpr uint16_t VK_RIGHT = 39;
constexpr uint16_t VK_DOWN = 40;
constexpr uint16_t VK_INSERT = 45;
constexpr uint16_t VK_DELETE = 46;
constexpr uint16_t VK_F1 = 112;

// Characters that keys type, as KeyPress handlers receive them.
constexpr char32_t Char_Back = 8;
constexpr char32_t Char_Return = 13;
constexpr char32_t Char_Escape = 27;
constexpr char32_t Char_Delete = 0x7F;

// The virtual-key code of a Qt key: letters and digits are their upper-case characters;
// 0 for keys without one.
uint16_t Virtual_Key(int Qt_Key);

TShiftState Shift_State(Qt::KeyboardModifiers Modifiers, Qt::MouseButtons Buttons);
