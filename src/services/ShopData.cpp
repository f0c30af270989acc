/*
 * Builds the catalogue from JSON text and answers lookups by lucky id or by item. Each element of
 * "shop" passes through luckyOfJson, which reads its fields and its content; unusable ones are
 * left out. The built-in names are put on last, over those from the text. Lookups scan the entries
 * in order, and the pointers they return go into the entry vector, so adding an entry can
 * invalidate them.
 */
#include "services/ShopData.h"

#include "services/JsonFields.h"
#include "services/LuckyNames.h"

namespace zavro {

namespace {

using Json = nlohmann::json;

ItemMap contentOfJson(const Json& entry) {
    ItemMap content;
    const Json* items = findMember(entry, "content");
    if (!items || !items->is_array()) return content;
    for (const Json& element : *items) {
        // emplace keeps the count already there, so a repeated item id holds its first count:
        // 10001 with 3 and then 5 stays 3.
        if (auto item = itemOfJson(element)) content.emplace(item->first, item->second);
    }
    return content;
}

// Members of the wrong type leave the field as constructed.
std::optional<LuckyData> luckyOfJson(const Json& entry) {
    // The id is the only field an entry must have besides content; the others fall back to empty,
    // zero or false.
    std::optional<std::int32_t> id = int32Member(entry, "id");
    if (!id) return std::nullopt;
    LuckyData lucky(*id);
    lucky.name = stringMember(entry, "name").value_or("");
    lucky.price = static_cast<float>(numberMember(entry, "price").value_or(0.0));
    lucky.description = stringMember(entry, "description").value_or("");
    lucky.tag = stringMember(entry, "tag").value_or("");
    lucky.type = stringMember(entry, "type").value_or("");
    lucky.isDouble = boolMember(entry, "double").value_or(false);
    lucky.content = contentOfJson(entry);
    // Entries read from text therefore have a first item, on which the lookup by item relies.
    if (lucky.content.empty()) return std::nullopt;
    return lucky;
}

}  // namespace

std::unique_ptr<ShopData> ShopData::createFromJson(std::string_view text) {
    const Json root = parseJsonText(text);
    const Json* shop = findMember(root, "shop");
    if (!shop || !shop->is_array()) return nullptr;
    auto data = std::make_unique<ShopData>();
    for (const Json& element : *shop) {
        if (auto lucky = luckyOfJson(element)) data->entries_.push_back(std::move(*lucky));
    }
    // An empty list and one with only unusable entries both end here, so a returned catalogue
    // holds at least one entry.
    if (data->entries_.empty()) return nullptr;
    localize(data->entries_);
    return data;
}

void ShopData::localize(Entries& entries) {
    for (LuckyData& entry : entries) {
        if (auto name = builtInLuckyName(entry.luckyId)) entry.name = *name;
    }
}

const LuckyData* ShopData::getLuckyById(int luckyId) const {
    for (const LuckyData& entry : entries_) {
        if (entry.luckyId == luckyId) return &entry;
    }
    return nullptr;
}

const LuckyData* ShopData::getMinLuckyByItemId(std::int64_t itemId) const {
    const LuckyData* best = nullptr;
    for (const LuckyData& entry : entries_) {
        // An entry without content reports 0 as its first item id, so without the empty test it
        // would match itemId 0.
        if (entry.content.empty() || entry.firstItemId() != itemId) continue;
        // The strict comparison keeps the earlier entry on a tie: counts 5, 3, 3 pick the second.
        if (!best || entry.firstItemCount() < best->firstItemCount()) best = &entry;
    }
    return best;
}

std::int64_t ShopData::getItemIdByLuckyId(int luckyId) const {
    const LuckyData* entry = getLuckyById(luckyId);
    return entry ? entry->firstItemId() : 0;
}

}  // namespace zavro
