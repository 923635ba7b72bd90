// A window left alone paints nothing: no control asks for another paint from inside its own.
#include <QApplication>
#include <QWebEngineView>
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "app/tests/AppTestSupport.h"

using namespace apptest;

namespace {

// Counts the paints of every widget of the program, movie views aside (a preview may play).
class TPaintCounter : public QObject {
public:
    TPaintCounter() { qApp->installEventFilter(this); }
    ~TPaintCounter() override { qApp->removeEventFilter(this); }
    std::map<std::string, int> Paints;
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() != QEvent::Paint) return false;
        auto* w = qobject_cast<QWidget*>(o);
        for (QWidget* p = w; p; p = p->parentWidget())
            if (qobject_cast<QWebEngineView*>(p)) return false;
        if (w) ++Paints[w->metaObject()->className() + std::string(" ") + w->objectName().toStdString()];
        return false;
    }
};

TEST(IdleWindow, EveryPageLeftAloneStopsPainting) {
    TTovProgram program({});
    ASSERT_TRUE(program.Start());
    TNeoTov& window = *program.MainWindow();
    window.Show();
    WaitForStartTimer(window);
    for (int page : {pgPhoto, pgTheme, pgPublish, pgPhoto}) {
        window.SetPage(page);
        Pause(300);
        TPaintCounter counter;
        // Without time passing only a paint that asks for the next one keeps coming.
        for (int i = 0; i < 30; ++i) QApplication::processEvents();
        for (const auto& [widget, paints] : counter.Paints)
            EXPECT_LT(paints, 5) << widget << " paints on and on, page " << page;
    }
}

}  // namespace
