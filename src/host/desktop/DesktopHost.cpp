/*
 * Answers text questions with the functions of Utf8Text and a purchase by queueing a success
 * callback that carries the caller's luckyId and requestId.
 */
#include "host/desktop/DesktopHost.h"

#include <algorithm>
#include <climits>

#include "engine/director/Director.h"
#include "host/Utf8Text.h"
#include "services/ZavroCallNative.h"

namespace zavro {

int DesktopHost::getUTF8Stringlength(const std::string& text) {
    return static_cast<int>(std::min<std::size_t>(utf8Length(text), INT_MAX));
}

bool DesktopHost::getUTF8Substring(const std::string& text, int start, int count, std::string& result) {
    // Negative values become 0 before the cast, which would otherwise turn -1 into the largest
    // position.
    result = utf8Substring(text, static_cast<std::size_t>(std::max(start, 0)),
                           static_cast<std::size_t>(std::max(count, 0)));
    return true;
}

bool DesktopHost::buyItems(const std::string&, int luckyId, const std::string&, int requestId) {
    stage::Director::getInstance().runOnMainThread(
        [luckyId, requestId] { callnative::onBuyItemsSucceed(true, luckyId, requestId); });
    return true;
}

}  // namespace zavro
