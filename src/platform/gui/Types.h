// Basic value types of the control library: points, rectangles, small sets, events.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>

// Root of every object that can send an event.
class TObject {
public:
  virtual ~TObject() = default;
};

// A notify event: a callback that receives the object that raised it.
using TNotifyEvent = std::function<void(TObject* Sender)>;

struct TPoint {
  int X = 0;
  int Y = 0;
  friend bool operator==(const TPoint&, const TPoint&) = default;
};

struct TSize {
  int cx = 0;
  int cy = 0;
  friend bool operator==(const TSize&, const TSize&) = default;
};

// Right and Bottom lie just outside the rectangle.
struct TRect {
  int Left = 0;
  int Top = 0;
  int Right = 0;
  int Bottom = 0;
  int Width() const { return Right - Left; }
  int Height() const { return Bottom - Top; }
  friend bool operator==(const TRect&, const TRect&) = default;
};

inline TPoint Point(int X, int Y) {
  return TPoint{X, Y};
}
inline TRect Rect(int Left, int Top, int Right, int Bottom) {
  return TRect{Left, Top, Right, Bottom};
}

// A set of up to 32 enumeration values: Shift.Contains(ssLeft), Styles << fsBold.
template <class E> class TSet {
public:
  constexpr TSet() = default;
  constexpr TSet(std::initializer_list<E> Items) {
    for (E Item : Items)
      FBits |= Bit(Item);
  }
  constexpr bool Contains(E Item) const { return (FBits & Bit(Item)) != 0; }
  constexpr bool Empty() const { return FBits == 0; }
  constexpr TSet& operator<<(E Item) {
    FBits |= Bit(Item);
    return *this;
  }
  constexpr TSet& operator>>(E Item) {
    FBits &= ~Bit(Item);
    return *this;
  }
  friend constexpr TSet operator+(TSet A, E Item) { return A << Item; }
  friend constexpr TSet operator-(TSet A, E Item) { return A >> Item; }
  friend constexpr bool operator==(const TSet&, const TSet&) = default;

private:
  static constexpr uint32_t Bit(E Item) { return uint32_t{1} << static_cast<unsigned>(Item); }
  uint32_t FBits = 0;
};

enum TMouseButton { mbLeft, mbRight, mbMiddle };

enum TShiftStateItem { ssShift, ssAlt, ssCtrl, ssLeft, ssRight, ssMiddle, ssDouble };
using TShiftState = TSet<TShiftStateItem>;
