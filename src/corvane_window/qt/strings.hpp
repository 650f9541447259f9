#pragma once

#include <QFile>
#include <QString>

#include <filesystem>
#include <string_view>

namespace corvane::window {

inline QString to_qt(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

inline QString path_to_qt(const std::filesystem::path& path) { return QFile::decodeName(path.c_str()); }

inline std::filesystem::path path_from_qt(const QString& path) { return QFile::encodeName(path).toStdString(); }

} // namespace corvane::window
