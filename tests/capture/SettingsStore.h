#pragma once

#include "QtPrinters.h"
#include "app/capture/CaptureSettings.h"
#include "app/platform/PlatformPaths.h"

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

// A settings store of the test's own: an INI file in a temporary folder.
class SettingsStore {
public:
    SettingsStore() { EXPECT_TRUE(m_dir.isValid()); }

    const QTemporaryDir& dir() const { return m_dir; }

    // The raw store, to plant values under their keys and to look at what was written.
    std::unique_ptr<QSettings> raw() const {
        return std::make_unique<QSettings>(m_path, QSettings::IniFormat);
    }

    std::unique_ptr<zv::CaptureSettings> open(zv::PlatformPaths paths = zv::linuxPlatformPaths()) {
        return std::make_unique<zv::CaptureSettings>(raw(), std::move(paths));
    }

    // The store as the next run of the application finds it. Qt caches a settings file per
    // process with the types of the values written; a copy under a new name is read back from
    // its text alone, as a new process would read it.
    std::unique_ptr<zv::CaptureSettings> reopen() {
        const QString copy = m_dir.filePath(QStringLiteral("run%1.ini").arg(++m_runs));
        EXPECT_TRUE(QFile::copy(m_path, copy));
        m_path = copy;
        return open();
    }

private:
    QTemporaryDir m_dir;
    QString m_path = m_dir.filePath(QStringLiteral("settings.ini"));
    int m_runs = 0;
};
