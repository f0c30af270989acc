#pragma once
// JniHost: the host application in a JVM. Each call looks its static method
// up by name and JNI signature on the Java class ZavroCallJava and calls it
// on the calling thread, with the text arguments as new Java strings. A
// missing JVM, class or method, or a Java exception (which is cleared),
// makes the call fail with no other effect. Every local reference a call
// makes is released before it returns.
#include <jni.h>

#include <string>

#include "services/HostBridge.h"

namespace zavro {

class JniHost : public Host {
public:
    static constexpr char kZavroCallJavaClass[] = "com/pelrin/zavro/jni/ZavroCallJava";

    // Another class than ZavroCallJava lets tests take methods away.
    explicit JniHost(JavaVM* vm, std::string className = kZavroCallJavaClass);

    bool weiboLogout() override;
    int getUTF8Stringlength(const std::string& text) override;
    bool getUTF8Substring(const std::string& text, int start, int count, std::string& result) override;
    bool buyItems(const std::string& token, int luckyId, const std::string& items, int requestId) override;

private:
    struct MethodInfo;
    bool getZavroStaticMethod(MethodInfo& info, const char* name, const char* signature) const;

    JavaVM* vm_;
    std::string className_;
};

}  // namespace zavro
