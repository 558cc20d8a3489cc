#pragma once
// BoundsError: what every byte reader of the data layer raises when the data ends before what it
// describes: a value cut short, a count or a length larger than the bytes that are left, a negative
// length, or values nested deeper than a reader follows. Readers check before they read or allocate,
// so hostile or damaged data costs neither a crash nor a huge allocation, only this error.
// A std::out_of_range that holds nothing but its message.

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>

namespace RQTools {

class BoundsError : public std::out_of_range {
 public:
  using std::out_of_range::out_of_range;

  // Raises with a message naming `what`, the bytes needed, the position and the bytes left.
  [[noreturn]] static void Raise(std::string_view what, std::size_t position, std::size_t needed,
                                 std::size_t available);
};

}  // namespace RQTools
