#include "engine/platform/FileUtils.h"

#include "engine/base/Log.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <unistd.h>

namespace engine {
namespace fs = std::filesystem;
namespace {

FileUtils* g_fileUtils = nullptr;

bool isRegularFile(const std::string& path) {
    std::error_code ec;
    return !path.empty() && fs::is_regular_file(path, ec);
}

std::string joinPath(const std::string& dir, const std::string& name) {
    if (dir.empty()) {
        return name;
    }
    return dir.back() == '/' ? dir + name : dir + "/" + name;
}

std::string defaultWritablePath() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
        return joinPath(xdg, "tuk/");
    }
    if (const char* home = std::getenv("HOME"); home && *home) {
        return joinPath(home, ".local/share/tuk/");
    }
    return "tuk-data/";
}

} // namespace

FileUtils* FileUtils::getInstance() {
    if (!g_fileUtils) {
        g_fileUtils = new FileUtils();
    }
    return g_fileUtils;
}

void FileUtils::destroyInstance() {
    delete g_fileUtils;
    g_fileUtils = nullptr;
}

FileUtils::FileUtils() {
    const char* root = std::getenv("TUK_ASSETS_DIR");
    m_assetsRoot = root && *root ? root : "assets";
}

void FileUtils::setAssetsRoot(const std::string& root) { m_assetsRoot = root; }

void FileUtils::addSearchPath(const std::string& path, bool front) {
    if (front) {
        m_searchPaths.insert(m_searchPaths.begin(), path);
    } else {
        m_searchPaths.push_back(path);
    }
}

std::string FileUtils::fullPathForFilename(const std::string& filename) const {
    if (filename.empty()) {
        return {};
    }
    if (filename.front() == '/') {
        return isRegularFile(filename) ? filename : std::string();
    }
    for (const auto& dir : m_searchPaths) {
        const std::string base = !dir.empty() && dir.front() == '/' ? dir : joinPath(m_assetsRoot, dir);
        std::string candidate = joinPath(base, filename);
        if (isRegularFile(candidate)) {
            return candidate;
        }
    }
    std::string candidate = joinPath(m_assetsRoot, filename);
    if (isRegularFile(candidate)) {
        return candidate;
    }
    if (!m_writablePath.empty()) {
        candidate = joinPath(m_writablePath, filename);
        if (isRegularFile(candidate)) {
            return candidate;
        }
    }
    return {};
}

bool FileUtils::isFileExist(const std::string& filename) const { return !fullPathForFilename(filename).empty(); }

bool FileUtils::isDirectoryExist(const std::string& path) const {
    std::error_code ec;
    if (!path.empty() && path.front() == '/') {
        return fs::is_directory(path, ec);
    }
    return fs::is_directory(joinPath(m_assetsRoot, path), ec);
}

std::vector<std::uint8_t> FileUtils::getDataFromFile(const std::string& filename) const {
    const std::string path = fullPathForFilename(filename);
    if (path.empty()) {
        return {};
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return {};
    }
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string FileUtils::getStringFromFile(const std::string& filename) const {
    const std::vector<std::uint8_t> data = getDataFromFile(filename);
    return std::string(data.begin(), data.end());
}

std::string FileUtils::getWritablePath() {
    if (m_writablePath.empty()) {
        m_writablePath = defaultWritablePath();
    }
    std::error_code ec;
    fs::create_directories(m_writablePath, ec);
    return m_writablePath;
}

void FileUtils::setWritablePath(const std::string& path) {
    m_writablePath = path.empty() || path.back() == '/' ? path : path + "/";
}

bool FileUtils::writeStringToFile(const std::string& text, const std::string& path) {
    const std::string target = !path.empty() && path.front() == '/' ? path : joinPath(getWritablePath(), path);
    std::error_code ec;
    fs::create_directories(fs::path(target).parent_path(), ec);
    const std::string temp = target + ".tmp";
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        Log::error("cannot write %s: %s", temp.c_str(), std::strerror(errno));
        return false;
    }
    const char* data = text.data();
    std::size_t left = text.size();
    bool ok = true;
    while (left > 0) {
        const ssize_t n = ::write(fd, data, left);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            ok = false;
            break;
        }
        data += n;
        left -= static_cast<std::size_t>(n);
    }
    ok = ok && ::fsync(fd) == 0;
    ok = (::close(fd) == 0) && ok;
    if (!ok || std::rename(temp.c_str(), target.c_str()) != 0) {
        Log::error("cannot write %s: %s", target.c_str(), std::strerror(errno));
        std::remove(temp.c_str());
        return false;
    }
    // Make the rename itself durable.
    const int dir = ::open(fs::path(target).parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

bool FileUtils::removeFile(const std::string& path) {
    std::error_code ec;
    return fs::remove(path, ec);
}

bool FileUtils::renameFile(const std::string& from, const std::string& to) {
    std::error_code ec;
    fs::rename(from, to, ec);
    return !ec;
}

bool FileUtils::createDirectory(const std::string& path) {
    std::error_code ec;
    fs::create_directories(path, ec);
    return !ec && fs::is_directory(path, ec);
}

} // namespace engine
