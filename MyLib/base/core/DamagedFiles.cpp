#include "base/core/DamagedFiles.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "base/core/Format.h"
#include "base/core/Messages.h"
#include "base/core/ReadRegularFile.h"

namespace {

constexpr int kSentenceRow = 78;  // "The %s %s cannot be read (%s)."
constexpr int kKeptRow = 79;      // "The file is kept as %s."
constexpr int kKindRow = 80;      // the kinds of file, one a line
constexpr int kInsteadRow = 81;   // what the program does instead, one a kind
constexpr int kReasonRow = 82;    // the reasons, one a damage after None
// A file moved aside this many times over is no longer moved.
constexpr int kMaxAsideNames = 1000;

bool HoldsControlBytes(const std::string& text) {
    for (char c : text)
        if (static_cast<unsigned char>(c) < 0x20 && c != '\t' && c != '\r' && c != '\n') return true;
    return false;
}

bool StartsWith(const std::string& text, const char* head) { return text.rfind(head, 0) == 0; }

// Piece n of a row whose pieces are its CR lines; "" past its end.
std::string PieceOf(const TMessageTable& messages, int row, size_t n) {
    const std::string text = messages.GetMessageText(row);
    size_t start = 0;
    for (size_t i = 0; i < n; ++i) {
        start = text.find('\r', start);
        if (start == std::string::npos) return "";
        ++start;
    }
    return text.substr(start, text.find('\r', start) - start);
}

enum class TRenamed { Done, Taken, Failed };

bool Exists(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 || errno != ENOENT;
}

// A rename that never replaces the target: renameat2's own, else a hard link and an unlink, else
// (a file system with neither) a rename after a look.
TRenamed RenameNoReplace(const std::string& from, const std::string& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return TRenamed::Done;
    if (errno == EEXIST) return TRenamed::Taken;
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) return TRenamed::Failed;
    if (::link(from.c_str(), to.c_str()) == 0) {
        if (::unlink(from.c_str()) == 0) return TRenamed::Done;
        ::unlink(to.c_str());
        return TRenamed::Failed;
    }
    if (errno == EEXIST) return TRenamed::Taken;
    if (errno != EPERM && errno != ENOTSUP && errno != EOPNOTSUPP) return TRenamed::Failed;
    if (Exists(to)) return TRenamed::Taken;
    return std::rename(from.c_str(), to.c_str()) == 0 ? TRenamed::Done : TRenamed::Failed;
}

}  // namespace

TFileDamage ReadWholeTextFile(const std::string& path, std::string& text, std::size_t maxSize) {
    text.clear();
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 && errno == ENOENT) return TFileDamage::None;
    std::string data;
    switch (ReadRegularFile(path, maxSize, data)) {
    case TReadFileStatus::Ok:
        break;
    case TReadFileStatus::Folder:
    case TReadFileStatus::NotRegular:
        return TFileDamage::NotAFile;
    case TReadFileStatus::CannotOpen:
        return TFileDamage::CannotOpen;
    case TReadFileStatus::TooLarge:
        return TFileDamage::TooLarge;
    case TReadFileStatus::ReadFailed:
        return TFileDamage::ReadFailed;
    }
    if (HoldsControlBytes(data)) return TFileDamage::ControlBytes;
    text = std::move(data);
    return TFileDamage::None;
}

TFileDamage DamageOfReason(const std::string& reason) {
    if (reason.empty()) return TFileDamage::None;
    if (reason == "not a file" || reason == "not a regular file" || reason == "a folder") return TFileDamage::NotAFile;
    if (reason == "not a text file") return TFileDamage::ControlBytes;
    if (reason == "no section") return TFileDamage::NoSection;
    if (StartsWith(reason, "cannot open ")) return TFileDamage::CannotOpen;
    if (StartsWith(reason, "cannot read ")) return TFileDamage::ReadFailed;
    return TFileDamage::BadContent;
}

std::optional<std::string> MoveAsideDamaged(const std::string& path) {
    struct stat st {};
    if (path.empty() || ::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
    for (int n = 0; n < kMaxAsideNames; ++n) {
        const std::string aside = path + ".damaged" + (n == 0 ? std::string() : "." + std::to_string(n));
        switch (RenameNoReplace(path, aside)) {
        case TRenamed::Done:
            return aside;
        case TRenamed::Taken:
            continue;
        case TRenamed::Failed:
            return std::nullopt;
        }
    }
    return std::nullopt;
}

std::string DamagedFileMessage(const TMessageTable& messages, TDamagedFileKind kind, const std::string& path,
                               TFileDamage damage, const std::optional<std::string>& aside) {
    const size_t k = static_cast<size_t>(kind);
    // None has no reason of its own: a caller that names a file read whole still gives a text.
    const size_t reason = damage == TFileDamage::None ? static_cast<size_t>(TFileDamage::BadContent) - 1
                                                      : static_cast<size_t>(damage) - 1;
    std::string text = DFormat(messages.GetMessageText(kSentenceRow), PieceOf(messages, kKindRow, k), path,
                               PieceOf(messages, kReasonRow, reason));
    const std::string instead = PieceOf(messages, kInsteadRow, k);
    if (!instead.empty()) text += "\r" + instead;
    if (aside) text += "\r" + DFormat(messages.GetMessageText(kKeptRow), *aside);
    return text;
}

TRefusedFile RefuseDamagedFile(const TMessageTable& messages, TDamagedFileKind kind, const std::string& path,
                               TFileDamage damage) {
    TRefusedFile refused;
    refused.Aside = MoveAsideDamaged(path);
    refused.Message = DamagedFileMessage(messages, kind, path, damage, refused.Aside);
    return refused;
}

TRefusedFile RefuseDamagedFile(TDamagedFileKind kind, const std::string& path, TFileDamage damage) {
    return RefuseDamagedFile(Messages(), kind, path, damage);
}
