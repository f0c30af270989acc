/*
 * Copies text between Java and native strings by way of UTF-16 code units.
 */
#include "host/jni/JavaStrings.h"

#include <climits>

#include "host/Utf8Text.h"

namespace zavro {

// The pointer casts between jchar and char16_t below depend on this.
static_assert(sizeof(jchar) == sizeof(char16_t));

jstring newJavaString(JNIEnv* env, std::string_view text) {
    std::u16string units = utf8ToUtf16(text);
    // NewString takes its length as a jsize, which could not hold a larger count.
    if (units.size() > static_cast<std::size_t>(INT_MAX)) return nullptr;
    return env->NewString(reinterpret_cast<const jchar*>(units.data()), static_cast<jsize>(units.size()));
}

namespace {

// The characters of a Java string, handed back to the JVM however the scope ends.
class StringChars {
public:
    StringChars(JNIEnv* env, jstring text)
        : env_(env), text_(text), units_(env->GetStringChars(text, nullptr)) {}
    StringChars(const StringChars&) = delete;
    StringChars& operator=(const StringChars&) = delete;
    ~StringChars() {
        if (units_) env_->ReleaseStringChars(text_, units_);
    }
    const char16_t* get() const { return reinterpret_cast<const char16_t*>(units_); }

private:
    JNIEnv* env_;
    jstring text_;
    const jchar* units_;
};

}  // namespace

std::string toUtf8(JNIEnv* env, jstring text) {
    if (!text) return {};
    auto length = static_cast<std::size_t>(env->GetStringLength(text));
    // Released only after the result has been built from it. The length is passed along because
    // JNI does not promise a terminating zero.
    StringChars units(env, text);
    if (!units.get()) {
        // A pending exception would disturb the caller's next JNI calls.
        env->ExceptionClear();
        return {};
    }
    return utf16ToUtf8({units.get(), length});
}

}  // namespace zavro
