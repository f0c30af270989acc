#pragma once
// The nine bullet kinds. The numbers are stored in level records, player
// data and item rules, so they never change.

namespace zavro {

enum Box2dBulletType : int {
    kBulletLvse = 0,
    kBulletHaiyu = 1,
    kBulletHua = 2,
    kBulletNainiu = 3,
    kBulletMifeng = 4,
    kBulletGuiji = 5,
    kBulletYinshen = 6,
    kBulletLianshe = 7,
    kBulletLvseda = 8,
};

inline constexpr int kBulletKindCount = 9;

}  // namespace zavro
