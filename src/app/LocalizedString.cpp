/*
 * Forwards the measuring and cutting of text to the Java delegate; the single shared object keeps
 * no state and is built on first use.
 */
#include "app/LocalizedString.h"

#include "services/ZavroJavaDelegate.h"

namespace zavro {

LocalizedString* LocalizedString::sharedInstance() {
    static LocalizedString instance;
    return &instance;
}

int LocalizedString::length(const std::string& text) {
    return ZavroJavaDelegate::getUTF8Stringlength(text);
}

void LocalizedString::subString(const std::string& text, int a, int b, std::string& out) {
    ZavroJavaDelegate::getUTF8Substring(text, a, b, out);
}

}  // namespace zavro
