/*
 * Each call to the host looks up the installed Host anew and forwards to it, so a host installed
 * or removed between calls takes effect at once. The failure notification and the two item map
 * conversions need no host and work without one.
 */
#include "services/ZavroJavaDelegate.h"

#include "engine/events/IntDictionary.h"
#include "engine/events/NotificationCenter.h"
#include "engine/events/Values.h"
#include "services/HostBridge.h"
#include "services/ItemMapString.h"
#include "services/NotificationNames.h"

namespace zavro {

// The && stops at a null host, so the result is true only when a host is present and itself
// answers true.
bool ZavroJavaDelegate::weiboLogout() {
    Host* host = getInstalledHost();
    return host && host->weiboLogout();
}

int ZavroJavaDelegate::getUTF8Stringlength(const std::string& text) {
    Host* host = getInstalledHost();
    return host ? host->getUTF8Stringlength(text) : 0;
}

bool ZavroJavaDelegate::getUTF8Substring(const std::string& text, int start, int count,
                                         std::string& result) {
    Host* host = getInstalledHost();
    return host && host->getUTF8Substring(text, start, count, result);
}

bool ZavroJavaDelegate::buyItems(const std::string& token, int luckyId, const std::string& items,
                                 int requestId) {
    Host* host = getInstalledHost();
    return host && host->buyItems(token, luckyId, items, requestId);
}

// The dictionary is built afresh for each failure and filled completely before the post, so
// observers can read all three keys whatever the failure was.
void ZavroJavaDelegate::notifyFailedNotification(const std::string& name, const std::string& message,
                                                 int code, int requestId) {
    stage::IntDictionary* failure = stage::IntDictionary::create();
    failure->set(kFailureMessageKey, stage::String::create(message));
    failure->set(kFailureCodeKey, stage::Integer::create(code));
    failure->set(kFailureRequestIdKey, stage::Integer::create(requestId));
    stage::NotificationCenter::getInstance().postNotification(name, failure);
}

// The two conversions are the single place where the bridge's item text format is chosen. Changing
// one means changing the other.
std::string ZavroJavaDelegate::map2JniString(const ItemMap& items) { return itemMapToString(items); }

ItemMap ZavroJavaDelegate::jniString2Map(const std::string& text) { return itemMapFromString(text); }

}  // namespace zavro
