// catalogue / bag / checkin: the shop catalogue as the game parses it, the
// player's bag as the game loads it, and the daily check-in made on a store
// as the game makes it on a given local date.
#include <ctime>
#include <iostream>
#include <optional>
#include <regex>

#include <nlohmann/json.hpp>

#include "Commands.h"
#include "StoreFile.h"
#include "StoreValues.h"
#include "Usage.h"
#include "app/GameManager.h"
#include "engine/store/KeyValueStore.h"
#include "progress/Clock.h"
#include "progress/UserDefaultsDataManager.h"
#include "services/AccountManager.h"
#include "services/BuiltInCatalogue.h"
#include "services/CheckinText.h"
#include "services/ItemMapString.h"

namespace zavro::tool {

namespace {

using Json = nlohmann::ordered_json;

// The data manager without create()'s first-run unlock, so that looking at
// the bag writes nothing to the store.
class BagReader : public UserDefaultsDataManager {};

void print(const Json& json, int indent) {
    std::cout << json.dump(indent, ' ', false, Json::error_handler_t::replace) << '\n';
}

Json itemsJson(const ItemMap& items) {
    Json json = Json::object();
    for (const auto& [id, count] : items) json[std::to_string(id)] = count;
    return json;
}

Json luckyJson(const LuckyData& entry) {
    return {{"id", entry.luckyId},
            {"name", entry.name},
            {"price", entry.price},
            {"priceText", entry.priceText},
            {"description", entry.description},
            {"tag", entry.tag},
            {"type", entry.type},
            {"double", entry.isDouble},
            {"content", itemsJson(entry.content)}};
}

// The stored bag read and clamped as an account loads it.
ItemMap storedBag() {
    std::string text;
    BagReader().getBagString(text);
    UserBag bag("");
    bag.refreshItems(itemMapFromString(text));
    return bag.getItemMap();
}

std::optional<int> openStore(const std::string& path, bool mayCreate) {
    if (auto refused = refuseStore(path, mayCreate)) return refused;
    stage::KeyValueStore::setPath(path);
    reportSetAside(stage::KeyValueStore::getInstance());
    return std::nullopt;
}

// Looking moves and writes nothing: a file that is no settings store is
// named and left as it is.
std::optional<int> openStoreToRead(const std::string& path) {
    if (auto refused = refuseStore(path, false)) return refused;
    stage::KeyValueStore::setPath(path, stage::StoreAccess::readOnly);
    if (std::optional<std::string> problem = storeProblemText(stage::KeyValueStore::getInstance())) {
        return inputError(path + ": " + *problem);
    }
    return std::nullopt;
}

// Noon of a local date given as YYYY-MM-DD, so that no change of clocks
// moves it to another day; nothing for any other text or no such date.
std::optional<long> localNoon(const std::string& text) {
    static const std::regex kDate(R"((\d{4})-(\d{2})-(\d{2}))");
    std::smatch parts;
    if (!std::regex_match(text, parts, kDate)) return std::nullopt;
    std::tm local{};
    local.tm_year = std::stoi(parts[1]) - 1900;
    local.tm_mon = std::stoi(parts[2]) - 1;
    local.tm_mday = std::stoi(parts[3]);
    local.tm_hour = 12;
    local.tm_isdst = -1;
    const std::tm asked = local;
    const std::time_t time = std::mktime(&local);
    if (time == static_cast<std::time_t>(-1) || local.tm_year != asked.tm_year || local.tm_mon != asked.tm_mon ||
        local.tm_mday != asked.tm_mday || local.tm_year < 0) {
        return std::nullopt;
    }
    return static_cast<long>(time);
}

}  // namespace

int runCatalogue(const Arguments& args) {
    if (auto bad = checkShape(args, 1, {}, "catalogue")) return *bad;
    std::unique_ptr<ShopData> shop = ShopData::createFromJson(builtInCatalogueText());
    Json entries = Json::array();
    if (shop) {
        for (const LuckyData& entry : *shop) entries.push_back(luckyJson(entry));
    }
    print(entries, 2);
    return kExitOk;
}

int runBag(const Arguments& args) {
    if (auto bad = checkShape(args, 2, {}, "bag STORE")) return *bad;
    if (auto refused = openStoreToRead(args.words[1])) return *refused;
    print(itemsJson(storedBag()), -1);
    return kExitOk;
}

int runCheckin(const Arguments& args) {
    if (auto bad = checkShape(args, 2, {"--at"}, "checkin STORE [--at YYYY-MM-DD]")) return *bad;
    if (std::optional<std::string> date = args.value("--at")) {
        std::optional<long> noon = localNoon(*date);
        if (!noon) return usageError("'" + *date + "' is not a date YYYY-MM-DD from 1900 on");
        // The tool stands in for the device's clock.
        Clock::setForTesting([time = *noon] { return time; });
    }
    if (auto refused = openStore(args.words[1], true)) return *refused;
    AccountManager* account = AccountManager::sharedInstance();
    account->checkIn();
    const CheckinData* data = account->getCheckinData();
    if (!data) return inputError("the check-in gave no result");
    std::cout << localCheckinText(data->getSuccess(), data->getCurTime() * 1000.0, data->getHit()) << '\n';
    AccountManager::purgeSharedInstance();
    GameManager::purgeSharedManager();
    print(itemsJson(storedBag()), -1);
    return kExitOk;
}

}  // namespace zavro::tool
