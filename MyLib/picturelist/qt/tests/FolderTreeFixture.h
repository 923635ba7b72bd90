/*
 * Gives each test a fresh home directory, points the environment at it and restores the old values
 * afterwards. The helpers find tree nodes by caption and keep the event loop running while a test
 * waits. A shell must be built after SetUp, and the captions "My Documents" and so on hold only
 * under the C locale set there.
 */
#pragma once
// A made home for the folder tree: Documents/a/b/c, Documents/a/d, Documents/e and an empty Desktop.
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include "picturelist/qt/FolderTree.h"

class FolderTreeHome : public ::testing::Test {
protected:
    void SetUp() override {
        // The old values are read before the first one is overwritten.
        for (const char* name : {"HOME", "XDG_CONFIG_HOME", "LC_ALL"}) FSaved.push_back({name, qgetenv(name)});
        qputenv("HOME", FDir.path().toUtf8());
        qputenv("XDG_CONFIG_HOME", FDir.filePath("config").toUtf8());
        qputenv("LC_ALL", "C");
        QDir d(FDir.path());
        d.mkpath("Documents/a/b/c");
        d.mkpath("Documents/a/d");
        d.mkpath("Documents/e");
        d.mkpath("Desktop");
        d.mkpath("config");
        FDocs = FDir.filePath("Documents").toStdString();
    }
    // A null value means the variable was not set; it is removed again, not left empty.
    void TearDown() override {
        for (auto& [name, value] : FSaved)
            if (value.isNull()) qunsetenv(name);
            else qputenv(name, value);
    }
    // Accepts null, so lookups can be nested and checked once at the end.
    static TFolderNode* Child(TFolderNode* n, const std::string& text) {
        for (int i = 0; n && i < n->childCount(); ++i)
            if (n->child(i)->text(0).toStdString() == text) return n->child(i);
        return nullptr;
    }
    static TFolderNode* Root(TMyShell& shell) { return shell.Tree().topLevelItem(0); }
    static TFolderNode* Documents(TMyShell& shell) { return Child(Root(shell), "My Documents"); }
    static void RunEventsFor(int ms) {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < ms) {
            QCoreApplication::processEvents();
            QThread::msleep(5);
        }
    }
    // Asks once more after the time is up, so a late success still counts.
    template <class F>
    static bool WaitFor(F done, int ms = 3000) {
        QElapsedTimer t;
        t.start();
        while (!done() && t.elapsed() < ms) {
            QCoreApplication::processEvents();
            QThread::msleep(2);
        }
        return done();
    }

    QTemporaryDir FDir;
    std::vector<std::pair<const char*, QByteArray>> FSaved;
    std::string FDocs;
};
