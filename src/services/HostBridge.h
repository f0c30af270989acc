#pragma once
// Host: the application around the game, which the outgoing bridge calls
// reach. One host is installed at start-up (by the desktop program, or by
// the JNI library when a JVM loads it). The main thread, to which the
// incoming callbacks are brought, is the thread that runs the frame loop.
// Without a host every outgoing call fails. Install before the frame loop
// starts or on the main thread; isMainThread() is safe anywhere.
#include <memory>
#include <string>

namespace zavro {

class Host {
public:
    virtual ~Host() = default;

    virtual bool weiboLogout() = 0;
    // In characters (code points), not bytes; 0 when it cannot tell.
    virtual int getUTF8Stringlength(const std::string& text) = 0;
    // Sets result to `count` characters from character `start`; false when
    // the host could not be asked.
    virtual bool getUTF8Substring(const std::string& text, int start, int count,
                                  std::string& result) = 0;
    // `items` is an item map string; the outcome comes back through
    // callnative::onBuyItemsSucceed or onHttpFailed with the same request id.
    virtual bool buyItems(const std::string& token, int luckyId, const std::string& items,
                          int requestId) = 0;
};

// Replaces the host (null removes it).
void installHost(std::unique_ptr<Host> host);
// Null while no host is installed.
Host* getInstalledHost();
// True on the thread that runs the frame loop; false everywhere before the
// first frame, so that early callbacks wait for it.
bool isMainThread();

}  // namespace zavro
