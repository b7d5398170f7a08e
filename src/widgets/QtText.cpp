/*
 * Converts strings both ways between the program and Qt: ANSI text by way of UTF-8, paths by
 * QFile's encoding of file names, so a string must come back through the pair it went out by.
 */
#include "widgets/QtText.h"

#include "platform/CodePage.h"

#include <QFile>

namespace qv {

QString FromAnsi(std::string_view ansi)
{
    return QString::fromStdString(AnsiToUtf8(ansi));
}

std::string ToAnsi(const QString& text)
{
    return Utf8ToAnsi(text.toStdString());
}

QString FromPath(std::string_view path)
{
    return QFile::decodeName(QByteArray(path.data(), static_cast<qsizetype>(path.size())));
}

std::string ToPath(const QString& path)
{
    return QFile::encodeName(path).toStdString();
}

}  // namespace qv
