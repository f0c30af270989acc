#pragma once
// The native methods of the Java class com.pelrin.zavro.jni.ZavroCallNative,
// exported under their JNI names (Java_com_pelrin_zavro_jni_ZavroCallNative_*).
// Each turns its Java arguments into native values, releases its string
// arguments and passes them to the callnative function of the same name;
// no C++ exception reaches the JVM.
#include <jni.h>

namespace zavro {

constexpr char kZavroCallNativeClass[] = "com/pelrin/zavro/jni/ZavroCallNative";

// Binds those methods to the functions here for a JVM that did not load
// this code as a library (a program that starts its own JVM). False, with
// the exception cleared, when the class is missing or a declaration there
// does not match.
bool registerZavroCallNative(JNIEnv* env);

}  // namespace zavro
