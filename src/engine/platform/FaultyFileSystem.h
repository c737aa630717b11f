#pragma once
// A FileSystem for tests and tools that makes one chosen call go wrong: the N-th counted call
// (writes, fsyncs and renames, in the order FileUtils makes them) fails with EIO, or a write is
// torn short (half its bytes written, then the call reports failure; other calls just fail), or the process
// is killed with SIGKILL right before the call. Reads can be made to fail with EACCES. Everything else goes
// to the POSIX calls. Counting and the plan are not thread-safe: install it while one thread stores.

#include "engine/platform/FileSystem.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class FaultyFileSystem : public FileSystem {
public:
    enum class Fault { None, Fail, TearWrite, Kill };

    // The call numbered `index` (0 is the first counted call after this) gets `fault`.
    void plan(std::int64_t index, Fault fault);
    void failReads(bool fail) { m_failReads = fail; }
    // Calls counted so far, and their kinds ("write", "fsync", "rename").
    std::int64_t getCount() const { return m_count; }
    const std::vector<std::string>& getCalls() const { return m_calls; }
    void reset();

    ssize_t write(int fd, const void* data, std::size_t size) override;
    int fsync(int fd) override;
    int rename(const char* from, const char* to) override;
    bool readWholeFile(const std::string& path, std::string& out) override;

private:
    // The fault this call gets (None for most), counting it.
    Fault next(const char* kind);

    std::int64_t m_count = 0;
    std::int64_t m_index = -1;
    Fault m_fault = Fault::None;
    bool m_failReads = false;
    std::vector<std::string> m_calls;
};

} // namespace engine
