#include "framework/ZFSecurity.h"

#include "engine/platform/JavaCalls.h"

namespace zanfir {

std::string ZFSecurity::encryptAES256(const std::string& text, const std::string& key) {
    return engine::JavaCalls::callStaticString(kClassPath, kEncryptMethod, kSignature, text, key);
}

std::string ZFSecurity::decryptAES256(const std::string& text, const std::string& key) {
    return engine::JavaCalls::callStaticString(kClassPath, kDecryptMethod, kSignature, text, key);
}

} // namespace zanfir
