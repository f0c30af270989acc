#include "engine/ui/widgets/LayoutActionManager.h"

namespace stage::ui {

namespace {

// For "ui/Foo.json" the slash is at 2 and the key is "Foo.json"; a name without a slash is its own
// key.
std::string fileKey(const std::string& file) {
    std::size_t slash = file.rfind('/');
    return slash == std::string::npos ? file : file.substr(slash + 1);
}

RefPtr<LayoutAction> makeAction(LayoutTimeline timeline) {
    RefPtr<LayoutAction> action(new LayoutAction(std::move(timeline)));
    action->release();  // the handle holds the one reference
    return action;
}

}  // namespace

LayoutActionManager& LayoutActionManager::getInstance() {
    // Never destroyed: widgets still alive at exit tell it they go.
    static auto* instance = new LayoutActionManager;
    return *instance;
}

void LayoutActionManager::addLayout(const std::string& file, Widget* root,
                                    std::vector<LayoutTimeline> timelines) {
    auto& actions = files_[fileKey(file)];
    // Rebinds every known action of the file, even those absent from `timelines`, so that none
    // stays on the previous tree.
    for (auto& [name, entry] : actions) entry.action->bind(root);
    for (LayoutTimeline& timeline : timelines) {
        Entry& entry = actions[timeline.name];
        entry.defined = true;
        if (entry.action) {
            entry.action->bind(root, std::move(timeline));
        } else {
            entry.action = makeAction(std::move(timeline));
            entry.action->bind(root);
        }
    }
    if (root) root->markActionRoot();
}

LayoutAction* LayoutActionManager::getAction(const std::string& file, const std::string& name) const {
    auto f = files_.find(fileKey(file));
    if (f == files_.end()) return nullptr;
    auto a = f->second.find(name);
    return a != f->second.end() && a->second.defined ? a->second.action.get() : nullptr;
}

LayoutAction& LayoutActionManager::actionFor(const std::string& file, const std::string& name) {
    Entry& entry = files_[fileKey(file)][name];
    if (!entry.action) {
        // No tracks and no looping: it only lets time pass. Its entry stays undefined until
        // addLayout() puts a real timeline into the same handle.
        LayoutTimeline nothing{name, kDefaultLayoutActionDuration, false, {}};
        entry.action = makeAction(std::move(nothing));
    }
    return *entry.action;
}

LayoutAction* LayoutActionManager::playAction(const std::string& file, const std::string& name,
                                              std::function<void()> done) {
    LayoutAction& action = actionFor(file, name);
    action.play(std::move(done));
    return &action;
}

LayoutAction* LayoutActionManager::playAction(const std::string& file, const std::string& name, bool loop,
                                              std::function<void()> done) {
    LayoutAction& action = actionFor(file, name);
    action.play(loop, std::move(done));
    return &action;
}

bool LayoutActionManager::isPlayingOnceOn(const Widget& widget) const {
    for (const auto& [file, actions] : files_) {
        for (const auto& [name, entry] : actions) {
            const LayoutAction& action = *entry.action;
            // Looped actions are passed over, as they would keep the answer true until stopped; so
            // are actions bound to no tree.
            if (!action.isPlaying() || action.isLooping() || !action.getRoot()) continue;
            for (const Node* node = &widget; node; node = node->getParent()) {
                if (node == action.getRoot()) return true;
            }
        }
    }
    return false;
}

void LayoutActionManager::forgetRoot(const Widget* root) {
    for (auto& [file, actions] : files_) {
        for (auto& [name, entry] : actions) {
            // Handles and timelines stay for the next load. If the file was loaded again
            // meanwhile, its actions have the new root, and the old tree's going does not disturb
            // them.
            if (entry.action->getRoot() == root) entry.action->bind(nullptr);
        }
    }
}

void LayoutActionManager::releaseActions() {
    // The map is emptied before any action is stopped or freed. Actions hold references to
    // widgets, so freeing them can end a tree, and a forgetRoot() call from there then finds an
    // empty map instead of one being torn down.
    auto files = std::move(files_);
    files_.clear();
    for (auto& [file, actions] : files) {
        // Stopped explicitly because a handle retained elsewhere outlives the map and would play
        // on.
        for (auto& [name, entry] : actions) entry.action->stop();
    }
}

std::vector<std::string> LayoutActionManager::missingActions() const {
    std::vector<std::string> missing;
    for (const auto& [file, actions] : files_) {
        for (const auto& [name, entry] : actions) {
            // The order comes from the maps: by file key, then by action name. A name leaves the
            // list once a layout defines it.
            if (!entry.defined) missing.push_back(file + ": " + name);
        }
    }
    return missing;
}

}  // namespace stage::ui
