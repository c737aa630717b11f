/*
 * Hands enciphering and deciphering to static Java methods that share one signature, and computes
 * MD5 digests natively.
 */
#include "framework/ZFSecurity.h"

#include "framework/Md5.h"

#include "engine/platform/JavaCalls.h"

namespace zanfir {

std::string ZFSecurity::encryptAES256(const std::string& text, const std::string& key) {
    return engine::JavaCalls::callStaticString(kClassPath, kEncryptMethod, kSignature, text, key);
}

std::string ZFSecurity::decryptAES256(const std::string& text, const std::string& key) {
    return engine::JavaCalls::callStaticString(kClassPath, kDecryptMethod, kSignature, text, key);
}

// The order matters to the digest: ("x", "y", "z") hashes "yxz".
std::string ZFSecurity::createMD5(const std::string& a, const std::string& b, const std::string& c) {
    return md5Hex(b + a + c);
}

} // namespace zanfir
