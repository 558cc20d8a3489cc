/*
 * Puts the caller's label, the position and the two byte counts into one message and throws it as
 * BoundsError.
 */
#include "toolkit/data/serial/BoundsError.h"

namespace RQTools {

void BoundsError::Raise(std::string_view what, std::size_t position, std::size_t needed,
                        std::size_t available) {
  throw BoundsError(std::string(what) + ": " + std::to_string(needed) + " bytes needed at " +
                    std::to_string(position) + ", " + std::to_string(available) + " left");
}

}  // namespace RQTools
