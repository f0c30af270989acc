// The native methods of the Java class com.pelrin.zavro.jni.ZavroEngine,
// exported under their JNI names: the host application runs the game
// through them. Whatever Java hands over is checked before the game sees
// it; a fault is a Java exception (NullPointerException for a missing
// argument, IllegalArgumentException for a bad one, IllegalStateException
// for a call the game's state does not allow), never a crash, and no pixel
// is written outside the buffer. One call at a time reaches the game: calls
// from several threads wait for each other, and a call made from inside
// another (a host callback that stops the game in the middle of a frame) is
// refused.
#include <jni.h>

#include <atomic>
#include <cmath>
#include <cstdint>
#include <iostream>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "engine/director/Director.h"
#include "host/jni/JavaStrings.h"
#include "host/jni/LocalRef.h"
#include "program/embed/EmbeddedGame.h"

namespace {

using zavro::EmbeddedGame;
using zavro::LocalRef;

constexpr char kNullPointer[] = "java/lang/NullPointerException";
constexpr char kIllegalArgument[] = "java/lang/IllegalArgumentException";
constexpr char kIllegalState[] = "java/lang/IllegalStateException";

std::mutex gameMutex;
std::atomic<std::thread::id> callingThread;

// Never destroyed: a host that exits without stopping the game must not
// have it torn down among the static objects it stands on, some of them
// gone by then. What it stored is on disk already.
std::unique_ptr<EmbeddedGame>& runningGameSlot() {
    static auto* slot = new std::unique_ptr<EmbeddedGame>;
    return *slot;
}

// The message goes as a Java string rather than through ThrowNew, whose
// modified UTF-8 would garble a path beyond U+FFFF.
void throwJava(JNIEnv* env, const char* className, const std::string& message) {
    if (env->ExceptionCheck()) return;
    LocalRef<jclass> type(env, env->FindClass(className));
    if (!type) return;
    jmethodID make = env->GetMethodID(type.get(), "<init>", "(Ljava/lang/String;)V");
    if (!make) return;
    LocalRef<jstring> text(env, zavro::newJavaString(env, message));
    if (!text) return;
    LocalRef<jthrowable> thrown(env, static_cast<jthrowable>(env->NewObject(type.get(), make, text.get())));
    if (thrown) env->Throw(thrown.get());
}

// Holds the game for one call from Java. A C++ exception from the game
// becomes a Java one: one across the JNI boundary would take the JVM down.
template <class Work>
void withGame(JNIEnv* env, Work work) {
    if (callingThread.load() == std::this_thread::get_id()) {
        throwJava(env, kIllegalState, "ZavroEngine was called from inside one of its own calls");
        return;
    }
    std::lock_guard lock(gameMutex);
    callingThread = std::this_thread::get_id();
    try {
        work();
    } catch (const std::exception& failure) {
        throwJava(env, "java/lang/RuntimeException", std::string("the game failed: ") + failure.what());
    } catch (...) {
        throwJava(env, "java/lang/RuntimeException", "the game failed");
    }
    callingThread = std::thread::id{};
}

// The running game, or null with an IllegalStateException thrown.
EmbeddedGame* runningGame(JNIEnv* env) {
    EmbeddedGame* game = runningGameSlot().get();
    if (!game) throwJava(env, kIllegalState, "the game is not started");
    return game;
}

bool hasText(JNIEnv* env, jstring text, const char* name) {
    if (text) return true;
    throwJava(env, kNullPointer, std::string(name) + " is null");
    return false;
}

void start(JNIEnv* env, jint width, jint height, jstring assets, jstring storeDir, jstring firstLevel) {
    if (!hasText(env, assets, "the asset folder") || !hasText(env, storeDir, "the store folder")) return;
    zavro::EmbedSettings settings;
    settings.width = width;
    settings.height = height;
    settings.assets = zavro::toUtf8(env, assets);
    settings.storeDir = zavro::toUtf8(env, storeDir);
    if (firstLevel) {
        std::string level = zavro::toUtf8(env, firstLevel);
        settings.firstLevel = zavro::levelChoice(level);
        if (!settings.firstLevel) {
            throwJava(env, kIllegalArgument, "not a level W-L: \"" + level + "\"");
            return;
        }
    }
    // The host's own log is its standard error.
    settings.report = [](const std::string& message) { std::cerr << "zavro: " << message << "\n"; };
    withGame(env, [&] {
        std::unique_ptr<EmbeddedGame>& game = runningGameSlot();
        if (game) {
            throwJava(env, kIllegalState, "the game is running already");
            return;
        }
        std::string error;
        game = EmbeddedGame::start(settings, error);
        if (!game) throwJava(env, kIllegalArgument, error);
    });
}

// The size of one element of a direct buffer that pixels may be written
// into, or 0 with an exception thrown.
int pixelBufferElement(JNIEnv* env, jobject buffer) {
    LocalRef<jclass> intBuffer(env, env->FindClass("java/nio/IntBuffer"));
    LocalRef<jclass> byteBuffer(env, env->FindClass("java/nio/ByteBuffer"));
    if (!intBuffer || !byteBuffer) return 0;
    bool ints = env->IsInstanceOf(buffer, intBuffer.get());
    if (!ints && !env->IsInstanceOf(buffer, byteBuffer.get())) {
        throwJava(env, kIllegalArgument, "the pixels need an IntBuffer or a ByteBuffer");
        return 0;
    }
    jmethodID isReadOnly = env->GetMethodID(ints ? intBuffer.get() : byteBuffer.get(), "isReadOnly", "()Z");
    if (!isReadOnly) return 0;
    jboolean readOnly = env->CallBooleanMethod(buffer, isReadOnly);
    if (env->ExceptionCheck()) return 0;
    if (readOnly) {
        throwJava(env, kIllegalArgument, "the pixel buffer is read-only");
        return 0;
    }
    if (!ints) return 1;
    // An int view in the other byte order would show every pixel's bytes reversed.
    LocalRef<jclass> byteOrder(env, env->FindClass("java/nio/ByteOrder"));
    if (!byteOrder) return 0;
    jmethodID nativeOrder = env->GetStaticMethodID(byteOrder.get(), "nativeOrder", "()Ljava/nio/ByteOrder;");
    jmethodID order = env->GetMethodID(intBuffer.get(), "order", "()Ljava/nio/ByteOrder;");
    if (!nativeOrder || !order) return 0;
    LocalRef<jobject> machine(env, env->CallStaticObjectMethod(byteOrder.get(), nativeOrder));
    if (env->ExceptionCheck()) return 0;
    LocalRef<jobject> its(env, env->CallObjectMethod(buffer, order));
    if (env->ExceptionCheck()) return 0;
    if (!env->IsSameObject(machine.get(), its.get())) {
        throwJava(env, kIllegalArgument, "the pixel IntBuffer is not in the machine's byte order");
        return 0;
    }
    return 4;
}

// Where a frame of `game` may be written in `buffer`, or null with an
// exception thrown.
std::uint32_t* framePixels(JNIEnv* env, jobject buffer, const EmbeddedGame& game) {
    int element = pixelBufferElement(env, buffer);
    if (!element) return nullptr;
    void* address = env->GetDirectBufferAddress(buffer);
    jlong capacity = env->GetDirectBufferCapacity(buffer);
    if (!address || capacity < 0) {
        throwJava(env, kIllegalArgument, "the pixel buffer is not direct");
        return nullptr;
    }
    const auto needed = static_cast<unsigned long long>(game.pixelCount()) * 4;
    if (static_cast<unsigned long long>(capacity) * element < needed) {
        throwJava(env, kIllegalArgument,
                  "the pixel buffer holds " + std::to_string(capacity * element) + " bytes, a frame of " +
                      std::to_string(game.width()) + " x " + std::to_string(game.height()) + " needs " +
                      std::to_string(needed));
        return nullptr;
    }
    return static_cast<std::uint32_t*>(address);
}

void touch(JNIEnv* env, stage::TouchPhase phase, jint id, jfloat x, jfloat y) {
    if (!std::isfinite(x) || !std::isfinite(y)) {
        throwJava(env, kIllegalArgument, "a touch needs a finite position");
        return;
    }
    withGame(env, [&] {
        if (EmbeddedGame* running = runningGame(env)) running->touch(phase, id, x, y);
    });
}

}  // namespace

extern "C" {

JNIEXPORT void JNICALL Java_com_pelrin_zavro_jni_ZavroEngine_start(JNIEnv* env, jclass, jint width, jint height,
                                                                    jstring assets, jstring storeDir) {
    start(env, width, height, assets, storeDir, nullptr);
}

JNIEXPORT void JNICALL Java_com_pelrin_zavro_jni_ZavroEngine_startAtLevel(JNIEnv* env, jclass, jint width,
                                                                           jint height, jstring assets,
                                                                           jstring storeDir, jstring level) {
    if (hasText(env, level, "the level")) start(env, width, height, assets, storeDir, level);
}

JNIEXPORT jboolean JNICALL Java_com_pelrin_zavro_jni_ZavroEngine_step(JNIEnv* env, jclass, jfloat dt,
                                                                       jobject pixels) {
    bool goesOn = false;
    withGame(env, [&] {
        EmbeddedGame* running = runningGame(env);
        if (!running) return;
        std::uint32_t* frame = nullptr;
        if (pixels && !(frame = framePixels(env, pixels, *running))) return;
        goesOn = running->step(dt, frame);
    });
    return goesOn ? JNI_TRUE : JNI_FALSE;
}

JNIEXPORT void JNICALL Java_com_pelrin_zavro_jni_ZavroEngine_touchBegan(JNIEnv* env, jclass, jint id, jfloat x,
                                                                         jfloat y) {
    touch(env, stage::TouchPhase::Began, id, x, y);
}

JNIEXPORT void JNICALL Java_com_pelrin_zavro_jni_ZavroEngine_touchMoved(JNIEnv* env, jclass, jint id, jfloat x,
                                                                         jfloat y) {
    touch(env, stage::TouchPhase::Moved, id, x, y);
}

JNIEXPORT void JNICALL Java_com_pelrin_zavro_jni_ZavroEngine_touchEnded(JNIEnv* env, jclass, jint id, jfloat x,
                                                                         jfloat y) {
    touch(env, stage::TouchPhase::Ended, id, x, y);
}

JNIEXPORT void JNICALL Java_com_pelrin_zavro_jni_ZavroEngine_touchCancelled(JNIEnv* env, jclass, jint id,
                                                                             jfloat x, jfloat y) {
    touch(env, stage::TouchPhase::Cancelled, id, x, y);
}

JNIEXPORT void JNICALL Java_com_pelrin_zavro_jni_ZavroEngine_back(JNIEnv* env, jclass) {
    withGame(env, [&] {
        if (EmbeddedGame* running = runningGame(env)) running->back();
    });
}

JNIEXPORT void JNICALL Java_com_pelrin_zavro_jni_ZavroEngine_enterBackground(JNIEnv* env, jclass) {
    withGame(env, [&] {
        if (EmbeddedGame* running = runningGame(env)) running->enterBackground();
    });
}

JNIEXPORT void JNICALL Java_com_pelrin_zavro_jni_ZavroEngine_enterForeground(JNIEnv* env, jclass) {
    withGame(env, [&] {
        if (EmbeddedGame* running = runningGame(env)) running->enterForeground();
    });
}

JNIEXPORT void JNICALL Java_com_pelrin_zavro_jni_ZavroEngine_stop(JNIEnv* env, jclass) {
    withGame(env, [&] { runningGameSlot().reset(); });
}

JNIEXPORT jboolean JNICALL Java_com_pelrin_zavro_jni_ZavroEngine_isStarted(JNIEnv* env, jclass) {
    bool started = false;
    withGame(env, [&] { started = runningGameSlot() != nullptr; });
    return started ? JNI_TRUE : JNI_FALSE;
}

}  // extern "C"
