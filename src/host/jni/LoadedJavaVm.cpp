#include "host/jni/LoadedJavaVm.h"

#include <atomic>
#include <memory>

#include "host/jni/JniHost.h"
#include "services/HostBridge.h"

namespace {

std::atomic<JavaVM*> loadedVm{nullptr};

}  // namespace

namespace zavro {

JavaVM* getLoadedJavaVM() { return loadedVm; }

}  // namespace zavro

// The JVM is the host of a game it loads.
extern "C" JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) {
    loadedVm = vm;
    zavro::installHost(std::make_unique<zavro::JniHost>(vm));
    return JNI_VERSION_1_6;
}
