/*
 * Resolves names to paths, then reads or stores the content through the installed FileSystem.
 * Lookups walk an ordered list of folders and take the first match, while changes go to the
 * writable directory unless the path is absolute. Storing builds the full content beside the
 * target and renames it into place as the last step that can fail. Lookup never creates the
 * writable directory; resolving a relative path for a change does.
 */
#include "engine/platform/FileUtils.h"

#include "engine/base/Log.h"
#include "engine/platform/FileSystem.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <type_traits>
#include <unistd.h>

namespace engine {
namespace fs = std::filesystem;
namespace {

bool isAbsolute(const std::string& path) {
    return !path.empty() && path.front() == '/';
}

bool isRegularFile(const std::string& path) {
    // The error_code overload keeps a failed lookup, such as a folder without permission, from
    // throwing; it counts as not found.
    std::error_code ec;
    return !path.empty() && fs::is_regular_file(path, ec);
}

bool isDirectory(const std::string& path) {
    std::error_code ec;
    return !path.empty() && fs::is_directory(path, ec);
}

std::string joinPath(const std::string& dir, const std::string& name) {
    if (dir.empty()) {
        return name;
    }
    return dir.back() == '/' ? dir + name : dir + "/" + name;
}

std::string defaultWritablePath() {
    // A variable that is set but empty counts as unset. The trailing slash in the joined name
    // matters: "/data" gives "/data/tuk/", the same form setWritablePath keeps. With neither
    // variable set, the folder is relative to the current directory.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
        return joinPath(xdg, "tuk/");
    }
    if (const char* home = std::getenv("HOME"); home && *home) {
        return joinPath(home, ".local/share/tuk/");
    }
    return "tuk-data/";
}

// Reads a whole file into any contiguous byte container; false when it cannot be read to the end.
template <typename Container> bool readWholeFile(const std::string& path, Container& out) {
    // A string is filled directly. Other containers get a copy from a temporary string, and stay
    // untouched when the read fails.
    if constexpr (std::is_same_v<Container, std::string>) {
        return FileSystem::current().readWholeFile(path, out);
    }
    std::string bytes;
    if (!FileSystem::current().readWholeFile(path, bytes)) {
        return false;
    }
    out.assign(bytes.begin(), bytes.end());
    return true;
}

bool writeAll(int fd, const std::string& text) {
    const char* data = text.data();
    std::size_t left = text.size();
    // write() may accept fewer bytes than asked: if 4096 of 10000 go out, the next round starts at
    // offset 4096 with 5904 left.
    while (left > 0) {
        const ssize_t n = FileSystem::current().write(fd, data, left);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        // A result of 0 also ends the loop, because retrying without progress could spin forever.
        if (n <= 0) {
            return false;
        }
        data += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

} // namespace

FileUtils::FileUtils() {
    const char* root = std::getenv("TUK_ASSETS_DIR");
    m_assetsRoot = root && *root ? root : "assets";
}

void FileUtils::setAssetsRoot(const std::string& root) {
    m_assetsRoot = root;
}

void FileUtils::addSearchPath(const std::string& path, bool front) {
    if (front) {
        m_searchPaths.insert(m_searchPaths.begin(), path);
    } else {
        m_searchPaths.push_back(path);
    }
}

// The order decides which file wins when several folders hold the same name. Search paths come
// first, so they can override files in the assets root and in the writable directory. With the
// root "assets", the search path "hd" becomes "assets/hd", while "/opt/hd" stays as it is.
std::vector<std::string> FileUtils::candidateDirectories() const {
    std::vector<std::string> dirs;
    dirs.reserve(m_searchPaths.size() + 2);
    for (const auto& dir : m_searchPaths) {
        dirs.push_back(isAbsolute(dir) ? dir : joinPath(m_assetsRoot, dir));
    }
    dirs.push_back(m_assetsRoot);
    // The writable directory counts even before anything created it.
    dirs.push_back(m_writablePath.empty() ? defaultWritablePath() : m_writablePath);
    return dirs;
}

std::string FileUtils::fullPathForFilename(const std::string& filename) const {
    if (filename.empty()) {
        return {};
    }
    if (isAbsolute(filename)) {
        // An absolute name is checked only where it points; it does not fall back to the search
        // folders.
        return isRegularFile(filename) ? filename : std::string();
    }
    for (const auto& dir : candidateDirectories()) {
        std::string candidate = joinPath(dir, filename);
        if (isRegularFile(candidate)) {
            return candidate;
        }
    }
    return {};
}

bool FileUtils::isFileExist(const std::string& filename) const {
    return !fullPathForFilename(filename).empty();
}

bool FileUtils::isDirectoryExist(const std::string& path) const {
    if (path.empty()) {
        return false;
    }
    if (isAbsolute(path)) {
        return isDirectory(path);
    }
    for (const auto& dir : candidateDirectories()) {
        if (isDirectory(joinPath(dir, path))) {
            return true;
        }
    }
    return false;
}

std::vector<std::uint8_t> FileUtils::getDataFromFile(const std::string& filename) const {
    std::vector<std::uint8_t> data;
    const std::string path = fullPathForFilename(filename);
    if (path.empty() || !readWholeFile(path, data)) {
        return {};
    }
    return data;
}

std::string FileUtils::getStringFromFile(const std::string& filename) const {
    std::string text;
    return getStringFromFile(filename, text) ? text : std::string();
}

bool FileUtils::getStringFromFile(const std::string& filename, std::string& out) const {
    out.clear();
    const std::string path = fullPathForFilename(filename);
    if (path.empty()) {
        // The lookup reports a miss only as an empty path, so errno is set here to give the caller
        // a reason.
        errno = ENOENT;
        return false;
    }
    return readWholeFile(path, out);
}

std::string FileUtils::getExecutableDirectory() {
    std::error_code error;
    // On Linux this link points at the running executable. Where it cannot be read, the result is
    // empty.
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string() : exe.parent_path().string();
}

std::string FileUtils::getWritablePath() {
    if (m_writablePath.empty()) {
        m_writablePath = defaultWritablePath();
    }
    std::error_code ec;
    // Runs on each call, so a folder deleted while the program runs comes back. A failure is not
    // reported here; it shows when a file in the folder is opened.
    fs::create_directories(m_writablePath, ec);
    return m_writablePath;
}

void FileUtils::setWritablePath(const std::string& path) {
    // Adds the trailing slash if it is missing. An empty path stays empty, which makes the next
    // getWritablePath() choose the default again.
    m_writablePath = path.empty() || path.back() == '/' ? path : path + "/";
}

std::string FileUtils::writablePathFor(const std::string& path) {
    return isAbsolute(path) ? path : joinPath(getWritablePath(), path);
}

bool FileUtils::writeStringToFile(const std::string& text, const std::string& path) {
    if (path.empty()) {
        Log::error("cannot write a file without a name");
        return false;
    }
    const std::string target = writablePathFor(path);
    std::error_code ec;
    fs::create_directories(fs::path(target).parent_path(), ec);
    // The temporary file sits in the target's own folder because rename() cannot move a file
    // between file systems.
    const std::string temp = target + ".tmp";
    FileSystem& files = FileSystem::current();
    const int fd = files.open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        Log::error("cannot write %s: %s", target.c_str(), std::strerror(errno));
        return false;
    }
    // The data must reach the disk before the rename; otherwise a crash could leave the new name
    // pointing at incomplete content. A failed write skips the fsync.
    bool ok = writeAll(fd, text) && files.fsync(fd) == 0;
    int error = ok ? 0 : errno;
    // The descriptor is closed even after a failure. Its own error counts only if nothing failed
    // earlier, so the log names the first cause.
    if (files.close(fd) != 0 && ok) {
        ok = false;
        error = errno;
    }
    // rename() replaces an existing target in one step, so a reader opening that name finds either
    // the old file or the new one.
    if (ok && files.rename(temp.c_str(), target.c_str()) != 0) {
        ok = false;
        error = errno;
    }
    if (!ok) {
        Log::error("cannot write %s: %s", target.c_str(), std::strerror(error));
        // The target has not been touched at this point, so only the temporary file needs
        // removing.
        std::remove(temp.c_str());
        return false;
    }
    // Make the rename itself durable.
    const int dir = files.open(fs::path(target).parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
    if (dir >= 0) {
        (void)files.fsync(dir); // the new content is in place either way
        (void)files.close(dir);
    }
    return true;
}

bool FileUtils::removeFile(const std::string& path) {
    if (path.empty()) {
        return false;
    }
    std::error_code ec;
    // False also when there was nothing to remove, so callers cannot take it as proof of an error.
    return fs::remove(writablePathFor(path), ec);
}

bool FileUtils::renameFile(const std::string& from, const std::string& to) {
    if (from.empty() || to.empty()) {
        return false;
    }
    // An existing destination is replaced. Its parent folders are not created here, unlike in
    // writeStringToFile.
    return FileSystem::current().rename(writablePathFor(from).c_str(), writablePathFor(to).c_str()) == 0;
}

bool FileUtils::createDirectory(const std::string& path) {
    if (path.empty()) {
        return false;
    }
    const std::string target = writablePathFor(path);
    std::error_code ec;
    fs::create_directories(target, ec);
    // The result comes from looking at the folder itself, so one that already existed counts as
    // success.
    return isDirectory(target);
}

} // namespace engine
