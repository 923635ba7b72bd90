#pragma once
// Walks the texts of a form's controls as the user sees them: whether each fits its control,
// stays inside its parent, is drawn over another text, and is in the window's language.
#include <QAbstractButton>
#include <QAction>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QRadioButton>
#include <QRect>
#include <QRegularExpression>
#include <QString>
#include <QTreeView>

#include <algorithm>
#include <string>
#include <vector>

#include "controls/qt/MacCustom.h"
#include "controls/qt/ShadowLabel.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Menus.h"
#include "picturelist/qt/MyPList.h"
#include "platform/vcl/StdCtrls.h"

namespace formtexts {

// The caption a skinned control draws (its language's), reached as its own painting reaches it.
struct TShownCaption : TMacCustom {
    static std::string Of(TControl& c) {
        if (auto* skinned = dynamic_cast<TMacCustom*>(&c)) return (skinned->*(&TShownCaption::ShownCaption))();
        if (auto* label = dynamic_cast<TShadowLabel*>(&c)) return label->ShownCaption();
        return c.Caption();
    }
};

struct TProblem {
    std::string Form, Control, Text, What;
};

inline bool HasJapanese(const QString& text) {
    for (const QChar c : text) {
        const ushort u = c.unicode();
        if ((u >= 0x3000 && u <= 0x30FF) || (u >= 0x4E00 && u <= 0x9FFF) || (u >= 0xFF00 && u <= 0xFFEF)) return true;
    }
    return false;
}

// The lines a caption is drawn in ("&" marks a short cut and is not drawn).
inline QStringList CaptionLines(const std::string& caption) {
    QString text = QString::fromStdString(caption);
    text.replace("&&", "\x01").remove('&').replace('\x01', '&');
    return text.split(QRegularExpression("[\r\n]+"), Qt::SkipEmptyParts);
}

// What a control needs beside its text: the check box's box, a button's frame, a group's title
// margins. A skinned check box draws its text 4 pixels right of its skin's box.
inline int FrameOf(TControl& c) {
    if (dynamic_cast<const TCheckBox*>(&c) || dynamic_cast<const TRadioButton*>(&c)) return 22;
    if (dynamic_cast<const TButton*>(&c)) return 8;
    if (dynamic_cast<const TGroupBox*>(&c)) return 16;
    if (auto* check = dynamic_cast<TMacCheck*>(&c)) return std::max(check->Mask().CellWidth(), 13) + 4;
    return 0;
}

// Where a control's text is drawn, on the form: from the left for check boxes and left-aligned
// labels, else the whole control.
inline QRect TextRect(TControl& c, const QRect& onForm, int needed) {
    auto* label = dynamic_cast<TLabel*>(&c);
    const bool fromLeft = dynamic_cast<TMacCheck*>(&c) || dynamic_cast<TCheckBox*>(&c) ||
        (label && label->Alignment() == taLeftJustify && !label->WordWrap());
    return fromLeft ? QRect(onForm.left(), onForm.top(), std::min(needed, onForm.width()), onForm.height()) : onForm;
}

// Texts that are the user's, or that stay Japanese in the English window.
struct TAllowed {
    std::vector<std::string> JapaneseControls;  // component names
    std::vector<std::string> JapaneseForms;     // forms whose every text stays Japanese
    std::vector<std::string> EnglishTexts;      // captions that are English in both windows
};

// An English word in a text with no Japanese: English in the Japanese window.
inline bool EnglishOnly(const QString& text) {
    return !HasJapanese(text) && text.contains(QRegularExpression("[A-Za-z]{3}"));
}

inline QRect OnForm(const TControl& c, const TForm& form) {
    const QPoint at = c.Widget()->mapTo(const_cast<TForm*>(&form)->Widget(), QPoint(0, 0));
    return QRect(at, c.Widget()->size());
}

// The problems of one shown form. english: the window's language is English.
inline std::vector<TProblem> WalkForm(TForm& form, bool english, const TAllowed& allowed) {
    std::vector<TProblem> problems;
    const std::string formName = form.Name();
    const bool japaneseForm =
        std::find(allowed.JapaneseForms.begin(), allowed.JapaneseForms.end(), formName) != allowed.JapaneseForms.end();
    if (japaneseForm) english = false;
    auto allowedJapanese = [&](const std::string& name) {
        return std::find(allowed.JapaneseControls.begin(), allowed.JapaneseControls.end(), name) !=
            allowed.JapaneseControls.end();
    };
    // In the Japanese window: an English text that is not one of the system's own English ones.
    auto wrongEnglish = [&](const std::string& text) {
        if (english || japaneseForm) return false;
        // Paths and addresses are the user's and the web's.
        if (text.rfind("/", 0) == 0 || text.rfind("http", 0) == 0) return false;
        QString t = QString::fromStdString(text);
        t.replace("&&", "\x01").remove('&').replace('\x01', '&');
        return EnglishOnly(t) &&
            std::find(allowed.EnglishTexts.begin(), allowed.EnglishTexts.end(), text) == allowed.EnglishTexts.end();
    };
    struct TShownText {
        TControl* Control;
        QRect Rect;
        QRect Ink;  // where its text is drawn
    };
    std::vector<TShownText> shown;
    if (english && HasJapanese(QString::fromStdString(form.Caption())))
        problems.push_back({formName, formName, form.Caption(), "Japanese window title"});
    for (int i = 0; i < form.ComponentCount(); ++i) {
        TComponent* component = form.Components(i);
        if (auto* item = dynamic_cast<TMenuItem*>(component)) {
            const std::string caption = item->Caption();
            // A separator is drawn as its line alone, with no text at its end.
            if (caption == "-" && (!item->Action()->isSeparator() || !item->Action()->text().isEmpty()))
                problems.push_back({formName, item->Name(), caption, "separator drawn with a text"});
            if (english && HasJapanese(QString::fromStdString(caption)) && !allowedJapanese(item->Name()))
                problems.push_back({formName, item->Name(), caption, "Japanese menu entry"});
            if (item->Visible() && !allowedJapanese(item->Name()) && wrongEnglish(caption))
                problems.push_back({formName, item->Name(), caption, "English menu entry in the Japanese window"});
            continue;
        }
        auto* c = dynamic_cast<TControl*>(component);
        if (!c || !c->Widget() || !c->Showing()) continue;
        // What the user typed or chose is the user's.
        if (dynamic_cast<TEdit*>(c) || dynamic_cast<TMemo*>(c) || dynamic_cast<TComboBox*>(c) ||
            dynamic_cast<TListBox*>(c) || dynamic_cast<TForm*>(c))
            continue;
        // A picture list's group headers are painted texts of the window too.
        if (auto* list = dynamic_cast<TMyPList*>(c))
            for (int g = 0; g < static_cast<int>(list->Doc().Groups.size()); ++g) {
                const std::string header = list->GroupHeaderText(g);
                if (english && HasJapanese(QString::fromStdString(header)))
                    problems.push_back({formName, list->Name(), header, "Japanese group header"});
                if (wrongEnglish(header))
                    problems.push_back({formName, list->Name(), header, "English group header in the Japanese window"});
            }
        const std::string caption = TShownCaption::Of(*c);
        if (caption.empty()) continue;
        const std::string name = c->Name().empty() ? std::string("(unnamed)") : c->Name();
        if (english && HasJapanese(QString::fromStdString(caption)) && !allowedJapanese(name))
            problems.push_back({formName, name, caption, "Japanese caption"});
        if (wrongEnglish(caption)) problems.push_back({formName, name, caption, "English in the Japanese window"});
        const QFontMetrics metrics(c->Font().ToQFont());
        int needed = 0;
        for (const QString& line : CaptionLines(caption)) needed = std::max(needed, metrics.horizontalAdvance(line));
        needed += FrameOf(*c);
        auto* label = dynamic_cast<TLabel*>(c);
        const bool wraps = label && label->WordWrap();
        if (!wraps && needed > c->Width() + 1)
            problems.push_back({formName, name, caption,
                                "text " + std::to_string(needed) + " px wide in " + std::to_string(c->Width())});
        // Cut at the edge of what holds it.
        if (QWidget* parent = c->Widget()->parentWidget()) {
            const QRect inParent = c->Widget()->geometry();
            const QRect room(QPoint(0, 0), parent->size());
            if (!room.contains(inParent.adjusted(1, 1, -1, -1)) && !dynamic_cast<TPanel*>(c))
                problems.push_back(
                    {formName, name, caption,
                     "outside its parent's " + std::to_string(room.width()) + " x " + std::to_string(room.height())});
        }
        if (!dynamic_cast<TPanel*>(c) && !dynamic_cast<TGroupBox*>(c))
            shown.push_back({c, OnForm(*c, form), TextRect(*c, OnForm(*c, form), needed)});
        // A radio group's items, each in its column.
        if (dynamic_cast<TRadioGroup*>(c))
            for (QRadioButton* item : c->Widget()->findChildren<QRadioButton*>()) {
                const QString text = item->text();
                if (english && HasJapanese(text) && !allowedJapanese(name))
                    problems.push_back({formName, name, text.toStdString(), "Japanese item"});
                if (item->isVisible() && item->sizeHint().width() > item->width() + 1)
                    problems.push_back({formName, name, text.toStdString(),
                                        "item " + std::to_string(item->sizeHint().width()) + " px wide in " +
                                            std::to_string(item->width())});
            }
    }
    // Every control that shows, text or not: a text drawn under another control is cut by it.
    std::vector<TShownText> controls;
    for (int i = 0; i < form.ComponentCount(); ++i) {
        auto* c = dynamic_cast<TControl*>(form.Components(i));
        if (!c || !c->Widget() || !c->Showing() || dynamic_cast<TForm*>(c) || dynamic_cast<TPanel*>(c) ||
            dynamic_cast<TGroupBox*>(c))
            continue;
        controls.push_back({c, OnForm(*c, form), OnForm(*c, form)});
    }
    for (const TShownText& text : shown)
        for (const TShownText& other : controls) {
            // Two texts are compared above.
            const bool isText = std::any_of(shown.begin(), shown.end(),
                                            [&](const TShownText& t) { return t.Control == other.Control; });
            if (other.Control == text.Control || isText) continue;
            if (other.Control->Widget()->parentWidget() != text.Control->Widget()->parentWidget()) continue;
            const QRect both = text.Ink.intersected(other.Rect);
            if (both.width() > 2 && both.height() > 2)
                problems.push_back({formName, text.Control->Name() + " / " + other.Control->Name(),
                                    TShownCaption::Of(*text.Control), "text drawn under a control"});
        }
    // Two texts of the same parent drawn over each other.
    for (size_t a = 0; a < shown.size(); ++a)
        for (size_t b = a + 1; b < shown.size(); ++b) {
            if (shown[a].Control->Widget()->parentWidget() != shown[b].Control->Widget()->parentWidget()) continue;
            const QRect both = shown[a].Rect.intersected(shown[b].Rect);
            if (both.width() > 2 && both.height() > 2)
                problems.push_back({formName, shown[a].Control->Name() + " / " + shown[b].Control->Name(),
                                    TShownCaption::Of(*shown[a].Control) + " / " + TShownCaption::Of(*shown[b].Control),
                                    "drawn over each other"});
        }
    return problems;
}

inline std::string Describe(const std::vector<TProblem>& problems) {
    std::string text;
    for (const TProblem& p : problems) text += p.Form + "." + p.Control + " \"" + p.Text + "\": " + p.What + "\n";
    return text;
}

}  // namespace formtexts
