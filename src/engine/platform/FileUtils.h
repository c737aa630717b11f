#pragma once
// Files: assets are found through search paths over the assets root; the writable directory
// holds what the game stores. Reading a missing file yields empty, never a crash.

#include "engine/base/Singleton.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class FileUtils : public engine::Singleton<FileUtils> {
    friend class engine::Singleton<FileUtils>;

public:
    // The folder that relative asset paths start from (default: $TUK_ASSETS_DIR, else "assets").
    void setAssetsRoot(const std::string& root);
    const std::string& getAssetsRoot() const { return m_assetsRoot; }
    // Folders below (or absolute, beside) the assets root tried in order before the root itself.
    void setSearchPaths(const std::vector<std::string>& paths) { m_searchPaths = paths; }
    void addSearchPath(const std::string& path, bool front = false);
    const std::vector<std::string>& getSearchPaths() const { return m_searchPaths; }

    // The full path of an existing file: absolute paths as they are, relative ones through the
    // search paths, then the assets root, then the writable directory. Empty when not found.
    std::string fullPathForFilename(const std::string& filename) const;
    bool isFileExist(const std::string& filename) const;
    // Looked up like files: absolute as it is, relative through the same folders in the same order.
    bool isDirectoryExist(const std::string& path) const;

    // Empty when the file is missing or unreadable.
    std::vector<std::uint8_t> getDataFromFile(const std::string& filename) const;
    std::string getStringFromFile(const std::string& filename) const;
    // False when the file is missing or cannot be read to its end (errno then says why).
    [[nodiscard]] bool getStringFromFile(const std::string& filename, std::string& out) const;

    // The user data directory ($XDG_DATA_HOME/tuk or ~/.local/share/tuk unless set), with a
    // trailing slash; created on first use.
    std::string getWritablePath();
    void setWritablePath(const std::string& path);

    // Writes through a temporary file, fsync and rename, so a crash leaves the old or the new
    // content, never a torn file. (The calls go through FileSystem::current(), the seam tests
    // use to fail any one of them.) Relative paths go to the writable directory, and so do those
    // of the three operations below.
    [[nodiscard]] bool writeStringToFile(const std::string& text, const std::string& path);
    [[nodiscard]] bool removeFile(const std::string& path);
    [[nodiscard]] bool renameFile(const std::string& from, const std::string& to);
    // Creates the folder and its parents; true when it exists afterwards.
    [[nodiscard]] bool createDirectory(const std::string& path);

    // The folder of the running program's executable, without a trailing slash; empty when the
    // system does not say. An installed program finds its data relative to it.
    static std::string getExecutableDirectory();

private:
    FileUtils();
    // Where relative names are looked for, in order: search paths, assets root, writable directory.
    std::vector<std::string> candidateDirectories() const;
    std::string writablePathFor(const std::string& path);
    std::string m_assetsRoot;
    std::vector<std::string> m_searchPaths;
    std::string m_writablePath;
};

} // namespace engine
