#pragma once
// The few operating-system calls through which FileUtils reads and stores files: open, write,
// fsync, close and rename for the durable write, and reading a whole file. The default is the
// POSIX one; a test installs FaultyFileSystem to fail or tear any single call and see what the
// stored files look like afterwards. Calls run on whatever thread FileUtils is called on.
//
// install() does not take ownership; the installed object must outlive its use (null puts the
// POSIX one back).

#include <cstddef>
#include <string>

#include <sys/types.h>

namespace engine {

class FileSystem {
public:
    virtual ~FileSystem() = default;

    // The same contracts as the POSIX calls of the same names (-1 and errno on failure).
    virtual int open(const char* path, int flags, mode_t mode);
    virtual ssize_t write(int fd, const void* data, std::size_t size);
    virtual int fsync(int fd);
    virtual int close(int fd);
    virtual int rename(const char* from, const char* to);
    // The whole file; false with errno set when it cannot be opened or read to its end.
    [[nodiscard]] virtual bool readWholeFile(const std::string& path, std::string& out);

    static FileSystem& current();
    static void install(FileSystem* fileSystem);
};

} // namespace engine
