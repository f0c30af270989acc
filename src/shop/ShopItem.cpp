/*
 * Builds one shop tile from a catalogue entry and passes its button presses on. create() runs
 * init(), which looks the entry up by lucky id in the account's catalogue and hands it to initUI()
 * to add the pictures, labels and buttons as children. Of the entry the tile keeps only the id, so
 * a press reports that id and the listener looks up whatever else it needs. The entry's type
 * decides whether the price is shown in gems or as the host's price.
 */
#include "shop/ShopItem.h"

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
// The name stands in the room right of the detail button, shrunk to fit it.
constexpr stage::Vec2 kNamePosition{106, 200};
constexpr float kNameWidth = 108;
constexpr stage::Vec2 kPricePosition{68, 77};
constexpr float kGemGap = 4;
constexpr float kGemScale = 0.8f;
constexpr stage::Vec2 kItemPosition{93, 150};
constexpr stage::Vec2 kBadgeOffset{50, 13};
constexpr float kBadgeScale = 0.85f;
constexpr stage::Vec2 kSignPosition{73, 120};
constexpr float kCountGap = 10;
constexpr float kNameFontSize = 24;
constexpr float kPriceFontSize = 22;
constexpr stage::Color3B kTextColor{0, 0, 0};
constexpr int kFirstDiscountedLucky = 18;
constexpr int kLastDiscountedLucky = 22;

bool paidInGems(const LuckyData& entry) { return entry.type == "consumable"; }

// A gem price is only the number, " X 30" for 30 gems; addGemAfter() puts the gem picture behind
// it.
std::string priceOf(const LuckyData& entry) {
    if (paidInGems(entry)) return " X " + std::to_string(entry.gemPrice());
    return hostPrice(entry);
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
    // The catalogue may be absent or lack the id. Failing here, before anything is built, makes
    // create() return null.
    if (!entry || !Layout::init()) return false;
    luckyId_ = luckyId;
    setContentSize({kWidth, kHeight});
    initUI(*entry);
    return true;
}

// Consumables share one picture for "tall" and one for every tag besides "short" and "tall".
// Exchange packs have a picture per item and size, so item 5 tagged "xgrande" gives
// item_5_xgrande.png.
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
    addPicture(this, "GameImages/shop/ui/item_background_" + entry.type + ".png", kBackgroundPosition);

    // Both buttons share this handler; onButtonTouch() tells them apart by comparing the sender
    // with buyButton_ and detailButton_.
    auto handler = [this](stage::ui::Widget* sender, stage::ui::TouchEventType event) { onButtonTouch(sender, event); };
    auto* detail = stage::ui::Button::create("GameImages/shop/ui/detail_button_normal.png",
                                             "GameImages/shop/ui/detail_button_pressed.png");
    detail->setName("detail");
    detail->setAnchorPoint({0, 1});
    detail->setPosition({0, kHeight});
    detail->addTouchEventListener(handler);
    addChild(detail);
    detailButton_ = detail;

    auto* buy = stage::ui::Button::create("GameImages/shop/ui/buy_item_button_normal.png",
                                          "GameImages/shop/ui/buy_item_button_pressed.png");
    buy->setName("buy");
    buy->setPosition(kBuyPosition);
    buy->addTouchEventListener(handler);
    addChild(buy);
    buyButton_ = buy;

    stage::ui::Label* name = addLabel(this, entryName(entry), kNameFontSize, kNamePosition);
    name->setName("name");
    const float nameWidth = name->getContentSize().width;
    // Only names that are too wide shrink: one 144 wide is scaled by 108 / 144 = 0.75.
    if (nameWidth > kNameWidth) name->setScale(kNameWidth / nameWidth);
    stage::ui::Label* price = addLabel(this, priceOf(entry), kPriceFontSize, kPricePosition);
    price->setName("price");
    // Anchored at its left edge, the price grows to the right from x 68; addGemAfter() counts on
    // that.
    price->setAnchorPoint({0, 0.5f});

    itemImage_ = addPicture(this, tilePicture(entry), kItemPosition);
    // The badge's file name is built from the lucky id, so a wider range needs a picture for each
    // id added.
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
    // The count starts 10 points past the sign's right edge: with a sign 20 wide, at 73 + 10 + 10
    // = 93.
    count->setPosition(kSignPosition + stage::Vec2{sign->getContentSize().width / 2 + kCountGap, 0});
    addChild(count);
    if (paidInGems(entry)) addGemAfter(*price);
}

void ShopItem::addGemAfter(const stage::ui::Label& price) {
    // A price in gems says so with the gem, right after the digits.
    stage::ui::ImageView* gem = addPicture(this, kGemPicture, kPricePosition);
    gem->setName("price_gem");
    gem->setScale(kGemScale);
    // Half the scaled gem is added because the gem is placed by its centre: a price 60 wide and a
    // gem 30 wide give 60 + 4 + 12 = 76, so the gem stands at x 144, its left edge 4 past the
    // digits.
    const float right = price.getContentSize().width + kGemGap + gem->getContentSize().width * kGemScale / 2;
    gem->setPosition(kPricePosition + stage::Vec2{right, 0});
}

void ShopItem::registerShopItemListener(ShopItemListener* listener) {
    // Null leaves the earlier listener in place, so it cannot detach one. The pointer is not
    // owned, so the listener has to outlive the tile's touches.
    if (listener) listener_ = listener;
}

stage::Vec2 ShopItem::getIconPosition() const { return convertToWorldSpace(itemImage_->getPosition()); }

void ShopItem::onButtonTouch(stage::ui::Widget* sender, stage::ui::TouchEventType event) {
    if (event != stage::ui::TouchEventType::Ended || !listener_) return;
    if (sender == buyButton_) listener_->onBuyLucky(luckyId_);
    if (sender == detailButton_) listener_->onShowDetail(luckyId_);
}

}  // namespace zavro
