/*
 * Exercises file lookup, reading, writing and the small file operations against a temporary folder
 * tree. Each test starts with a new FileUtils instance whose assets root and writable folder point
 * into that tree. Files are prepared and checked with the standard library directly, so a fault in
 * the class under test cannot hide itself.
 */
#include "engine/platform/FileUtils.h"
#include "engine/base/Log.h"

#include "support/TempDataDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

namespace fs = std::filesystem;
using engine::FileUtils;

namespace {

// A fresh FileUtils over a private folder tree: assets/, data/ (writable) and extra/ (absolute
// search path). The singleton is dropped afterwards so later tests see the defaults again.
class FileUtilsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The instance is shared by the whole process, so search paths or folders set by an
        // earlier test are dropped before this one sets its own.
        FileUtils::destroyInstance();
        m_root = m_temp.path();
        m_assets = m_root + "/assets";
        // This path ends in a slash and the others do not, so the tests append names to it
        // directly.
        m_data = m_root + "/data/";
        m_extra = m_root + "/extra";
        fs::create_directories(m_assets + "/hd");
        fs::create_directories(m_assets + "/ld");
        fs::create_directories(m_extra);
        fu()->setAssetsRoot(m_assets);
        fu()->setWritablePath(m_data);
    }
    void TearDown() override { FileUtils::destroyInstance(); }

    static FileUtils* fu() { return FileUtils::getInstance(); }

    // Creates the parent folders too, so a test can put a file anywhere in the tree.
    static void put(const std::string& path, const std::string& content) {
        fs::create_directories(fs::path(path).parent_path());
        std::ofstream(path, std::ios::binary) << content;
    }
    static std::string slurp(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    tuk_test::TempDataDir m_temp{"tuk-fileutils"};
    std::string m_root, m_assets, m_data, m_extra;
};

// Restores an environment variable when the test ends.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const std::string& value) : m_name(name) {
        if (const char* old = std::getenv(name)) {
            // The value is copied before setenv runs, since the pointer from getenv may not stay
            // valid after it.
            m_old = old;
        }
        setenv(name, value.c_str(), 1);
    }
    ~ScopedEnv() {
        if (m_old) {
            setenv(m_name, m_old->c_str(), 1);
        } else {
            unsetenv(m_name);
        }
    }

private:
    // Just the pointer is kept, so the name must outlive this object; a string literal does.
    const char* m_name;
    // Empty means the variable was not set, which differs from being set to an empty string: the
    // first is undone by unsetenv, the second by setenv.
    std::optional<std::string> m_old;
};

} // namespace

TEST_F(FileUtilsTest, FullPathFollowsSearchPathsThenRootThenWritable) {
    put(m_assets + "/both.txt", "root");
    put(m_assets + "/hd/both.txt", "hd");
    put(m_assets + "/ld/both.txt", "ld");
    put(m_assets + "/only-root.txt", "root");
    put(m_extra + "/extra.txt", "extra");
    put(m_data + "saved.txt", "data");
    put(m_assets + "/images/a.png", "png");
    fu()->setSearchPaths({"ld", m_extra});
    // The true flag puts the path in front, making the order hd, ld, extra, then the assets root,
    // then the writable folder. "both.txt" exists in three of these and is taken from hd.
    fu()->addSearchPath("hd", true);

    const struct {
        std::string name;
        std::string expected;
    } cases[] = {
        {"both.txt", m_assets + "/hd/both.txt"}, // front insertion wins over "ld"
        {"only-root.txt", m_assets + "/only-root.txt"},
        {"extra.txt", m_extra + "/extra.txt"},
        {"saved.txt", m_data + "saved.txt"},
        {"images/a.png", m_assets + "/images/a.png"},
        {m_assets + "/ld/both.txt", m_assets + "/ld/both.txt"}, // absolute: as it is
        {"missing.txt", ""},
        {m_assets + "/missing.txt", ""},
        {"images", ""}, // a folder is not a file
        {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(fu()->fullPathForFilename(c.name), c.expected) << c.name;
        // The existence check must agree with the lookup: a file exists exactly when its path is
        // not empty.
        EXPECT_EQ(fu()->isFileExist(c.name), !c.expected.empty()) << c.name;
    }
    EXPECT_EQ(fu()->getStringFromFile("both.txt"), "hd");
    EXPECT_TRUE(fu()->isDirectoryExist("images"));
    EXPECT_TRUE(fu()->isDirectoryExist(m_extra));
    EXPECT_FALSE(fu()->isDirectoryExist("both.txt"));
    EXPECT_FALSE(fu()->isDirectoryExist("nowhere"));
}

TEST_F(FileUtilsTest, ReadsBytesExactlyAndMissingIsEmpty) {
    // The explicit length carries the zero bytes along; built from the literal alone, the string
    // would end after 8 bytes.
    const std::string binary("\x89PNG\r\n\x1a\n\0\0\xff\x01 tail", 16);
    put(m_assets + "/blob.bin", binary);
    put(m_assets + "/empty.txt", "");

    const std::vector<std::uint8_t> bytes = fu()->getDataFromFile("blob.bin");
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), binary);
    EXPECT_EQ(fu()->getStringFromFile("blob.bin"), binary);
    // An empty file, a missing one, an empty name and a folder all read as empty, so a caller
    // cannot tell them apart by the result.
    for (const char* name : {"empty.txt", "missing.bin", "", "hd"}) {
        EXPECT_TRUE(fu()->getDataFromFile(name).empty()) << name;
        EXPECT_TRUE(fu()->getStringFromFile(name).empty()) << name;
    }
}

TEST_F(FileUtilsTest, DefaultWritablePathIsSearchedBeforeItIsCreated) {
    // The variable is set before the old instance is dropped, so the new one can see it. The
    // object needs a name, because a temporary would restore the variable at the end of this line.
    ScopedEnv xdg("XDG_DATA_HOME", m_root + "/xdg");
    FileUtils::destroyInstance();
    fu()->setAssetsRoot(m_assets);
    // A file kept by an earlier launch is found without anyone asking for the folder first.
    put(m_root + "/xdg/tuk/game_config.json", "kept");
    EXPECT_EQ(fu()->getStringFromFile("game_config.json"), "kept");

    fs::remove_all(m_root + "/xdg");
    // Asking for the path creates the folder, which was just removed.
    EXPECT_EQ(fu()->getWritablePath(), m_root + "/xdg/tuk/");
    EXPECT_TRUE(fs::is_directory(m_root + "/xdg/tuk"));

    // Given without a trailing slash, the path comes back with one, so file names can be appended
    // to it.
    fu()->setWritablePath(m_root + "/flag-dir");
    EXPECT_EQ(fu()->getWritablePath(), m_root + "/flag-dir/");
    EXPECT_TRUE(fs::is_directory(m_root + "/flag-dir"));
}

TEST_F(FileUtilsTest, WriteReplacesContentWholeAndLeavesNoTemporary) {
    // The length of 16 includes the zero byte, which must reach the file as well.
    const std::string text("line one\n\0second", 16);
    ASSERT_TRUE(fu()->writeStringToFile(text, "sub/dir/out.txt"));
    EXPECT_EQ(slurp(m_data + "sub/dir/out.txt"), text);
    // Five bytes replace sixteen; any tail of the old text left behind would show in the
    // comparison.
    ASSERT_TRUE(fu()->writeStringToFile("short", m_data + "sub/dir/out.txt"));
    EXPECT_EQ(slurp(m_data + "sub/dir/out.txt"), "short");
    ASSERT_TRUE(fu()->writeStringToFile("", "sub/dir/out.txt"));
    EXPECT_EQ(fs::file_size(m_data + "sub/dir/out.txt"), 0u);

    for (const auto& entry : fs::recursive_directory_iterator(m_data)) {
        EXPECT_EQ(entry.path().string().find(".tmp"), std::string::npos) << entry.path();
    }
}

TEST_F(FileUtilsTest, FailedWriteLogsAndKeepsWhatWasThere) {
    // The child folder shows afterwards that the folder in the way was left with its contents.
    fs::create_directories(m_data + "taken/child");
    put(m_data + "plain.txt", "old");
    engine::LogCapture log;

    EXPECT_FALSE(fu()->writeStringToFile("new", "taken"));       // a folder is in the way
    EXPECT_FALSE(fu()->writeStringToFile("new", "plain.txt/x")); // a file is in the way
    EXPECT_FALSE(fu()->writeStringToFile("new", ""));
    // One problem for each refused write, including the one with an empty name.
    EXPECT_EQ(log.problemCount(), 3u);
    EXPECT_TRUE(log.contains(m_data + "taken"));
    EXPECT_TRUE(fs::is_directory(m_data + "taken/child"));
    EXPECT_EQ(slurp(m_data + "plain.txt"), "old");
    EXPECT_FALSE(fs::exists(m_data + "taken.tmp"));
}

TEST_F(FileUtilsTest, RelativeFileOperationsWorkInTheWritableDirectory) {
    // Names without a leading slash are resolved against the writable folder here, not against the
    // search paths.
    ASSERT_TRUE(fu()->createDirectory("records/old"));
    EXPECT_TRUE(fs::is_directory(m_data + "records/old"));
    ASSERT_TRUE(fu()->writeStringToFile("x", "records/a.json"));
    ASSERT_TRUE(fu()->renameFile("records/a.json", "records/b.json"));
    EXPECT_FALSE(fs::exists(m_data + "records/a.json"));
    EXPECT_EQ(slurp(m_data + "records/b.json"), "x");
    ASSERT_TRUE(fu()->removeFile("records/b.json"));
    EXPECT_FALSE(fs::exists(m_data + "records/b.json"));
    // Removing or renaming something that is not there reports false.
    EXPECT_FALSE(fu()->removeFile("records/b.json"));
    EXPECT_FALSE(fu()->renameFile("records/none.json", "records/c.json"));
}
