/*
 * Builds one shop tile for a catalogue entry and reports taps on its buy and detail buttons. init
 * looks the entry up in the account's shop data and hands it to initUI, which places the pictures,
 * labels and buttons. Only the entry's id is kept, so later catalogue changes do not alter the
 * tile, and taps pass that id to the listener. Taps before a listener is registered are dropped.
 */
#include "shop/ShopItem.h"

#include <cstdio>

#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/ImageView.h"
#include "engine/ui/widgets/Label.h"
#include "engine/ui/widgets/LabelAtlas.h"
#include "services/AccountManager.h"
#include "shop/ShopItemListener.h"
#include "shop/ShopTexts.h"

namespace zavro {

namespace {

constexpr stage::Vec2 kBackgroundPosition{93, 111};
constexpr stage::Vec2 kBuyPosition{93, 27};
constexpr stage::Vec2 kNamePosition{93, 200};
constexpr stage::Vec2 kPricePosition{68, 77};
constexpr stage::Vec2 kItemPosition{93, 150};
constexpr stage::Vec2 kBadgeOffset{50, 13};
constexpr float kBadgeScale = 0.85f;
constexpr stage::Vec2 kSignPosition{73, 120};
constexpr float kCountGap = 10;
constexpr float kNameFontSize = 24;
constexpr float kPriceFontSize = 22;
constexpr stage::Color3B kTextColor{0, 0, 0};
// Both ends are included. Each id in the range needs its own badge picture, because initUI puts
// the id into the file name.
constexpr int kFirstDiscountedLucky = 18;
constexpr int kLastDiscountedLucky = 22;

// Consumables are priced in gems, so 30 gives " X 30". Other entries show their ready price text,
// or without one the plain number with two decimals: 4.5 becomes "4.50", with no currency sign.
std::string priceOf(const LuckyData& entry) {
    if (entry.type == "consumable") return " X " + std::to_string(entry.gemPrice());
    if (!entry.priceText.empty()) return entry.priceText;
    char text[64];
    std::snprintf(text, sizeof text, "%.2f", static_cast<double>(entry.price));
    return text;
}

stage::ui::ImageView* addPicture(stage::ui::Widget* parent, const std::string& file, const stage::Vec2& position) {
    stage::ui::ImageView* picture = stage::ui::ImageView::create(file);
    picture->setPosition(position);
    parent->addChild(picture);
    return picture;
}

stage::ui::Label* addLabel(stage::ui::Widget* parent, const std::string& text, float fontSize,
                           const stage::Vec2& position) {
    stage::ui::Label* label = stage::ui::Label::create(text, fontSize);
    label->setColor(kTextColor);
    label->setPosition(position);
    parent->addChild(label);
    return label;
}

}  // namespace

ShopItem* ShopItem::create(int luckyId) { return stage::createAutoreleased<ShopItem>(luckyId); }

bool ShopItem::init(int luckyId) {
    const ShopData* shop = AccountManager::sharedInstance()->getShopData();
    const LuckyData* entry = shop ? shop->getLuckyById(luckyId) : nullptr;
    // The catalogue must be loaded before tiles are made: without it, or with an unknown id, init
    // fails before anything is built.
    if (!entry || !Layout::init()) return false;
    luckyId_ = luckyId;
    setContentSize({kWidth, kHeight});
    initUI(*entry);
    return true;
}

// The tag picks the picture, and the type decides what happens to unlisted tags. A consumable that
// is neither short nor tall gets the grande icon, while an exchange entry for item 7 tagged
// "xgrande" gets item_7_xgrande.png.
std::string ShopItem::tilePicture(const LuckyData& entry) {
    const std::string id = std::to_string(entry.firstItemId());
    if (entry.type == "consumable") {
        if (entry.tag == "short") return "GameImages/items/item_" + id + ".png";
        if (entry.tag == "tall") return "GameImages/shop/ui/tall_icon.png";
        return "GameImages/shop/ui/grande_icon.png";
    }
    if (entry.tag == "short") return "GameImages/items/item_" + id + ".png";
    for (const char* size : {"tall", "grande", "xgrande", "xxgrande", "xxxgrande"}) {
        if (entry.tag == size) return "GameImages/items/item_" + id + "_" + size + ".png";
    }
    // Exchange entries of other tags show no picture.
    return {};
}

void ShopItem::initUI(const LuckyData& entry) {
    // The type is part of the file name, so a new entry type needs a background picture of its
    // own.
    addPicture(this, "GameImages/shop/ui/item_background_" + entry.type + ".png", kBackgroundPosition);

    auto handler = [this](stage::ui::Widget* sender, stage::ui::TouchEventType event) { onButtonTouch(sender, event); };
    auto* detail = stage::ui::Button::create("GameImages/shop/ui/detail_button_normal.png",
                                             "GameImages/shop/ui/detail_button_pressed.png");
    detail->setName("detail");
    detail->setAnchorPoint({0, 1});
    detail->setPosition({0, kHeight});
    detail->addTouchEventListener(handler);
    addChild(detail);
    // Both button pointers are kept because onButtonTouch recognises the sender by comparing
    // pointers, not names.
    detailButton_ = detail;

    auto* buy = stage::ui::Button::create("GameImages/shop/ui/buy_item_button_normal.png",
                                          "GameImages/shop/ui/buy_item_button_pressed.png");
    buy->setName("buy");
    buy->setPosition(kBuyPosition);
    buy->addTouchEventListener(handler);
    addChild(buy);
    buyButton_ = buy;

    addLabel(this, entry.name, kNameFontSize, kNamePosition);
    // Anchored at the left middle, so the price starts at x 68 and grows to the right whatever its
    // length.
    addLabel(this, priceOf(entry), kPriceFontSize, kPricePosition)->setAnchorPoint({0, 0.5f});

    itemImage_ = addPicture(this, tilePicture(entry), kItemPosition);
    // Ids 18 and 22 get a badge, 17 and 23 do not, and neither does a consumable with an id in the
    // range. The badge sits at 93 + 50, 150 + 13, that is {143, 163}.
    if (entry.type == "exchange" && entry.luckyId >= kFirstDiscountedLucky && entry.luckyId <= kLastDiscountedLucky) {
        stage::ui::ImageView* badge = addPicture(
            this, "GameImages/shop/ui/exchange_discount_" + std::to_string(entry.luckyId) + ".png",
            kItemPosition + kBadgeOffset);
        badge->setScale(kBadgeScale);
    }

    stage::ui::ImageView* sign = addPicture(this, "GameImages/shop/ui/multiple_signal.png", kSignPosition);
    auto* count = stage::ui::LabelAtlas::create();
    count->setProperty(std::to_string(entry.firstItemCount()), kDigitFont19x32, 19, 32, '0');
    count->setAnchorPoint({0, 0.5f});
    // The sign is placed by its centre, so half its width is added first: a sign 20 wide puts the
    // left edge of the digits at 73 + 10 + 10 = 93.
    count->setPosition(kSignPosition + stage::Vec2{sign->getContentSize().width / 2 + kCountGap, 0});
    addChild(count);
}

void ShopItem::registerShopItemListener(ShopItemListener* listener) {
    // Null is ignored, so a registered listener can be replaced but not cleared this way.
    if (listener) listener_ = listener;
}

// The picture's position is relative to this tile, so the tile does the conversion; the result is
// the picture's anchor point in world space.
stage::Vec2 ShopItem::getIconPosition() const { return convertToWorldSpace(itemImage_->getPosition()); }

void ShopItem::onButtonTouch(stage::ui::Widget* sender, stage::ui::TouchEventType event) {
    if (event != stage::ui::TouchEventType::Ended || !listener_) return;
    if (sender == buyButton_) listener_->onBuyLucky(luckyId_);
    if (sender == detailButton_) listener_->onShowDetail(luckyId_);
}

}  // namespace zavro
