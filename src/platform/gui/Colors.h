// Colours are 32-bit values laid out 0x00BBGGRR: 255 is red, 16711680 blue.
#pragma once

#include <QColor>
#include <QRgb>
#include <cstdint>

using TColor = int32_t;

constexpr TColor clBlack = 0x000000;
constexpr TColor clMaroon = 0x000080;
constexpr TColor clGreen = 0x008000;
constexpr TColor clOlive = 0x008080;
constexpr TColor clNavy = 0x800000;
constexpr TColor clPurple = 0x800080;
constexpr TColor clTeal = 0x808000;
constexpr TColor clGray = 0x808080;
constexpr TColor clSilver = 0xC0C0C0;
constexpr TColor clRed = 0x0000FF;
constexpr TColor clLime = 0x00FF00;
constexpr TColor clYellow = 0x00FFFF;
constexpr TColor clBlue = 0xFF0000;
constexpr TColor clFuchsia = 0xFF00FF;
constexpr TColor clAqua = 0xFFFF00;
constexpr TColor clWhite = 0xFFFFFF;
// The face of buttons and dialogs, and the ground of a new control.
constexpr TColor clBtnFace = 0xF0F0F0;
constexpr TColor clWindow = clWhite;
constexpr TColor clWindowText = clBlack;

// Only the low 24 bits count; the high byte is ignored.
constexpr QRgb Color_To_Rgb(TColor Color) {
  return qRgb(Color & 0xFF, (Color >> 8) & 0xFF, (Color >> 16) & 0xFF);
}
inline QColor Color_To_QColor(TColor Color) {
  return QColor::fromRgb(Color_To_Rgb(Color));
}
constexpr TColor Rgb_To_Color(QRgb Rgb) {
  return static_cast<TColor>(qRed(Rgb) | (qGreen(Rgb) << 8) | (qBlue(Rgb) << 16));
}
