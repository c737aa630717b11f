/*
 * Checks AES-256 text encryption from both ends: what is encrypted must come back byte for byte,
 * and what is damaged, malformed or under another key must be refused. The encrypted text is
 * base64 over IV, body and tag, and the tests decode it to inspect or alter the raw bytes. Two
 * ways of decrypting are compared throughout, one reporting success separately and one returning
 * only text. The same functions are also called through the Java bridge, which needs
 * registerSecurity() first.
 */
#include "host/Security.h"
#include "framework/ZFSecurity.h"
#include "host/AssetKey.h"
#include "host/Base64.h"

#include "engine/base/Log.h"
#include "engine/platform/JavaCalls.h"

#include <gtest/gtest.h>

#include <set>

using host::Security;

namespace {

// Both keys have 32 characters and differ only in the last one, v against w, so a key that was not
// used to its end would be noticed.
const std::string kKey = "0123456789abcdefghijklmnopqrstuv";
const std::string kOtherKey = "0123456789abcdefghijklmnopqrstuw";

// EXPECT is used because gtest's ASSERT macros cannot return from a function with a result; after
// a failed decode the caller still gets whatever bytes holds.
std::string decoded(const std::string& text) {
    std::string bytes;
    EXPECT_TRUE(host::Base64::decode(text, bytes));
    return bytes;
}

} // namespace

TEST(SecurityTest, RoundTripsAnyText) {
    // Includes the zero byte, which would cut the text short wherever it was handled as a C
    // string.
    std::string everyByte;
    for (int c = 0; c < 256; ++c) {
        everyByte += static_cast<char>(c);
    }
    const std::string texts[] = {
        "",
        "{}",
        "{\"name\":\"Zanfir\",\"coins\":120}",
        "Grüße, ça va? Привет 日本語 🎮",
        everyByte,
        std::string(200000, 'j') + "end",
    };
    for (const std::string& text : texts) {
        const std::string cipher = Security::encryptAES256(text, kKey);
        // Even the empty text gives a non-empty result, which leaves "" free to signal a failed
        // encryption.
        ASSERT_FALSE(cipher.empty());
        // The body is exactly as long as the text, with no padding: "{}" seals to two bytes more
        // than "" does.
        EXPECT_EQ(decoded(cipher).size(), Security::kIvBytes + text.size() + Security::kTagBytes);
        // A non-empty start value shows that decrypt really assigns its output, even when the
        // right answer is "".
        std::string plain = "untouched";
        EXPECT_TRUE(Security::decrypt(cipher, kKey, plain));
        EXPECT_EQ(plain, text);
        EXPECT_EQ(Security::decryptAES256(cipher, kKey), text);
    }
}

TEST(SecurityTest, EachEncryptionUsesAFreshIv) {
    std::set<std::string> ivs;
    for (int i = 0; i < 8; ++i) {
        // Text and key stay the same, so only the IV can make the results differ. The set drops
        // repeats, hence eight entries mean eight distinct IVs.
        ivs.insert(decoded(Security::encryptAES256("same text", kKey)).substr(0, Security::kIvBytes));
    }
    EXPECT_EQ(ivs.size(), 8u);
}

TEST(SecurityTest, EveryDamagedByteFailsToAuthenticate) {
    const std::string sealed = decoded(Security::encryptAES256("{\"level\":3}", kKey));
    // IV, body and tag alike: a flip anywhere must be caught.
    for (std::size_t i = 0; i < sealed.size(); ++i) {
        std::string damaged = sealed;
        // Flipping the lowest bit always changes the byte. The damage is done to the raw bytes and
        // encoded again, so the text stays valid base64 and the refusal has to come from
        // authentication.
        damaged[i] = static_cast<char>(damaged[i] ^ 0x01);
        std::string plain = "untouched";
        EXPECT_FALSE(Security::decrypt(host::Base64::encode(damaged), kKey, plain)) << "byte " << i;
        EXPECT_EQ(plain, "untouched");
    }
    // Cut short or lengthened.
    EXPECT_EQ(Security::decryptAES256(host::Base64::encode(sealed.substr(0, sealed.size() - 1)), kKey), "");
    EXPECT_EQ(Security::decryptAES256(host::Base64::encode(sealed + "x"), kKey), "");
}

TEST(SecurityTest, WhatCannotBeDecipheredGivesEmptyText) {
    const std::string cipher = Security::encryptAES256("secret settings", kKey);
    // One byte below the smallest possible message, which is an IV and a tag around an empty body.
    const std::string tooShort =
        host::Base64::encode(std::string(Security::kIvBytes + Security::kTagBytes - 1, 'a'));
    const std::pair<std::string, std::string> cases[] = {
        {cipher, kOtherKey},                                 // another key
        {cipher, kKey.substr(0, 31)},                        // key too short
        {cipher, kKey + "x"},                                // key too long
        {"", kKey},                                          // nothing
        {"not base64 at all!", kKey},                        // not base64
        {cipher.substr(1), kKey},                            // base64 broken by a cut
        {cipher + "\n", kKey},                               // trailing newline
        {tooShort, kKey},                                    // shorter than IV and tag
        {host::Base64::encode(std::string(28, '\0')), kKey}, // right size, no valid tag
    };
    // On failure decrypt returns false and leaves its output alone, while decryptAES256 returns
    // "". Only decrypt can therefore tell a failure from a message that was empty.
    for (const auto& [text, key] : cases) {
        std::string plain = "untouched";
        EXPECT_FALSE(Security::decrypt(text, key, plain)) << text;
        EXPECT_EQ(plain, "untouched");
        EXPECT_EQ(Security::decryptAES256(text, key), "") << text;
    }
    EXPECT_EQ(Security::encryptAES256("text", "short key"), "");
}

TEST(SecurityTest, KeysAndTextsStayOutOfTheLog) {
    engine::LogCapture log;
    const std::string text = "PLAINTEXT-MARKER";
    const std::string cipher = Security::encryptAES256(text, kKey);
    EXPECT_EQ(Security::decryptAES256(cipher, kOtherKey), "");
    // The marker is passed as if it were encrypted text, so input that cannot be decoded must not
    // be echoed in a message either.
    EXPECT_EQ(Security::decryptAES256("PLAINTEXT-MARKER", kKey), "");
    EXPECT_EQ(Security::encryptAES256(text, "short-KEY-MARKER"), "");
    // Three calls above fail: the wrong key, the undecodable text and the short key. Each has to
    // leave a problem in the log, or the search below would have little to look through.
    EXPECT_GE(log.problemCount(), 3u);
    for (const std::string& line : log.lines()) {
        for (const std::string& secret : {text, kKey, kOtherKey, cipher, std::string("KEY-MARKER")}) {
            EXPECT_EQ(line.find(secret), std::string::npos) << line;
        }
    }
}

TEST(SecurityTest, TheJavaBridgeRouteMatchesTheDirectCalls) {
    using engine::JavaCalls;
    ASSERT_TRUE(host::registerSecurity());
    const std::string text = "{\"records\":[1,2,3],\"name\":\"Ümit\"}";
    // Some calls spell out class path, method or signature and others use the ZFSecurity
    // constants, so the test fails if the two drift apart.
    const std::string cipher = JavaCalls::callStaticString(
        zanfir::ZFSecurity::kClassPath, "encryptAES256", "(Ljava/lang/String;Ljava/lang/String;)Ljava/lang/String;",
        text, host::assetKey());
    EXPECT_EQ(Security::decryptAES256(cipher, host::assetKey()), text);
    EXPECT_EQ(JavaCalls::callStaticString("com/zanfir/security/ZFSecurity", "decryptAES256",
                                          "(Ljava/lang/String;Ljava/lang/String;)Ljava/lang/String;", cipher,
                                          host::assetKey()),
              text);
    EXPECT_EQ(JavaCalls::callStaticString(zanfir::ZFSecurity::kClassPath, zanfir::ZFSecurity::kDecryptMethod,
                                          zanfir::ZFSecurity::kSignature, cipher, kOtherKey),
              "");
    // The bridge is reached through static calls, so the two methods are taken out again to keep
    // them from later tests in the same process.
    JavaCalls::unregisterStatic(zanfir::ZFSecurity::kClassPath, zanfir::ZFSecurity::kEncryptMethod, zanfir::ZFSecurity::kSignature);
    JavaCalls::unregisterStatic(zanfir::ZFSecurity::kClassPath, zanfir::ZFSecurity::kDecryptMethod, zanfir::ZFSecurity::kSignature);
}

TEST(SecurityTest, TheAssetKeyIsAFullLengthKey) {
    EXPECT_EQ(host::assetKey().size(), Security::kKeyBytes);
    // A key of the wrong length would make encryption return "", which deciphers to "" and not to
    // "x".
    EXPECT_EQ(Security::decryptAES256(Security::encryptAES256("x", host::assetKey()), host::assetKey()), "x");
}
