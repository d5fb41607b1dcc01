// A temporary program folder holding a chosen set of the test table files.
#ifndef PARVOLIN_TESTS_PROGRAMFOLDER_H
#define PARVOLIN_TESTS_PROGRAMFOLDER_H

#include <QFile>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

inline QString TestTablePath(const QString& name)
{
    return QStringLiteral(PARVOLIN_TEST_DATA_DIR "/app/data/") + name;
}

inline const QStringList& AllTableFiles()
{
    static const QStringList names = {QStringLiteral("satelite.csv"), QStringLiteral("municipios.csv"),
                                      QStringLiteral("satelite_vg.csv"), QStringLiteral("municipios_vg.csv")};
    return names;
}

class ProgramFolder {
public:
    explicit ProgramFolder(const QStringList& files = AllTableFiles())
    {
        for (const QString& f : files)
            EXPECT_TRUE(QFile::copy(TestTablePath(f), m_dir.filePath(f))) << f.toStdString();
    }
    QString path() const { return m_dir.path(); }
    QString file(const QString& name) const { return m_dir.filePath(name); }

private:
    QTemporaryDir m_dir;
};

#endif
