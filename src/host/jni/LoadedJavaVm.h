#pragma once
// The JVM that loaded this library (JNI_OnLoad keeps it), for the start-up
// code to install a JniHost with; null when the library was not loaded by
// a JVM, as in a program that starts its own.
#include <jni.h>

namespace zavro {

JavaVM* getLoadedJavaVM();

}  // namespace zavro
