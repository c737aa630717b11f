/*
 * Tests the passage of text and key from ZFSecurity to Java and back, using handlers registered
 * with JavaCalls in place of a real Java side. The handlers record what they receive and apply a
 * simple reversible change, so a round trip shows whether bytes were lost on the way. One test
 * also sends the results through the settings file, and another removes the handlers to see what
 * is returned and logged. The MD5 test needs none of this and runs without the fixture.
 */
#include "framework/ZFSecurity.h"

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/JavaCalls.h"
#include "engine/platform/Settings.h"

#include "support/TempDataDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

using engine::JavaArgs;
using engine::JavaCalls;
using engine::JavaValue;
using zanfir::ZFSecurity;

namespace {

const std::string kKey = "zf-security-test-key-0123456789a"; // 32 characters; never in a log line

// The Java side's stand-in: a reversible transform (the text reversed, each byte offset by the
// key's first byte) that also records what each call received.
class ZFSecurityTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_dir = m_temp.path() + "/";
        engine::FileUtils::getInstance()->setWritablePath(m_dir);
        // The handlers are registered under the same class path, method name and signature that
        // ZFSecurity looks up; a difference in any of them would make the calls fail as if the
        // method did not exist.
        ASSERT_TRUE(
            JavaCalls::registerStatic(ZFSecurity::kClassPath, "encryptAES256", ZFSecurity::kSignature,
                                      [this](const JavaArgs& args) { return answer("enc", args, +1); }));
        ASSERT_TRUE(
            JavaCalls::registerStatic(ZFSecurity::kClassPath, "decryptAES256", ZFSecurity::kSignature,
                                      [this](const JavaArgs& args) { return answer("dec", args, -1); }));
    }
    void TearDown() override {
        // The handlers hold a pointer to this fixture, so they have to go before it does. Dropping
        // the settings and file singletons then keeps this test's directory and values out of the
        // next test.
        JavaCalls::clear();
        engine::Settings::destroyInstance();
        engine::FileUtils::destroyInstance();
    }

    // A direction of +1 encrypts and -1 decrypts. Reversing twice restores the order, and adding
    // and then subtracting the same offset restores each byte, even where the sum wraps around in
    // a char.
    JavaValue answer(const std::string& what, const JavaArgs& args, int direction) {
        std::string text = std::get<std::string>(args[0]);
        const std::string& key = std::get<std::string>(args[1]);
        // The call is recorded before the text is changed, so the list shows what arrived and not
        // what was answered.
        m_calls.push_back(what + "(" + text + "," + key + ")");
        std::reverse(text.begin(), text.end());
        for (char& c : text) {
            c = static_cast<char>(c + direction * key[0]);
        }
        return text;
    }

    std::vector<std::string> m_calls;
    tuk_test::TempDataDir m_temp{"tuk-zfsecurity"};
    std::string m_dir;
};

} // namespace

TEST_F(ZFSecurityTest, TextAndKeyCrossTheBridgeInOrder) {
    // The key starts with 'z', which is 122, so "ab" becomes the bytes 98 + 122 = 220 and 97 + 122
    // = 219, in reversed order.
    EXPECT_EQ(ZFSecurity::encryptAES256("ab", kKey),
              std::string({static_cast<char>('b' + 'z'), static_cast<char>('a' + 'z')}));
    EXPECT_EQ(ZFSecurity::decryptAES256(ZFSecurity::encryptAES256("ab", kKey), kKey), "ab");
    // The first check encrypts once and the second encrypts and then decrypts, so the decryption
    // is the third entry.
    ASSERT_EQ(m_calls.size(), 3u);
    EXPECT_EQ(m_calls[0], "enc(ab," + kKey + ")");
    EXPECT_EQ(m_calls[2].substr(0, 4), "dec(");
}

TEST_F(ZFSecurityTest, RecordsSurviveStorageAsStringSettingsByteForByte) {
    // The samples cover an empty text, JSON, multi-byte characters with quotes and control
    // characters, and a nul in the middle, which needs the explicit length of 10. After the byte
    // shift they are no longer valid UTF-8 in general, so the settings must store arbitrary bytes.
    const std::vector<std::string> texts = {
        "",
        R"({"best_score":0,"view_ads":[{"amy":1}],"unlock_characters":["hero"]})",
        "Caf\xc3\xa9 \xe5\xbd\xb1 \xf0\x9f\xa5\x8a \"quoted\" \\ \n\t",
        std::string("nul\0inside", 10),
    };
    for (std::size_t i = 0; i < texts.size(); ++i) {
        engine::Settings::getInstance()->setString("record_" + std::to_string(i),
                                                   ZFSecurity::encryptAES256(texts[i], kKey));
    }
    // The values must reach the disk first, because the next step discards the instance that holds
    // them in memory.
    ASSERT_TRUE(engine::Settings::getInstance()->flush());
    engine::Settings::destroyInstance(); // read back from the file
    for (std::size_t i = 0; i < texts.size(); ++i) {
        const std::string stored = engine::Settings::getInstance()->getString("record_" + std::to_string(i));
        EXPECT_EQ(ZFSecurity::decryptAES256(stored, kKey), texts[i]) << i;
    }
}

TEST_F(ZFSecurityTest, MissingJavaMethodGivesEmptyTextAndOneLineWithoutSecrets) {
    // Takes away the handlers that SetUp registered, so neither method can be found.
    JavaCalls::clear();
    for (const bool encrypt : {true, false}) {
        // A new capture for each direction starts the line count at zero, so the single line
        // belongs to this call.
        engine::LogCapture log;
        const std::string result = encrypt ? ZFSecurity::encryptAES256("secret text", kKey)
                                           : ZFSecurity::decryptAES256("secret text", kKey);
        EXPECT_EQ(result, "");
        ASSERT_EQ(log.lines().size(), 1u);
        const std::string& line = log.lines()[0];
        EXPECT_NE(line.find("com/zanfir/security/ZFSecurity"), std::string::npos) << line;
        EXPECT_NE(line.find(encrypt ? "encryptAES256" : "decryptAES256"), std::string::npos) << line;
        EXPECT_NE(line.find("(Ljava/lang/String;Ljava/lang/String;)Ljava/lang/String;"), std::string::npos)
            << line;
        // The log line names the method that failed but must hold neither the key nor the text.
        EXPECT_EQ(line.find(kKey), std::string::npos) << line;
        EXPECT_EQ(line.find("secret"), std::string::npos) << line;
    }
    // A Java null answer reads as "" too.
    ASSERT_TRUE(JavaCalls::registerStatic(ZFSecurity::kClassPath, "decryptAES256", ZFSecurity::kSignature,
                                          [](const JavaArgs&) { return JavaValue(); }));
    engine::LogCapture log;
    EXPECT_EQ(ZFSecurity::decryptAES256("anything", kKey), "");
    // Unlike a missing method, a null answer is a completed call and logs nothing.
    EXPECT_TRUE(log.lines().empty());
}

// The pieces are joined as second, first, third: the arguments "b", "a", "c" give "abc". Joining
// them in the order passed would digest "bac" and give another value.
TEST(ZFSecurityDigest, CreateMD5DigestsTheSecondArgumentFirst) {
    EXPECT_EQ(zanfir::ZFSecurity::createMD5("b", "a", "c"), "900150983cd24fb0d6963f7d28e17f72"); // md5("abc")
    EXPECT_EQ(zanfir::ZFSecurity::createMD5("", "", ""), "d41d8cd98f00b204e9800998ecf8427e");
}
