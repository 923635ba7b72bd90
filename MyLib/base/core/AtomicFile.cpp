#include "base/core/AtomicFile.h"
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool Fail(std::string* error, const std::string& what, int err) {
    if (error) *error = what + ": " + std::strerror(err);
    return false;
}

std::string FolderOf(const std::string& path) {
    size_t p = path.rfind('/');
    if (p == std::string::npos) return ".";
    return p == 0 ? "/" : path.substr(0, p);
}

}  // namespace

bool SaveFileAtomic(const std::string& path, const void* data, size_t size, std::string* error) {
    if (path.empty()) return Fail(error, "no file name", EINVAL);
    std::string tmp = path + ".tmp-XXXXXX";
    std::vector<char> name(tmp.begin(), tmp.end());
    name.push_back(0);
    int fd = mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0) return Fail(error, "cannot create a temporary file beside " + path, errno);
    auto abandon = [&](const std::string& what) {
        int err = errno;
        close(fd);
        unlink(name.data());
        return Fail(error, what, err);
    };
    struct stat old {};
    mode_t mode;
    if (stat(path.c_str(), &old) == 0) {
        mode = old.st_mode & 07777;
    } else {
        mode_t mask = umask(0);
        umask(mask);
        mode = 0666 & ~mask;
    }
    if (fchmod(fd, mode) != 0) return abandon("cannot set the permissions of " + std::string(name.data()));
    const char* p = static_cast<const char*>(data);
    for (size_t left = size; left > 0;) {
        ssize_t n = write(fd, p, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (n == 0) errno = EIO;
            return abandon("cannot write " + path);
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    if (fsync(fd) != 0) return abandon("cannot flush " + path);
    if (close(fd) != 0) {
        int err = errno;
        unlink(name.data());
        return Fail(error, "cannot close " + path, err);
    }
    if (rename(name.data(), path.c_str()) != 0) {
        int err = errno;
        unlink(name.data());
        return Fail(error, "cannot replace " + path, err);
    }
    int dir = open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        fsync(dir);
        close(dir);
    }
    return true;
}

bool SaveFileAtomic(const std::string& path, std::string_view text, std::string* error) {
    return SaveFileAtomic(path, text.data(), text.size(), error);
}

bool ReadWholeFile(const std::string& path, std::string& content, std::string* error) {
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return Fail(error, "cannot open " + path, errno);
    struct stat st {};
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        int err = S_ISDIR(st.st_mode) ? EISDIR : errno;
        close(fd);
        return Fail(error, "cannot read " + path, err ? err : EINVAL);
    }
    std::string out;
    char buf[65536];
    for (;;) {
        ssize_t n = read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            int err = errno;
            close(fd);
            return Fail(error, "cannot read " + path, err);
        }
        if (n == 0) break;
        out.append(buf, static_cast<size_t>(n));
    }
    close(fd);
    content = std::move(out);
    return true;
}
