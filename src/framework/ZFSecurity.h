#pragma once
// Protected text: JSON enciphered under the asset key and carried as printable text. The cipher
// itself lives on the app's Java side (a native stand-in on the desktop); these calls only pass
// text and key across the Java bridge and hand back the answer, so the protected form is opaque
// here. The key and the texts never reach the log.
//
// A missing Java method (logged once per call by the bridge) or a text that fails to decipher
// yields "", which callers treat as missing data.

#include <string>

namespace zanfir {

class ZFSecurity {
public:
    static constexpr const char* kClassPath = "com/zanfir/security/ZFSecurity";
    static constexpr const char* kEncryptMethod = "encryptAES256";
    static constexpr const char* kDecryptMethod = "decryptAES256";
    static constexpr const char* kSignature = "(Ljava/lang/String;Ljava/lang/String;)Ljava/lang/String;";

    static std::string encryptAES256(const std::string& text, const std::string& key);
    static std::string decryptAES256(const std::string& text, const std::string& key);
    // The MD5 digest of b + a + c (the second argument first), as 32 lowercase hex digits.
    static std::string createMD5(const std::string& a, const std::string& b, const std::string& c);
};

} // namespace zanfir
