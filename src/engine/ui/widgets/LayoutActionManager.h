#pragma once
// LayoutActionManager: the actions of every layout file loaded, by the
// file's name (its last path component, so "panel/Foo.json" and "Foo.json"
// name the same file) and the action's name. Loading a file again binds its
// actions to the new tree; a handle, once given, stays the same object.
// An action that no loaded file defines still plays: it does nothing for
// kDefaultLayoutActionDuration seconds and ends as usual, so that no game
// flow waits for ever on a missing layout; such names are recorded.
// Director::purge() drops what is scheduled: release the actions with it.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/ui/widgets/LayoutAction.h"

namespace stage::ui {

inline constexpr float kDefaultLayoutActionDuration = 1.0f;

class LayoutActionManager {
public:
    static LayoutActionManager& getInstance();

    // From the layout reader: the file's actions, to play on `root`.
    void addLayout(const std::string& file, Widget* root, std::vector<LayoutTimeline> timelines);

    // Null when no loaded file defines the action.
    LayoutAction* getAction(const std::string& file, const std::string& name) const;
    // Plays the action (looping as its file says) and returns its handle;
    // never null.
    LayoutAction* playAction(const std::string& file, const std::string& name,
                             std::function<void()> done = {});
    LayoutAction* playAction(const std::string& file, const std::string& name, bool loop,
                             std::function<void()> done);

    // True while an action played once (not looped) plays on a tree that
    // holds `widget`: its root is the widget or a widget above it.
    bool isPlayingOnceOn(const Widget& widget) const;

    // A tree is going: its actions stop and play on nothing.
    void forgetRoot(const Widget* root);
    // Stops and drops every action; handles not retained elsewhere go.
    void releaseActions();

    // "file: action" of every action played that no file defined, sorted.
    std::vector<std::string> missingActions() const;

private:
    LayoutActionManager() = default;
    LayoutAction& actionFor(const std::string& file, const std::string& name);

    struct Entry {
        RefPtr<LayoutAction> action;
        bool defined = false;
    };
    std::map<std::string, std::map<std::string, Entry>> files_;
};

}  // namespace stage::ui
