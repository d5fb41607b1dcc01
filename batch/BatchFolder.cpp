#include "batch/BatchFolder.h"

#include "formats/SaveFile.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

namespace {

[[noreturn]] void fail(const QString& what, const QString& path, const QString& reason)
{
    throw BatchError(QStringLiteral("%1 \"%2\": %3")
                         .arg(what, QDir::toNativeSeparators(path), reason)
                         .toStdString());
}

} // namespace

BatchFolder::BatchFolder(const QString& folder, const QString& probeFileName)
    : m_folder(QDir::cleanPath(QFileInfo(folder).absoluteFilePath()))
{
    if (folder.isEmpty())
        fail(QStringLiteral("Não foi possível gravar na pasta"), folder,
             QStringLiteral("nenhuma pasta foi escolhida"));
    QSaveFile probe(filePath(probeFileName));
    if (!probe.open(QIODevice::WriteOnly))
        fail(QStringLiteral("Não foi possível gravar na pasta"), m_folder, probe.errorString());
    probe.cancelWriting();
}

QString BatchFolder::displayPath() const
{
    return QDir::toNativeSeparators(m_folder);
}

QString BatchFolder::filePath(const QString& fileName) const
{
    return m_folder + QLatin1Char('/') + fileName;
}

void BatchFolder::write(const QString& fileName, const QByteArray& bytes) const
{
    const QString path = filePath(fileName);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        fail(QStringLiteral("Não foi possível criar o arquivo"), path, file.errorString());
    try {
        WriteAndCommit(file, bytes);
    } catch (const FileWriteError& e) {
        throw BatchError(e.what());
    }
}
