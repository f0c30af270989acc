/*
 * Starts the one JVM of the test program and reaches into it through JNI. testJavaVM() creates it
 * on the first call, on the caller's thread, and keeps the outcome; testEnv() looks up the JNI
 * environment of the current thread, and the other helpers go through it. So testEnv() needs a JVM
 * that started and a thread attached to it, as the creating thread is.
 */
#include "TestJavaVm.h"

#include "host/jni/JavaStrings.h"
#include "host/jni/ZavroCallNativeJni.h"

// The JVM lives until the process ends, keeping what it allocated; a
// leak-checking build is not to count that. Only the sanitizer calls this.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libjvm.so\nleak:libjava.so\nleak:libzip.so\nleak:libz.so\n";
}

namespace zavro::test {

JavaVM* testJavaVM() {
    static JavaVM* vm = [] {
        // The options point into these two strings, which therefore have to live until
        // JNI_CreateJavaVM returns.
        std::string classPath = "-Djava.class.path=" ZAVRO_TEST_CLASS_PATH;
        std::string checks = "-Xcheck:jni";
        JavaVMOption options[] = {{classPath.data(), nullptr}, {checks.data(), nullptr}};
        JavaVMInitArgs arguments{JNI_VERSION_1_8, 2, options, JNI_FALSE};
        JavaVM* created = nullptr;
        void* env = nullptr;
        if (JNI_CreateJavaVM(&created, &env, &arguments) != JNI_OK) return static_cast<JavaVM*>(nullptr);
        // A JVM whose native methods could not be bound counts as not started.
        return registerZavroCallNative(static_cast<JNIEnv*>(env)) ? created : nullptr;
    }();
    return vm;
}

JNIEnv* testEnv() {
    void* env = nullptr;
    testJavaVM()->GetEnv(&env, JNI_VERSION_1_8);
    return static_cast<JNIEnv*>(env);
}

jstring javaString(std::u16string_view text) {
    return testEnv()->NewString(reinterpret_cast<const jchar*>(text.data()), static_cast<jsize>(text.size()));
}

std::vector<std::string> takeJavaCalls() {
    JNIEnv* env = testEnv();
    jclass host = env->FindClass("com/pelrin/zavro/jni/ZavroCallJava");
    jmethodID take = host ? env->GetStaticMethodID(host, "takeCalls", "()[Ljava/lang/String;") : nullptr;
    auto calls = take ? static_cast<jobjectArray>(env->CallStaticObjectMethod(host, take)) : nullptr;
    std::vector<std::string> taken;
    if (!env->ExceptionCheck() && calls) {
        for (jsize i = 0; i < env->GetArrayLength(calls); ++i) {
            auto call = static_cast<jstring>(env->GetObjectArrayElement(calls, i));
            taken.push_back(toUtf8(env, call));
            // The test's thread does not return to Java, which would free local references, so
            // each is released here.
            env->DeleteLocalRef(call);
        }
    }
    env->ExceptionClear();
    if (calls) env->DeleteLocalRef(calls);
    if (host) env->DeleteLocalRef(host);
    return taken;
}

}  // namespace zavro::test
