/*
 * Calls static Java methods through a registry in which plain C++ functions stand in for the Java
 * side. A method is found by class, name and signature together; the fixture registers functions
 * that note their arguments as text, and the tests compare those notes, the typed results and the
 * captured log lines. The registry is static and outlives a test, so it is emptied after each one.
 */
#include "engine/platform/JavaCalls.h"
#include "engine/base/Log.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

using engine::JavaArgs;
using engine::JavaCalls;
using engine::JavaValue;

namespace {

const char* const kClass = "com/zanfir/test/Bridge";
const char* const kKey = "K3y-0123456789abcdef0123456789ab"; // must never show in a log line

// Writes every argument as text, tagged with its bridge type.
std::string describe(const JavaArgs& args) {
    // Each value ends in a space, so the expected texts do too. A value holding none of the four
    // types adds nothing.
    std::string out;
    for (const JavaValue& arg : args) {
        if (const bool* b = std::get_if<bool>(&arg)) {
            out += *b ? "Z:true " : "Z:false ";
        } else if (const int* i = std::get_if<int>(&arg)) {
            out += "I:" + std::to_string(*i) + " ";
        } else if (const float* f = std::get_if<float>(&arg)) {
            out += "F:" + std::to_string(*f) + " ";
        } else if (const std::string* s = std::get_if<std::string>(&arg)) {
            out += "S:" + *s + " ";
        }
    }
    return out;
}

class JavaCallsTest : public ::testing::Test {
protected:
    // The registered functions capture the fixture's address, so they must be gone before the
    // fixture is.
    void TearDown() override { JavaCalls::clear(); }

    // A method of the given signature that remembers its arguments and answers `result`.
    void stand(const std::string& method, const std::string& signature, JavaValue result = {}) {
        // The function keeps its own copy of the result and gives the same answer on every call.
        ASSERT_TRUE(
            JavaCalls::registerStatic(kClass, method, signature, [this, result](const JavaArgs& args) {
                m_calls.push_back(describe(args));
                return result;
            }));
    }

    std::vector<std::string> m_calls;
};

} // namespace

TEST_F(JavaCallsTest, ArgumentsConvertToTheirBridgeTypes) {
    stand("all", "(Ljava/lang/String;ZIFLjava/lang/String;Ljava/lang/String;)V");
    const std::string owned = "owned";
    const char* none = nullptr;
    // The signature decides the target type: the 64-bit -42 arrives as an int, the double 0.5 as a
    // float, and a null char pointer as empty text.
    JavaCalls::callStaticVoid(kClass, "all", "(Ljava/lang/String;ZIFLjava/lang/String;Ljava/lang/String;)V",
                              "literal", true, std::int64_t{-42}, 0.5, owned, none);
    // The same signature with other source types; a ready-made JavaValue passes through, and the
    // three UTF-8 bytes arrive unchanged.
    JavaCalls::callStaticVoid(kClass, "all", "(Ljava/lang/String;ZIFLjava/lang/String;Ljava/lang/String;)V",
                              std::string_view("view"), false, static_cast<unsigned short>(7), 2.25f,
                              std::string("\xED\x95\x9C"), JavaValue(std::string("value")));
    EXPECT_EQ(m_calls, (std::vector<std::string>{"S:literal Z:true I:-42 F:0.500000 S:owned S: ",
                                                 "S:view Z:false I:7 F:2.250000 S:\xED\x95\x9C S:value "}));
}

TEST_F(JavaCallsTest, ResultsComeBackTyped) {
    stand("isSignedIn", "()Z", true);
    stand("count", "(I)I", -7);
    stand("getBannerWidth", "()F", 320.5f);
    stand("getPlayerId", "()Ljava/lang/String;", std::string("player \xF0\x9F\x8E\xAE"));
    stand("signOut", "()V");

    EXPECT_TRUE(JavaCalls::callStaticBool(kClass, "isSignedIn", "()Z"));
    EXPECT_EQ(JavaCalls::callStaticInt(kClass, "count", "(I)I", 3), -7);
    EXPECT_EQ(JavaCalls::callStaticFloat(kClass, "getBannerWidth", "()F"), 320.5f);
    EXPECT_EQ(JavaCalls::callStaticString(kClass, "getPlayerId", "()Ljava/lang/String;"),
              "player \xF0\x9F\x8E\xAE");
    JavaCalls::callStaticVoid(kClass, "signOut", "()V");
    JavaCalls::callStaticVoid(kClass, "isSignedIn", "()Z"); // a result may be dropped
    // The untyped call returns the variant itself, and std::get throws if it holds anything but an
    // int.
    const JavaValue untyped = JavaCalls::callStatic(kClass, "count", "(I)I", {JavaValue(1)});
    EXPECT_EQ(std::get<int>(untyped), -7);
    // Five typed calls, the one with its result dropped and the untyped one make seven.
    EXPECT_EQ(m_calls.size(), 7u);
}

TEST_F(JavaCallsTest, AMissingMethodLogsEachCallAndYieldsEmptyValues) {
    engine::LogCapture log;
    const std::string sig = "(Ljava/lang/String;Ljava/lang/String;)Ljava/lang/String;";
    EXPECT_EQ(
        JavaCalls::callStaticString("com/zanfir/security/ZFSecurity", "decryptAES256", sig, "cipher", kKey),
        "");
    EXPECT_FALSE(JavaCalls::callStaticBool(kClass, "isSignedIn", "()Z"));
    EXPECT_EQ(JavaCalls::callStaticInt(kClass, "count", "(I)I", 1), 0);
    EXPECT_EQ(JavaCalls::callStaticFloat(kClass, "getBannerHeight", "()F"), 0.0f);
    JavaCalls::callStaticVoid(kClass, "show", "(Ljava/lang/String;)V", kKey);
    // Even with no method to run, the empty value takes the type the signature promises, here a
    // bool.
    EXPECT_TRUE(std::holds_alternative<bool>(JavaCalls::callStatic(kClass, "isSignedIn", "()Z", {})));

    // One line for each of the six calls above; a repeated call to the same missing method is not
    // silenced.
    ASSERT_EQ(log.lines().size(), 6u);
    EXPECT_TRUE(log.contains("com/zanfir/security/ZFSecurity"));
    EXPECT_TRUE(log.contains("decryptAES256"));
    // The line names class, method and signature, which is enough to find the call, while the
    // argument values stay out of it.
    EXPECT_TRUE(log.contains(sig));
    EXPECT_FALSE(log.contains(kKey));
    EXPECT_FALSE(log.contains("cipher"));
}

TEST_F(JavaCallsTest, CallsThatDoNotFitTheSignatureAreRefused) {
    stand("flag", "(Z)V");
    stand("score", "(Ljava/lang/String;I)V");
    // Registration looks at the signature only, so this mismatch comes to light when the method is
    // called.
    stand("name", "()Ljava/lang/String;", 5); // a stand-in answering the wrong type
    stand("nothing", "()Ljava/lang/String;"); // Java's null text
    engine::LogCapture log;

    JavaCalls::callStaticVoid(kClass, "flag", "(Z)V", 1);                             // an int is no bool
    JavaCalls::callStaticVoid(kClass, "score", "(Ljava/lang/String;I)V", kKey, true); // nor is a bool an int
    JavaCalls::callStaticVoid(kClass, "score", "(Ljava/lang/String;I)V", kKey);       // too few
    JavaCalls::callStaticVoid(kClass, "score", "(Ljava/lang/String;I)V", 3.0f, 3);    // a float is no text
    EXPECT_FALSE(JavaCalls::callStaticBool(kClass, "flag", "(Z)V", true));            // the result is void
    // The refusal comes before the method runs: "flag" and "score" are registered, yet neither
    // noted a call.
    EXPECT_TRUE(m_calls.empty());
    EXPECT_EQ(log.lines().size(), 5u);

    log.clear();
    EXPECT_EQ(JavaCalls::callStaticString(kClass, "name", "()Ljava/lang/String;"), "");
    // The wrong type is logged once and the caller still gets empty text.
    EXPECT_EQ(log.lines().size(), 1u);
    log.clear();
    EXPECT_EQ(JavaCalls::callStaticString(kClass, "nothing", "()Ljava/lang/String;"), "");
    // Null text is a valid answer, so it becomes empty text without a log line.
    EXPECT_TRUE(log.lines().empty());
    EXPECT_FALSE(log.contains(kKey));
}

TEST_F(JavaCallsTest, RegistrationChecksSignaturesAndReplaces) {
    engine::LogCapture log;
    const auto noop = [](const JavaArgs&) { return JavaValue(); };
    // Among these are an unsupported type (J), a class other than String, a missing return type,
    // void as a parameter, two return types and a class name without its semicolon.
    for (const char* bad :
         {"(J)V", "(Ljava/lang/Object;)V", "()", "V", "(I", "(V)V", "()ZZ", "(Ljava/lang/String)V", ""}) {
        EXPECT_FALSE(JavaCalls::registerStatic(kClass, "bad", bad, noop)) << bad;
        EXPECT_FALSE(JavaCalls::hasStatic(kClass, "bad", bad)) << bad;
    }
    EXPECT_FALSE(JavaCalls::registerStatic(kClass, "empty", "()V", JavaCalls::Method()));
    // Nine bad signatures and one empty function, each logged once.
    EXPECT_EQ(log.problemCount(), 10u);

    stand("version", "()I", 1);
    // The same class, name and signature again replaces the first function, so the call below
    // answers 2.
    stand("version", "()I", 2);
    EXPECT_EQ(JavaCalls::callStaticInt(kClass, "version", "()I"), 2);
    EXPECT_FALSE(JavaCalls::hasStatic(kClass, "version", "(I)I")); // the signature is part of the name
    JavaCalls::unregisterStatic(kClass, "version", "()I");
    EXPECT_FALSE(JavaCalls::hasStatic(kClass, "version", "()I"));
}

TEST_F(JavaCallsTest, AMethodMayChangeTheRegistryWhileItRuns) {
    // The function removes its own entry while it is running, so the call must not depend on that
    // entry staying in the registry. The 9 still has to reach the caller.
    ASSERT_TRUE(JavaCalls::registerStatic(kClass, "once", "()I", [](const JavaArgs&) {
        JavaCalls::unregisterStatic(kClass, "once", "()I");
        JavaCalls::clear();
        return JavaValue(9);
    }));
    EXPECT_EQ(JavaCalls::callStaticInt(kClass, "once", "()I"), 9);
    EXPECT_FALSE(JavaCalls::hasStatic(kClass, "once", "()I"));
}
