// The rule of every property setter: a value equal to the one held changes nothing.
#pragma once

#include <type_traits>

// Stores Value in Field when it differs, and tells whether it did.
template <class T> bool Store_Changed(T& Field, const std::type_identity_t<T>& Value) {
  if (Field == Value)
    return false;
  Field = Value;
  return true;
}
