#pragma once
// A bullet's status: it only ever goes from normal to dashed, when the
// player taps a flying kind-5 bullet into its dash.

namespace zavro {

enum BulletStatus : int {
    kBulletStatusNormal = 0,
    kBulletStatusDashed = 1,
};

}  // namespace zavro
