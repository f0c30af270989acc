/*
 * Turns the state of the settings store into at most one message box a call. The notices are
 * gathered afresh each time, and the first whose finished text has not been told yet becomes the
 * box, so a second pending notice waits for the next call.
 */
#include "widgets/StoreNoticeBox.h"

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "app/GameGlobal.h"
#include "engine/store/KeyValueStore.h"
#include "widgets/MessageBoxLayer.h"

namespace zavro {

namespace {

struct Notice {
    std::string titleKey;
    std::string messageKey;
    std::string detail;  // put in place of the message's "%s"
};

// Replaces only the first "%s"; a text without one comes back unchanged and the detail is dropped.
std::string filled(const std::string& text, const std::string& detail) {
    std::string result = text;
    if (std::size_t at = result.find("%s"); at != std::string::npos) result.replace(at, 2, detail);
    return result;
}

// The notices the store calls for now, in the order they are told.
std::vector<Notice> currentNotices() {
    const stage::KeyValueStore& store = stage::KeyValueStore::getInstance();
    std::vector<Notice> notices;
    if (!store.setAsideFile().empty()) {
        notices.push_back({"store_damaged_title", "store_damaged_message",
                           std::filesystem::path(store.setAsideFile()).filename().string()});
    }
    if (store.problem() != stage::StoreProblem::none) {
        notices.push_back({"store_not_saved_title", "store_not_saved_message", store.problemReason()});
    }
    return notices;
}

}  // namespace

MessageBoxLayer* createStoreNoticeBox() {
    // Keyed by the finished message, not by the kind of notice, so a save problem with a new
    // reason counts as untold and is shown again.
    static std::set<std::string> told;
    for (const Notice& notice : currentNotices()) {
        std::string message = filled(GameGlobal::getText(notice.messageKey), notice.detail);
        if (!told.insert(message).second) continue;
        return MessageBoxLayer::create(message, GameGlobal::getText(notice.titleKey), nullptr);
    }
    return nullptr;
}

}  // namespace zavro
