/*
 * Turns an import password into its MD5 crypt text and recognises text already in that form, so
 * that a stored value is not hashed a second time.
 */
#include "app/core/ProtectPassword.h"

#include "swf/MD5.h"

std::string ProtectPasswordHash(const std::string& password) {
    return password.empty() ? std::string() : MD5Crypt(password);
}

bool IsProtectPasswordHash(const std::string& text) {
    // "$1$" + salt + "$" + 22 digest characters
    if (text.rfind("$1$", 0) != 0) return false;
    // The salt begins at index 3 and may not be empty, hence end > 3. With the salt "ab", end is 5
    // and the size is 28, and 28 - 5 - 1 leaves the 22 digest characters.
    const size_t end = text.find('$', 3);
    return end != std::string::npos && end > 3 && text.size() - end - 1 == 22;
}

std::string StoredProtectPassword(const std::string& text) {
    return IsProtectPasswordHash(text) ? text : ProtectPasswordHash(text);
}
