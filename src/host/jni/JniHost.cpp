/*
 * Each host call builds a MethodInfo, which gets the thread's JNI environment, and has
 * getZavroStaticMethod fill in the class and the method ID. It then makes the Java strings, calls
 * the method and checks for an exception before it uses any result. The strings are declared after
 * the MethodInfo, so they are released first, while the thread is still attached. Nothing found is
 * kept for the next call.
 */
#include "host/jni/JniHost.h"

#include <algorithm>

#include "host/jni/JavaStrings.h"
#include "host/jni/LocalRef.h"
#include "host/jni/ThreadEnv.h"

namespace zavro {

struct JniHost::MethodInfo {
    explicit MethodInfo(JavaVM* vm) : thread(vm), env(thread.get()) {}

    // Declared first so that the class reference goes before the thread detaches.
    ThreadEnv thread;
    // Null without a JVM or an attached thread; getZavroStaticMethod tests it before anything else
    // uses it.
    JNIEnv* env;
    LocalRef<jclass> classID;
    jmethodID methodID = nullptr;
};

namespace {

// True when the last JNI call threw; the exception is cleared so that the
// thread may go on using the JVM.
bool threw(JNIEnv* env) {
    // Belongs right after a call that may throw, because most JNI functions must not be called
    // while an exception is pending.
    if (!env->ExceptionCheck()) return false;
    env->ExceptionClear();
    return true;
}

// A new Java string, or null with any exception cleared.
LocalRef<jstring> javaString(JNIEnv* env, const std::string& text) {
    LocalRef<jstring> string(env, newJavaString(env, text));
    if (!string) threw(env);
    return string;
}

}  // namespace

JniHost::JniHost(JavaVM* vm, std::string className) : vm_(vm), className_(std::move(className)) {}

bool JniHost::getZavroStaticMethod(MethodInfo& info, const char* name, const char* signature) const {
    JNIEnv* env = info.env;
    if (!env) return false;
    info.classID = LocalRef<jclass>(env, env->FindClass(className_.c_str()));
    if (!info.classID) {
        threw(env);
        return false;
    }
    // The ID is good only while the class stays loaded, which the reference held in info ensures.
    info.methodID = env->GetStaticMethodID(info.classID.get(), name, signature);
    if (!info.methodID) {
        threw(env);
        return false;
    }
    return true;
}

bool JniHost::weiboLogout() {
    MethodInfo info(vm_);
    if (!getZavroStaticMethod(info, "WeiboLogout", "()V")) return false;
    info.env->CallStaticVoidMethod(info.classID.get(), info.methodID);
    return !threw(info.env);
}

int JniHost::getUTF8Stringlength(const std::string& text) {
    MethodInfo info(vm_);
    if (!getZavroStaticMethod(info, "getUTF8Stringlength", "(Ljava/lang/String;)I")) return 0;
    LocalRef<jstring> javaText = javaString(info.env, text);
    if (!javaText) return 0;
    jint length = info.env->CallStaticIntMethod(info.classID.get(), info.methodID, javaText.get());
    // Checked first, since the returned number means nothing after an exception.
    if (threw(info.env)) return 0;
    return std::max<jint>(length, 0);
}

bool JniHost::getUTF8Substring(const std::string& text, int start, int count, std::string& result) {
    MethodInfo info(vm_);
    if (!getZavroStaticMethod(info, "getUTF8Substring", "(Ljava/lang/String;II)Ljava/lang/String;")) {
        return false;
    }
    LocalRef<jstring> javaText = javaString(info.env, text);
    if (!javaText) return false;
    LocalRef<jstring> cut(info.env, static_cast<jstring>(info.env->CallStaticObjectMethod(
                                        info.classID.get(), info.methodID, javaText.get(),
                                        static_cast<jint>(start), static_cast<jint>(count))));
    // A failure leaves result untouched. A null returned without an exception is a success with
    // empty text.
    if (threw(info.env)) return false;
    result = toUtf8(info.env, cut.get());
    return true;
}

bool JniHost::buyItems(const std::string& token, int luckyId, const std::string& items, int requestId) {
    MethodInfo info(vm_);
    if (!getZavroStaticMethod(info, "BuyItems", "(Ljava/lang/String;ILjava/lang/String;I)V")) return false;
    LocalRef<jstring> javaToken = javaString(info.env, token);
    LocalRef<jstring> javaItems = javaString(info.env, items);
    // javaString has cleared any exception by now, so the second string could be tried even if the
    // first failed.
    if (!javaToken || !javaItems) return false;
    info.env->CallStaticVoidMethod(info.classID.get(), info.methodID, javaToken.get(),
                                   static_cast<jint>(luckyId), javaItems.get(), static_cast<jint>(requestId));
    // True says that Java took the request without throwing, not that the purchase went through.
    return !threw(info.env);
}

}  // namespace zavro
