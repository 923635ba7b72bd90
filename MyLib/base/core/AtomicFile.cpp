#include "base/core/AtomicFile.h"
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <functional>
#include <map>
#include <mutex>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A write's temporary file is the file's name, this suffix and six letters or digits (mkostemp's).
constexpr std::string_view kTempMark = ".tmp-";
constexpr size_t kTempRandom = 6;

bool Fail(std::string* error, const std::string& what, int err) {
    if (error) *error = what + ": " + std::strerror(err);
    return false;
}

std::string FolderOf(const std::string& path) {
    size_t p = path.rfind('/');
    if (p == std::string::npos) return ".";
    return p == 0 ? "/" : path.substr(0, p);
}

std::string NameOf(const std::string& path) {
    size_t p = path.rfind('/');
    return p == std::string::npos ? path : path.substr(p + 1);
}

// Whether entry is a temporary file of a write of some file, and its length without the random
// part (the file's name and the mark).
size_t TempStem(std::string_view entry) {
    if (entry.size() <= kTempMark.size() + kTempRandom) return 0;
    const size_t stem = entry.size() - kTempRandom;
    if (entry.substr(stem - kTempMark.size(), kTempMark.size()) != kTempMark) return 0;
    for (char c : entry.substr(stem))
        if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) return 0;
    return stem;
}

// Removes a temporary file that no write holds any more: a write keeps its file locked until the
// rename, so a file that can be locked was left by a write that was killed.
void RemoveIfLeftOver(int dir, const std::string& entry) {
    int fd = openat(dir, entry.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return;
    struct stat st {};
    if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && flock(fd, LOCK_EX | LOCK_NB) == 0)
        unlinkat(dir, entry.c_str(), 0);
    close(fd);
}

// Temporary files left in a folder by killed writes. A folder is read once per program run (a
// folder of thumbnails holds thousands of files, and reading it at each write would cost more
// than the write): a write of this run is never left over, only one of a run that was killed.
class TLeftOvers {
public:
    // Removes the left-over temporary files of earlier writes of path.
    void RemoveFor(const std::string& path) {
        int dir = open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (dir < 0) return;
        struct stat st {};
        std::vector<std::string> mine;
        if (fstat(dir, &st) == 0) {
            std::lock_guard lk(FMx);
            TFolder& f = FFolders[FolderOf(path)];
            if (!f.Read || f.Dev != st.st_dev || f.Ino != st.st_ino) {
                f = TFolder{true, st.st_dev, st.st_ino, Read(dir)};
            }
            const std::string stem = NameOf(path) + std::string(kTempMark);
            for (auto it = f.Entries.begin(); it != f.Entries.end();) {
                if (it->compare(0, stem.size(), stem) == 0 && it->size() == stem.size() + kTempRandom) {
                    mine.push_back(std::move(*it));
                    it = f.Entries.erase(it);
                } else {
                    ++it;
                }
            }
        }
        for (const std::string& entry : mine) RemoveIfLeftOver(dir, entry);
        close(dir);
    }

private:
    struct TFolder {
        bool Read = false;
        dev_t Dev = 0;
        ino_t Ino = 0;
        std::vector<std::string> Entries;  // temporary files of writes when the folder was read
    };
    std::mutex FMx;
    std::map<std::string, TFolder> FFolders;

    static std::vector<std::string> Read(int dir) {
        std::vector<std::string> found;
        int fd = dup(dir);
        DIR* d = fd >= 0 ? fdopendir(fd) : nullptr;
        if (!d) {
            if (fd >= 0) close(fd);
            return found;
        }
        while (const dirent* e = readdir(d))
            if (TempStem(e->d_name) != 0) found.emplace_back(e->d_name);
        closedir(d);
        return found;
    }
};

TLeftOvers& LeftOvers() {
    static TLeftOvers leftOvers;
    return leftOvers;
}

}  // namespace

namespace {

bool WriteAll(int fd, const char* p, size_t size) {
    for (size_t left = size; left > 0;) {
        ssize_t n = write(fd, p, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (n == 0) errno = EIO;
            return false;
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    return true;
}

// The process's umask, read without setting it: set to 0 and put back, it would give files and
// folders that other threads make meanwhile no mask, and two writes at once could leave it at 0.
mode_t CurrentUmask() {
    const int fd = open("/proc/self/status", O_RDONLY | O_CLOEXEC);
    if (fd >= 0) {
        char status[4096];
        const ssize_t n = read(fd, status, sizeof status - 1);
        close(fd);
        if (n > 0) {
            status[n] = 0;
            if (const char* line = std::strstr(status, "\nUmask:"))
                return static_cast<mode_t>(std::strtoul(line + 7, nullptr, 8));
        }
    }
    // Without the status file: set and put back, one write at a time.
    static std::mutex mx;
    const std::lock_guard lock(mx);
    const mode_t mask = umask(0);
    umask(mask);
    return mask;
}

// The temporary file, its permissions, rename and (with flush) the flushes to disk of every atomic
// write; fill writes the content into the open temporary file and returns false with errno set
// when it fails.
bool WriteAtomic(const std::string& path, const std::function<bool(int fd)>& fill, bool flush, std::string* error) {
    if (path.empty()) return Fail(error, "no file name", EINVAL);
    LeftOvers().RemoveFor(path);
    const std::string tmp = path + std::string(kTempMark) + std::string(kTempRandom, 'X');
    std::vector<char> name;
    int fd = -1;
    for (int attempt = 0; attempt < 3 && fd < 0; ++attempt) {
        name.assign(tmp.begin(), tmp.end());
        name.push_back(0);
        fd = mkostemp(name.data(), O_CLOEXEC);
        if (fd < 0) return Fail(error, "cannot create a temporary file beside " + path, errno);
        // Locked until the rename, so that no other write takes it for a left-over; one that
        // another write's clearing took at the moment it was made is not used.
        struct stat st {};
        if ((flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) || (fstat(fd, &st) == 0 && st.st_nlink == 0)) {
            close(fd);
            fd = -1;
        }
    }
    if (fd < 0) return Fail(error, "cannot create a temporary file beside " + path, EAGAIN);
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
        mode = 0666 & ~CurrentUmask();
    }
    if (fchmod(fd, mode) != 0) return abandon("cannot set the permissions of " + std::string(name.data()));
    if (!fill(fd)) return abandon("cannot write " + path);
    if (flush && fsync(fd) != 0) return abandon("cannot flush " + path);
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
    if (!flush) return true;
    int dir = open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        fsync(dir);
        close(dir);
    }
    return true;
}

}  // namespace

bool SaveFileAtomic(const std::string& path, const void* data, size_t size, std::string* error) {
    return WriteAtomic(
        path, [&](int fd) { return WriteAll(fd, static_cast<const char*>(data), size); }, true, error);
}

bool WriteFileAtomic(const std::string& path, const void* data, size_t size, std::string* error) {
    return WriteAtomic(
        path, [&](int fd) { return WriteAll(fd, static_cast<const char*>(data), size); }, false, error);
}

namespace {

bool AllDigits(std::string_view s) {
    if (s.empty()) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

bool LettersOrDigits(std::string_view s) {
    for (char c : s)
        if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) return false;
    return true;
}

bool EndsWith(std::string_view s, std::string_view end) {
    return s.size() >= end.size() && s.substr(s.size() - end.size()) == end;
}

// The temporary names of earlier versions' writes: ".<movie>.swf.XXXXXX" and "<picture>.tmp<pid>".
bool OlderTempName(std::string_view e) {
    if (e.size() > 1 + 4 + 1 + kTempRandom && e[0] == '.' && e[e.size() - kTempRandom - 1] == '.' &&
        LettersOrDigits(e.substr(e.size() - kTempRandom)) && EndsWith(e.substr(0, e.size() - kTempRandom - 1), ".swf"))
        return true;
    const size_t mark = e.rfind(".tmp");
    if (mark == std::string_view::npos || !AllDigits(e.substr(mark + 4))) return false;
    const std::string_view picture = e.substr(0, mark);
    for (std::string_view ext : {".jpg", ".png", ".gif", ".bmp"})
        if (picture.size() > ext.size() && EndsWith(picture, ext)) return true;
    return false;
}

}  // namespace

int RemoveLeftOverWrites(const std::string& folder) {
    int dir = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0) return 0;
    std::vector<std::string> found;
    int fd = dup(dir);
    if (DIR* d = fd >= 0 ? fdopendir(fd) : nullptr) {
        while (const dirent* e = readdir(d))
            if (TempStem(e->d_name) != 0 || OlderTempName(e->d_name)) found.emplace_back(e->d_name);
        closedir(d);
    } else if (fd >= 0) {
        close(fd);
    }
    int removed = 0;
    for (const std::string& entry : found) {
        RemoveIfLeftOver(dir, entry);
        removed += faccessat(dir, entry.c_str(), F_OK, AT_SYMLINK_NOFOLLOW) != 0;
    }
    close(dir);
    return removed;
}

bool CopyFileAtomic(const std::string& source, const std::string& target, std::string* error) {
    int in = open(source.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (in < 0) return Fail(error, "cannot open " + source, errno);
    struct stat st {};
    if (fstat(in, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(in);
        return Fail(error, "cannot read " + source, EINVAL);
    }
    int readError = 0;
    const bool ok = WriteAtomic(
        target,
        [&](int fd) {
            char buf[65536];
            for (;;) {
                ssize_t n = read(in, buf, sizeof buf);
                if (n < 0 && errno == EINTR) continue;
                if (n < 0) {
                    readError = errno;
                    return false;
                }
                if (n == 0) return true;
                if (!WriteAll(fd, buf, static_cast<size_t>(n))) return false;
            }
        },
        false, error);
    close(in);
    if (!ok && readError) return Fail(error, "cannot read " + source, readError);
    return ok;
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
