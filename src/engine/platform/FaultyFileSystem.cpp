/*
 * Numbers each write, fsync and rename through next(), which records the call and says whether it
 * is the one to break. The overrides then either set errno and return failure or pass on to the
 * base class.
 */
#include "engine/platform/FaultyFileSystem.h"

#include <cerrno>
#include <csignal>
#include <unistd.h>

namespace engine {

void FaultyFileSystem::plan(std::int64_t index, Fault fault) {
    m_index = index;
    m_fault = fault;
    m_count = 0;
    m_calls.clear();
}

void FaultyFileSystem::reset() {
    // Counting starts at 0, so index -1 matches no call.
    plan(-1, Fault::None);
    m_failReads = false;
}

FaultyFileSystem::Fault FaultyFileSystem::next(const char* kind) {
    const std::int64_t index = m_count++;
    m_calls.emplace_back(kind);
    if (index != m_index) {
        return Fault::None;
    }
    if (m_fault == Fault::Kill) {
        ::kill(::getpid(), SIGKILL);
    }
    return m_fault;
}

ssize_t FaultyFileSystem::write(int fd, const void* data, std::size_t size) {
    switch (next("write")) {
    case Fault::Fail:
        errno = EIO;
        return -1;
    case Fault::TearWrite:
        // A 5-byte write leaves 2 bytes behind. One byte cannot be halved, so nothing is written.
        if (size > 1) {
            (void)FileSystem::write(fd, data, size / 2);
        }
        errno = EIO;
        return -1;
    default:
        return FileSystem::write(fd, data, size);
    }
}

int FaultyFileSystem::fsync(int fd) {
    // A planned TearWrite also lands here as a plain failure, since only writes can be torn.
    if (next("fsync") != Fault::None) {
        errno = EIO;
        return -1;
    }
    return FileSystem::fsync(fd);
}

int FaultyFileSystem::rename(const char* from, const char* to) {
    if (next("rename") != Fault::None) {
        errno = EIO;
        return -1;
    }
    return FileSystem::rename(from, to);
}

bool FaultyFileSystem::readWholeFile(const std::string& path, std::string& out) {
    if (m_failReads) {
        out.clear();
        errno = EACCES;
        return false;
    }
    return FileSystem::readWholeFile(path, out);
}

} // namespace engine
