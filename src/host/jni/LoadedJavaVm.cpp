#include "host/jni/LoadedJavaVm.h"

#include <atomic>

namespace {

std::atomic<JavaVM*> loadedVm{nullptr};

}  // namespace

namespace zavro {

JavaVM* getLoadedJavaVM() { return loadedVm; }

}  // namespace zavro

extern "C" JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) {
    loadedVm = vm;
    return JNI_VERSION_1_6;
}
