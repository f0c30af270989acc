#pragma once
// ThreadEnv: the JNI environment of the calling thread. A thread the JVM
// does not know yet is attached for the scope and detached after it; get()
// is null when there is no JVM or it refuses the thread.
#include <jni.h>

namespace zavro {

class ThreadEnv {
public:
    explicit ThreadEnv(JavaVM* vm);
    ThreadEnv(const ThreadEnv&) = delete;
    ThreadEnv& operator=(const ThreadEnv&) = delete;
    ~ThreadEnv();

    JNIEnv* get() const { return env_; }

private:
    JavaVM* vm_;
    JNIEnv* env_ = nullptr;
    bool attached_ = false;
};

}  // namespace zavro
