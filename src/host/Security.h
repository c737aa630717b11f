#pragma once
// Protected text: the desktop's own enciphering of configuration files and stored records, the
// work the app's Java side does on a phone. Registered on the Java-call bridge under
// "com/zanfir/security/ZFSecurity" so callers reach it the same way on every platform.
//
// Scheme: AES-256-GCM with a fresh random 96-bit IV per text; the printable form is
// base64(IV || ciphertext || 16-byte tag). The key text must be exactly 32 bytes, and those 32
// bytes are the AES-256 key as they stand (no derivation: the key is already a random build
// setting of full length). GCM authenticates, so a damaged text, one made under another key, or
// anything that is not such a text deciphers to "" and never to garbage.
//
// Keys and texts never reach the log; failures log one line saying only what went wrong.

#include <string>
#include <string_view>

namespace host {

class Security {
public:
    static constexpr std::size_t kKeyBytes = 32;
    static constexpr std::size_t kIvBytes = 12;
    static constexpr std::size_t kTagBytes = 16;

    // The protected form of `plain`; "" (logged) when the key is not 32 bytes or OpenSSL fails.
    // A protected text is never empty, not even for an empty `plain`.
    static std::string encryptAES256(std::string_view plain, std::string_view key);
    // The plain text, or "" when `cipher` cannot be deciphered under `key`.
    static std::string decryptAES256(std::string_view cipher, std::string_view key);
    // As decryptAES256, but tells a failure from an empty plain text. `plain` is untouched on
    // failure.
    [[nodiscard]] static bool decrypt(std::string_view cipher, std::string_view key, std::string& plain);
};

// Puts encryptAES256 and decryptAES256 on the Java-call bridge under the names ZFSecurity calls
// (replacing earlier entries).
[[nodiscard]] bool registerSecurity();

} // namespace host
