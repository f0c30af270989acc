#include "widgets/LaunchNoticeBox.h"

#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/GameGlobal.h"
#include "engine/store/KeyValueStore.h"
#include "widgets/MessageBoxLayer.h"

namespace zavro {

namespace {

// More than this many files are summed up as "and N more": the box has room
// for three lines.
constexpr std::size_t kFilesNamed = 2;

std::vector<std::string>& unreadableFiles() {
    static std::vector<std::string> files;
    return files;
}

std::string fileList(const std::vector<std::string>& files) {
    std::string list;
    for (std::size_t i = 0; i < files.size() && i < kFilesNamed; ++i) {
        list += (i ? ", " : "") + std::filesystem::path(files[i]).filename().string();
    }
    if (files.size() > kFilesNamed) list += " and " + std::to_string(files.size() - kFilesNamed) + " more";
    return list;
}

struct Notice {
    std::string titleKey;
    std::string messageKey;
    std::string detail;  // put in place of the message's "%s"
};

// The texts say themselves when the string table is among what cannot be
// read.
const std::map<std::string, std::string>& ownTexts() {
    static const std::map<std::string, std::string> texts = {
        {"store_damaged_title", "Save damaged"},
        {"store_damaged_message", "Your saved game could not be read. It is kept as %s and a new game begins."},
        {"store_not_saved_title", "Not saved"},
        {"store_not_saved_message", "Progress cannot be saved: %s. Play goes on; saving is tried again."},
        {"game_files_title", "Files missing"},
        {"game_files_message", "Some game files cannot be read: %s."},
    };
    return texts;
}

std::string textOf(const std::string& key) {
    if (std::optional<std::string> text = GameGlobal::getString(key)) return *text;
    auto own = ownTexts().find(key);
    return own == ownTexts().end() ? "" : own->second;
}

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
    if (!unreadableFiles().empty()) {
        notices.push_back({"game_files_title", "game_files_message", fileList(unreadableFiles())});
    }
    return notices;
}

}  // namespace

void noteUnreadableGameFiles(std::vector<std::string> files) { unreadableFiles() = std::move(files); }

MessageBoxLayer* createLaunchNoticeBox() {
    static std::set<std::string> told;
    for (const Notice& notice : currentNotices()) {
        std::string message = filled(textOf(notice.messageKey), notice.detail);
        if (!told.insert(message).second) continue;
        MessageBoxLayer* box = MessageBoxLayer::create(message, textOf(notice.titleKey), nullptr);
        // It only tells: there is nothing to cancel.
        if (box) box->setConfirmOnly();
        return box;
    }
    return nullptr;
}

}  // namespace zavro
