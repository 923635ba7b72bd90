/*
 * Tests message texts first with a recorder in place of real boxes, then with the Qt boxes on
 * screen. A TMessageBoxesScope installs the implementation that ConfirmMessage and ShowMessageText
 * use. For the Qt boxes, AnswerNextBox must be called first, because the box blocks the test until
 * a button is pressed. It notes in a TSeenBox what was shown, and the test compares that after the
 * box is gone.
 */
#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QTimer>
#include <gtest/gtest.h>

#include <cstdlib>

#include "base/core/MessageBoxes.h"
#include "base/core/Messages.h"
#include "base/qt/QtMessageBoxes.h"

namespace {

// Switches the language for one scope. The destructor puts the old one back, also when a failed
// ASSERT leaves the test early, so later tests are not affected.
class LanguageScope {
public:
    explicit LanguageScope(int language) : FSaved(UILanguage()) { SetUILanguage(language); }
    ~LanguageScope() { SetUILanguage(FSaved); }

private:
    int FSaved;
};

// Holds copies of what the box showed, since the box no longer exists when the test reads them.
struct TSeenBox {
    QString Text;
    QStringList Buttons;
    QWidget* Parent = nullptr;
    QRect Geometry;
};

// Answers the next modal box by pressing the button with the given text.
void AnswerNextBox(TSeenBox& seen, const QString& press) {
    // The timer fires inside the event loop that exec starts. The lambda keeps a reference to
    // seen, which therefore has to live until the box is answered.
    QTimer::singleShot(0, [&seen, press] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        // When the active modal widget is not a message box, or there is none yet, it tries again
        // on the next round of the event loop.
        if (!box) return AnswerNextBox(seen, press);
        seen.Text = box->text();
        seen.Parent = box->parentWidget();
        seen.Geometry = box->geometry();
        for (QAbstractButton* b : box->buttons()) seen.Buttons << b->text();
        for (QAbstractButton* b : box->buttons())
            if (b->text() == press) return b->click();
        // No button has the wanted text: the box is closed anyway, so that the test fails in its
        // checks instead of hanging.
        box->reject();
    });
}

}  // namespace

TEST(RecordedMessageBoxes, ConfirmationInBothLanguages) {
    struct TCase {
        int Language;
        std::string Expected;
    } cases[] = {
        {1, "Delete \r\"My Photos\"\r ?"},
        {0, "フォルダ\r\"My Photos\"\rを削除してよろしいですか？"},
    };
    for (const TCase& c : cases) {
        LanguageScope language(c.Language);
        TRecordingMessageBoxes boxes;
        TMessageBoxesScope scope(&boxes);
        // The answers are used up in order, so the same question is first confirmed and then
        // refused.
        boxes.Answers = {true, false};
        EXPECT_TRUE(ConfirmMessage(nullptr, 39, "My Photos"));
        EXPECT_FALSE(ConfirmMessage(nullptr, 39, "My Photos"));
        ASSERT_EQ(boxes.Shown.size(), 2u);
        EXPECT_TRUE(boxes.Shown[0].Confirmation);
        EXPECT_EQ(boxes.Shown[0].Text, c.Expected) << "language " << c.Language;
    }
}

TEST(RecordedMessageBoxes, PlainBoxesAndTheBareArgument) {
    LanguageScope language(1);
    TRecordingMessageBoxes boxes;
    TMessageBoxesScope scope(&boxes);
    EXPECT_EQ(ShowMessageText(nullptr, 46, "a.jpg"), 0);
    // For the numbers -1 and 107 the argument itself is the whole message, and its percent sign
    // comes through unchanged.
    EXPECT_EQ(ShowMessageText(nullptr, -1, "100% done"), 0);
    EXPECT_EQ(ShowMessageText(nullptr, 107, "beyond"), 0);
    ASSERT_EQ(boxes.Shown.size(), 3u);
    EXPECT_FALSE(boxes.Shown[0].Confirmation);
    EXPECT_EQ(boxes.Shown[0].Text, "Specified file a.jpg not exists.");
    EXPECT_EQ(boxes.Shown[1].Text, "100% done");
    EXPECT_EQ(boxes.Shown[2].Text, "beyond");
}

TEST(QtMessageBoxes, ConfirmationShowsLinesAndButtonsOfTheLanguage) {
    struct TCase {
        int Language;
        QString Press;
        bool Answer;
        QStringList Buttons;
        QString Text;
    } cases[] = {
        {1, "&Yes", true, {"&Yes", "&No"}, "Delete \n\"pics\"\n ?"},
        {1, "&No", false, {"&Yes", "&No"}, "Delete \n\"pics\"\n ?"},
        {0, "はい", true, {"はい", "いいえ"}, "フォルダ\n\"pics\"\nを削除してよろしいですか？"},
    };
    for (const TCase& c : cases) {
        LanguageScope language(c.Language);
        TQtMessageBoxes boxes;
        TMessageBoxesScope scope(&boxes);
        TSeenBox seen;
        AnswerNextBox(seen, c.Press);
        EXPECT_EQ(ConfirmMessage(nullptr, 39, "pics"), c.Answer);
        EXPECT_EQ(seen.Text, c.Text);
        QStringList buttons = seen.Buttons;
        // QMessageBox orders its buttons by the conventions of the platform, so both lists are
        // sorted before they are compared.
        buttons.sort();
        QStringList expected = c.Buttons;
        expected.sort();
        EXPECT_EQ(buttons, expected);
    }
}

TEST(QtMessageBoxes, PlainBoxHasOneButton) {
    LanguageScope language(1);
    TQtMessageBoxes boxes;
    TMessageBoxesScope scope(&boxes);
    TSeenBox seen;
    AnswerNextBox(seen, "OK");
    ShowMessageText(nullptr, 53, "");
    EXPECT_EQ(seen.Text, "You are using the latest version.\nNo need for updating.");
    EXPECT_EQ(seen.Buttons, QStringList{"OK"});
}

TEST(QtMessageBoxes, ABoxStandsOverTheDialogItSpeaksFor) {
    LanguageScope language(1);
    // This window is never shown, so it cannot be the active one; the box can get it only as the
    // parent handed to the constructor.
    QWidget main;
    TQtMessageBoxes boxes(&main);
    TMessageBoxesScope scope(&boxes);
    // Without a window of its own the box takes the program's window.
    {
        TSeenBox seen;
        AnswerNextBox(seen, "OK");
        ShowMessageText(nullptr, 53, "");
        EXPECT_EQ(seen.Parent, &main);
    }
    // Over a modal dialog it is that dialog's box, centred on it, not on the screen.
    QDialog dialog;
    dialog.setModal(true);
    dialog.show();
    TSeenBox seen;
    AnswerNextBox(seen, "&Yes");
    EXPECT_TRUE(ConfirmMessage(nullptr, 39, "pics"));
    // The main window is still set as parent, but the modal dialog takes precedence.
    EXPECT_EQ(seen.Parent, &dialog);
    dialog.hide();
}

TEST(QtMessageBoxes, ABoxIsCentredOnTheWindowItSpeaksForNotOnTheScreen) {
    LanguageScope language(1);
    QWidget main;
    // A small window near the corner has its centre at about (219, 149), so a box centred on a
    // screen of usual size would miss it by far more than the limits below.
    main.setGeometry(10, 10, 420, 280);
    main.show();
    TQtMessageBoxes boxes;
    boxes.SetParent(&main);
    TMessageBoxesScope scope(&boxes);
    TSeenBox seen;
    AnswerNextBox(seen, "OK");
    ShowMessageText(nullptr, 53, "");
    ASSERT_EQ(seen.Parent, &main);
    // An empty geometry would make the comparison of centres meaningless, so the test stops here.
    ASSERT_FALSE(seen.Geometry.isEmpty());
    const QPoint off = seen.Geometry.center() - main.geometry().center();
    EXPECT_LE(std::abs(off.x()), 2) << off.x();
    // The frame's title bar may move it down a little; never half a screen.
    EXPECT_LE(std::abs(off.y()), 30) << off.y();
}
