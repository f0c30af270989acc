#pragma once
// Native UTF-8 text to and from Java strings. JNI's own UTF-8 functions
// speak a modified UTF-8 that differs for characters beyond U+FFFF and for
// U+0000, so the text goes through UTF-16 instead (Utf8Text.h): any bytes
// cross, malformed ones as U+FFFD.
#include <jni.h>

#include <string>
#include <string_view>

namespace zavro {

// A new local reference; null only when the JVM cannot make the string
// (an exception may then be pending).
jstring newJavaString(JNIEnv* env, std::string_view text);
// The empty text for a null reference or a string the JVM cannot hand out.
std::string toUtf8(JNIEnv* env, jstring text);

}  // namespace zavro
