#pragma once
// ItemButtonListener: told by an item slot of the level info panel when the
// player chooses or drops its item, or taps it without owning any.

namespace zavro {

class ItemButtonListener {
public:
    virtual void onItemClickNeedBuy(int itemId) = 0;
    virtual void onItemSelected(bool selected) = 0;

protected:
    ~ItemButtonListener() = default;
};

}  // namespace zavro
