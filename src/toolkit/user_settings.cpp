#include "toolkit/user_settings.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <cstdio>

namespace soravel {

std::string userSettingsFile() {
    return (QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + "/soravel/soravel.ini")
        .toStdString();
}

SettingValues readSettingsFile(const std::string& path) {
    const QString name = QString::fromStdString(path);
    const QFileInfo info(name);
    if (!info.isFile() || !info.isReadable()) return {};
    QSettings file(name, QSettings::IniFormat);
    const QStringList keys = file.allKeys();
    if (file.status() != QSettings::NoError) return {};
    SettingValues values;
    for (const QString& key : keys) {
        const QVariant value = file.value(key);
        // A value with commas, written by hand, reads as a list.
        const QString text =
            value.typeId() == QMetaType::QStringList ? value.toStringList().join(',') : value.toString();
        values[key.toStdString()] = text.toStdString();
    }
    return values;
}

bool writeSettingsFile(const std::string& path, const SettingValues& values) {
    const QFileInfo info(QString::fromStdString(path));
    if (info.exists() && (!info.isFile() || !info.isWritable())) return false;
    if (!QDir().mkpath(info.absolutePath())) return false;
    // Written beside the file and renamed over it: a file damaged before is
    // replaced, and one cut off half way never takes its place.
    const std::string written = path + ".new";
    std::remove(written.c_str());
    {
        QSettings file(QString::fromStdString(written), QSettings::IniFormat);
        for (const auto& [key, value] : values)
            file.setValue(QString::fromStdString(key), QString::fromStdString(value));
        file.sync();
        if (file.status() != QSettings::NoError) {
            std::remove(written.c_str());
            return false;
        }
    }
    if (std::rename(written.c_str(), path.c_str()) == 0) return true;
    std::remove(written.c_str());
    return false;
}

}  // namespace soravel
