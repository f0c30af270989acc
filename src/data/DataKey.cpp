/*
 * Derives the key bytes at the first call and returns the same array from then on.
 */
#include "data/DataKey.h"

#include "config/BuildConfig.h"

namespace zavro {

const std::array<unsigned char, 16>& dataKey() {
    // The seventeenth byte is the terminating zero.
    static_assert(sizeof(kDataKeyConstant) == 17, "the data key constant has 16 characters");
    static const std::array<unsigned char, 16> key = [] {
        std::array<unsigned char, 16> bytes{};
        for (int i = 0; i < 16; ++i) bytes[i] = static_cast<unsigned char>(kDataKeyConstant[i] ^ i);
        return bytes;
    }();
    return key;
}

}  // namespace zavro
