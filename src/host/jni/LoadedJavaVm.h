#pragma once
// The JVM that loaded this library; null when the library was not loaded
// by a JVM, as in a program that starts its own. Loading the library also
// installs a JniHost on that JVM.
#include <jni.h>

namespace zavro {

JavaVM* getLoadedJavaVM();

}  // namespace zavro
