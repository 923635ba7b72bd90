#pragma once
// A file of the user's that cannot be read whole (a settings file, a list, a history): why, the file
// moved aside so that no later write replaces it, and the message that names it in the interface
// language (rows 78 to 82 of the message table).
#include <cstddef>
#include <optional>
#include <string>

class TMessageTable;

// Why a file that is there cannot be read whole; None when it was read (or there is none). The
// order is that of the reasons in message row 82.
enum class TFileDamage {
    None,
    NotAFile,      // a folder, a device, a pipe or a socket in the file's place
    CannotOpen,    // no permission, or the open failed otherwise
    ReadFailed,    // the read failed half-way
    TooLarge,      // past the limit its reader allows
    ControlBytes,  // a NUL or another byte below a blank other than tab, CR and LF: no text file
    NoSection,     // a settings file without a single "[section]" line
    BadContent,    // any other reason its reader gives
};

// More than a history or a list of paths the program writes ever holds.
inline constexpr std::size_t kSmallTextFileLimit = std::size_t(1) << 20;

// The file read whole as text: None with its text ("" when there is no file), else the damage and
// no text.
TFileDamage ReadWholeTextFile(const std::string& path, std::string& text, std::size_t maxSize = kSmallTextFileLimit);

// The damage a reader's own reason stands for: "not a file", "not a text file", "no section", and
// ReadWholeFile's "cannot open ..." and "cannot read ..."; BadContent for any other text.
TFileDamage DamageOfReason(const std::string& reason);

// Renames the regular file at path (or the link to one) to the first of path + ".damaged",
// ".damaged.1", ".damaged.2", ... that does not exist: an existing file is never replaced, not
// even by a name taken meanwhile. The new name; nullopt when nothing was moved (no regular file
// there, or the rename failed).
std::optional<std::string> MoveAsideDamaged(const std::string& path);

// The kinds of file the message names, in the order of message rows 80 and 81.
enum class TDamagedFileKind { Settings, MusicList, FolderHistory, LinkHistory, ColourHistory };

// "The <kind> <path> cannot be read (<reason>).", what the program does instead, and "The file is
// kept as <aside>." when it was moved, in the table's language with CR line breaks.
std::string DamagedFileMessage(const TMessageTable& messages, TDamagedFileKind kind, const std::string& path,
                               TFileDamage damage, const std::optional<std::string>& aside);

// A damaged file refused: moved aside (MoveAsideDamaged) and named. A file not moved (Aside empty)
// stays as it is, and its reader's owner does not write over it.
struct TRefusedFile {
    std::string Message;
    std::optional<std::string> Aside;
};
TRefusedFile RefuseDamagedFile(const TMessageTable& messages, TDamagedFileKind kind, const std::string& path,
                               TFileDamage damage);
// The same in the program's table (Messages()).
TRefusedFile RefuseDamagedFile(TDamagedFileKind kind, const std::string& path, TFileDamage damage);
