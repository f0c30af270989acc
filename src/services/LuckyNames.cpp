/*
 * Looks up the built-in name of a lucky id in a fixed table, as a view of a string literal that
 * stays valid for the whole run.
 */
#include "services/LuckyNames.h"

#include <array>

namespace zavro {

namespace {

// The position is the lucky id less one, so the order must not change.
constexpr std::array<std::string_view, 29> kNames = {
    "子弹强化",   "子弹强化包", "子弹强化箱", "高能炮弹", "高能炮弹包", "高能炮弹箱",
    "超级++",     "超级++包",   "超级++箱",   "机关枪",   "机关枪包",   "机关枪箱",
    "瞄准线",     "瞄准线包",   "瞄准线箱",   "解锁关卡", "小堆宝石",   "中堆宝石",
    "大堆宝石",   "小袋宝石",   "大包宝石",   "海量宝石", "一次复活",   "二次复活",
    "三次复活",   "四次复活",   "五次复活",   "六次复活", "回复体力",
};

}  // namespace

std::optional<std::string_view> builtInLuckyName(int luckyId) {
    if (luckyId < 1 || luckyId > static_cast<int>(kNames.size())) return std::nullopt;
    return kNames[static_cast<std::size_t>(luckyId - 1)];
}

}  // namespace zavro
