/*
 * Turns the "actions" array of a layout document into timelines that applyTrack() can use
 * directly. For each action it settles the frame rate first, since readKey() needs it to turn
 * frame numbers into seconds, then reads and sorts the keys, and last fixes the duration and holds
 * the keys within it. Bad fields fall back or are left unset, so one of them does not lose the
 * rest of the action.
 */
#include "engine/ui/widgets/LayoutTimelineReader.h"

#include <algorithm>
#include <set>

#include "engine/ui/widgets/LayoutJson.h"

namespace stage::ui {

namespace {

using namespace layoutjson;

// Stays empty when the key is absent or unusable, so that sample() passes over the property
// instead of animating it to a default.
std::optional<float> single(const json& object, const char* key) {
    auto value = number(object, key);
    return value ? std::optional<float>(static_cast<float>(*value)) : std::nullopt;
}

WidgetKeyFrame readKey(const json& key, float fps,
                       const std::function<std::string(const std::string&)>& resolve) {
    WidgetKeyFrame frame;
    auto time = number(key, "time");
    auto index = number(key, "frame");
    // "time" in seconds wins over "frame": frame 30 at 60 frames per second is 0.5 s. With
    // neither, the key sits at the start, and negative times are raised to 0 below.
    frame.time = time ? static_cast<float>(*time) : index ? static_cast<float>(*index / fps) : 0;
    frame.time = std::max(frame.time, 0.0f);
    frame.x = single(key, "x");
    frame.y = single(key, "y");
    frame.scaleX = single(key, "scaleX");
    frame.scaleY = single(key, "scaleY");
    frame.rotation = single(key, "rotation");
    // Clamped here because applyTrack() casts the blended value to an unsigned char.
    if (auto opacity = single(key, "opacity")) frame.opacity = std::clamp(*opacity, 0.0f, 255.0f);
    auto visible = key.find("visible");
    if (visible != key.end() && visible->is_boolean()) frame.visible = visible->get<bool>();
    if (auto picture = text(key, "picture")) frame.picture = resolve(*picture);
    return frame;
}

std::vector<WidgetTrack> readTracks(const json& action, float fps,
                                    const std::function<std::string(const std::string&)>& resolve) {
    std::vector<WidgetTrack> tracks;
    for (const json& entry : array(action, "tracks")) {
        if (!entry.is_object()) continue;
        WidgetTrack track{text(entry, "widget", ""), {}};
        if (track.widget.empty()) continue;
        for (const json& key : array(entry, "keys")) {
            if (key.is_object()) track.keys.push_back(readKey(key, fps, resolve));
        }
        // sample() stops at the first key after its time, so order matters. The stable sort keeps
        // file order for equal times, which lets the later entry win there.
        std::stable_sort(track.keys.begin(), track.keys.end(),
                         [](const WidgetKeyFrame& a, const WidgetKeyFrame& b) { return a.time < b.time; });
        tracks.push_back(std::move(track));
    }
    return tracks;
}

float lastKeyTime(const std::vector<WidgetTrack>& tracks) {
    float last = 0;
    for (const WidgetTrack& track : tracks) {
        // Relies on the sort in readTracks(): the last key is the latest.
        if (!track.keys.empty()) last = std::max(last, track.keys.back().time);
    }
    return last;
}

}  // namespace

std::vector<LayoutTimeline> readLayoutTimelines(const json& document,
                                                const std::function<std::string(const std::string&)>& resolve) {
    std::vector<LayoutTimeline> timelines;
    std::set<std::string> names;
    for (const json& entry : array(document, "actions")) {
        if (!entry.is_object()) continue;
        LayoutTimeline timeline;
        timeline.name = text(entry, "name", "");
        // insert() reports false for a name already seen, so the first action of that name is
        // kept.
        if (timeline.name.empty() || !names.insert(timeline.name).second) continue;
        float fps = number(entry, "fps", kDefaultFramesPerSecond);
        // A rate outside 1 to 1000 is replaced by the default, not clamped. This also keeps the
        // division in readKey() away from zero.
        if (!(fps >= 1 && fps <= 1000)) fps = kDefaultFramesPerSecond;
        timeline.loop = flag(entry, "loop", false);
        timeline.tracks = readTracks(entry, fps, resolve);
        // -1 stands for absent, so a negative duration in the file also means the time of the last
        // key. An explicit 0 is kept.
        float duration = number(entry, "duration", -1);
        timeline.duration = duration >= 0 ? duration : lastKeyTime(timeline.tracks);
        for (WidgetTrack& track : timeline.tracks) {
            // Keys past the end move onto it, so the final pose still reaches them: with a
            // duration of 1, a key at 2 s is met at 1 s. Taking the minimum cannot reorder keys,
            // so the tracks stay sorted.
            for (WidgetKeyFrame& key : track.keys) key.time = std::min(key.time, timeline.duration);
        }
        timelines.push_back(std::move(timeline));
    }
    return timelines;
}

}  // namespace stage::ui
