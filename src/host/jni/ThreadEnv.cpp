/*
 * Asks the JVM for the thread's environment and attaches only a detached thread, noting that so
 * the destructor undoes no attachment but its own.
 */
#include "host/jni/ThreadEnv.h"

namespace zavro {

ThreadEnv::ThreadEnv(JavaVM* vm) : vm_(vm) {
    if (!vm) return;
    void* env = nullptr;
    jint status = vm->GetEnv(&env, JNI_VERSION_1_6);
    if (status == JNI_EDETACHED) {
        if (vm->AttachCurrentThread(&env, nullptr) != JNI_OK) return;
        attached_ = true;
    } else if (status != JNI_OK) {
        return;
    }
    env_ = static_cast<JNIEnv*>(env);
}

ThreadEnv::~ThreadEnv() {
    if (attached_) vm_->DetachCurrentThread();
}

}  // namespace zavro
