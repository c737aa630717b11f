/*
 * Seals text with AES-256-GCM through OpenSSL and opens it again, carrying IV, ciphertext and tag
 * in one base64 string. Both directions first check the key length, then lay three pointers over a
 * single buffer, so the two layouts must stay identical. Failures are logged here and come back as
 * an empty string or false. registerSecurity() exposes the two string functions on the bridge,
 * where decryptAES256 wraps decrypt() and gives up the difference between failure and empty text.
 */
#include "host/Security.h"

#include "framework/ZFSecurity.h"

#include "engine/base/Log.h"
#include "engine/platform/JavaCalls.h"
#include "host/Base64.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <climits>
#include <memory>

namespace host {
namespace {

// Lets unique_ptr free the OpenSSL context on every return path.
struct CipherContextFree {
    void operator()(EVP_CIPHER_CTX* context) const { EVP_CIPHER_CTX_free(context); }
};
using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, CipherContextFree>;

const unsigned char* bytesOf(std::string_view text) {
    return reinterpret_cast<const unsigned char*>(text.data());
}
unsigned char* bytesOf(std::string& text) {
    return reinterpret_cast<unsigned char*>(text.data());
}

bool keyFits(std::string_view key, const char* what) {
    if (key.size() == Security::kKeyBytes) {
        return true;
    }
    engine::Log::error("Security: the key must be %zu bytes, not %zu; nothing %s", Security::kKeyBytes,
                       key.size(), what);
    return false;
}

} // namespace

std::string Security::encryptAES256(std::string_view plain, std::string_view key) {
    if (!keyFits(key, "enciphered")) {
        return {};
    }
    // OpenSSL takes lengths as int; subtracting 28 from INT_MAX, rather than adding to the size,
    // avoids overflow and keeps the sealed result within the limit decrypt() accepts.
    if (plain.size() > static_cast<std::size_t>(INT_MAX) - kIvBytes - kTagBytes) {
        engine::Log::error("Security: a text of %zu bytes is too long to encipher", plain.size());
        return {};
    }
    // A 5-byte text needs 33 bytes: IV at 0 to 11, ciphertext at 12 to 16, tag at 17 to 32.
    std::string sealed(kIvBytes + plain.size() + kTagBytes, '\0');
    unsigned char* iv = bytesOf(sealed);
    unsigned char* body = iv + kIvBytes;
    unsigned char* tag = body + plain.size();

    CipherContext context(EVP_CIPHER_CTX_new());
    int written = 0;
    int closing = 0;
    // The && chain fixes the order and stops at the first failure: the IV must be random before
    // the cipher starts, because repeating one under the same key breaks GCM, and the tag exists
    // only after the final step. GCM adds no padding, so the ciphertext must be as long as the
    // text.
    const bool ok =
        context && RAND_bytes(iv, static_cast<int>(kIvBytes)) == 1 &&
        EVP_EncryptInit_ex(context.get(), EVP_aes_256_gcm(), nullptr, bytesOf(key), iv) == 1 &&
        (plain.empty() || EVP_EncryptUpdate(context.get(), body, &written, bytesOf(plain),
                                            static_cast<int>(plain.size())) == 1) &&
        EVP_EncryptFinal_ex(context.get(), body + written, &closing) == 1 &&
        static_cast<std::size_t>(written + closing) == plain.size() &&
        EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_GET_TAG, static_cast<int>(kTagBytes), tag) == 1;
    if (!ok) {
        OPENSSL_cleanse(sealed.data(), sealed.size());
        engine::Log::error("Security: OpenSSL could not encipher a text of %zu bytes", plain.size());
        return {};
    }
    return Base64::encode(sealed);
}

bool Security::decrypt(std::string_view cipher, std::string_view key, std::string& plain) {
    if (!keyFits(key, "deciphered")) {
        return false;
    }
    std::string sealed;
    if (!Base64::decode(cipher, sealed)) {
        engine::Log::warning("Security: a protected text of %zu characters is not base64", cipher.size());
        return false;
    }
    // 28 bytes is the least possible, for an empty text; checking it first keeps the unsigned
    // subtraction below from wrapping.
    if (sealed.size() < kIvBytes + kTagBytes || sealed.size() > static_cast<std::size_t>(INT_MAX)) {
        engine::Log::warning("Security: a protected text of %zu bytes cannot hold IV, text and tag",
                             sealed.size());
        return false;
    }
    const std::size_t bodySize = sealed.size() - kIvBytes - kTagBytes;
    unsigned char* iv = bytesOf(sealed);
    unsigned char* body = iv + kIvBytes;
    unsigned char* tag = body + bodySize;

    std::string opened(bodySize, '\0');
    CipherContext context(EVP_CIPHER_CTX_new());
    int written = 0;
    int closing = 0;
    // The expected tag has to be set before the final call, which compares it with the computed
    // one.
    const bool started =
        context && EVP_DecryptInit_ex(context.get(), EVP_aes_256_gcm(), nullptr, bytesOf(key), iv) == 1 &&
        (bodySize == 0 || EVP_DecryptUpdate(context.get(), bytesOf(opened), &written, body,
                                            static_cast<int>(bodySize)) == 1) &&
        EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_SET_TAG, static_cast<int>(kTagBytes), tag) == 1;
    if (!started) {
        OPENSSL_cleanse(opened.data(), opened.size());
        engine::Log::error("Security: OpenSSL could not decipher a text of %zu bytes", bodySize);
        return false;
    }
    // The tag is checked here: until it passes, `opened` is unauthenticated and must not escape.
    if (EVP_DecryptFinal_ex(context.get(), bytesOf(opened) + written, &closing) != 1 ||
        static_cast<std::size_t>(written + closing) != bodySize) {
        // Wiped because these are deciphered bytes that the tag did not vouch for.
        OPENSSL_cleanse(opened.data(), opened.size());
        engine::Log::warning(
            "Security: a protected text did not authenticate (damaged, or made under another key)");
        return false;
    }
    // Reached only once the tag has matched, so the caller's string never receives unverified
    // bytes.
    plain = std::move(opened);
    return true;
}

std::string Security::decryptAES256(std::string_view cipher, std::string_view key) {
    std::string plain;
    return decrypt(cipher, key, plain) ? plain : std::string();
}

// Both registrations are attempted even if the first fails; the result is true only when both
// succeed.
bool registerSecurity() {
    using engine::JavaArgs;
    using engine::JavaCalls;
    using engine::JavaValue;
    // The bridge has checked the arguments against the signature: two texts.
    const bool encrypt =
        JavaCalls::registerStatic(zanfir::ZFSecurity::kClassPath, zanfir::ZFSecurity::kEncryptMethod,
                                  zanfir::ZFSecurity::kSignature, [](const JavaArgs& args) {
                                      return JavaValue(Security::encryptAES256(
                                          std::get<std::string>(args[0]), std::get<std::string>(args[1])));
                                  });
    const bool decrypt =
        JavaCalls::registerStatic(zanfir::ZFSecurity::kClassPath, zanfir::ZFSecurity::kDecryptMethod,
                                  zanfir::ZFSecurity::kSignature, [](const JavaArgs& args) {
                                      return JavaValue(Security::decryptAES256(
                                          std::get<std::string>(args[0]), std::get<std::string>(args[1])));
                                  });
    return encrypt && decrypt;
}

} // namespace host
