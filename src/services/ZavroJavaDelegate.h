#pragma once
// ZavroJavaDelegate: the game's calls to the host application, made through
// the installed Host (HostBridge.h). With no host each call fails: false, or
// 0 for the length, and nothing else happens. Item maps cross the bridge as
// item map strings (ItemMapString.h). Main thread only.
#include <string>

#include "services/ItemMap.h"

namespace zavro {

class ZavroJavaDelegate {
public:
    static bool weiboLogout();
    static int getUTF8Stringlength(const std::string& text);
    // `result` is left alone when the call fails.
    static bool getUTF8Substring(const std::string& text, int start, int count, std::string& result);
    // `items` is an item map string (map2JniString).
    static bool buyItems(const std::string& token, int luckyId, const std::string& items, int requestId);

    // Posts under `name` a failure dictionary: 1 message, 2 code, 3 request id.
    static void notifyFailedNotification(const std::string& name, const std::string& message,
                                         int code, int requestId);

    static std::string map2JniString(const ItemMap& items);
    static ItemMap jniString2Map(const std::string& text);
};

}  // namespace zavro
