#include "formats/SaveFile.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <cstring>

QString SystemErrorReason(int errorNumber)
{
    switch (errorNumber) {
    case 0: return QStringLiteral("motivo desconhecido");
    case ENOSPC: return QStringLiteral("disco cheio");
    case EDQUOT: return QStringLiteral("cota de disco esgotada");
    case EFBIG: return QStringLiteral("arquivo grande demais");
    case EACCES:
    case EPERM: return QStringLiteral("permissão negada");
    case EROFS: return QStringLiteral("disco somente para leitura");
    case ENOENT: return QStringLiteral("a pasta não existe");
    case ENOTDIR: return QStringLiteral("o caminho não é uma pasta");
    case EISDIR: return QStringLiteral("o nome é de uma pasta");
    case ENAMETOOLONG: return QStringLiteral("nome longo demais");
    case EIO: return QStringLiteral("erro de leitura ou gravação no disco");
    case EEXIST: return QStringLiteral("o nome já existe");
    case ELOOP: return QStringLiteral("laços demais de links simbólicos");
    case EMFILE:
    case ENFILE: return QStringLiteral("arquivos abertos demais");
    case ENOMEM: return QStringLiteral("memória insuficiente");
    case EBUSY: return QStringLiteral("o arquivo está em uso");
    case ETXTBSY: return QStringLiteral("o arquivo é um programa em execução");
    case EINVAL: return QStringLiteral("nome inválido para este disco");
    case EXDEV: return QStringLiteral("o arquivo está em outro disco");
    case ENOTEMPTY: return QStringLiteral("a pasta não está vazia");
    case EMLINK: return QStringLiteral("links demais");
    case ENXIO:
    case ENODEV: return QStringLiteral("o dispositivo não existe");
    case ESTALE: return QStringLiteral("a pasta de rede não está mais disponível");
    case ETIMEDOUT: return QStringLiteral("o disco de rede não responde");
    case EAGAIN: return QStringLiteral("recurso temporariamente indisponível");
    case EINTR: return QStringLiteral("operação interrompida");
    default: return QString::fromLocal8Bit(std::strerror(errorNumber));
    }
}

QString FileWriteFailure(const QString& path, int errorNumber)
{
    return QStringLiteral("Não foi possível gravar o arquivo \"%1\": %2.")
        .arg(QDir::toNativeSeparators(path), SystemErrorReason(errorNumber));
}

void WriteAndCommit(QSaveFile& file, const QByteArray& bytes)
{
    // Qt gives back a short count without an error of its own when the
    // system refuses the rest (a full disk, a size limit): the reason is in
    // errno, read before anything else can change it.
    errno = 0;
    bool whole = file.write(bytes) == bytes.size();
    int reason = errno;
    if (whole) {
        errno = 0;
        whole = file.commit();
        reason = errno;
    } else {
        file.cancelWriting();
    }
    if (whole)
        return;
    throw FileWriteError(FileWriteFailure(QFileInfo(file.fileName()).absoluteFilePath(), reason).toStdString());
}
