/*
 * Runs the protect tool as a child process through the shell and judges it by its exit status and
 * by the files it leaves in a temporary folder. Each fixture test writes its inputs, calls run(),
 * then reads the results back, and several decipher the tool's output with host::Security so that
 * tool and host must agree on one format. The last test needs neither tool nor fixture: it
 * compares the build's protected assets with their plain sources.
 */
#include "host/AssetKey.h"
#include "host/Security.h"

#include "support/TempDataDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>

namespace fs = std::filesystem;

namespace {

// A file that cannot be opened also reads as "", so an empty result alone does not prove that the
// file exists.
std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream buffer;
    buffer << in.rdbuf();
    return buffer.str();
}

// The stream closes on return, so the contents are on disk before the tool is started.
void writeFile(const fs::path& path, const std::string& contents) {
    std::ofstream out(path, std::ios::binary);
    out << contents;
}

class ProtectToolTest : public ::testing::Test {
protected:
    void SetUp() override { m_dir = m_temp.path(); }

    fs::path file(const std::string& name) const { return m_dir / name; }

    // The tool's exit status for `arguments` (already quoted where needed).
    int run(const std::string& arguments) const {
        // Single quotes keep spaces in paths away from the shell. The redirect truncates tool.out,
        // so it holds the output of the latest run only.
        const std::string command = std::string("'") + TUK_PROTECT_TOOL + "' " + arguments + " >'" +
                                    file("tool.out").string() + "' 2>&1";
        const int status = std::system(command.c_str());
        // std::system returns a wait status, not an exit code. The -1 for an abnormal end matches
        // no code the tests expect.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::string quoted(const std::string& name) const { return "'" + file(name).string() + "'"; }

    tuk_test::TempDataDir m_temp{"tuk-protect"};
    fs::path m_dir;
};

} // namespace

TEST_F(ProtectToolTest, FilesRoundTripUnderTheBuildKey) {
    // Multi-byte characters and the final newline show that the file is treated as bytes, with
    // nothing trimmed.
    const std::string json = "{\"speed\":1.5,\"title\":\"Größe 🎯\"}\n";
    writeFile(file("plain.json"), json);
    ASSERT_EQ(run("encrypt " + quoted("plain.json") + " " + quoted("protected.json")), 0);
    const std::string cipher = readFile(file("protected.json"));
    EXPECT_EQ(cipher.find("speed"), std::string::npos);
    EXPECT_EQ(host::Security::decryptAES256(cipher, host::assetKey()), json);

    ASSERT_EQ(run("decrypt " + quoted("protected.json") + " " + quoted("back.json")), 0);
    EXPECT_EQ(readFile(file("back.json")), json);

    writeFile(file("empty.json"), "");
    ASSERT_EQ(run("encrypt " + quoted("empty.json") + " " + quoted("empty.protected")), 0);
    // Deciphering to empty text and failing to decipher look alike in the contents, so the exit
    // status has to tell them apart.
    EXPECT_EQ(run("decrypt " + quoted("empty.protected") + " " + quoted("empty.back")), 0);
    EXPECT_EQ(readFile(file("empty.back")), "");
}

TEST_F(ProtectToolTest, AKeyFileReplacesTheBuildKey) {
    const std::string key = "ZYXWVUTSRQPONMLKJIHGFEDCBA987654";
    // The newline is not part of the key: the check below deciphers with the bare 32 characters.
    writeFile(file("key"), key + "\n");
    writeFile(file("plain.json"), "[1,2,3]");
    ASSERT_EQ(run("--key-file " + quoted("key") + " encrypt " + quoted("plain.json") + " " + quoted("p")), 0);
    EXPECT_EQ(host::Security::decryptAES256(readFile(file("p")), key), "[1,2,3]");
    // The build key cannot open it, and the failed decrypt writes nothing.
    EXPECT_EQ(run("decrypt " + quoted("p") + " " + quoted("out")), 1);
    EXPECT_FALSE(fs::exists(file("out")));
    // Here the option stands between the two paths, while the encrypt call has it in front; both
    // places must work.
    EXPECT_EQ(run("decrypt " + quoted("p") + " --key-file " + quoted("key") + " " + quoted("out")), 0);
    EXPECT_EQ(readFile(file("out")), "[1,2,3]");
    EXPECT_EQ(readFile(file("tool.out")).find(key), std::string::npos);
}

TEST_F(ProtectToolTest, ExitCodesTellFailureFromMisuse) {
    writeFile(file("plain.json"), "{}");
    writeFile(file("not-protected"), "{}");
    writeFile(file("short-key"), "too short");
    // 2 means the arguments were wrong, 1 that well-formed arguments led to work that failed. A
    // key given directly with --key counts as misuse, whereas an unreadable or short key file
    // counts as failure.
    const std::pair<std::string, int> cases[] = {
        {"--help", 0},
        {"", 2},
        {"encrypt " + quoted("plain.json"), 2},
        {"scramble " + quoted("plain.json") + " " + quoted("o"), 2},
        {"encrypt " + quoted("plain.json") + " " + quoted("o") + " extra", 2},
        {"--key 0123456789abcdefghijklmnopqrstuv encrypt " + quoted("plain.json") + " " + quoted("o"), 2},
        {"encrypt " + quoted("plain.json") + " " + quoted("o") + " --key-file", 2},
        {"encrypt " + quoted("missing.json") + " " + quoted("o"), 1},
        {"decrypt " + quoted("not-protected") + " " + quoted("o"), 1},
        {"--key-file " + quoted("missing-key") + " encrypt " + quoted("plain.json") + " " + quoted("o"), 1},
        {"--key-file " + quoted("short-key") + " encrypt " + quoted("plain.json") + " " + quoted("o"), 1},
        {"encrypt " + quoted("plain.json") + " " + quoted("no-such-folder/o"), 1},
    };
    for (const auto& [arguments, code] : cases) {
        EXPECT_EQ(run(arguments), code) << arguments;
    }
}

// Whatever plain sources the repository holds, the build's protected copies decipher to them.
TEST(ProtectedAssetsTest, TheBuildProtectsThePlainSources) {
    int checked = 0;
    for (const char* asset :
         {"config/game_config.json", "config/plugin_config.json", "character/character_package.json"}) {
        const fs::path plain = fs::path(TUK_SOURCE_DIR) / "assets/plain" / asset;
        if (!fs::exists(plain)) {
            continue;
        }
        const fs::path protectedFile = fs::path(TUK_PROTECTED_ASSETS_DIR) / asset;
        // Once a plain source exists, its protected copy is required; a missing one ends the test
        // instead of being skipped.
        ASSERT_TRUE(fs::exists(protectedFile)) << protectedFile;
        EXPECT_EQ(host::Security::decryptAES256(readFile(protectedFile), host::assetKey()), readFile(plain))
            << asset;
        ++checked;
    }
    // With nothing compared, the test reports a skip, since a pass would claim a check that never
    // ran.
    if (checked == 0) {
        GTEST_SKIP() << "no plain asset sources in this checkout";
    }
}
