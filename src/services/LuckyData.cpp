#include "services/LuckyData.h"

#include <limits>

namespace zavro {

std::int64_t LuckyData::gemPrice() const {
    if (!(price > 0.0f)) return 0;  // negative, zero or NaN
    if (price >= 0x1p63f) return std::numeric_limits<std::int64_t>::max();
    return static_cast<std::int64_t>(price);
}

}  // namespace zavro
