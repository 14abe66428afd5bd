#pragma once

#include "tfrmbrowser.h"

#include <QTemporaryDir>
#include <memory>

// A reader window running from a private copy of the program directory (assets and
// all), so each test starts from its own config.dat.
class ReaderFixture
{
public:
    // `configDat`: the settings file to start with; null for none.
    explicit ReaderFixture(const QByteArray &configDat = QByteArray());
    // Runs from a directory that already holds the assets.
    struct InDirectory {
        QString exeDir;
    };
    explicit ReaderFixture(const InDirectory &directory);

    // The files the reader loads from its directory: name and content.
    static QList<QPair<QString, QByteArray>> assetFiles();
    ~ReaderFixture();

    // Creates and shows the window; false when it could not be shown.
    bool start();
    // Closes the window (saving its settings) and destroys it.
    void finish();

    TfrmBrowser *window() const { return m_window.get(); }
    QString exeDir() const;
    // Where the reader keeps its settings: beside it, or under XDG when its directory is read-only.
    QString configPath() const;
    QByteArray configDat() const;

private:
    QTemporaryDir m_dir;
    QString m_exeDir;
    std::unique_ptr<TfrmBrowser> m_window;
};
