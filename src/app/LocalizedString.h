#pragma once
// LocalizedString: measures and cuts UTF-8 text in characters (code points)
// for the story dialogs, through the host application, which knows the
// text's characters. Without a host the length is 0 and a cut leaves `out`
// as it was. Main thread only.
#include <string>

namespace zavro {

class LocalizedString {
public:
    static LocalizedString* sharedInstance();

    int length(const std::string& text);
    // The characters from position a, b of them: the dialogs pass 0 and the
    // number revealed so far, so `out` holds the first b characters.
    void subString(const std::string& text, int a, int b, std::string& out);

private:
    LocalizedString() = default;
};

}  // namespace zavro
