/*
 * Takes the calls Java makes on its native methods and passes them to the functions in
 * zavro::callnative. Each entry point converts its strings with takeString and its jbooleans to
 * bool, all inside guarded. The JVM can find the entry points by their exported names, or
 * registerZavroCallNative can bind them through a table. A changed parameter list therefore has to
 * be changed in the function, in the table's signature and in the Java declaration alike.
 */
#include "host/jni/ZavroCallNativeJni.h"

#include <iterator>
#include <string>

#include "host/jni/JavaStrings.h"
#include "host/jni/LocalRef.h"
#include "services/ZavroCallNative.h"

namespace {

using zavro::LocalRef;

// Also deletes the local reference, once the native text has been built, so the caller must not
// use the jstring afterwards. A null string gives empty text.
std::string takeString(JNIEnv* env, jstring text) {
    LocalRef<jstring> owned(env, text);
    return zavro::toUtf8(env, text);
}

// An exception thrown across the JNI boundary would take the JVM down.
template <class Callback>
void guarded(Callback callback) {
    // Whatever the callback throws stops here, conversion failures included; Java sees a normal
    // return and learns nothing of it.
    try {
        callback();
    } catch (...) {
    }
}

}  // namespace

extern "C" {

// The unnamed jint holds the place of a Java parameter that is not passed on.
JNIEXPORT void JNICALL Java_com_pelrin_zavro_jni_ZavroCallNative_onLoginSucceed(JNIEnv* env, jclass, jstring token,
                                                                                 jint, jstring name) {
    guarded([&] {
        // A statement of its own, so the token is converted before the name; the order of two
        // function arguments is unspecified in C++.
        std::string nativeToken = takeString(env, token);
        zavro::callnative::onLoginSucceed(nativeToken, takeString(env, name));
    });
}

JNIEXPORT void JNICALL Java_com_pelrin_zavro_jni_ZavroCallNative_onSignInSucceed(JNIEnv* env, jclass, jstring json) {
    guarded([&] { zavro::callnative::onSignInSucceed(takeString(env, json)); });
}

JNIEXPORT void JNICALL Java_com_pelrin_zavro_jni_ZavroCallNative_onHttpFailed(JNIEnv* env, jclass, jstring name,
                                                                               jstring message, jint code,
                                                                               jint requestId) {
    guarded([&] {
        std::string nativeName = takeString(env, name);
        zavro::callnative::onHttpFailed(nativeName, takeString(env, message), code, requestId);
    });
}

// The spelling "Compelet" is part of the symbol the JVM looks up and of the table below, so it has
// to match the Java method; the callnative function is spelt differently.
JNIEXPORT void JNICALL Java_com_pelrin_zavro_jni_ZavroCallNative_onUnityVideoCompelet(JNIEnv* env, jclass,
                                                                                       jstring zone,
                                                                                       jboolean completed) {
    guarded([&] { zavro::callnative::onUnityVideoComplete(takeString(env, zone), completed != JNI_FALSE); });
}

JNIEXPORT void JNICALL Java_com_pelrin_zavro_jni_ZavroCallNative_onShopInfoGet(JNIEnv* env, jclass, jstring json) {
    guarded([&] { zavro::callnative::onShopInfoGet(takeString(env, json)); });
}

// Reports failures too, despite its name: success may be false, and requestId is passed on with
// it.
JNIEXPORT void JNICALL Java_com_pelrin_zavro_jni_ZavroCallNative_onBuyItemsSucceed(JNIEnv* env, jclass,
                                                                                    jboolean success,
                                                                                    jstring unused, jint luckyId,
                                                                                    jint requestId) {
    guarded([&] {
        // The text is never read; this only deletes its reference, as takeString does for the
        // others.
        LocalRef<jstring> released(env, unused);
        zavro::callnative::onBuyItemsSucceed(success != JNI_FALSE, luckyId, requestId);
    });
}

JNIEXPORT void JNICALL Java_com_pelrin_zavro_jni_ZavroCallNative_setUserBag(JNIEnv* env, jclass, jstring items) {
    guarded([&] { zavro::callnative::setUserBag(takeString(env, items)); });
}

JNIEXPORT void JNICALL Java_com_pelrin_zavro_jni_ZavroCallNative_onUseItemSucceed(JNIEnv* env, jclass,
                                                                                   jboolean success, jstring items,
                                                                                   jint requestId) {
    guarded([&] { zavro::callnative::onUseItemSucceed(success != JNI_FALSE, takeString(env, items), requestId); });
}

}  // extern "C"

namespace zavro {

namespace {

// The const_casts suit jni.h headers that declare these fields as plain char*. The function
// becomes a void*, so the compiler cannot check it against the signature text.
template <class Function>
JNINativeMethod nativeMethod(const char* name, const char* signature, Function function) {
    return {const_cast<char*>(name), const_cast<char*>(signature), reinterpret_cast<void*>(function)};
}

}  // namespace

bool registerZavroCallNative(JNIEnv* env) {
    // The signatures leave out the JNIEnv* and jclass that every function receives first.
    // "(ZLjava/lang/String;II)V" reads as boolean, String, int, int, returning void, with the
    // parameters in the order of the C++ function.
    const JNINativeMethod methods[] = {
        nativeMethod("onLoginSucceed", "(Ljava/lang/String;ILjava/lang/String;)V",
                     Java_com_pelrin_zavro_jni_ZavroCallNative_onLoginSucceed),
        nativeMethod("onSignInSucceed", "(Ljava/lang/String;)V",
                     Java_com_pelrin_zavro_jni_ZavroCallNative_onSignInSucceed),
        nativeMethod("onHttpFailed", "(Ljava/lang/String;Ljava/lang/String;II)V",
                     Java_com_pelrin_zavro_jni_ZavroCallNative_onHttpFailed),
        nativeMethod("onUnityVideoCompelet", "(Ljava/lang/String;Z)V",
                     Java_com_pelrin_zavro_jni_ZavroCallNative_onUnityVideoCompelet),
        nativeMethod("onShopInfoGet", "(Ljava/lang/String;)V",
                     Java_com_pelrin_zavro_jni_ZavroCallNative_onShopInfoGet),
        nativeMethod("onBuyItemsSucceed", "(ZLjava/lang/String;II)V",
                     Java_com_pelrin_zavro_jni_ZavroCallNative_onBuyItemsSucceed),
        nativeMethod("setUserBag", "(Ljava/lang/String;)V", Java_com_pelrin_zavro_jni_ZavroCallNative_setUserBag),
        nativeMethod("onUseItemSucceed", "(ZLjava/lang/String;I)V",
                     Java_com_pelrin_zavro_jni_ZavroCallNative_onUseItemSucceed),
    };
    // Needs a valid env for the current thread; it is not tested for null.
    LocalRef<jclass> nativeClass(env, env->FindClass(kZavroCallNativeClass));
    // A class that was not found ends the condition here, so RegisterNatives is not called with an
    // exception pending.
    bool registered = nativeClass && env->RegisterNatives(nativeClass.get(), methods,
                                                          static_cast<jint>(std::size(methods))) == JNI_OK;
    // Covers both steps, as a missing class and a method that Java does not declare each leave an
    // exception behind. The caller learns of either through the false result alone.
    if (env->ExceptionCheck()) env->ExceptionClear();
    return registered;
}

}  // namespace zavro
