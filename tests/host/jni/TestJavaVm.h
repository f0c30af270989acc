#pragma once
// The JVM of a test program: started on first use with the Java side of the
// bridge on its class path and JNI checks on, ZavroCallNative bound to the
// native functions; null when it cannot start. Plus small helpers to reach
// Java from the test.
#include <jni.h>

#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace zavro::test {

JavaVM* testJavaVM();
JNIEnv* testEnv();

// A Java string made by the JVM itself from UTF-16, not by the code under test.
jstring javaString(std::u16string_view text);
// ZavroCallJava.takeCalls(), as UTF-8.
std::vector<std::string> takeJavaCalls();

template <class T>
void releaseIfReference(JNIEnv* env, T argument) {
    if constexpr (std::is_convertible_v<T, jobject>) {
        if (argument) env->DeleteLocalRef(argument);
    }
}

// Calls a static void method of the named class, then releases the
// reference arguments; false when it is missing or threw (the exception
// cleared).
template <class... Args>
bool callStatic(const char* className, const char* method, const char* signature, Args... args) {
    JNIEnv* env = testEnv();
    jclass javaClass = env->FindClass(className);
    jmethodID id = javaClass ? env->GetStaticMethodID(javaClass, method, signature) : nullptr;
    if (id) env->CallStaticVoidMethod(javaClass, id, args...);
    bool threw = env->ExceptionCheck();
    if (threw) env->ExceptionClear();
    if (javaClass) env->DeleteLocalRef(javaClass);
    (releaseIfReference(env, args), ...);
    return id && !threw;
}

}  // namespace zavro::test
