// Text in a painted control's picture, checked against the same text drawn by the program's
// canvas in the controls' face.
#pragma once

#include <QImage>
#include <gtest/gtest.h>
#include <string>

// Whether Text shows in Surface with its cell's top-left corner at (X, Y), black on white,
// exactly as Arial of Font_Height draws it; a text with no ink fails too.
::testing::AssertionResult Text_Drawn_At(const QImage& Surface, int Font_Height, int X, int Y,
                                         const std::string& Text);
// The width of Text in Arial of Font_Height.
int Drawn_Text_Width(int Font_Height, const std::string& Text);
