/*
 * Moves text between the program's UTF-8 strings and Qt's clipboard, and recognises a web address
 * in it. ClipboardHttpAddress hands the text of the service in use to HttpAddressIn.
 */
#include "platform/services/Clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QUrl>

std::string TQtClipboard::Text() { return QGuiApplication::clipboard()->text().toStdString(); }

void TQtClipboard::SetText(const std::string& text) {
    QGuiApplication::clipboard()->setText(QString::fromStdString(text));
}

TServiceSlot<IClipboard>& ClipboardService() {
    static TServiceSlot<IClipboard> slot([] { return std::make_unique<TQtClipboard>(); });
    return slot;
}

std::string HttpAddressIn(const std::string& text) {
    const QString t = QString::fromStdString(text).trimmed();
    // A blank inside refuses the whole text, so a sentence that merely contains an address gives
    // "".
    if (t.isEmpty() || t.contains(QRegularExpression("\\s"))) return "";
    const QUrl url(t, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty()) return "";
    const QString scheme = url.scheme().toLower();
    if (scheme != "http" && scheme != "https") return "";
    // The trimmed text itself, not QUrl's rewritten form.
    return t.toStdString();
}

std::string ClipboardHttpAddress() { return HttpAddressIn(ClipboardService().Get().Text()); }
