#pragma once
// DesktopHost: the host of the game when it runs as a desktop program. It
// measures and cuts UTF-8 text itself, treats a microblog logout as done
// (there is no microblog login here) and is a sandbox store: every purchase
// handed to it succeeds, answered on the main thread at the next frame, as
// a real store answers later than it is asked.
#include "services/HostBridge.h"

namespace zavro {

class DesktopHost : public Host {
public:
    bool weiboLogout() override { return true; }
    int getUTF8Stringlength(const std::string& text) override;
    bool getUTF8Substring(const std::string& text, int start, int count, std::string& result) override;
    bool buyItems(const std::string& token, int luckyId, const std::string& items, int requestId) override;
};

}  // namespace zavro
