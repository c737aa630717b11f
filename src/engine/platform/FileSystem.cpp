/*
 * Passes file calls straight to the operating system and holds the pointer that selects which
 * FileSystem object is in use. It starts at a built-in instance, so current() has an object to
 * return before anything is installed.
 */
#include "engine/platform/FileSystem.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace engine {
namespace {

FileSystem g_posix;
FileSystem* g_current = &g_posix;

} // namespace

int FileSystem::open(const char* path, int flags, mode_t mode) {
    return ::open(path, flags, mode);
}

ssize_t FileSystem::write(int fd, const void* data, std::size_t size) {
    return ::write(fd, data, size);
}

int FileSystem::fsync(int fd) {
    return ::fsync(fd);
}

int FileSystem::close(int fd) {
    return ::close(fd);
}

int FileSystem::rename(const char* from, const char* to) {
    return std::rename(from, to);
}

bool FileSystem::readWholeFile(const std::string& path, std::string& out) {
    out.clear();
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    char buffer[1 << 16];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        // A signal interrupted the read before any data arrived, so it is simply tried again.
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            // close() may overwrite errno, so the read's error is kept across it. The partial
            // content is dropped too, so a failed read leaves the output empty.
            const int error = errno;
            ::close(fd);
            out.clear();
            errno = error;
            return false;
        }
        if (n == 0) {
            break;
        }
        out.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return true;
}

FileSystem& FileSystem::current() {
    return *g_current;
}

void FileSystem::install(FileSystem* fileSystem) {
    g_current = fileSystem ? fileSystem : &g_posix;
}

} // namespace engine
